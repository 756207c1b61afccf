/*
 * Prepares and runs panel conversations for tests through the runtime's dispatch calls. A test
 * opens a window, which also puts its panel, then adds fields and a record length to that current
 * panel, and finally dispatches a request while a driver acts as the user. ConverseRequest keeps
 * the whole parameter block in one byte vector and remembers offsets into it rather than pointers,
 * so a request can be copied or returned without its parts going astray.
 */
#include "tests/support/conversation_fixture.h"

#include <algorithm>
#include <cstring>

#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "tests/runtime/window/window_picture.h"

namespace wdx::test {

namespace {
constexpr std::int16_t kOpenWindow = 0, kPutPanel = 5, kTerminate = 16;
constexpr std::size_t kPositionLength = 6, kOptionsLength = 2;
}  // namespace

// For example 331, which is 0x014B, becomes the bytes 4B 01. Keys below 256 leave zero bytes in
// the string, so its size must be used, never a terminating null.
std::string key_list(std::initializer_list<std::int16_t> keys) {
  std::string bytes;
  for (const std::int16_t key : keys) {
    bytes.push_back(static_cast<char>(key & 0xFF));
    bytes.push_back(static_cast<char>((key >> 8) & 0xFF));
  }
  return bytes;
}

const std::string kCursorKeys = key_list({331, 333, 328, 336, 9, 271, 0, 0, 339, 8, 0, 338, 327, 335});
// Built from kCursorKeys, so it must stay below it: globals of one source file are initialised in
// the order they are written.
const std::string kCursorAndPageKeys = kCursorKeys + key_list({329, 337});
const std::string kControlKeys = key_list({13, 27});

HWND open_conversation_window(const ConversationWindow& spec) {
  WindowSpec window;
  window.name = spec.name;
  window.columns = spec.columns;
  window.rows = spec.rows;
  window.title = spec.title;
  window.show = 0;
  std::vector<std::uint8_t> open_block = window_block(window);
  if (dispatch(kOpenWindow, open_block) != 0) {
    ADD_FAILURE() << "open-window " << spec.name;
    return nullptr;
  }
  // The handle is looked up in the window record the dispatch has just made, so this can only
  // follow a successful open.
  const HWND shown = window_of(spec.name);
  if (shown == nullptr) {
    ADD_FAILURE() << "no window " << spec.name;
    return nullptr;
  }
  ShowWindow(shown, SW_SHOWNOACTIVATE);
  PanelSpec panel;
  panel.name = spec.name;
  panel.width = spec.columns;
  panel.height = spec.rows;
  panel.texts[2] = spec.cursor_keys;
  panel.texts[3] = spec.control_keys;
  std::vector<std::uint8_t> put_panel = put_panel_block(panel);
  if (dispatch(kPutPanel, put_panel) != 0) {
    ADD_FAILURE() << "put-panel " << spec.name;
    return nullptr;
  }
  return shown;
}

void put_field(const FieldDef& field) {
  std::vector<std::uint8_t> block = field_put_block(field);
  // A failed ASSERT leaves only this function; the calling test carries on unless it checks for
  // the failure itself.
  ASSERT_EQ(dispatch(kPutField, block), 0) << "field " << field.number;
}

void set_program_length(std::size_t length) {
  // Writes straight into the current panel's block, so a panel must have been put first. The
  // length is narrowed to 16 bits and has to stay within 32767.
  panel_fixed::ProgramLength::put(runtime_context().panel.block + runtime_context().panel.fixed,
                                  static_cast<std::int16_t>(length));
}

ConverseRequest ConverseRequest::panel(const std::string& name, std::size_t record_length) {
  ConverseRequest request;
  const std::size_t head = 2 + converse_list::kConversePanelList;
  request.data_at_ = head;
  // The parts follow one another: two leading bytes, the list, data, names, 6 bytes of position, 2
  // of options, then the record. The lengths put into the list below must match this layout.
  request.record_at_ = head + converse_data::kSize + converse_names::kSize + kPositionLength + kOptionsLength;
  request.record_length_ = record_length;
  request.bytes_.assign(request.record_at_ + record_length, 0);
  std::uint8_t* block = request.bytes_.data();
  converse_list::ListLength::put(block, converse_list::kConversePanelList);
  converse_list::DataLength::put(block, converse_data::kSize);
  converse_list::NamesLength::put(block, converse_names::kSize);
  converse_list::PositionLength::put(block, kPositionLength);
  converse_list::OptionsLength::put(block, kOptionsLength);
  converse_list::UserArea1Length::put(block, static_cast<std::uint16_t>(record_length));
  std::memset(block + request.record_at_, ' ', record_length);
  std::memset(block + request.record_at_ - kOptionsLength, ' ', kOptionsLength);  // options: none
  request.set_panel_name(name);
  return request;
}

ConverseRequest ConverseRequest::plain() {
  ConverseRequest request;
  const std::size_t head = 2 + converse_list::kConverseList;
  request.bytes_.assign(head + converse_data::kSize + converse_names::kSize, 0);
  std::uint8_t* block = request.bytes_.data();
  converse_list::ListLength::put(block, converse_list::kConverseList);
  converse_list::DataLength::put(block, converse_data::kSize);
  converse_list::NamesLength::put(block, converse_names::kSize);
  request.data_at_ = head;
  // With no record, record_at_ is the end of the block and record_length_ stays 0, so record() is
  // empty. set_options does not apply here, as the two bytes before that point belong to the
  // names.
  request.record_at_ = request.bytes_.size();
  request.set_panel_name("");
  return request;
}

void ConverseRequest::set_panel_name(const std::string& name) {
  // Names are blank-padded to 8 bytes and cut there: "MAIN" is followed by four spaces.
  std::memset(names(), ' ', 8);
  std::memcpy(names(), name.data(), std::min<std::size_t>(8, name.size()));
}

std::string ConverseRequest::record() const {
  return std::string(bytes_.begin() + static_cast<std::ptrdiff_t>(record_at_),
                     bytes_.begin() + static_cast<std::ptrdiff_t>(record_at_ + record_length_));
}

void ConverseRequest::set_record(const std::string& text) {
  // A shorter text replaces only the start of the record and leaves the rest as it was; a longer
  // one is cut.
  std::memcpy(record_bytes(), text.data(), std::min(text.size(), record_length_));
}

void ConverseRequest::set_options(const std::string& options) {
  std::memcpy(record_bytes() - kOptionsLength, options.data(), std::min(options.size(), kOptionsLength));
}

std::int16_t converse_while(UserDriver& user, std::int16_t code, std::uint8_t* block) {
  // The driver has to be running before the dispatch, which occupies this thread until the
  // conversation ends.
  user.start();
  const std::int16_t answer = dispatch(code, block);
  EXPECT_TRUE(user.finish()) << user.failure();
  return answer;
}

void ConversationTest::TearDown() {
  std::vector<std::uint8_t> none(2, 0);
  dispatch(kTerminate, none);
  FreshRuntime::TearDown();
}

}  // namespace wdx::test
