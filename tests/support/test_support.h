// Support for the Windows tests: blocks for function codes, message boxes answered from a
// watcher thread, child processes with their own environment, temporary directories.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace wdx::test {

// ---------------------------------------------------------------------------------------
// Blocks. A parameter block built from its area lengths: L = 2 + 2 * (number of lengths).
class Block {
 public:
  // A parameter block with a length list of the given area lengths (binary, character,
  // variable, further...), areas zeroed.
  static Block parameter(std::vector<std::uint16_t> area_lengths);
  // A name block: return code and an 8-byte name (blank padded).
  static Block name(const std::string& name);
  // A text block: return code, u16 length at offset 2, then the text (room bytes, blank
  // padded when room is larger).
  static Block text(const std::string& text, std::uint16_t room = 0);
  // Raw bytes.
  static Block raw(std::vector<std::uint8_t> bytes);

  std::uint8_t* data() { return bytes_.data(); }
  std::size_t size() const { return bytes_.size(); }
  std::vector<std::uint8_t>& bytes() { return bytes_; }

  std::uint16_t return_code() const;
  void set_return_code(std::uint16_t value);
  // Area n of a parameter block (1 binary, 2 character, 3 variable, 4 ...).
  std::uint8_t* area(std::size_t n);
  std::uint16_t area_length(std::size_t n) const;
  std::string area_text(std::size_t n);
  void set_area_text(std::size_t n, const std::string& text);  // blank padded / cut
  std::int16_t binary_word(std::size_t n);
  void set_binary_word(std::size_t n, std::int16_t value);

 private:
  std::vector<std::uint8_t> bytes_;
};

// The entry points of wdx.dll, loaded by name.
struct WdxLibrary {
  using Entry = int (*)(void* code_block, void* parameter_block);
  HMODULE module = nullptr;
  Entry wdx = nullptr;
  Entry wdxd = nullptr;
};
// Loads "wdx.dll" once per process (aborts the test program when it cannot).
const WdxLibrary& wdx_library();

// Runs a function code through wdxd; answers wdxd's result.
int call_wdxd(std::int16_t code, void* block);
int call_wdxd(std::int16_t code, Block& block);
// Runs a function code through wdx (always 0); the result is in the block.
int call_wdx(std::int16_t code, Block& block);

// ---------------------------------------------------------------------------------------
// Message boxes. A watcher thread finds the task-modal box ("#32770") of this process,
// records its caption and text and presses the given button (IDOK, IDYES, IDNO ...).
struct SeenBox {
  std::string caption;
  std::string text;
};

class MessageBoxWatcher {
 public:
  // Answers every box that appears with `button`, until stopped. With print_each, each box
  // is also written to standard output at once ("box: caption | text"), so that a child
  // process that ends inside a box still reports it.
  explicit MessageBoxWatcher(int button, bool print_each = false);
  ~MessageBoxWatcher();
  MessageBoxWatcher(const MessageBoxWatcher&) = delete;
  MessageBoxWatcher& operator=(const MessageBoxWatcher&) = delete;

  // The boxes answered so far.
  std::vector<SeenBox> seen() const;
  // Waits up to timeout_ms for at least `count` boxes; answers whether they came.
  bool wait_for(std::size_t count, unsigned timeout_ms) const;

 private:
  struct State;
  State* state_;
};

// ---------------------------------------------------------------------------------------
// Common dialogs. A watcher thread waits for the first visible dialog ("#32770") of this
// process other than `ignored`, gives it `settle_ms` to fill its controls and hands it to `act`,
// which reads and works its controls (from the watcher's thread: sent messages reach the
// dialog's modal loop).
class DialogWatcher {
 public:
  using Action = std::function<void(HWND dialog)>;
  explicit DialogWatcher(Action act, unsigned timeout_ms = 20000, unsigned settle_ms = 300, HWND ignored = nullptr);
  ~DialogWatcher();  // waits for the action to end
  DialogWatcher(const DialogWatcher&) = delete;
  DialogWatcher& operator=(const DialogWatcher&) = delete;
  // Whether a dialog came and was handed to the action.
  bool handled() const;

 private:
  struct State;
  State* state_;
};

// The text of a window and of a dialog's control.
std::string window_text_of(HWND window);
std::string dialog_item_text(HWND dialog, int id);
// The texts of a combo box's list.
std::vector<std::string> combo_items(HWND combo);
// The texts of every visible static control of a dialog, in child order.
std::vector<std::string> static_texts(HWND dialog);
// Posts the command a click on the button sends, so that no focus is needed.
void press_dialog_button(HWND dialog, int id);

// How long a minute of "?TMO" lasts for the time-out watchdog in this process.
void set_watchdog_minute(unsigned milliseconds);

// ---------------------------------------------------------------------------------------
// Child processes. A test program registers named scenarios; run_child starts the same
// program with "--child=<scenario>" and the arguments, in its own environment and working
// directory, and collects its exit code and standard output.
using ChildScenario = std::function<int(const std::vector<std::string>& args)>;
void register_child_scenario(const std::string& name, ChildScenario scenario);

struct ChildOptions {
  std::vector<std::string> args;
  std::map<std::string, std::string> set_environment;    // added or replaced
  std::vector<std::string> unset_environment;
  std::string working_directory;                          // empty: the current one
  unsigned timeout_ms = 60000;
};

struct ChildResult {
  int exit_code = -1;
  bool timed_out = false;
  std::string output;  // standard output and standard error
};

ChildResult run_child(const std::string& scenario, const ChildOptions& options = {});

// Runs a program (not a scenario) the same way.
ChildResult run_program(const std::string& command_line, const ChildOptions& options = {});

// The full path of this test program and of the folder it lies in (where wdx.dll lies).
std::string this_program_path();
std::string program_directory();

// Called by the test main: runs a scenario when the command line asks for one.
// Answers true (with the exit code) when it did.
bool run_child_scenario_if_asked(int argc, char** argv, int& exit_code);

#define WDX_CHILD_SCENARIO(name)                                                          \
  static int wdx_child_##name(const std::vector<std::string>& args);                      \
  static const bool wdx_child_registered_##name = [] {                                    \
    ::wdx::test::register_child_scenario(#name, wdx_child_##name);                        \
    return true;                                                                          \
  }();                                                                                    \
  static int wdx_child_##name([[maybe_unused]] const std::vector<std::string>& args)

// ---------------------------------------------------------------------------------------
// Temporary directories, removed with their contents.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "\\" + name; }
  void write(const std::string& name, const std::string& contents) const;
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;

 private:
  std::string path_;
};

// The file layer's lock retry interval (milliseconds) for this process.
void set_lock_retry_interval(unsigned milliseconds);

}  // namespace wdx::test
