/*
 * Opens a help panel in a window of its own, converses on it and hands back the key that ended it.
 * A panel found in the panel library is used as it is; otherwise one is built in memory around a
 * text file, by filling the same parameter blocks that applications pass and calling the request
 * handlers directly. That needs an order: window, panel, fields, then the repeat group that refers
 * to the fields. The callers close the window, and for a field the chosen line is first copied out
 * and then stored as the field's input.
 */
#include "runtime/api/help_panel.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/api/converse_requests.h"
#include "runtime/common/byte_layout.h"
#include "runtime/common/converse_block.h"
#include "runtime/common/request_handlers.h"
#include "runtime/config/product.h"
#include "runtime/converse/converse_split.h"
#include "runtime/converse/stored_input.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/field_values.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/repeat_data.h"
#include "runtime/model/repeat_group_record.h"
#include "runtime/model/repeat_groups.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/virtual_rows.h"
#include "runtime/model/window_pool.h"
#include "runtime/panelfile/os_files.h"
#include "runtime/panelfile/panel_library.h"

namespace wdx {

namespace {

constexpr std::size_t kNameSize = 8;
// Either of these ending keys counts as choosing a line in show_help_for_field.
constexpr std::int16_t kEnter = 13, kSelection = -2;
constexpr std::int16_t kColumns = 70, kRows = 15, kAtRow = 20, kAtColumn = 20;
// A line shows 68 of the 70 columns, which leaves two for the scroll bar, but holds up to 80
// characters.
constexpr std::int16_t kLineCells = 68, kLineLength = 80, kOccurs = 999;
constexpr std::uint8_t kDialogWindow = 'd';
constexpr std::int16_t kTitleBarIcon = -1;
constexpr std::uint16_t kPanelHeader = panel_record::header_reaching_text(7);
constexpr std::uint16_t kFieldHeader = 30;
constexpr char kTitle[] = "Help";
constexpr int kCannotOpen = 2;

// The usual cursor keys; Esc ends the help, and Enter too, so that a chooser takes its line.
constexpr std::int16_t kCursorKeys[] = {331, 333, 328, 336, 9, 271, 0, 0, 339, 8, 0, 338, 327, 335, 329, 337, 371, 372};
constexpr std::int16_t kControlKeys[] = {27, kEnter};

// Appends each word low byte first, whatever the host's order: 331 (0x14B) becomes 0x4B, 0x01.
void put_words(std::vector<std::uint8_t>& out, const std::int16_t* words, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    out.push_back(static_cast<std::uint8_t>(words[i] & 0xFF));
    out.push_back(static_cast<std::uint8_t>((words[i] >> 8) & 0xFF));
  }
}

// The 8-byte name has no terminator and may be padded with blanks or zeros, so the end is searched
// from the back. A name of nothing but padding gives an empty string.
std::string trimmed_name(const std::uint8_t* name8) {
  std::size_t length = kNameSize;
  while (length > 0 && (name8[length - 1] == ' ' || name8[length - 1] == 0)) --length;
  return std::string(reinterpret_cast<const char*>(name8), length);
}

// The built-in help panel's text file: the help name, a full stop and the product prefix.
std::string help_file_name(const std::uint8_t* name8) { return trimmed_name(name8) + "." + runtime_prefix(); }

int open_help_window(const std::uint8_t* name8) {
  namespace rec = window_record;
  namespace fx = window_fixed;
  namespace op = window_options;
  // Zeroed, so fields not set below are 0. The room for the title includes its terminator, but the
  // lengths announce the 4 letters without it.
  std::array<std::uint8_t, rec::kTitleOffset + sizeof kTitle> block{};
  rec::ListLength::put(block.data(), rec::kListLength);
  rec::FixedLength::put(block.data(), rec::kFixedLength);
  rec::OptionsLength::put(block.data(), rec::kOptionsLength);
  rec::TitleAreaLength::put(block.data(), sizeof kTitle - 1);
  rec::TitleLength::put(block.data(), sizeof kTitle - 1);
  std::uint8_t* fixed = block.data() + rec::kFixedOffset;
  fx::VisibleColumns::put(fixed, kColumns);
  fx::VisibleRows::put(fixed, kRows);
  fx::Row::put(fixed, kAtRow);
  fx::Column::put(fixed, kAtColumn);
  fx::PanelColumns::put(fixed, kColumns);
  fx::PanelRows::put(fixed, kRows);
  fx::TitleRows::put(fixed, kTitleBarIcon);
  std::uint8_t* options = block.data() + rec::kOptionsOffset;
  std::memcpy(options + op::Name::offset, name8, kNameSize);
  std::memset(options + op::PanelName::offset, ' ', op::PanelName::size);
  std::memset(options + op::MenuName::offset, ' ', op::MenuName::size);
  op::WindowType::put(options, kDialogWindow);
  std::memcpy(block.data() + rec::kTitleOffset, kTitle, sizeof kTitle - 1);
  return handle_open_window(block.data());
}

// The block is the return code word, the header of lengths, the fixed part, the options and then
// the texts without gaps. Each part is found by adding up the lengths before it, so the lengths in
// the header and the copies below must agree.
int put_help_panel(const std::uint8_t* name8) {
  namespace pr = panel_record;
  std::vector<std::uint8_t> texts;
  put_words(texts, kCursorKeys, std::size(kCursorKeys));
  // Splits the joined texts: 18 cursor keys take 36 bytes and the 2 control keys the last 4 of 40.
  const std::size_t cursor_length = texts.size();
  put_words(texts, kControlKeys, std::size(kControlKeys));
  std::vector<std::uint8_t> block(2 + kPanelHeader + pr::kShortFixed + pr::kOptionsLength + texts.size(), 0);
  pr::HeaderLength::put(block.data(), kPanelHeader);
  pr::FixedLength::put(block.data(), pr::kShortFixed);
  pr::OptionsLength::put(block.data(), pr::kOptionsLength);
  pr::TextsLength::put(block.data(), static_cast<std::uint16_t>(texts.size()));
  // Address of the length word of text i; the final 2 skips the return code word. Texts whose
  // length stays 0 take no room, so the cursor keys (2) and control keys (3) follow each other
  // directly.
  const auto text_length_at = [&](std::size_t i) { return block.data() + 2 * (pr::kTextLengthWord + i) + 2; };
  put_u16le(text_length_at(2), static_cast<std::uint16_t>(cursor_length));
  put_u16le(text_length_at(3), static_cast<std::uint16_t>(texts.size() - cursor_length));
  std::uint8_t* fixed = block.data() + 2 + kPanelHeader;
  panel_fixed::Width::put(fixed, kColumns);
  panel_fixed::Height::put(fixed, kRows);
  panel_fixed::CellWidth::put(fixed, window_fixed::kDefaultCellWidth);
  panel_fixed::CellHeight::put(fixed, window_fixed::kDefaultCellHeight);
  std::uint8_t* options = fixed + pr::kShortFixed;
  std::memcpy(options, name8, kNameSize);
  std::memset(options + panel_options::MenuName::offset, ' ', panel_options::MenuName::size);
  panel_options::WindowType::put(options, kDialogWindow);
  std::memcpy(options + pr::kOptionsLength, texts.data(), texts.size());
  return handle_put_panel(block.data());
}

// The column is in whole cells, width and height in tenths of a cell: the bar stands at column 68
// and is (70 - 68) * 10 = 20 wide.
struct HelpField {
  std::int16_t number, column, width, height, maximum_length;
  std::uint8_t protection, kind;
};

// Base and attributes lie back to back behind the header. The name is left blank, so the field can
// be told apart by its number alone; the repeat group refers to it that way.
int put_help_field(const HelpField& field) {
  namespace fh = field_header;
  namespace fb = field_base;
  namespace fa = field_attributes;
  std::vector<std::uint8_t> block(2 + kFieldHeader + fb::kPlainLength + fh::kAttributesLength, 0);
  fh::HeaderLength::put(block.data(), kFieldHeader);
  fh::BaseLength::put(block.data(), fb::kPlainLength);
  fh::AttributesLength::put(block.data(), fh::kAttributesLength);
  fh::ExtensionMark::put(block.data(), -1);
  fh::ExtensionOffset::put(block.data(), fb::kPlainLength);
  std::uint8_t* base = block.data() + 2 + kFieldHeader;
  fb::Number::put(base, field.number);
  fb::Column::put(base, field.column);
  fb::Width::put(base, field.width);
  fb::Height::put(base, field.height);
  fb::MaximumLength::put(base, field.maximum_length);
  // The program length equals the maximum length: 80 for the line, 0 for the bar, which carries no
  // data.
  fb::ProgramLength::put(base, field.maximum_length);
  std::uint8_t* attributes = base + fb::kPlainLength;
  std::memset(attributes + fa::Name::offset, ' ', fa::Name::size);
  fa::Protection::put(attributes, field.protection);
  fa::ControlKind::put(attributes, field.kind);
  return handle_put_field(block.data());
}

// Makes repeat group 1 with field 1 as its one member and field 2 as its vertical bar. A marker
// behind the member list names the text file that supplies the rows.
int put_help_lines(const std::uint8_t* name8) {
  namespace rr = repeat_group_record;
  namespace rf = repeat_fixed;
  const std::string file = help_file_name(name8);
  std::vector<std::uint8_t> members(2, 0);
  put_u16le(members.data(), 1);
  // Marker word, length word and name, padded to an even size. The length word leaves the padding
  // out: a 7-character name gives 4 + 7 + 1 = 12 bytes but the length 7.
  std::vector<std::uint8_t> marker(4 + file.size() + (file.size() % 2), 0);
  put_u16le(marker.data(), repeat_members::kFileMarker);
  put_u16le(marker.data() + 2, static_cast<std::uint16_t>(file.size()));
  std::memcpy(marker.data() + 4, file.data(), file.size());
  std::vector<std::uint8_t> block(2 + rr::kHeaderLength + rr::kFixedLength + rr::kTypeLength, 0);
  rr::HeaderLength::put(block.data(), rr::kHeaderLength);
  rr::FixedLength::put(block.data(), rr::kFixedLength);
  rr::TypeLength::put(block.data(), rr::kTypeLength);
  // The members length covers list and marker, the list length just the list: with a 12-byte
  // marker 14 and 2.
  rr::MembersLength::put(block.data(), static_cast<std::uint16_t>(members.size() + marker.size()));
  rr::MemberListLength::put(block.data(), static_cast<std::uint16_t>(members.size()));
  std::uint8_t* fixed = block.data() + 2 + rr::kHeaderLength;
  rf::Id::put(fixed, 1);
  rf::Width::put(fixed, kColumns * 10);
  rf::Height::put(fixed, kRows * 10);
  rf::Rows::put(fixed, kOccurs);
  rf::VerticalBar::put(fixed, 2);
  rf::Across::put(fixed, 1);
  rf::MemberCount::put(fixed, 1);
  // Appending may move the vector's storage, so everything written through fixed has to be done by
  // now.
  block.insert(block.end(), members.begin(), members.end());
  block.insert(block.end(), marker.begin(), marker.end());
  // The group is made current first, because load_virtual_rows takes no argument and works on the
  // selected group.
  if (handle_put_repeat_group(block.data()) != 0 || select_repeat_group(1) != 0) return 1;
  // The first lines are read before the panel is shown.
  return load_virtual_rows();
}

// Each step builds on the one before, so the first failure ends the work with a nonzero answer.
int make_builtin_help_panel(const std::uint8_t* name8) {
  if (open_help_window(name8) != 0 || put_help_panel(name8) != 0) return 1;
  const HelpField line{1, 0, kLineCells * 10, 10, kLineLength, 'p', 0};
  const HelpField bar{2, kLineCells, (kColumns - kLineCells) * 10, kRows * 10, 0, 'y', 'v'};
  if (put_help_field(line) != 0 || put_help_field(bar) != 0) return 1;
  return put_help_lines(name8);
}

// A converse-panel block of its own: its data, names, position and options, no user areas.
struct HelpConverseBlock {
  static constexpr std::size_t kDataAt = 2 + converse_list::kConversePanelList;
  static constexpr std::size_t kNamesAt = kDataAt + converse_data::kSize;
  // Zeroed, so the position part stays 0 and ending_key answers 0 until a converse has stored a
  // key.
  std::array<std::uint8_t, kNamesAt + converse_names::kSize + converse_position::kSize + converse_options::kSize>
      bytes{};
  explicit HelpConverseBlock(const std::uint8_t* name8) {
    converse_list::ListLength::put(bytes.data(), converse_list::kConversePanelList);
    converse_list::DataLength::put(bytes.data(), converse_data::kSize);
    converse_list::NamesLength::put(bytes.data(), converse_names::kSize);
    converse_list::PositionLength::put(bytes.data(), converse_position::kSize);
    converse_list::OptionsLength::put(bytes.data(), converse_options::kSize);
    std::memcpy(bytes.data() + kNamesAt + converse_names::PanelName::offset, name8, kNameSize);
  }
  std::int16_t ending_key() const { return converse_data::EndingKey::get(bytes.data() + kDataAt); }
};

}  // namespace

// Answers kCannotOpen when there is neither a panel record nor a text file. No window has been
// opened then, so the callers skip handle_close_window. On 0 the window is left open, so that a
// caller can still read the help panel's current field before closing it.
int show_help_panel(const std::uint8_t* name8, std::int16_t& ending_key) {
  HelpConverseBlock block(name8);
  std::array<std::uint8_t, 2> none{};
  int made = 0;
  ending_key = 0;
  if (find_panel_record(name8) != 0) {
    // The search just settles that the panel exists; the library is released before
    // open_panel_window goes to work on the name.
    unlock_panel_library();
    made = open_panel_window(name8, nullptr, 0, 0);
  } else {
    // No window for a help text that is not there: an empty help window would tell the user
    // nothing.
    const int slot = open_row_file(help_file_name(name8));
    if (slot < 0) return kCannotOpen;
    // Opening was a test for the file's existence. The rows are read later through the file name
    // in the repeat group's marker, so this handle is not needed.
    close_file_handle(slot);
    made = make_builtin_help_panel(name8);
  }
  if (made == 0) {
    handle_display_panel(none.data());
    converse_loop(block.bytes.data());
  }
  // Read from the block that converse_loop was given; without a converse it is still 0.
  ending_key = block.ending_key();
  return 0;
}

std::int16_t show_help_by_name(const std::uint8_t* help_panel8) {
  std::int16_t key = 0;
  if (show_help_panel(help_panel8, key) == 0) handle_close_window(nullptr);
  return key;
}

// Runs the help for the current field and, if a line was chosen, makes that line the field's
// input. The block is the caller's converse block. When the help cannot be opened, nothing has
// changed and the key is 0.
std::int16_t show_help_for_field(const std::uint8_t* help_panel8, std::uint8_t* block) {
  const FieldPlace field = current_field_place();
  // Kept as a number, not as a place: the help makes another panel current, and the field has to
  // be looked up again afterwards. 0 stands for no current field.
  const std::int16_t remembered = field.own.at != 0 ? get<field_base::Number>(field.own.s1) : std::int16_t{0};
  std::int16_t key = 0;
  if (show_help_panel(help_panel8, key) != 0) return key;
  const bool chosen = key == kEnter || key == kSelection;
  // 80 blanks and a closing zero: a chosen "ABC" ends up followed by 77 blanks, and a longer value
  // is cut at 80.
  std::array<char, kLineLength + 1> line{};
  std::memset(line.data(), ' ', kLineLength);
  if (chosen) {
    // The value belongs to the help panel's current field, so it must be copied before the window
    // is closed.
    std::size_t length = 0;
    char source = 0;
    const char* value = get_field_value(length, source);
    if (value != nullptr) std::memcpy(line.data(), value, length < kLineLength ? length : kLineLength);
  }
  handle_close_window(nullptr);
  // The help conversed on a block of its own, so the caller's block is split again, whether or not
  // a line was chosen, before its field is selected and filled.
  split_converse_block(block);
  if (chosen && remembered != 0 && select_field(remembered) == 0) {
    store_field_input(line.data());
    refresh_field();
  }
  return key;
}

}  // namespace wdx
