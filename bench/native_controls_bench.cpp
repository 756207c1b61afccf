// Timing of the native controls of a panel of 200 mixed fields (system entries, push buttons,
// check boxes, radio buttons, list boxes, combo boxes and scroll bars): display-panel, which
// makes the controls, against CreateWindowEx of the same controls (the classes and styles the
// runtime gave them) in a plain window; and the read-back at the end of a conversation against
// 200 plain WM_GETTEXT, BM_GETCHECK, LB_GETCURSEL and SBM_GETPOS calls. The read-back is what
// the native input routines do when a conversation leaves their field: converse-panel started
// in each field in turn and ended at once by a queued Enter, less the same 200 conversations
// over a panel of regular entry fields, which have no control to read. Both sides run in the
// same process on hidden windows; a kind the runtime makes no control for is left out of both
// sides. Prints both times and their ratios (target: at most 1.3 for the display).
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/api/dispatcher.h"
#include "runtime/common/byte_layout.h"
#include "runtime/common/converse_block.h"
#include "runtime/entry/runtime_start.h"
#include "runtime/model/field_records.h"
#include "runtime/window/field_controls.h"
#include "tests/runtime/model/item_blocks.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/model/panel_fixtures.h"

namespace {

constexpr int kFields = 200;
constexpr int kRounds = 10;
constexpr int kPasses = 5;
constexpr std::int16_t kOpenWindow = 0, kLoadPanel = 2, kDisplayPanel = 3, kCloseWindow = 12, kTerminate = 16,
                       kConversePanel = 19, kSendKeys = 85, kAddMemoryPanel = 128;
constexpr std::int16_t kDataLength = 8;  // each field's share of the program's record
constexpr char kKinds[] = {'e', 'p', 'c', 'r', 'l', 'o', 'v', 'h'};
constexpr int kCellWidth = 8, kCellHeight = 16;

double now_us() {
  using clock = std::chrono::steady_clock;
  return std::chrono::duration<double, std::micro>(clock::now().time_since_epoch()).count();
}

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "native_controls_bench: %s\n", what);
  std::exit(1);
}

std::int16_t call(std::int16_t code, std::uint8_t* block) {
  std::uint8_t code_block[2];
  wdx::put_i16le(code_block, code);
  return wdx::api_dispatch(code_block, block);
}

// Field n + 1 of the panel: a native kind, or a regular entry field on the panel without
// controls; its data is the record's n-th stretch of kDataLength bytes.
wdx::test::FieldSpec field_at(int n, bool native) {
  wdx::test::FieldSpec field;
  field.number = static_cast<std::int16_t>(n + 1);
  field.row = static_cast<std::int16_t>((n / 4) * 2 % 48);
  field.column = static_cast<std::int16_t>((n % 4) * 20);
  field.width = 150;
  field.kind = native ? kKinds[n % std::size(kKinds)] : 0;
  field.program_length = kDataLength;
  field.given_offset = static_cast<std::int16_t>(n * kDataLength);
  field.texts = {"", "Caption", "Value " + std::to_string(n + 1)};
  return field;
}

std::vector<std::uint8_t> memory_panel(bool native) {
  wdx::test::PanelSpec spec;
  spec.name = "NATIVE";
  spec.width = 80;
  spec.height = 50;
  for (int n = 0; n < kFields; ++n) spec.fields.push_back(field_at(n, native));
  const std::vector<std::uint8_t> image = wdx::test::panel_image(spec);
  std::vector<std::uint8_t> list = wdx::test::memory_list({{"NATIVE", image}});
  return list;
}

// A converse-panel block naming the panel, with the program's record as user area 1.
class ConversePanelBlock {
 public:
  ConversePanelBlock() {
    namespace cl = wdx::converse_list;
    const std::size_t head = 2 + cl::kConversePanelList;
    data_at_ = head;
    const std::size_t record_at = head + wdx::converse_data::kSize + wdx::converse_names::kSize + 8;
    bytes_.assign(record_at + kFields * kDataLength, ' ');
    std::memset(bytes_.data(), 0, record_at);
    std::uint8_t* block = bytes_.data();
    cl::ListLength::put(block, cl::kConversePanelList);
    cl::DataLength::put(block, wdx::converse_data::kSize);
    cl::NamesLength::put(block, wdx::converse_names::kSize);
    cl::PositionLength::put(block, 6);
    cl::OptionsLength::put(block, 2);
    cl::UserArea1Length::put(block, static_cast<std::uint16_t>(kFields * kDataLength));
    std::memset(block + record_at - 2, ' ', 2);
    std::memcpy(block + data_at_ + wdx::converse_data::kSize, "NATIVE  ", 8);
  }
  // Starts the next conversation in field n.
  std::uint8_t* starting_in(std::int16_t n) {
    wdx::converse_data::StartField::put(bytes_.data() + data_at_, n);
    return bytes_.data();
  }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t data_at_ = 0;
};

// Converses the current panel once from each field, each conversation ended at once by the
// Enter that send-keys queued for it; the time of each field's conversation.
std::vector<double> conversations_from_each_field() {
  ConversePanelBlock conversation;
  std::vector<double> times;
  for (std::int16_t n = 1; n <= kFields; ++n) {
    std::vector<std::uint8_t> enter = {0, 0, 2, 0, 13, 0};
    if (call(kSendKeys, enter.data()) != 0) fail("send-keys refused");
    const double start = now_us();
    if (call(kConversePanel, conversation.starting_in(n)) != 0) fail("converse-panel refused");
    times.push_back(now_us() - start);
  }
  return times;
}

// The time of the conversations from the fields of each kind (field n + 1 has kind n % 8).
std::vector<double> by_kind(const std::vector<double>& times) {
  std::vector<double> sums(std::size(kKinds), 0);
  for (std::size_t n = 0; n < times.size(); ++n) sums[n % std::size(kKinds)] += times[n];
  return sums;
}

std::vector<std::uint8_t> hidden_window_block() {
  wdx::test::WindowSpec spec;
  spec.name = "NATIVEWN";
  spec.columns = 80;
  spec.rows = 50;
  spec.show = 'x';
  std::vector<std::uint8_t> block = wdx::test::window_block(spec);
  wdx::put_i16le(block.data() + 12 + 32, kCellWidth);
  wdx::put_i16le(block.data() + 12 + 34, kCellHeight);
  return block;
}

// A control the runtime made, as the plain side makes it again.
struct MadeControl {
  std::int16_t field = 0;
  std::string class_name;
  DWORD style = 0, extended = 0;
  RECT place{};
  int id = 0;
};

struct Times {
  double display = 0, read = 0;
  std::vector<double> read_by_kind = std::vector<double>(std::size(kKinds), 0);
};

// Opens the window and loads the panel; the display and the reading are timed.
Times runtime_round(const std::vector<std::uint8_t>& window, const std::vector<std::uint8_t>& panel,
                    std::vector<MadeControl>* made) {
  std::vector<std::uint8_t> open = window;
  if (call(kOpenWindow, open.data()) != 0) fail("open-window refused");
  std::vector<std::uint8_t> list = panel;
  if (call(kAddMemoryPanel, list.data()) != 0) fail("add-memory-panel refused");
  std::uint8_t load[10] = {};
  std::memcpy(load + 2, "NATIVE  ", 8);
  if (call(kLoadPanel, load) != 0) fail("load-panel refused");
  std::uint8_t none[2] = {};
  Times times;
  double start = now_us();
  if (call(kDisplayPanel, none) != 0) fail("display-panel refused");
  times.display = now_us() - start;
  const std::vector<double> conversations = conversations_from_each_field();
  times.read_by_kind = by_kind(conversations);
  for (const double t : conversations) times.read += t;
  if (made != nullptr) {
    for (int n = 1; n <= kFields; ++n) {
      if (wdx::select_field(static_cast<std::int16_t>(n)) != 0) continue;
      HWND control = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(wdx::current_control_handle()));
      if (control == nullptr) continue;
      MadeControl c;
      c.field = static_cast<std::int16_t>(n);
      char name[64] = {};
      GetClassNameA(control, name, sizeof name);
      c.class_name = name;
      c.style = static_cast<DWORD>(GetWindowLongPtrA(control, GWL_STYLE));
      c.extended = static_cast<DWORD>(GetWindowLongPtrA(control, GWL_EXSTYLE));
      GetWindowRect(control, &c.place);
      MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&c.place), 2);
      c.id = GetDlgCtrlID(control);
      made->push_back(c);
    }
  }
  if (call(kCloseWindow, none) != 0) fail("close-window refused");
  return times;
}

LRESULT CALLBACK plain_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcA(window, message, wparam, lparam);
}

// The value a program reads of each kind of control.
LRESULT read_plain(HWND control, const std::string& class_name) {
  char text[64];
  if (lstrcmpiA(class_name.c_str(), "Button") == 0) return SendMessageA(control, BM_GETCHECK, 0, 0);
  if (lstrcmpiA(class_name.c_str(), "ListBox") == 0) return SendMessageA(control, LB_GETCURSEL, 0, 0);
  if (lstrcmpiA(class_name.c_str(), "ScrollBar") == 0) return SendMessageA(control, SBM_GETPOS, 0, 0);
  return SendMessageA(control, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
}

Times plain_round(HINSTANCE instance, const std::vector<MadeControl>& made) {
  HWND window = CreateWindowExA(0, "WDXNATIVEPLAIN", "", WS_OVERLAPPEDWINDOW, 0, 0, 80 * kCellWidth,
                                50 * kCellHeight, nullptr, nullptr, instance, nullptr);
  if (window == nullptr) fail("plain window refused");
  HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  std::vector<HWND> controls;
  controls.reserve(made.size());
  Times times;
  double start = now_us();
  for (const MadeControl& c : made) {
    HWND control = CreateWindowExA(c.extended, c.class_name.c_str(), "", c.style, c.place.left, c.place.top,
                                   c.place.right - c.place.left, c.place.bottom - c.place.top, window,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), instance, nullptr);
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SetWindowTextA(control, "Value");
    controls.push_back(control);
  }
  times.display = now_us() - start;
  start = now_us();
  for (std::size_t i = 0; i < controls.size(); ++i) read_plain(controls[i], made[i].class_name);
  times.read = now_us() - start;
  DestroyWindow(window);
  return times;
}

}  // namespace

int main() {
  wdx::install_runtime_layers();
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA plain{};
  plain.lpfnWndProc = plain_procedure;
  plain.hInstance = instance;
  plain.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  plain.lpszClassName = "WDXNATIVEPLAIN";
  if (RegisterClassA(&plain) == 0) fail("plain class refused");
  const std::vector<std::uint8_t> panel = memory_panel(true);
  const std::vector<std::uint8_t> entries = memory_panel(false);
  const std::vector<std::uint8_t> window = hidden_window_block();
  std::vector<MadeControl> made;
  runtime_round(window, panel, &made);
  if (made.empty()) fail("the runtime made no control");
  runtime_round(window, entries, nullptr);
  plain_round(instance, made);

  Times best_runtime{1e300, 1e300}, best_plain{1e300, 1e300};
  double best_entries = 1e300;
  std::vector<double> kind_extra(std::size(kKinds), 1e300);
  for (int pass = 0; pass < kPasses; ++pass) {
    Times sum_runtime, sum_plain;
    double sum_entries = 0;
    std::vector<double> kind_extra_sum(std::size(kKinds), 0);
    for (int round = 0; round < kRounds; ++round) {
      const Times r = runtime_round(window, panel, nullptr);
      sum_runtime.display += r.display;
      sum_runtime.read += r.read;
      const Times e = runtime_round(window, entries, nullptr);
      sum_entries += e.read;
      for (std::size_t k = 0; k < kind_extra.size(); ++k) {
        kind_extra_sum[k] += r.read_by_kind[k] - e.read_by_kind[k];
      }
      const Times p = plain_round(instance, made);
      sum_plain.display += p.display;
      sum_plain.read += p.read;
    }
    best_runtime.display = std::min(best_runtime.display, sum_runtime.display / kRounds);
    best_runtime.read = std::min(best_runtime.read, sum_runtime.read / kRounds);
    best_entries = std::min(best_entries, sum_entries / kRounds);
    for (std::size_t k = 0; k < kind_extra.size(); ++k) {
      kind_extra[k] = std::min(kind_extra[k], kind_extra_sum[k] / kRounds);
    }
    best_plain.display = std::min(best_plain.display, sum_plain.display / kRounds);
    best_plain.read = std::min(best_plain.read, sum_plain.read / kRounds);
  }
  std::uint8_t none[2] = {};
  call(kTerminate, none);
  const double read_back = best_runtime.read - best_entries;
  std::printf("native controls of %d fields (%zu made): display-panel %.0f us, plain CreateWindowEx %.0f us, "
              "ratio %.2f (target <= 1.30)\n",
              kFields, made.size(), best_runtime.display, best_plain.display, best_runtime.display / best_plain.display);
  std::printf("read-back at the end of %d conversations: %.0f us (native fields %.0f us less regular entries %.0f us), "
              "plain messages %.0f us, ratio %.2f\n",
              kFields, read_back, best_runtime.read, best_entries, best_plain.read, read_back / best_plain.read);
  std::printf("read-back per field of each kind (us):");
  for (std::size_t k = 0; k < kind_extra.size(); ++k) {
    std::printf(" %c %.0f", kKinds[k], kind_extra[k] / (kFields / static_cast<double>(std::size(kKinds))));
  }
  std::printf("\n");
  return 0;
}
