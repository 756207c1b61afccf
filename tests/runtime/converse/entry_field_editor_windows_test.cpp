// The entry-field editor on a shown panel window: keys posted to the panel window before the
// call are typed into the current field, the text is stored into the program's data record when
// a key leaves the field, and the action of that key comes back. A time-out posted behind the
// keys ends any wait the keys did not end.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/common/installed.h"
#include "runtime/converse/converse_layer_state.h"
#include "runtime/converse/converse_split.h"
#include "runtime/converse/entry_field_editor.h"
#include "runtime/model/field_conversation.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/window/cell_metrics.h"
#include "runtime/window/colour_cache.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/message_pump.h"
#include "tests/runtime/converse/converse_panel.h"
#include "tests/runtime/model/item_blocks.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/window/shown_panel.h"
#include "tests/runtime/window/window_picture.h"

namespace wdx {
namespace {

using test::dispatch;

constexpr std::int16_t kPutPanel = 5, kSetDataPointer = 13, kTerminate = 16, kSetCurrentPanel = 18;
constexpr std::int16_t kColumns = 40, kRows = 12;
constexpr std::int16_t kFieldRow = 2, kFieldColumn = 4, kFieldWidth = 10;
constexpr std::uint8_t kFieldColour = 5;  // white on grey
constexpr std::uint8_t kLightColour = 1;  // the window text on the window colour
constexpr LPARAM kExtended = 1 << 24;
constexpr WPARAM kTimeOutEvent = 1;

// The cursor-key list: position n performs action n (left, right, up, down, tab, back tab,
// enter, -, delete, backspace, erase to end, insert, home, end).
const std::vector<std::int16_t> kCursorKeys = {331, 333, 328, 336, 9, 271, 13, 0, 339, 8, 373, 338, 327, 335};

std::string key_list_text(const std::vector<std::int16_t>& keys) {
  std::string text(keys.size() * 2, '\0');
  for (std::size_t i = 0; i < keys.size(); ++i) put_u16le(reinterpret_cast<std::uint8_t*>(text.data()) + 2 * i,
                                                          static_cast<std::uint16_t>(keys[i]));
  return text;
}

struct Posted {
  UINT message;
  WPARAM code;
  LPARAM lparam = 0;
};
Posted ch(char c) { return {WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c))}; }
Posted down(WPARAM key) { return {WM_KEYDOWN, key, kExtended}; }
std::vector<Posted> chars(const std::string& text) {
  std::vector<Posted> posted;
  for (const char c : text) posted.push_back(ch(c));
  return posted;
}
std::vector<Posted> operator+(std::vector<Posted> a, const std::vector<Posted>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class EntryFieldEditorWindows : public test::FreshRuntime {
 protected:
  void SetUp() override {
    test::FreshRuntime::SetUp();
    converse_layer_state() = ConverseLayerState{};
    window_ = test::open_shown_panel("EDITING", kColumns, kRows, "Editing");
    ASSERT_NE(window_, nullptr);
    test::PanelSpec panel;
    panel.name = "EDITING";
    panel.width = kColumns;
    panel.height = kRows;
    panel.texts[2] = key_list_text(kCursorKeys);
    std::vector<std::uint8_t> put = test::put_panel_block(panel);
    ASSERT_EQ(dispatch(kPutPanel, put), 0);
    std::vector<std::uint8_t> select = test::name_block("EDITING");
    ASSERT_EQ(dispatch(kSetCurrentPanel, select), 0);
    installed_before_ = installed<FieldConversation>();
    parse_.data_length = kFieldWidth;
    install<FieldConversation>(parse_);
    // A converse block: length list 6/40/122.
    put_u16le(block_.data() + 2, 6);
    put_u16le(block_.data() + 4, 40);
    put_u16le(block_.data() + 6, 122);
    split_converse_block(block_.data());
  }
  void TearDown() override {
    installed<FieldConversation>() = installed_before_;
    split_converse_block(nullptr);
    converse_layer_state() = ConverseLayerState{};
    converse_wait_state() = ConverseWaitState{};
    std::vector<std::uint8_t> none(2, 0);
    dispatch(kTerminate, none);
    test::FreshRuntime::TearDown();
  }
  // Field 1: an entry field of ten characters whose data is the first ten bytes of the record.
  void put_field(char type, const std::string& mask, char special = 0) {
    test::FieldDef f;
    f.number = 1;
    f.row = kFieldRow;
    f.column = kFieldColumn;
    f.width = kFieldWidth * 10;
    f.maximum_length = kFieldWidth;
    f.program_length = kFieldWidth;
    f.named("TYPED");
    f.attributes[field_attributes::DataType::offset] = static_cast<std::uint8_t>(type);
    f.attributes[field_attributes::SpecialFormat::offset] = static_cast<std::uint8_t>(special);
    f.attributes[field_attributes::ColourId::offset] = kFieldColour;
    f.texts[field_text::kFormat] = mask;
    f.base_words = {{14, 0}};
    std::vector<std::uint8_t> block = test::field_put_block(f);
    ASSERT_EQ(dispatch(test::kPutField, block), 0);
    ASSERT_EQ(dispatch(kSetDataPointer, record_.data()), 0);
    ASSERT_EQ(select_field(1), 0);
  }
  void set_record(const std::string& data) { std::copy(data.begin(), data.end(), record_.begin()); }
  std::string stored() const { return std::string(record_.begin(), record_.begin() + kFieldWidth); }
  // Posts the keys and a time-out behind them, then edits the field.
  std::uint16_t edit(const std::vector<Posted>& keys) {
    for (const Posted& p : keys) PostMessageA(window_, p.message, p.code, p.lparam);
    PostMessageA(window_, WM_USER, kTimeOutEvent, 0);
    const std::uint16_t action = edit_entry_field();
    drain_window_messages();
    converse_wait_state().key = 0;
    return action;
  }
  void caret_shape(char letter) { block_[2 + 6 + 40 + converse_names::CursorShow::offset] = static_cast<std::uint8_t>(letter); }

  HWND window_ = nullptr;
  std::vector<std::uint8_t> block_ = std::vector<std::uint8_t>(2 + 6 + 40 + 122, 0);
  std::vector<std::uint8_t> record_ = std::vector<std::uint8_t>(64, ' ');
  test::CopyingParse parse_;
  FieldConversation* installed_before_ = nullptr;
};

struct TypingCase {
  const char* what;
  char caret;  // 'v': insert mode
  char type;
  std::string mask;
  char special;
  std::string before;
  std::vector<Posted> keys;
  std::string after;
  std::uint16_t action;
};

TEST_F(EntryFieldEditorWindows, TypedKeysAreStoredAndTheLeavingKeysActionReturned) {
  const std::vector<TypingCase> cases = {
      {"overtype", 0, 0, "", 0, "oldtext", chars("new") + chars("\t"), "newtext   ", 0x205},
      {"insert", 'v', 0, "", 0, "oldtext", chars("new") + chars("\t"), "newoldtext", 0x205},
      {"arrows and delete", 0, 0, "", 0, "abcdef", {down(VK_RIGHT), down(VK_RIGHT), down(VK_DELETE), ch('\t')},
       "abdef     ", 0x205},
      {"backspace", 0, 0, "", 0, "abcdef", {down(VK_END), ch('\b'), ch('\b'), ch('\t')}, "abcd      ", 0x205},
      {"full field skips on", 0, 0, "", 0, "", chars("0123456789"), "0123456789", 0x26D},
      {"date digits pass the slashes", 0, 'd', "MM/DD/YYYY", 0, "01/02/2003", chars("12312026"), "12/31/2026", 0x26D},
      {"date backspace keeps the slashes", 0, 'd', "MM/DD/YYYY", 0, "01/02/2003",
       {down(VK_RIGHT), down(VK_RIGHT), ch('\b'), ch('\t')}, "00/22/003 ", 0x205},
      {"special format stops at literals", 0, 0, "(999) 9999", 'y', "(   )     ", chars("1234567"), "(123) 4567",
       0x26D},
      {"a plain mask has no stops", 0, 0, "99/99/9999", 0, "  /  /    ", chars("12") + chars("\t"), "12/  /    ",
       0x205},
  };
  for (const TypingCase& c : cases) {
    SCOPED_TRACE(c.what);
    converse_layer_state() = ConverseLayerState{};
    converse_layer_state().engine.edit_mode = converse_edit_mode::kModeUndecided;
    caret_shape(c.caret);
    put_field(c.type, c.mask, c.special);
    set_record(std::string(c.before) + std::string(kFieldWidth - c.before.size(), ' '));
    EXPECT_EQ(edit(c.keys), c.action);
    EXPECT_EQ(stored(), c.after);
  }
}

TEST_F(EntryFieldEditorWindows, AKeyThatEndsWithTheOverrideLeavesTheDataAsItWas) {
  put_field(0, "");
  set_record("keep it   ");
  // The time-out ends the conversation without taking what was typed.
  EXPECT_EQ(edit(chars("xyz")) & 0xC00, 0xC00);
  EXPECT_EQ(stored(), "keep it   ");
}

TEST_F(EntryFieldEditorWindows, ProgramControlMReturnsOnTabOnlyWhenModified) {
  put_field(0, "");
  put<field_attributes::ProgramControl>(current_field_place().definition.s2, 'm');
  set_record("abc       ");
  EXPECT_EQ(edit(chars("\t")), 0x205);
  EXPECT_EQ(edit(chars("x\t")), 0x2205);
}

// A window of its own whose messages the wait dispatches while the caret is placed: it takes
// the panel's picture and the caret's place at that moment.
test::WindowPicture* g_picture = nullptr;
POINT g_caret = {-1, -1};
HWND g_panel = nullptr;
LRESULT CALLBACK picture_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_APP && g_picture == nullptr) {
    g_picture = new test::WindowPicture(g_panel);
    GetCaretPos(&g_caret);
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

TEST_F(EntryFieldEditorWindows, TheFieldIsDrawnAsTypedWithTheCaretAfterTheText) {
  WNDCLASSA klass = {};
  klass.lpfnWndProc = picture_procedure;
  klass.hInstance = GetModuleHandleA(nullptr);
  klass.lpszClassName = "EditorPictureTaker";
  RegisterClassA(&klass);
  HWND taker = CreateWindowA("EditorPictureTaker", "", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr, klass.hInstance, nullptr);
  ASSERT_NE(taker, nullptr);
  g_panel = window_;
  put_field(0, "");
  // Dark text on a light ground, so that the inverted block of the caret shows in the picture.
  put<field_attributes::ColourId>(current_field_place().definition.s2, kLightColour);
  set_record("          ");
  caret_shape('b');
  for (const Posted& p : chars("Hello")) PostMessageA(window_, p.message, p.code, p.lparam);
  PostMessageA(taker, WM_APP, 0, 0);
  PostMessageA(window_, WM_CHAR, '\t', 0);
  PostMessageA(window_, WM_USER, kTimeOutEvent, 0);
  EXPECT_EQ(edit_entry_field(), 0x205);
  drain_window_messages();
  DestroyWindow(taker);
  ASSERT_NE(g_picture, nullptr);
  g_picture->save("entry_editor_typing");
  delete g_picture;
  g_picture = nullptr;
  EXPECT_EQ(stored(), "Hello     ");
  // After the pass the caret is hidden and the text drawn again.
  const test::WindowPicture picture(window_);
  picture.save("entry_editor_typed");

  const CellMetrics cell = current_cell_metrics();
  const int left = columns_to_pixels(cell, kFieldColumn), top = rows_to_pixels(cell, kFieldRow);
  const int right = left + columns_to_pixels(cell, kFieldWidth), bottom = top + rows_to_pixels(cell, 1);
  const COLORREF back = picture.at(right - 2, top + 2);
  int rightmost = -1;
  for (int x = left; x < right; ++x) {
    if (picture.count_not(back, x, top, x + 1, bottom) != 0) rightmost = x;
  }
  ASSERT_GT(rightmost, left) << "the typed text";
  EXPECT_LT(rightmost, left + columns_to_pixels(cell, 6)) << "five characters and no more";
  // The caret stands after the text, inside the field, on its row.
  EXPECT_GE(g_caret.x, rightmost - 1);
  EXPECT_LT(g_caret.x, right);
  EXPECT_GE(g_caret.y, top - 2);
  EXPECT_LT(g_caret.y, bottom);
}

}  // namespace
}  // namespace wdx
