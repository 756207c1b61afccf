/*
 * Builds the byte blocks that tests pass to wdx.dll, and runs the helpers around such calls: a
 * thread that answers message boxes, child processes with captured output, and temporary
 * directories. A block is one flat byte vector whose header fields are little-endian, and its
 * accessors compute their offsets from that header on each call. The box watcher shares a
 * heap-allocated state between its polling thread and the test's thread. Child runs start this
 * same executable again, so a scenario has to be registered before main looks it up. Captured
 * output is gathered by a separate thread while the parent waits for the child to end.
 */
#include "tests/support/test_support.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "runtime/common/byte_layout.h"

namespace wdx::test {

// ---------------------------------------------------------------------------------------
Block Block::parameter(std::vector<std::uint16_t> area_lengths) {
  // Layout: return code at 0, list length at 2, the area lengths from 4 on, then the areas
  // themselves. For lengths {4, 10} the list length is 2 + 2 * 2 = 6 and the total 2 + 6 + 14 = 22
  // bytes, with area 1 at offset 8 and area 2 at offset 12.
  Block block;
  const std::size_t list_length = 2 + 2 * area_lengths.size();
  std::size_t total = 2 + list_length;
  for (std::uint16_t length : area_lengths) total += length;
  block.bytes_.assign(total, 0);
  put_u16le(block.bytes_.data() + 2, static_cast<std::uint16_t>(list_length));
  for (std::size_t i = 0; i < area_lengths.size(); ++i) put_u16le(block.bytes_.data() + 4 + 2 * i, area_lengths[i]);
  return block;
}

Block Block::name(const std::string& name) {
  Block block;
  block.bytes_.assign(10, ' ');
  put_u16le(block.bytes_.data(), 0);
  // A name longer than 8 bytes is cut, and a shorter one keeps the blanks assigned above. No
  // terminating null is stored.
  std::memcpy(block.bytes_.data() + 2, name.data(), std::min<std::size_t>(name.size(), 8));
  return block;
}

Block Block::text(const std::string& text, std::uint16_t room) {
  Block block;
  // A room of 0 means the text's own size. A text longer than its room is cut: text "AB" with room
  // 5 gives 9 bytes, length field 5 and three trailing blanks.
  const std::size_t length = room ? room : text.size();
  block.bytes_.assign(4 + length, ' ');
  put_u16le(block.bytes_.data(), 0);
  put_u16le(block.bytes_.data() + 2, static_cast<std::uint16_t>(length));
  std::memcpy(block.bytes_.data() + 4, text.data(), std::min(text.size(), length));
  return block;
}

Block Block::raw(std::vector<std::uint8_t> bytes) {
  Block block;
  block.bytes_ = std::move(bytes);
  return block;
}

// Reads the first two bytes unchecked, so a raw block must bring at least those.
std::uint16_t Block::return_code() const { return get_u16le(bytes_.data()); }
void Block::set_return_code(std::uint16_t value) { put_u16le(bytes_.data(), value); }

// Areas count from 1, and the length of area n lies at offset 2 + 2 * n. An area beyond the list
// has length 0: with list length 6, area 2 passes (6 <= 6) and area 3 does not (8 > 6).
std::uint16_t Block::area_length(std::size_t n) const {
  const std::uint16_t list_length = get_u16le(bytes_.data() + 2);
  return 2 * n + 2 <= list_length ? get_u16le(bytes_.data() + 2 + 2 * n) : 0;
}

std::uint8_t* Block::area(std::size_t n) {
  // The list length counts its own two bytes, so adding the return code's 2 gives the start of
  // area 1. The lengths of the areas before n are then added. The pointer refers into the vector
  // and is invalid once that reallocates.
  std::size_t offset = 2 + get_u16le(bytes_.data() + 2);
  for (std::size_t w = 1; w < n; ++w) offset += area_length(w);
  return bytes_.data() + offset;
}

std::string Block::area_text(std::size_t n) {
  return std::string(reinterpret_cast<const char*>(area(n)), area_length(n));
}

void Block::set_area_text(std::size_t n, const std::string& text) {
  std::uint8_t* target = area(n);
  const std::size_t length = area_length(n);
  // Blanks first, so that a shorter new text leaves nothing of the old one behind.
  std::memset(target, ' ', length);
  std::memcpy(target, text.data(), std::min(text.size(), length));
}

// Words count from 0 while areas count from 1: word 0 is the first two bytes of area 1. The index
// is not checked against the area's length.
std::int16_t Block::binary_word(std::size_t n) { return get_i16le(area(1) + 2 * n); }
void Block::set_binary_word(std::size_t n, std::int16_t value) { put_i16le(area(1) + 2 * n, value); }

// ---------------------------------------------------------------------------------------
const WdxLibrary& wdx_library() {
  // Initialising a local static runs once even when several threads call this first.
  static const WdxLibrary library = [] {
    WdxLibrary loaded;
    loaded.module = LoadLibraryA("wdx.dll");
    if (loaded.module == nullptr) {
      std::fprintf(stderr, "cannot load wdx.dll (error %lu)\n", GetLastError());
      std::abort();
    }
    loaded.wdx = reinterpret_cast<WdxLibrary::Entry>(reinterpret_cast<void*>(GetProcAddress(loaded.module, "wdx")));
    loaded.wdxd = reinterpret_cast<WdxLibrary::Entry>(reinterpret_cast<void*>(GetProcAddress(loaded.module, "wdxd")));
    if (loaded.wdx == nullptr || loaded.wdxd == nullptr) {
      std::fprintf(stderr, "wdx.dll lacks its entries\n");
      std::abort();
    }
    return loaded;
  }();
  return library;
}

int call_wdxd(std::int16_t code, void* block) {
  // The entry takes the function code by address, as a two-byte little-endian value.
  std::uint8_t code_block[2];
  put_i16le(code_block, code);
  return wdx_library().wdxd(code_block, block);
}
int call_wdxd(std::int16_t code, Block& block) { return call_wdxd(code, block.data()); }

int call_wdx(std::int16_t code, Block& block) {
  std::uint8_t code_block[2];
  put_i16le(code_block, code);
  return wdx_library().wdx(code_block, block.data());
}

// ---------------------------------------------------------------------------------------
struct MessageBoxWatcher::State {
  int button = IDOK;
  bool print_each = false;
  // Written by the destructor while the watcher thread polls it, hence atomic. Only the list of
  // seen boxes needs the mutex; button and print_each are set before the thread starts.
  std::atomic<bool> stop{false};
  mutable std::mutex mutex;
  std::vector<SeenBox> seen;
  std::thread thread;
};

namespace {

struct FoundBox {
  HWND window = nullptr;
};

// Returning TRUE continues the enumeration and FALSE ends it, so the first visible dialog of this
// process wins. When none matches, the caller's handle stays null.
BOOL CALLBACK find_process_box(HWND window, LPARAM found) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process != GetCurrentProcessId() || !IsWindowVisible(window)) return TRUE;
  char class_name[16] = {};
  GetClassNameA(window, class_name, sizeof class_name);
  if (std::strcmp(class_name, "#32770") != 0) return TRUE;
  reinterpret_cast<FoundBox*>(found)->window = window;
  return FALSE;
}

std::string window_text(HWND window) {
  char text[8192] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

// The text of a message box is its static control with id 0xFFFF.
std::string box_text(HWND box) {
  HWND text = GetDlgItem(box, 0xFFFF);
  return text ? window_text(text) : std::string();
}

}  // namespace

MessageBoxWatcher::MessageBoxWatcher(int button, bool print_each) : state_(new State) {
  state_->button = button;
  state_->print_each = print_each;
  // The thread captures the state pointer, not the watcher object itself.
  State* state = state_;
  state_->thread = std::thread([state] {
    HWND last = nullptr;
    while (!state->stop) {
      FoundBox found;
      EnumWindows(find_process_box, reinterpret_cast<LPARAM>(&found));
      // The press is only posted, so the same box may still be visible at the next poll.
      // Remembering its handle keeps it from being recorded and answered twice.
      if (found.window != nullptr && found.window != last) {
        SeenBox box{window_text(found.window), box_text(found.window)};
        {
          // Recorded before the button is pressed, so that a test whose box has just returned
          // already finds it in seen().
          std::lock_guard<std::mutex> lock(state->mutex);
          state->seen.push_back(box);
        }
        if (state->print_each) {
          std::printf("box: %s | %s\n", box.caption.c_str(), box.text.c_str());
          std::fflush(stdout);
        }
        // The command a click on the button sends, so that the answer does not depend on
        // which window has the focus.
        int id = state->button;
        // A box without the wanted button is answered with IDOK instead, so that a box offering
        // only OK does not stay open when the test asked for IDYES.
        HWND control = GetDlgItem(found.window, id);
        if (control == nullptr) {
          id = IDOK;
          control = GetDlgItem(found.window, id);
        }
        PostMessageA(found.window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
        last = found.window;
      } else if (found.window == nullptr) {
        // With no box showing, the handle is forgotten, because Windows may reuse it for a later
        // box.
        last = nullptr;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
}

MessageBoxWatcher::~MessageBoxWatcher() {
  // The order matters: the thread uses the state until it is joined, so the state can be deleted
  // only afterwards.
  state_->stop = true;
  state_->thread.join();
  delete state_;
}

std::vector<SeenBox> MessageBoxWatcher::seen() const {
  // The copy is made under the lock, so the caller can walk it while the watcher goes on adding
  // boxes.
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->seen;
}

bool MessageBoxWatcher::wait_for(std::size_t count, unsigned timeout_ms) const {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (std::chrono::steady_clock::now() < deadline) {
    if (seen().size() >= count) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // One last look after the deadline, which also makes a timeout of 0 a plain check.
  return seen().size() >= count;
}

// ---------------------------------------------------------------------------------------
namespace {

// A table inside a function exists from its first use. Scenarios register while static objects are
// being initialised, and the order of that across source files is not fixed.
std::map<std::string, ChildScenario>& scenarios() {
  static std::map<std::string, ChildScenario> table;
  return table;
}

std::string quote_argument(const std::string& argument) {
  std::string quoted = "\"";
  for (char c : argument) {
    if (c == '"') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

// The environment block of this process with the options' changes applied.
std::vector<char> environment_block(const ChildOptions& options) {
  // Windows ignores case in variable names, so the map does too: setting "PATH" replaces an
  // inherited "Path". The map also keeps the block sorted by name.
  std::map<std::string, std::string, bool (*)(const std::string&, const std::string&)> variables(
      [](const std::string& a, const std::string& b) { return _stricmp(a.c_str(), b.c_str()) < 0; });
  char* current = GetEnvironmentStringsA();
  for (const char* entry = current; *entry; entry += std::strlen(entry) + 1) {
    const std::string text = entry;
    // The search starts at the second character because Windows keeps entries such as
    // "=C:=C:\dir", whose names begin with an equals sign.
    const std::size_t equals = text.find('=', 1);
    if (equals == std::string::npos) continue;
    variables[text.substr(0, equals)] = text.substr(equals + 1);
  }
  FreeEnvironmentStringsA(current);
  // Removals come before settings, so a name given in both ends up set.
  for (const std::string& name : options.unset_environment) variables.erase(name);
  for (const auto& [name, value] : options.set_environment) variables[name] = value;
  std::vector<char> block;
  for (const auto& [name, value] : variables) {
    const std::string entry = name + "=" + value;
    block.insert(block.end(), entry.begin(), entry.end());
    block.push_back(0);
  }
  // An empty string ends the block: A=1 and B=2 become "A=1", null, "B=2", null, null.
  block.push_back(0);
  return block;
}

}  // namespace

void register_child_scenario(const std::string& name, ChildScenario scenario) {
  scenarios()[name] = std::move(scenario);
}

std::string this_program_path() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  return path;
}

std::string program_directory() {
  const std::string path = this_program_path();
  return path.substr(0, path.find_last_of("\\/"));
}

ChildResult run_program(const std::string& command_line, const ChildOptions& options) {
  ChildResult result;
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE read_end = nullptr, write_end = nullptr;
  if (!CreatePipe(&read_end, &write_end, &inherit, 0)) return result;
  // Only the write end is meant for the child, so the read end is taken out of inheritance.
  SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = write_end;
  startup.hStdError = write_end;
  PROCESS_INFORMATION process{};
  // CreateProcessA takes the command line as a non-const buffer, hence the copy.
  std::string command = command_line;
  std::vector<char> environment = environment_block(options);
  const char* directory = options.working_directory.empty() ? nullptr : options.working_directory.c_str();
  const BOOL started = CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, environment.data(),
                                      directory, &startup, &process);
  // The parent's own write end must go, or the reader would never see the end of the pipe, even
  // after the child has exited.
  CloseHandle(write_end);
  if (!started) {
    CloseHandle(read_end);
    result.output = "CreateProcess failed";
    return result;
  }
  // Drains the pipe while the parent waits. Without it, a child writing more than the pipe holds
  // would block and run into the timeout.
  struct PipeReader {
    HANDLE pipe;
    std::string* output;
    static DWORD WINAPI run(void* self) {
      auto* reader = static_cast<PipeReader*>(self);
      char buffer[4096];
      DWORD got = 0;
      while (ReadFile(reader->pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) reader->output->append(buffer, got);
      return 0;
    }
  } pipe_reader{read_end, &result.output};
  HANDLE reader = CreateThread(nullptr, 0, PipeReader::run, &pipe_reader, 0, nullptr);
  if (WaitForSingleObject(process.hProcess, options.timeout_ms) == WAIT_TIMEOUT) {
    result.timed_out = true;
    TerminateProcess(process.hProcess, 99);
    // Termination is only requested by the call above; the process must really have ended before
    // its exit code is read.
    WaitForSingleObject(process.hProcess, INFINITE);
  }
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  result.exit_code = static_cast<int>(code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  // A process the child left behind may still hold the pipe: stop reading after a grace.
  if (WaitForSingleObject(reader, 3000) == WAIT_TIMEOUT) {
    // Makes the blocked ReadFile fail, which ends the reader's loop. The thread must be finished
    // before this function goes on, since it writes to result.output and uses pipe_reader on this
    // stack.
    CancelSynchronousIo(reader);
    WaitForSingleObject(reader, INFINITE);
  }
  CloseHandle(reader);
  CloseHandle(read_end);
  // Text-mode output of a Windows program ends its lines with CR LF.
  std::string text;
  for (std::size_t i = 0; i < result.output.size(); ++i) {
    // Only a CR directly before an LF is dropped; a lone CR stays.
    if (result.output[i] == '\r' && i + 1 < result.output.size() && result.output[i + 1] == '\n') continue;
    text += result.output[i];
  }
  result.output = std::move(text);
  return result;
}

ChildResult run_child(const std::string& scenario, const ChildOptions& options) {
  std::string command = quote_argument(this_program_path()) + " --child=" + scenario;
  for (const std::string& argument : options.args) command += " " + quote_argument(argument);
  return run_program(command, options);
}

bool run_child_scenario_if_asked(int argc, char** argv, int& exit_code) {
  // The prefix is 8 characters long, so argv[1] + 8 is the scenario's name.
  if (argc < 2 || std::strncmp(argv[1], "--child=", 8) != 0) return false;
  const auto found = scenarios().find(argv[1] + 8);
  if (found == scenarios().end()) {
    std::fprintf(stderr, "no child scenario %s\n", argv[1] + 8);
    // An unknown scenario still answers true, so that the child exits with 98 instead of running
    // the whole test suite.
    exit_code = 98;
    return true;
  }
  std::vector<std::string> args(argv + 2, argv + argc);
  exit_code = found->second(args);
  std::fflush(stdout);
  return true;
}

// ---------------------------------------------------------------------------------------
namespace {

// Deletes depth first, because RemoveDirectoryA takes only an empty directory. Failures are
// ignored.
void remove_tree(const std::string& path) {
  WIN32_FIND_DATAA entry;
  HANDLE search = FindFirstFileA((path + "\\*").c_str(), &entry);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = entry.cFileName;
      if (name == "." || name == "..") continue;
      const std::string full = path + "\\" + name;
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        remove_tree(full);
      } else {
        // DeleteFileA refuses a read-only file, so the attribute is cleared first.
        SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(full.c_str());
      }
    } while (FindNextFileA(search, &entry));
    FindClose(search);
  }
  RemoveDirectoryA(path.c_str());
}

}  // namespace

TempDir::TempDir() {
  char base[MAX_PATH] = {};
  GetTempPathA(sizeof base, base);
  // The process id separates test programs running at once, and the counter separates directories
  // within one process. If a name is already taken, the loop tries the next number; any other
  // error throws.
  static std::atomic<unsigned> counter{0};
  for (;;) {
    const std::string candidate = std::string(base) + "wdxtest-" + std::to_string(GetCurrentProcessId()) + "-" +
                                  std::to_string(counter++);
    if (CreateDirectoryA(candidate.c_str(), nullptr)) {
      path_ = candidate;
      return;
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS) throw std::runtime_error("cannot create a temporary directory");
  }
}

TempDir::~TempDir() { remove_tree(path_); }

void TempDir::write(const std::string& name, const std::string& contents) const {
  // Binary mode keeps line ends exactly as given; an existing file is replaced.
  FILE* file = std::fopen(this->file(name).c_str(), "wb");
  if (file == nullptr) throw std::runtime_error("cannot write " + name);
  std::fwrite(contents.data(), 1, contents.size(), file);
  std::fclose(file);
}

std::string TempDir::read(const std::string& name) const {
  FILE* file = std::fopen(this->file(name).c_str(), "rb");
  // A file that cannot be opened reads as an empty string, just like an empty file; exists() tells
  // the two apart when the file is missing.
  if (file == nullptr) return {};
  std::string contents;
  char buffer[4096];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) contents.append(buffer, got);
  std::fclose(file);
  return contents;
}

bool TempDir::exists(const std::string& name) const {
  // True for a directory as well as for a file.
  return GetFileAttributesA(file(name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace wdx::test
