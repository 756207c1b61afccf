// What the tests that converse a panel on a real window share, while a driver thread plays the
// user: the panel's key lists, the window opened and shown with its panel current, the
// converse-panel request with the caller's record behind it, and the conversation run beside
// the driver.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "runtime/common/converse_block.h"
#include "tests/runtime/model/item_blocks.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/support/user_driver.h"

namespace wdx::test {

// Converse keys as a panel's key texts hold them: 16-bit words, low byte first.
std::string key_list(std::initializer_list<std::int16_t> keys);

// Left, right, up, down, Tab, Shift+Tab, two unused, Delete, Backspace, unused, Insert, Home and
// End move the cursor.
extern const std::string kCursorKeys;
// The same, with page up and page down (14 and 15).
extern const std::string kCursorAndPageKeys;
// Enter and Escape end the conversation.
extern const std::string kControlKeys;

struct ConversationWindow {
  std::string name;  // the window's and its panel's
  std::int16_t columns = 40, rows = 12;
  std::string title;
  std::string cursor_keys = kCursorAndPageKeys;
  std::string control_keys = kControlKeys;
};

// Opens the window, shows it without activating it and puts its empty panel of the same size.
// The window, or null when a step failed (the failure is reported).
HWND open_conversation_window(const ConversationWindow& spec);
// put-field on the current panel; a refusal is reported.
void put_field(const FieldDef& field);
// The length of the record the current panel's converse-panel hands over.
void set_program_length(std::size_t length);

// A converse-panel block (list of 38) or a converse block (list of 6); converse-panel's has the
// caller's record behind it as user area 1.
class ConverseRequest {
 public:
  static ConverseRequest panel(const std::string& name, std::size_t record_length = 0);
  static ConverseRequest plain();

  std::uint8_t* block() { return bytes_.data(); }
  std::uint8_t* data() { return bytes_.data() + data_at_; }
  std::uint8_t* names() { return data() + converse_data::kSize; }
  template <typename Word>
  std::int16_t get() {
    return Word::get(data());
  }
  template <typename Word>
  void set(std::int16_t value) {
    Word::put(data(), value);
  }
  void set_name_byte(std::size_t offset, std::uint8_t value) { names()[offset] = value; }
  void set_panel_name(const std::string& name);
  // The caller's record (converse-panel only).
  std::string record() const;
  std::uint8_t* record_bytes() { return bytes_.data() + record_at_; }
  void set_record(const std::string& text);
  // converse-panel's two option bytes (blank: none).
  void set_options(const std::string& options);

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t data_at_ = 0, record_at_ = 0, record_length_ = 0;
};

// Runs the function code over the block while the driver plays the user; the answer. A driver
// that did not finish its script is reported.
std::int16_t converse_while(UserDriver& user, std::int16_t code, std::uint8_t* block);

// A fresh runtime that is terminated after each test, so that no window outlives it.
class ConversationTest : public FreshRuntime {
 protected:
  void TearDown() override;
};

}  // namespace wdx::test
