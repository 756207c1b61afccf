// Timing of keystrokes typed into an entry field during converse-panel, against the same
// keystrokes typed into a plain EDIT control under a plain GetMessage loop, in the same run;
// and the cost of one keystroke on panels of 50 and of 500 fields, which must not grow with the
// field count, nor with the length of the text in the field (10 to 500 characters). A driver thread posts the keystrokes at once as soon as the loop waits; the time
// runs from the first posted to the loop's end on Enter. The keystrokes are triples of a
// character, Left and Delete, which leave the field as they found it. Prints the cost per key
// of both sides and their ratio (target: at most 1.5), and the cost per key by field count and by
// text length.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/api/dispatcher.h"
#include "runtime/common/converse_block.h"
#include "runtime/entry/runtime_start.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "tests/runtime/model/item_blocks.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/window/window_picture.h"
#include "tests/support/user_driver.h"

namespace {

using Clock = std::chrono::steady_clock;
using Stroke = wdx::test::UserDriver::Stroke;

constexpr int kTriples = 666;  // 1998 keystrokes and Enter
constexpr int kPasses = 3;
constexpr std::int16_t kOpenWindow = 0, kPutPanel = 5, kCloseWindow = 12, kTerminate = 16, kConversePanel = 19;
constexpr std::int16_t kFieldLength = 10;
constexpr int kTextLengths[] = {10, 100, 250, 500};

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "converse_keys_bench: %s\n", what);
  std::exit(1);
}

std::vector<Stroke> keystrokes() {
  std::vector<Stroke> strokes;
  for (int n = 0; n < kTriples; ++n) {
    strokes.push_back({static_cast<char>('a' + n % 26), 0});
    strokes.push_back({0, VK_LEFT});
    strokes.push_back({0, VK_DELETE});
  }
  strokes.push_back({0, VK_RETURN});
  return strokes;
}

double microseconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::micro>(to - from).count();
}

std::string key_list(std::initializer_list<std::int16_t> keys) {
  std::string bytes;
  for (const std::int16_t key : keys) {
    bytes.push_back(static_cast<char>(key & 0xFF));
    bytes.push_back(static_cast<char>((key >> 8) & 0xFF));
  }
  return bytes;
}

// A shown window "KEYS" with a panel of `fields` entry fields of `length` characters, seven to a
// row (a longer field alone on its row, 60 columns wide).
void open_panel(int fields, int length) {
  wdx::test::WindowSpec window;
  window.name = "KEYS";
  window.columns = 80;
  window.rows = 40;
  window.show = 0;
  std::vector<std::uint8_t> open = wdx::test::window_block(window);
  if (wdx::test::dispatch(kOpenWindow, open) != 0) fail("open-window refused");
  HWND shown = wdx::test::window_of("KEYS");
  if (shown == nullptr) fail("no window for KEYS");
  ShowWindow(shown, SW_SHOWNOACTIVATE);
  wdx::test::PanelSpec panel;
  panel.name = "KEYS";
  panel.width = 80;
  panel.height = static_cast<std::int16_t>(fields / 7 + 2);
  const bool long_text = length > kFieldLength;
  panel.texts[2] = key_list({331, 333, 328, 336, 9, 271, 0, 0, 339, 8, 0, 338, 327, 335});
  panel.texts[3] = key_list({13, 27});
  std::vector<std::uint8_t> put_panel = wdx::test::put_panel_block(panel);
  if (wdx::test::dispatch(kPutPanel, put_panel) != 0) fail("put-panel refused");
  for (int n = 0; n < fields; ++n) {
    wdx::test::FieldDef f;
    f.number = static_cast<std::int16_t>(n + 1);
    f.row = static_cast<std::int16_t>(long_text ? n : n / 7);
    f.column = static_cast<std::int16_t>(long_text ? 0 : (n % 7) * 11);
    f.width = static_cast<std::int16_t>(std::min(length, 60) * 10);
    f.maximum_length = static_cast<std::int16_t>(length);
    f.program_length = static_cast<std::int16_t>(length);
    f.tab_position = static_cast<std::int16_t>(n + 1);
    f.named("F" + std::to_string(n + 1));
    f.base_words = {{14, static_cast<std::int16_t>(length * n)}};
    std::vector<std::uint8_t> block = wdx::test::field_put_block(f);
    if (wdx::test::dispatch(wdx::test::kPutField, block) != 0) fail("put-field refused");
  }
  const wdx::CurrentPanel& current = wdx::runtime_context().panel;
  wdx::panel_fixed::ProgramLength::put(current.block + current.fixed, static_cast<std::int16_t>(length * fields));
}

// One converse-panel on the first field, the fields holding text; microseconds per keystroke.
double runtime_pass(int fields, int length, const std::vector<Stroke>& strokes) {
  open_panel(fields, length);
  namespace cl = wdx::converse_list;
  const std::size_t head = 2 + cl::kConversePanelList;
  const std::size_t record_at = head + wdx::converse_data::kSize + wdx::converse_names::kSize + 8;
  std::vector<std::uint8_t> block(record_at + static_cast<std::size_t>(length * fields), ' ');
  for (std::size_t i = record_at; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>('a' + i % 26);
  std::fill(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(record_at - 2), 0);
  cl::ListLength::put(block.data(), cl::kConversePanelList);
  cl::DataLength::put(block.data(), wdx::converse_data::kSize);
  cl::NamesLength::put(block.data(), wdx::converse_names::kSize);
  cl::PositionLength::put(block.data(), 6);
  cl::OptionsLength::put(block.data(), 2);
  cl::UserArea1Length::put(block.data(), static_cast<std::uint16_t>(length * fields));
  std::copy_n("KEYS    ", 8, block.begin() + static_cast<std::ptrdiff_t>(head + wdx::converse_data::kSize));

  wdx::test::UserDriver user;
  user.type_at_once(strokes);
  user.start();
  const std::int16_t answer = wdx::test::dispatch(kConversePanel, block);
  const Clock::time_point end = Clock::now();
  const bool played = user.finish();
  std::vector<std::uint8_t> none(2, 0);
  wdx::test::dispatch(kCloseWindow, none);
  if (answer != 0 || !played) {
    std::fprintf(stderr, "converse-panel answered %d; %s\n", answer, user.failure().c_str());
    fail("the conversation did not take the keystrokes");
  }
  if (wdx::converse_data::EndingKey::get(block.data() + head) != 13) fail("the conversation did not end on Enter");
  return microseconds(user.burst_start(), end) / static_cast<double>(strokes.size());
}

// The same keystrokes into a plain EDIT control; microseconds per keystroke.
double plain_pass(const std::vector<Stroke>& strokes) {
  HWND top = CreateWindowExA(0, "STATIC", "plain", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                             nullptr, nullptr, nullptr);
  HWND edit = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 0, 0, 80, 16, top,
                              nullptr, nullptr, nullptr);
  if (top == nullptr || edit == nullptr) fail("plain windows refused");
  SetFocus(edit);
  wdx::test::UserDriver user;
  user.type_at_once(strokes);
  user.start();
  MSG message;
  Clock::time_point end{};
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN) {
      end = Clock::now();
      break;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  const bool played = user.finish();
  DestroyWindow(top);
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
  }
  if (!played) fail("the plain loop did not take the keystrokes");
  return microseconds(user.burst_start(), end) / static_cast<double>(strokes.size());
}

}  // namespace

int main() {
  wdx::install_runtime_layers();
  std::vector<std::uint8_t> none(2, 0);
  wdx::test::dispatch(88, none);
  wdx::dispatcher_state().error_report_mode = wdx::ErrorReportMode::none;
  const std::vector<Stroke> strokes = keystrokes();
  double plain = 1e300, fifty = 1e300, five_hundred = 1e300;
  double by_length[std::size(kTextLengths)];
  std::fill(std::begin(by_length), std::end(by_length), 1e300);
  for (int pass = 0; pass < kPasses; ++pass) {
    plain = std::min(plain, plain_pass(strokes));
    fifty = std::min(fifty, runtime_pass(50, kFieldLength, strokes));
    five_hundred = std::min(five_hundred, runtime_pass(500, kFieldLength, strokes));
    for (std::size_t i = 0; i < std::size(kTextLengths); ++i) {
      by_length[i] = std::min(by_length[i], runtime_pass(1, kTextLengths[i], strokes));
    }
  }
  wdx::test::dispatch(kTerminate, none);
  std::printf("%zu keystrokes: converse-panel %.1f us/key (50 fields), plain EDIT loop %.1f us/key, ratio %.2f "
              "(target <= 1.50)\n",
              strokes.size(), fifty, plain, fifty / plain);
  std::printf("per key by field count: 50 fields %.1f us, 500 fields %.1f us, growth %.2f (target: flat)\n", fifty,
              five_hundred, five_hundred / fifty);
  std::printf("per key by text length (one field):");
  for (std::size_t i = 0; i < std::size(kTextLengths); ++i) std::printf(" %d chars %.1f us,", kTextLengths[i], by_length[i]);
  std::printf(" growth %.2f (target: flat)\n", by_length[std::size(kTextLengths) - 1] / by_length[0]);
  return 0;
}
