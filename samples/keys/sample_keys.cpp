// Types for a person: finds a program's window by its title and plays a short script of keys
// into it, as a keyboard delivers them, so that a sample's conversation can run without anyone
// at the keyboard.
//
//   sample_keys [--wait SECONDS] [--pause MILLISECONDS] TITLE STEP...
//
// A step is "text:CHARACTERS" or "key:NAME" (Tab, Enter, Escape, Backspace, Delete, Insert,
// Home, End, Left, Right, Up, Down, PageUp, PageDown, F1 to F12). Each key goes to the window
// that has the focus in the thread of the found window (the window itself when none has): a
// key-down and a key-up message, whose character the program's own message translation makes.
// A character that needs Shift comes as its character message between Shift's key-down and
// key-up, because a posted key cannot hold Shift down in the program's keyboard state.
//
// The player waits until the program is idle after each key; after each step, when the window
// has painted, it prints "step N: STEP" and waits the pause, so that a script reading its
// output can take a picture of every step; "step 0" is the window found. It answers 0 when every step was played, 2 for
// wrong arguments, 3 when the window did not come up in time and 4 when it went away before
// the last step.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct NamedKey {
  const char* name;
  UINT virtual_key;
  bool extended;
};

// The keys a script names, with whether the keyboard sends them as extended keys.
constexpr NamedKey kNamedKeys[] = {
    {"Tab", VK_TAB, false},        {"Enter", VK_RETURN, false},  {"Escape", VK_ESCAPE, false},
    {"Backspace", VK_BACK, false}, {"Delete", VK_DELETE, true},  {"Insert", VK_INSERT, true},
    {"Home", VK_HOME, true},       {"End", VK_END, true},        {"Left", VK_LEFT, true},
    {"Right", VK_RIGHT, true},     {"Up", VK_UP, true},          {"Down", VK_DOWN, true},
    {"PageUp", VK_PRIOR, true},    {"PageDown", VK_NEXT, true},  {"F1", VK_F1, false},
    {"F2", VK_F2, false},          {"F3", VK_F3, false},         {"F4", VK_F4, false},
    {"F5", VK_F5, false},          {"F6", VK_F6, false},         {"F7", VK_F7, false},
    {"F8", VK_F8, false},          {"F9", VK_F9, false},         {"F10", VK_F10, false},
    {"F11", VK_F11, false},        {"F12", VK_F12, false},
};

const NamedKey* find_named_key(const std::string& name) {
  for (const NamedKey& key : kNamedKeys) {
    if (_stricmp(key.name, name.c_str()) == 0) return &key;
  }
  return nullptr;
}

// Time for the window to paint what a step changed before the step is reported.
constexpr DWORD kPaintTime = 250;

struct Options {
  DWORD wait_ms = 20000;
  DWORD pause_ms = 700;
  std::string title;
  std::vector<std::string> steps;
};

struct Target {
  HWND window = nullptr;
  DWORD thread = 0;
  HANDLE process = nullptr;
};

struct TitleSearch {
  const char* title;
  HWND found;
};

BOOL CALLBACK match_title(HWND window, LPARAM context) {
  auto* search = reinterpret_cast<TitleSearch*>(context);
  char text[256];
  if (IsWindowVisible(window) && GetWindowTextA(window, text, sizeof text) > 0 &&
      std::strcmp(text, search->title) == 0) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

HWND find_window_titled(const std::string& title) {
  TitleSearch search{title.c_str(), nullptr};
  EnumWindows(match_title, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

bool wait_for_window(const Options& options, Target& target) {
  const ULONGLONG deadline = GetTickCount64() + options.wait_ms;
  while ((target.window = find_window_titled(options.title)) == nullptr) {
    if (GetTickCount64() >= deadline) return false;
    Sleep(100);
  }
  DWORD process_id = 0;
  target.thread = GetWindowThreadProcessId(target.window, &process_id);
  target.process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, process_id);
  return true;
}

// The program has taken what was posted when its thread waits for input again.
void let_it_settle(const Target& target) {
  if (target.process != nullptr) WaitForInputIdle(target.process, 2000);
  Sleep(40);
}

HWND focused_window(const Target& target) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (GetGUIThreadInfo(target.thread, &info) && info.hwndFocus != nullptr) return info.hwndFocus;
  return target.window;
}

LPARAM key_lparam(UINT virtual_key, bool extended, bool up) {
  const UINT scan = MapVirtualKeyA(virtual_key, MAPVK_VK_TO_VSC);
  LPARAM lparam = 1 | static_cast<LPARAM>(scan & 0xFF) << 16;
  if (extended) lparam |= LPARAM{1} << 24;
  if (up) lparam |= LPARAM{3} << 30;
  return lparam;
}

void press(const Target& target, UINT virtual_key, bool extended) {
  HWND window = focused_window(target);
  PostMessageA(window, WM_KEYDOWN, virtual_key, key_lparam(virtual_key, extended, false));
  PostMessageA(window, WM_KEYUP, virtual_key, key_lparam(virtual_key, extended, true));
  let_it_settle(target);
}

void type_character(const Target& target, char c) {
  const SHORT scan = VkKeyScanA(c);
  const UINT virtual_key = static_cast<UINT>(scan & 0xFF);
  const int shifts = (scan >> 8) & 0xFF;
  if (scan != -1 && shifts == 0) {
    press(target, virtual_key, false);
    return;
  }
  HWND window = focused_window(target);
  PostMessageA(window, WM_KEYDOWN, VK_SHIFT, key_lparam(VK_SHIFT, false, false));
  PostMessageA(window, WM_CHAR, static_cast<unsigned char>(c), key_lparam(virtual_key, false, false));
  PostMessageA(window, WM_KEYUP, VK_SHIFT, key_lparam(VK_SHIFT, false, true));
  let_it_settle(target);
}

bool play_step(const Target& target, const std::string& step) {
  if (step.rfind("text:", 0) == 0) {
    for (const char c : step.substr(5)) type_character(target, c);
    return true;
  }
  if (step.rfind("key:", 0) == 0) {
    const NamedKey* key = find_named_key(step.substr(4));
    if (key == nullptr) return false;
    press(target, key->virtual_key, key->extended);
    return true;
  }
  return false;
}

bool valid_step(const std::string& step) {
  return step.rfind("text:", 0) == 0 || (step.rfind("key:", 0) == 0 && find_named_key(step.substr(4)) != nullptr);
}

bool read_options(int argc, char** argv, Options& options) {
  int i = 1;
  for (; i + 1 < argc && argv[i][0] == '-' && argv[i][1] == '-'; i += 2) {
    const long value = std::strtol(argv[i + 1], nullptr, 10);
    if (value < 0) return false;
    if (std::strcmp(argv[i], "--wait") == 0) {
      options.wait_ms = static_cast<DWORD>(value) * 1000;
    } else if (std::strcmp(argv[i], "--pause") == 0) {
      options.pause_ms = static_cast<DWORD>(value);
    } else {
      return false;
    }
  }
  if (i >= argc) return false;
  options.title = argv[i++];
  for (; i < argc; ++i) {
    if (!valid_step(argv[i])) {
      std::fprintf(stderr, "sample_keys: no such step: %s\n", argv[i]);
      return false;
    }
    options.steps.emplace_back(argv[i]);
  }
  return true;
}

void report_step(std::size_t number, const std::string& step) {
  std::printf("step %zu: %s\n", number, step.c_str());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!read_options(argc, argv, options)) {
    std::fprintf(stderr, "usage: sample_keys [--wait SECONDS] [--pause MILLISECONDS] TITLE text:CHARS|key:NAME...\n");
    return 2;
  }
  Target target;
  if (!wait_for_window(options, target)) {
    std::fprintf(stderr, "sample_keys: no window titled \"%s\" came up\n", options.title.c_str());
    return 3;
  }
  let_it_settle(target);
  Sleep(kPaintTime);
  report_step(0, "the window \"" + options.title + "\" is up");
  Sleep(options.pause_ms);
  for (std::size_t i = 0; i < options.steps.size(); ++i) {
    if (!IsWindow(target.window)) {
      std::fprintf(stderr, "sample_keys: the window went away before step %zu\n", i + 1);
      return 4;
    }
    play_step(target, options.steps[i]);
    Sleep(kPaintTime);
    report_step(i + 1, options.steps[i]);
    Sleep(options.pause_ms);
  }
  if (target.process != nullptr) CloseHandle(target.process);
  return 0;
}
