// The desktop services on real windows: the Find dialog answered from a watcher thread while
// the converse wait pumps, the notification icon and its clicks, documents opened through a
// file association of the test's own, help commands that start programs, and the hook
// library loaded, called in the wait and let go at terminate.
#include <windows.h>

#include <shellapi.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "runtime/api/runtime_state.h"
#include "runtime/common/byte_layout.h"
#include "runtime/common/request_handlers.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/find_dialog.h"
#include "runtime/window/help_viewer.h"
#include "runtime/window/key_hook.h"
#include "runtime/window/message_pump.h"
#include "runtime/window/tray_icon.h"
#include "tests/runtime/model/item_blocks.h"
#include "tests/runtime/window/panel_window_test_support.h"
#include "tests/support/test_support.h"

namespace wdx {
namespace {

constexpr int kFindEdit = 0x480;  // the Find dialog's text box
constexpr DWORD kWatchMs = 10000;

std::vector<std::uint8_t> text_block(std::int16_t word0, const std::string& text, std::uint16_t room = 0) {
  const std::uint16_t length = room != 0 ? room : static_cast<std::uint16_t>(text.size());
  std::vector<std::uint8_t> block(4 + length + 1, 0);
  put_i16le(block.data(), word0);
  put_u16le(block.data() + 2, length);
  std::memcpy(block.data() + 4, text.data(), text.size() < length ? text.size() : length);
  return block;
}

// The dialog of this process with that caption, waited for up to kWatchMs.
HWND wait_for_dialog(const char* caption) {
  for (const DWORD end = GetTickCount() + kWatchMs; GetTickCount() < end; Sleep(20)) {
    HWND found = nullptr;
    while ((found = FindWindowExA(nullptr, found, "#32770", caption)) != nullptr) {
      DWORD process = 0;
      GetWindowThreadProcessId(found, &process);
      if (process == GetCurrentProcessId()) return found;
    }
  }
  return nullptr;
}

bool wait_for_file(const std::string& path) {
  for (const DWORD end = GetTickCount() + kWatchMs; GetTickCount() < end; Sleep(20)) {
    if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
  }
  return false;
}

class DesktopServices : public test::PanelWindowTest {
 protected:
  void TearDown() override {
    end_runtime_run();
    test::PanelWindowTest::TearDown();
  }
};

TEST_F(DesktopServices, TheFindDialogsFindNextEndsTheWaitAndItsTextIsReadBack) {
  HWND window = open_real("MAIN");
  bind_names();
  std::vector<std::uint8_t> open = text_block(0, "", 12);
  EXPECT_EQ(handle_find_text(open.data()), 0);
  ASSERT_NE(find_dialog_state().dialog, 0u);
  HWND dialog = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(find_dialog_state().dialog));
  EXPECT_EQ(GetWindow(dialog, GW_OWNER), window);

  // A user types into the dialog and presses Enter there; only the dialog's own handling of its
  // keys in the wait turns Enter into "find next". A key posted later keeps the wait bounded.
  std::atomic<bool> done{false};
  std::thread user([&] {
    HWND edit = GetDlgItem(wait_for_dialog("Find"), kFindEdit);
    SetWindowTextA(edit, "needle");
    PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 1);
    for (int i = 0; i < 300 && !done; ++i) Sleep(10);
    if (!done) PostMessageA(window, WM_USER, 4, 27);
  });
  const std::int16_t key = wait_for_terminating_event();
  done = true;
  user.join();
  EXPECT_EQ(key, converse_key::kFindDialog);

  std::vector<std::uint8_t> read = text_block(1, "", 12);
  EXPECT_EQ(handle_find_text(read.data()), 0);
  EXPECT_EQ(std::string(read.begin() + 4, read.begin() + 16), "needle      ");

  std::vector<std::uint8_t> close = text_block(-1, "", 12);
  EXPECT_EQ(handle_find_text(close.data()), 0);
  EXPECT_EQ(find_dialog_state().dialog, 0u);
  EXPECT_FALSE(IsWindow(dialog));
}

TEST_F(DesktopServices, ClosingTheFindDialogForgetsItAndEndsTheWait) {
  open_real("MAIN");
  bind_names();
  std::vector<std::uint8_t> open = text_block(0, "", 8);
  handle_find_text(open.data());
  HWND dialog = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(find_dialog_state().dialog));
  ASSERT_NE(dialog, nullptr);
  SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  EXPECT_EQ(find_dialog_state().dialog, 0u);
  EXPECT_EQ(cells().key, converse_key::kFindDialog);
  // A new request opens a new dialog; terminate takes it away.
  handle_find_text(open.data());
  dialog = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(find_dialog_state().dialog));
  ASSERT_NE(dialog, nullptr);
  end_runtime_run();
  EXPECT_FALSE(IsWindow(dialog));
}

// Whether the notification area holds icon 1 of the window (a change succeeds only then).
bool icon_shown(HWND window) {
  NOTIFYICONDATAA data{};
  data.cbSize = sizeof data;
  data.hWnd = window;
  data.uID = 1;
  data.uFlags = NIF_TIP;
  return Shell_NotifyIconA(NIM_MODIFY, &data) != FALSE;
}

TEST_F(DesktopServices, TheTrayIconIsAddedChangedAndRemovedAndItsClicksEndTheWait) {
  HWND window = open_real("MAIN");
  bind_names();
  std::vector<std::uint8_t> add = text_block(0, "Orders waiting   ");
  EXPECT_EQ(handle_tray_icon(add.data()), 0);
  EXPECT_EQ(tray_icon_state().window, reinterpret_cast<std::uintptr_t>(window));
  // Without a notification area on the display both calls fail, and nothing else happens.
  const bool tray = icon_shown(window);
  std::vector<std::uint8_t> again = text_block(0, "Changed");
  EXPECT_EQ(handle_tray_icon(again.data()), 0) << "an icon that exists is changed";
  EXPECT_EQ(icon_shown(window), tray);

  const std::pair<LPARAM, std::int32_t> clicks[] = {{WM_LBUTTONUP, -10}, {WM_RBUTTONUP, -11}};
  for (const auto& [button, event_field] : clicks) {
    cells().event_field = 0;
    SendMessageA(window, WM_USER + 1, 1, button);
    EXPECT_EQ(cells().event_field, event_field);
    EXPECT_EQ(wait_for_terminating_event(), converse_key::kTrayIcon);
  }
  cells().event_field = 0;
  SendMessageA(window, WM_USER + 1, 1, WM_MOUSEMOVE);
  EXPECT_EQ(cells().event_field, 0);
  MSG left;
  EXPECT_FALSE(PeekMessageA(&left, window, WM_USER, WM_USER, PM_NOREMOVE)) << "a move ends nothing";

  std::vector<std::uint8_t> remove = text_block(0, "");
  EXPECT_EQ(handle_tray_icon(remove.data()), 0);
  EXPECT_EQ(tray_icon_state().window, 0u);
  EXPECT_FALSE(icon_shown(window));
}

// A file association of this test only (an extension of its own, removed afterwards): the
// "open" command runs this program's scenario, which marks the document as opened. Wine's
// classes root does not show the user's own classes, so it is written there directly.
class FileAssociation {
 public:
  FileAssociation() : extension_(".wdx" + std::to_string(GetCurrentProcessId())), kind_("wdxtest" + extension_.substr(1)) {
    const std::string command = "\"" + test::this_program_path() + "\" --child=opened \"%1\"";
    set(extension_, kind_);
    set(kind_ + "\\shell\\open\\command", command);
  }
  ~FileAssociation() {
    RegDeleteTreeA(HKEY_CLASSES_ROOT, extension_.c_str());
    RegDeleteTreeA(HKEY_CLASSES_ROOT, kind_.c_str());
  }
  const std::string& extension() const { return extension_; }

 private:
  static void set(const std::string& key, const std::string& value) {
    HKEY opened = nullptr;
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &opened, nullptr) !=
        ERROR_SUCCESS) {
      return;
    }
    RegSetValueExA(opened, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
    RegCloseKey(opened);
  }
  std::string extension_, kind_;
};

WDX_CHILD_SCENARIO(opened) {
  if (args.empty()) return 2;
  Sleep(300);  // a waiting caller sees the mark only because it waited
  const HANDLE mark = CreateFileA((args[0] + ".opened").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (mark == INVALID_HANDLE_VALUE) return 1;
  CloseHandle(mark);
  return 0;
}

// shell-open of the text in a process of its own, so that a shell that asks the user (a
// document nothing opens) cannot hold the test: "marked" when the document's mark was there
// as the call returned.
WDX_CHILD_SCENARIO(shell_open) {
  if (args.size() < 2) return 2;
  std::vector<std::uint8_t> block = text_block(0, args[0]);
  if (handle_shell_open(block.data()) != 0) return 1;
  const bool marked = GetFileAttributesA((args[1] + ".opened").c_str()) != INVALID_FILE_ATTRIBUTES;
  std::printf("mark=%s\n", marked ? "yes" : "no");
  return 0;
}

std::string shell_open_in_child(const std::string& text, const std::string& document) {
  test::ChildOptions options;
  options.args = {text, document};
  options.timeout_ms = 30000;
  const test::ChildResult result = test::run_child("shell_open", options);
  if (result.timed_out) return "timed out";
  return result.output;
}

TEST_F(DesktopServices, ShellOpenWithWaitReturnsOnlyAfterTheAssociatedProgramEnds) {
  FileAssociation association;
  test::TempDir folder;
  const std::string document = folder.file("orders" + association.extension());
  folder.write("orders" + association.extension(), "data");
  EXPECT_NE(shell_open_in_child("  -w  " + document + "   ", document).find("mark=yes"), std::string::npos);

  // Without the option the call returns at once; the program still opens the document.
  const std::string second = folder.file("second" + association.extension());
  folder.write("second" + association.extension(), "data");
  EXPECT_NE(shell_open_in_child(second, second).find("mark=no"), std::string::npos);
  EXPECT_TRUE(wait_for_file(second + ".opened"));
}

// The program of a help command reports whether a handle of the runtime's was inherited: the
// caller held a file open for itself alone and closed it as the program started; only a handle
// inherited by the program still holds it.
WDX_CHILD_SCENARIO(help_program) {
  if (args.size() < 2) return 2;
  Sleep(500);
  const HANDLE held = CreateFileA(args[1].c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  const bool inherited = held == INVALID_HANDLE_VALUE;
  if (!inherited) CloseHandle(held);
  const HANDLE mark = CreateFileA(args[0].c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (mark == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  WriteFile(mark, inherited ? "inherited" : "alone", inherited ? 9 : 5, &written, nullptr);
  CloseHandle(mark);
  return 0;
}

TEST_F(DesktopServices, AHelpCommandStartsItsProgramWithNoHandleInherited) {
  // A help command holds 80 bytes: the program is a copy of this one under a short name in the
  // current directory, which marks a file there.
  test::TempDir folder;
  ASSERT_TRUE(CopyFileA(test::this_program_path().c_str(), folder.file("h.exe").c_str(), FALSE));
  char kept[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, kept);
  SetCurrentDirectoryA(folder.path().c_str());
  SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
  const HANDLE held = CreateFileA(folder.file("held.txt").c_str(), GENERIC_WRITE, 0, &inheritable, CREATE_ALWAYS, 0,
                                  nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const std::string command = "!h.exe --child=help_program m.txt held.txt   ";
  EXPECT_EQ(show_help(help_mode::kCommand, command.data(), command.size()), 1);
  CloseHandle(held);
  const bool marked = wait_for_file(folder.file("m.txt"));
  Sleep(200);
  SetCurrentDirectoryA(kept);
  ASSERT_TRUE(marked);
  EXPECT_EQ(folder.read("m.txt"), "alone");
  // The copy may still be ending.
  for (int i = 0; i < 100 && !DeleteFileA(folder.file("h.exe").c_str()); ++i) Sleep(20);
}

// WM_HELP of a panel window: the panel's help key, or the help key of the field whose control
// asked, which becomes the next field; after F1 the key itself was the request.
TEST_F(DesktopServices, ContextHelpAsksForTheHelpKeyOfTheFieldWhoseControlAsked) {
  HWND window = open_real("MAIN");
  test::PanelSpec panel;
  panel.name = "MAIN";
  std::vector<std::uint8_t> put_panel = test::put_panel_block(panel);
  ASSERT_EQ(test::dispatch(5, put_panel), 0);
  panel_fixed::HelpKey::put(runtime_context().panel.block + runtime_context().panel.fixed, 315);
  for (const std::int16_t n : {std::int16_t{1}, std::int16_t{2}, std::int16_t{3}}) {
    test::FieldDef field;
    field.number = n;
    field.row = n;
    field.named("F" + std::to_string(n));
    if (n == 2) field.base_words.push_back({field_base::HelpKey::offset, 316});
    std::vector<std::uint8_t> block = test::field_put_block(field);
    ASSERT_EQ(test::dispatch(test::kPutField, block), 0);
  }
  ASSERT_EQ(select_field(1), 0);
  struct Case {
    int control_id;
    bool after_f1;
    std::int16_t key, next_field;
  };
  const Case cases[] = {
      {1002, false, 316, 2},  // field 2's own help key
      {1003, false, 315, 3},  // no key of its own: the panel's
      {1001, false, 315, 0},  // the current field is not a next field
      {0, false, 315, 0},
      {1002, true, 0, 0},
  };
  for (const Case& c : cases) {
    cells().key = 0;
    cells().next_field = 0;
    cells().help_key = c.after_f1;
    HELPINFO info{};
    info.cbSize = sizeof info;
    info.iContextType = HELPINFO_WINDOW;
    info.iCtrlId = c.control_id;
    SendMessageA(window, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(cells().key, c.key) << c.control_id << " " << c.after_f1;
    EXPECT_EQ(cells().next_field, c.next_field) << c.control_id;
    EXPECT_FALSE(cells().help_key);
    EXPECT_EQ(get<field_base::Number>(current_field_place().own.s1), 1) << "the current field stays";
  }
}

// The test hook library's view of its calls.
struct HookSeen {
  int count = 0, state = 0, key = 0;
};
HookSeen hook_seen() {
  HookSeen seen;
  HMODULE library = GetModuleHandleA("vk3pbk.dll");
  if (library == nullptr) return seen;
  using Seen = void (*)(int*, int*, int*);
  auto* read = reinterpret_cast<Seen>(reinterpret_cast<void*>(GetProcAddress(library, "vk3pbk_seen")));
  if (read != nullptr) read(&seen.count, &seen.state, &seen.key);
  return seen;
}
void hook_answers(std::int16_t key) {
  HMODULE library = GetModuleHandleA("vk3pbk.dll");
  using Answer = void (*)(std::int16_t);
  auto* answer = reinterpret_cast<Answer>(reinterpret_cast<void*>(GetProcAddress(library, "vk3pbk_answer")));
  if (answer != nullptr) answer(key);
}

class KeyHook : public DesktopServices {
 protected:
  void TearDown() override {
    SetEnvironmentVariableA("VK3PBK", nullptr);
    DesktopServices::TearDown();
  }
};

TEST_F(KeyHook, AfterEachWaitTheHookSeesTheEndingKeyAndMayChangeIt) {
  SetEnvironmentVariableA("VK3PBK", "+");
  HWND window = open_real("MAIN");
  bind_names();
  PostMessageA(window, WM_USER, 4, 13);
  EXPECT_EQ(wait_for_terminating_event(), 13);
  EXPECT_EQ(key_hook_state().state, key_hook::kAfterWait);
  const HookSeen first = hook_seen();
  EXPECT_EQ(first.state, key_hook::kAfterWait);
  EXPECT_EQ(first.key, 13);
  hook_answers(27);
  PostMessageA(window, WM_USER, 4, 13);
  EXPECT_EQ(wait_for_terminating_event(), 27) << "the hook's key ends the wait";
  EXPECT_EQ(hook_seen().count, first.count + 1);
  hook_answers(0);
  end_runtime_run();
  EXPECT_EQ(GetModuleHandleA("vk3pbk.dll"), nullptr) << "terminate lets the library go";
  EXPECT_EQ(key_hook_state().state, key_hook::kNotLoaded);
}

TEST_F(KeyHook, BeforeEachWaitTheHookMaySetTheKeyThatEndsIt) {
  SetEnvironmentVariableA("VK3PBK", "-");
  HWND window = open_real("MAIN");
  bind_names();
  PostMessageA(window, WM_USER, 4, 13);
  EXPECT_EQ(wait_for_terminating_event(), 13);
  ASSERT_EQ(key_hook_state().state, key_hook::kBeforeWait);
  EXPECT_EQ(hook_seen().state, key_hook::kBeforeWait);
  hook_answers(316);
  EXPECT_EQ(wait_for_terminating_event(), 316) << "no message was needed";
  hook_answers(0);
}

class KeyHookOff : public KeyHook, public ::testing::WithParamInterface<const char*> {};

TEST_P(KeyHookOff, WithoutTheVariableOrWithAnotherSignNoLibraryIsLoaded) {
  SetEnvironmentVariableA("VK3PBK", GetParam());
  HWND window = open_real("MAIN");
  bind_names();
  PostMessageA(window, WM_USER, 4, 13);
  EXPECT_EQ(wait_for_terminating_event(), 13);
  EXPECT_EQ(key_hook_state().state, key_hook::kOff);
  EXPECT_EQ(GetModuleHandleA("vk3pbk.dll"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Values, KeyHookOff, ::testing::Values(static_cast<const char*>(nullptr), "x", ""));

}  // namespace
}  // namespace wdx
