// The grid layout: the fields of a grid panel laid out as a table of columns (a header row
// of captions and one row of data fields that becomes repeat group 1), with splitters between
// the columns, and the window fitted to the table. A grid panel's cell is one pixel, so rows
// and columns here are pixels and sizes are tenths of pixels.
#include "runtime/model/grid_layout.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "runtime/common/build_config.h"
#include "runtime/common/byte_layout.h"
#include "runtime/common/parameter_block.h"
#include "runtime/config/trace.h"
#include "runtime/memory/user_alerts.h"
#include "runtime/model/editor_notifications.h"
#include "runtime/model/field_definitions.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/flag_bits.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/panel_window.h"
#include "runtime/model/repeat_group_record.h"
#include "runtime/model/repeat_groups.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"

namespace wdx {

namespace {

namespace fb = field_base;
namespace fa = field_attributes;
namespace fh = field_header;
namespace rr = repeat_group_record;
namespace rf = repeat_fixed;
namespace wf = window_fixed;
namespace wo = window_options;

constexpr std::uint8_t kEditorPanelMark = 4;  // panel options byte 38 of a panel shown in the editor
constexpr std::int16_t kGridRepeatGroup = 1;
constexpr std::uint8_t kSplitterType = 6;  // attributes byte 30 of a splitter
constexpr std::uint8_t kSplitterUsage = 'w';
// Used when repeat group 1 does not exist yet, so that there is no earlier row count to carry
// over.
constexpr std::int16_t kDefaultGridRows = 100;
constexpr std::int16_t kButtonHeight = 24;
constexpr std::int16_t kFieldHeight = 16;
// Pixels added once to the sum of columns and gaps, so the table is always wider than its last
// column's end.
constexpr std::int32_t kRightMargin = 50;
constexpr std::int16_t kNoHorizontalScrolling = -2;
constexpr std::uint8_t kHorizontalBarTaken = 0x08;  // window options byte 36
constexpr std::uint8_t kVerticalBarTaken = 0x10;

CurrentPanel& panel() { return runtime_context().panel; }
PanelRecordView current_panel_record() { return view_panel_record(panel().block + panel().record); }

// Where kLibraryBuild is false the second operand is not evaluated and the answer is false.
// Otherwise the panel block is read without a null check, so callers need a current panel.
bool shown_in_editor() {
  return kLibraryBuild && panel_options::ColourId::get(panel().block + panel().options) == kEditorPanelMark;
}

// Saturates instead of wrapping: 40000 becomes 32767. For a size in tenths that means nothing
// beyond 3276 pixels can be expressed, and a wider table is cut to that rather than turning
// negative.
std::int16_t clamp16(std::int32_t v) { return static_cast<std::int16_t>(std::clamp<std::int32_t>(v, INT16_MIN, INT16_MAX)); }

// A request block of one binary word, as delete-field and delete-repeat-group take it.
int with_number_block(int (*operation)(std::uint8_t*), std::int16_t number) {
  // Twelve bytes: a leading word left 0, eight bytes of length words starting at byte 2, and the
  // number at byte 10. Only the binary length is set, to 2, and the other lengths stay 0.
  std::array<std::uint8_t, 2 + 8 + 2> request{};
  put_u16le(request.data() + 2, 8);
  put_u16le(request.data() + 4, 2);
  put_i16le(request.data() + 2 + 8, number);
  return operation(request.data());
}

// What the layout reads of a field and changes in it.
struct GridField {
  // The number is the lasting key of a field during the layout. Records can move while others are
  // put again, so no record offset is kept here.
  std::int16_t number = 0;
  std::int16_t row = 0, column = 0;
  std::int16_t width = 0, height = 0;  // tenths
  std::uint8_t kind = 0, border = 0;
};

// Height in pixels: a field without its own height is one line of its kind.
std::int16_t pixel_height(const GridField& field) {
  // Tenths below one whole pixel count as no height: 240 gives 24, while 9 gives 0 and falls
  // through to the line height of the kind.
  if (field.height / 10 != 0) return static_cast<std::int16_t>(field.height / 10);
  return field.kind == field_kind::kPushButton || field.border != 0 ? kButtonHeight : kFieldHeight;
}

// A set of fields kept in column order, of at most kGridColumnLimit entries.
class ColumnTable {
 public:
  // A field goes before the first entry with a larger column; a full table takes no more.
  void add(const GridField& field) {
    // Must come first: the shift below writes one entry past the present count, which would lie
    // outside the array when the table is full.
    if (count_ == entries_.size()) return;
    // The search also passes entries with an equal column, so fields of the same column stay in
    // the order they were added. With columns 0, 50, 90 stored, a new 50 goes to index 2.
    std::size_t at = 0;
    while (at < count_ && entries_[at].column <= field.column) ++at;
    // Moves the tail up by one entry. The ranges overlap, so the copy has to run from the back,
    // otherwise the first moved entry would be written over all the following ones.
    std::copy_backward(entries_.begin() + static_cast<std::ptrdiff_t>(at),
                       entries_.begin() + static_cast<std::ptrdiff_t>(count_),
                       entries_.begin() + static_cast<std::ptrdiff_t>(count_ + 1));
    entries_[at] = field;
    ++count_;
  }
  std::size_t size() const { return count_; }
  GridField& operator[](std::size_t i) { return entries_[i]; }
  const GridField& operator[](std::size_t i) const { return entries_[i]; }
  // An empty table gives 0, which makes a header row without fields take no height.
  std::int16_t tallest() const {
    std::int16_t h = 0;
    for (std::size_t i = 0; i < count_; ++i) h = std::max(h, pixel_height(entries_[i]));
    return h;
  }

 private:
  std::array<GridField, kGridColumnLimit> entries_{};
  std::size_t count_ = 0;
};

// Tests the two attributes that define_splitter writes. If either changes there, it has to change
// here too, or the splitters of an earlier layout stay behind and are taken for columns.
bool is_splitter(const FieldPlace& place) {
  return get<fa::ControlKind>(place.definition.s2) == field_kind::kPicture &&
         get<fa::DataType>(place.definition.s2) == kSplitterType;
}

// Either sign is enough: the place itself says so, or the record's own occurrence number has
// reached kFirstOccurrence. Both walks over the field area skip such records, so only plain fields
// can become columns.
bool is_occurrence_record(const FieldPlace& place) {
  return place.is_occurrence() || get<fb::Occurrence>(place.own.s1) >= fb::kFirstOccurrence;
}

// Collects the numbers first and deletes afterwards, because a deletion changes the very area that
// the offset walks over.
void delete_old_splitters() {
  std::vector<std::int16_t> splitters;
  // A length of 0 ends the walk. Offsets are relative to the field area, so panel().fields is
  // added to reach the record in the block.
  for (std::uint32_t offset = 0, length = 0; (length = area_record_length(ImageArea::fields, offset)) != 0;
       offset += length) {
    const FieldPlace place = field_place_of(panel().fields + offset);
    if (!is_occurrence_record(place) && is_splitter(place)) splitters.push_back(get<fb::Number>(place.own.s1));
  }
  for (const std::int16_t number : splitters) with_number_block(delete_field, number);
}

// The plain fields in row-then-column order.
std::vector<GridField> plain_fields() {
  std::vector<GridField> fields;
  for (std::uint32_t offset = 0, length = 0; (length = area_record_length(ImageArea::fields, offset)) != 0;
       offset += length) {
    const FieldPlace place = field_place_of(panel().fields + offset);
    if (is_occurrence_record(place)) continue;
    GridField f;
    // Number and position come from the field's own record, while size, kind and border come from
    // its definition.
    f.number = get<fb::Number>(place.own.s1);
    f.row = get<fb::Row>(place.own.s1);
    f.column = get<fb::Column>(place.own.s1);
    f.width = get<fb::Width>(place.definition.s1);
    f.height = get<fb::Height>(place.definition.s1);
    f.kind = get<fa::ControlKind>(place.definition.s2);
    f.border = get<fa::BorderType>(place.definition.s2);
    fields.push_back(f);
  }
  // The order decides what is a caption: layout_grid takes the first half of this list as headers,
  // so captions must stand above the data fields. Fields at the same place keep their order in the
  // area.
  std::stable_sort(fields.begin(), fields.end(), [](const GridField& a, const GridField& b) {
    return a.row != b.row ? a.row < b.row : a.column < b.column;
  });
  return fields;
}

// Lets the row count of the existing group survive a new layout. It has to be called before that
// group is deleted, and a stored count below 1 is raised to 1.
std::int16_t grid_default_rows() {
  if (select_repeat_group(kGridRepeatGroup) != 0) return kDefaultGridRows;
  const std::uint32_t record = runtime_context().repeat_group.record;
  const RecordPlace group = record_place(record);
  return std::max<std::int16_t>(1, get<rf::Rows>(group.s1));
}

// Gives a view into the panel block, not a copy, so it must be used up before anything moves or
// changes the block. A text whose stated length runs past the stored texts is returned empty.
std::string_view panel_text(std::size_t n) {
  const PanelRecordView view = current_panel_record();
  const std::size_t start = panel_text_offset(n);
  const std::size_t length = view.text_length(n);
  if (start + length > view.texts_length) return {};
  return {reinterpret_cast<const char*>(view.texts) + start, length};
}

// Puts a field again at a new place and size through get-field and put-field, so that the
// field order, the state bytes and its control follow; a control that exists moves along.
void place_field(const GridField& field, std::int16_t row, std::int16_t column, std::int16_t width,
                 std::int16_t height) {
  // The record is looked up by number on each call, because placing an earlier field may have
  // moved it. A field that is no longer there is skipped.
  const std::uint32_t record = field_record_of(field.number);
  if (record == 0) return;
  const FieldPlace place = field_place_of(record);
  const RecordPlace& definition = place.definition;
  // The block's header may have to be longer than the stored one, since the three section lengths
  // are written into it below.
  const std::uint16_t header = std::max<std::uint16_t>(definition.header_length, fh::header_reaching_text(0));
  // Room for each section at its full stored length, so that the definition comes back whole and
  // putting it again does not cut off attributes or texts.
  std::vector<std::uint8_t> block(2 + header + definition.s1.length + definition.s2.length + definition.s3.length);
  put_u16le(block.data() + 2, header);
  put_u16le(block.data() + 4, definition.s1.length);
  put_u16le(block.data() + 6, definition.s2.length);
  put_u16le(block.data() + 8, definition.s3.length);
  // The first binary word names the field to fetch. The fetch then fills the sections around it.
  put_i16le(block.data() + 2 + header, field.number);
  if (get_field_definition(block.data()) != 0) return;
  ParameterBlock b(block.data());
  std::uint8_t* base_bytes = b.binary();
  // Without a base section that reaches the height, the four puts below would write into the
  // following section, so the field is left as it was.
  if (fb::Height::end > b.binary_length()) return;
  fb::Row::put(base_bytes, row);
  fb::Column::put(base_bytes, column);
  fb::Width::put(base_bytes, width);
  fb::Height::put(base_bytes, height);
  // The control keeps its window and moves, unless the field asks for that already.
  const bool has_control = get<fb::HandleLow>(place.own.s1) != 0 || get<fa::HandleHigh>(definition.s2) != 0;
  std::uint8_t* attributes = b.character();
  const bool flags_reach = fa::Flags38::end <= b.character_length();
  const std::uint8_t flags = flags_reach ? fa::Flags38::get(attributes) : 0;
  // The keep flag is lent for this one call only, when there is a control to keep and the field
  // does not carry the flag itself. A flag the field already has needs no taking back.
  const bool lend_keep = has_control && flags_reach && (flags & fa::kKeepControl) == 0;
  if (lend_keep) fa::Flags38::put(attributes, static_cast<std::uint8_t>(flags | fa::kKeepControl));
  // The fetched block is used again as the request for the put, so its leading word is set back to
  // 0.
  put_i16le(block.data(), 0);
  if (set_field_definition(block.data()) != 0 || !lend_keep) return;
  // Takes the lent flag back by writing the old byte straight into the stored definition. The
  // record is looked up again because the put may have moved it, and the place read at the start
  // would then be stale.
  if (const std::uint32_t stored = field_record_of(field.number); stored != 0) {
    put<fa::Flags38>(field_place_of(stored).definition.s2, flags);
  }
}

// Column is in pixels, width and height are in tenths. The block starts zeroed, so base values not
// put here, the field number among them, stay 0.
void define_splitter(std::int16_t column, std::int16_t width, std::int16_t height) {
  constexpr std::uint16_t header = fh::kLongHeader;
  constexpr std::uint16_t base_length = fb::kWithCallbackLength;
  constexpr std::uint16_t attributes_length = fh::kAttributesLength;
  std::array<std::uint8_t, 2 + header + base_length + attributes_length> block{};
  put_u16le(block.data() + 2, header);
  put_u16le(block.data() + 4, base_length);
  put_u16le(block.data() + 6, attributes_length);
  std::uint8_t* base = block.data() + 2 + header;
  std::uint8_t* attributes = base + base_length;
  fb::Row::put(base, 0);
  fb::Column::put(base, column);
  fb::Width::put(base, width);
  fb::Height::put(base, height);
  // The name is filled with blanks rather than left as zero bytes.
  std::memset(attributes, ' ', fa::kNameLength);
  fa::ControlKind::put(attributes, field_kind::kPicture);
  fa::DataType::put(attributes, kSplitterType);
  // Display-only, so a splitter is not a field for input.
  fa::Protection::put(attributes, fa::kDisplayOnly);
  fa::Usage::put(attributes, kSplitterUsage);
  set_field_definition(block.data());
}

void define_grid_group(std::int16_t row, std::int32_t total_width, std::int16_t height_tenths, const GridSettings& s,
                       const ColumnTable& data) {
  // Two bytes for each member number: three data fields make a list of 6 bytes.
  const std::uint16_t members = static_cast<std::uint16_t>(2 * data.size());
  std::vector<std::uint8_t> block(2 + rr::kHeaderLength + rr::kFixedLength + rr::kTypeLength + members);
  put_u16le(block.data() + 2, rr::kHeaderLength);
  put_u16le(block.data() + 4, rr::kFixedLength);
  put_u16le(block.data() + 6, rr::kTypeLength);
  // The variable part holds nothing but the member list, so the same length goes into both words.
  put_u16le(block.data() + 8, members);
  put_u16le(block.data() + 10, members);
  std::uint8_t* fixed = block.data() + 2 + rr::kHeaderLength;
  std::uint8_t* type = fixed + rr::kFixedLength;
  std::uint8_t* list = type + rr::kTypeLength;
  rf::Row::put(fixed, row);
  // From pixels to tenths. A table of 254 pixels gives 2540, and one above 3276 pixels ends at
  // 32767.
  rf::Width::put(fixed, clamp16(total_width * 10));
  rf::Height::put(fixed, height_tenths);
  // A setting of "rc=0" still makes a group of one row.
  rf::Rows::put(fixed, std::max<std::int16_t>(1, s.rows));
  // The gap goes in unscaled, unlike the width and height above it, which are in tenths.
  rf::RowExtra::put(fixed, s.row_gap);
  rf::Across::put(fixed, 1);
  rf::HorizontalStep::put(fixed, kNoHorizontalScrolling);
  rf::MemberCount::put(fixed, static_cast<std::int16_t>(data.size()));
  repeat_type::Flags::put(type, repeat_type::kExtraInLines);
  // The members are listed in column order, as the table keeps them, whatever order their numbers
  // have.
  for (std::size_t i = 0; i < data.size(); ++i) put_i16le(list + 2 * i, data[i].number);
  set_repeat_group_definition(block.data());
}

// Fits the current window to a grid of a total width whose group has rows.
void fit_window(std::int32_t total_width) {
  CurrentWindow& window = runtime_context().window;
  std::uint8_t* options = panel().block + panel().options;
  // There may be no window, and its sections may be shorter than current ones. Nothing has been
  // written up to here, so leaving now keeps panel and window as they were.
  if (window.fixed == nullptr || window.options == nullptr || window.fixed_length < wf::PanelRows::end ||
      window.options_length < wo::Flags36::end) {
    return;
  }
  std::uint8_t* fixed = window.fixed;
  std::uint8_t* wopts = window.options;
  // Both flag bytes are worked on as copies and stored together further down, after the column and
  // the row decisions have been made.
  std::uint8_t flags69 = panel_options::Flags69::get(options);
  std::uint8_t flags36 = wo::Flags36::get(wopts);
  bool changed = false;
  const std::int16_t width = clamp16(total_width);
  if (wf::VisibleColumns::get(fixed) < width) {
    flags69 |= panel_options::kVerticalScrollRepeat;
    // Only the step from no bar to a bar counts as a change. A later layout that still needs the
    // bar finds the flag set.
    if ((flags36 & kHorizontalBarTaken) == 0) {
      flags36 |= kHorizontalBarTaken;
      changed = true;
    }
  } else if ((flags36 & kHorizontalBarTaken) != 0) {
    // The horizontal bar is no longer needed: its room goes back to the rows, once.
    flags36 &= static_cast<std::uint8_t>(~kHorizontalBarTaken);
    // With 200 visible rows and a bar 17 pixels high the window gets 217 rows. The flag cleared
    // above keeps the next layout from adding the height again.
    wf::VisibleRows::put(fixed, clamp16(wf::VisibleRows::get(fixed) + horizontal_bar_height()));
    changed = true;
  }
  wf::PanelColumns::put(fixed, width);

  trace_text("0");
  // Without a group both counts stay 0, which leads to the branch without scrolling below.
  std::int16_t group_rows = 0, visible_rows = 0;
  if (select_repeat_group(kGridRepeatGroup) == 0) {
    const RecordPlace group = record_place(runtime_context().repeat_group.record);
    group_rows = get<rf::Rows>(group.s1);
    visible_rows = get<rf::VisibleRows>(group.s1);
  }
  // This comparison settles the scroll flag in both directions, so its value after the column
  // check does not last.
  if (group_rows > visible_rows) {
    trace_text("a");
    flags69 |= panel_options::kVerticalScrollRepeat;
    wf::PanelRows::put(fixed, clamp16(wf::VisibleRows::get(fixed) + 1));
    if ((flags36 & kVerticalBarTaken) == 0) {
      trace_text("b");
      changed = true;
    }
  } else {
    flags69 &= static_cast<std::uint8_t>(~panel_options::kVerticalScrollRepeat);
    wf::PanelRows::put(fixed, 0);
  }
  // Stored before the early return, so that the flags are up to date even when the window is not
  // sized again.
  panel_options::Flags69::put(options, flags69);
  wo::Flags36::put(wopts, flags36);
  if (!changed) return;
  trace_text("c");
  const bool scrolls = (flags69 & panel_options::kVerticalScrollRepeat) != 0;
  wo::ScrollMode::put(wopts, scrolls ? wo::kScrollRepeat : 0);
  // A window that has no OS window gets the new settings but nothing to resize.
  if (wo::ShowMode::get(wopts) != wo::kNoOsWindow) {
    trace_text("d");
    size_panel_window(0);
  }
}

}  // namespace

// One pass that finds the keys anywhere in the text and steps over everything else.
// "{dh=4,rc=20,sz=n}" gives a row gap of 4, 20 rows and no splitters, while the column gap stays 2
// and the header row stays on. A repeated key takes its last value.
GridSettings read_grid_settings(std::string_view text, std::int16_t default_rows) {
  GridSettings s;
  s.rows = default_rows;
  std::size_t i = 0;
  while (i < text.size()) {
    // Near the end of the text this is shorter than three characters and matches no key.
    const std::string_view key = text.substr(i, 3);
    const bool known = key == "dh=" || key == "dw=" || key == "rc=" || key == "sz=" || key == "hd=";
    if (!known) {
      ++i;
      continue;
    }
    std::size_t end = i + 3;
    while (end < text.size() && text[end] != ',' && text[end] != '}') ++end;
    const std::string_view value = text.substr(i + 3, end - i - 3);
    // Goes on at the separator, which begins no key and is skipped in the next round.
    i = end;
    // A key without a value, as in "dh=,", keeps the default.
    if (value.empty()) continue;
    const bool numeric = value[0] >= '0' && value[0] <= '9';
    std::int32_t number = 0;
    for (const char c : value) {
      // Characters that are not digits are passed over, so "1x2" reads as 12. The limit is applied
      // at each digit, which keeps the product far inside 32 bits and the result inside 16 bits
      // however long the value is.
      if (c >= '0' && c <= '9') number = std::min<std::int32_t>(number * 10 + (c - '0'), INT16_MAX);
    }
    const char letter = value[0];
    const std::int16_t n = static_cast<std::int16_t>(numeric ? number : static_cast<unsigned char>(letter));
    // The numeric keys store the number. The two switches look at the first character only, and
    // just a small 'n' turns them off, so "sz=0" leaves the splitters on.
    if (key == "dh=") s.row_gap = n;
    else if (key == "dw=") s.column_gap = n;
    else if (key == "rc=") s.rows = n;
    else if (key == "sz=") s.splitters = letter != 'n';
    else s.header_row = letter != 'n';
  }
  return s;
}

// Falls back to the panel's own height when the editor has no work panel size to give. The block
// is not checked, so a current panel is required.
std::int16_t current_item_row() {
  std::int16_t rows = 0, columns = 0;
  if (shown_in_editor() && work_panel_size(rows, columns)) return rows;
  return panel_fixed::Height::get(panel().block + panel().fixed);
}

std::int16_t current_item_column() {
  std::int16_t rows = 0, columns = 0;
  if (shown_in_editor() && work_panel_size(rows, columns)) return columns;
  return panel_fixed::Width::get(panel().block + panel().fixed);
}

// Adds up the lengths of the texts before n: lengths 5, 0 and 3 put text 2 at offset 5. An n past
// the last text gives the length of all texts together, and 0 is also the answer without a panel
// image.
std::size_t panel_text_offset(std::size_t n) {
  if (panel().block == nullptr || !panel().has_image) return 0;
  const PanelRecordView view = current_panel_record();
  std::size_t offset = 0;
  for (std::size_t i = 0; i < n && i < panel_record::kTextCount; ++i) offset += view.text_length(i);
  return offset;
}

// Works like panel_text_offset, but takes the lengths from the header words of the field's
// definition, one word for each text from kTextLengthWord on. Without a current field the answer
// is 0.
std::size_t field_text_offset(std::size_t n) {
  const FieldPlace place = current_field_place();
  if (place.own.at == 0) return 0;
  std::size_t offset = 0;
  for (std::size_t i = 0; i < n && i < fh::kTextCount; ++i) offset += header_word(place.definition, fh::kTextLengthWord + i);
  return offset;
}

// Clears away what the last layout made, reads the settings, moves the fields into columns, and
// then builds group, splitters and window size on the new places. Each step relies on the ones
// before it, so their order matters.
int layout_grid() {
  if (panel().block == nullptr || !panel().has_image) return 0;
  std::uint8_t* options = panel().block + panel().options;
  const std::uint8_t* fixed = panel().block + panel().fixed;
  // The arithmetic below treats a row or column as one pixel. With another cell size the panel
  // loses its grid flag and no field is touched.
  if (panel_fixed::CellWidth::get(fixed) != 1 || panel_fixed::CellHeight::get(fixed) != 1) {
    if (shown_in_editor()) show_message_box("Cell size must be 1 by 1", "Grid");
    panel_options::Flags69::put(options, panel_options::Flags69::get(options) & ~panel_options::kGridPanel);
    return 0;
  }

  // Has to come before plain_fields, which would otherwise count the old splitters as columns.
  delete_old_splitters();
  // Has to come before the deletion in the next step, since the row count is stored in the group.
  const std::int16_t default_rows = grid_default_rows();
  if (select_repeat_group(kGridRepeatGroup) == 0) with_number_block(delete_repeat_group, kGridRepeatGroup);
  const GridSettings s = read_grid_settings(panel_text(6), default_rows);

  const std::vector<GridField> fields = plain_fields();
  // With an odd number of fields the data row gets the extra one: 5 fields make 2 headers and 3
  // data fields, and the third column then has no caption.
  const std::size_t header_count = s.header_row ? fields.size() / 2 : 0;
  ColumnTable headers, data;
  // Each half is sorted by column on its own, so header k belongs to data field k by order and not
  // by an exact match of their columns.
  for (std::size_t i = 0; i < fields.size(); ++i) (i < header_count ? headers : data).add(fields[i]);
  const std::int16_t header_height = s.header_row ? headers.tallest() : 0;
  const std::int16_t data_height = data.tallest();

  // A data column takes its header's width; one without a header keeps its own.
  const std::size_t columns = data.size();
  std::array<std::int32_t, kGridColumnLimit> widths{};
  std::array<std::int32_t, kGridColumnLimit> starts{};
  // For widths of 80 and 120 pixels and a gap of 2 the total becomes 50 + 4 + 200 = 254, and the
  // columns start at 0 and 82.
  std::int32_t total_width = kRightMargin + std::int32_t{s.column_gap} * static_cast<std::int32_t>(columns);
  for (std::size_t i = 0, at = 0; i < columns; ++i) {
    widths[i] = (i < headers.size() ? headers[i].width : data[i].width) / 10;
    starts[i] = static_cast<std::int32_t>(at);
    // A negative sum of width and gap counts as 0, so a column never starts to the left of the one
    // before it.
    at += static_cast<std::size_t>(std::max<std::int32_t>(0, widths[i] + s.column_gap));
    total_width += widths[i];
  }

  // A header 24 pixels high with a gap of 2 puts the data row at 26. Without a header row it
  // starts at 0.
  const std::int16_t data_row = s.header_row ? clamp16(header_height + s.row_gap) : 0;
  for (std::size_t k = columns; k-- > 0;) {
    // Each data field gets the height of the tallest one, which is what makes the fields one even
    // row.
    place_field(data[k], data_row, clamp16(starts[k]), clamp16(widths[k] * 10), clamp16(data_height * 10));
    if (k < headers.size()) {
      place_field(headers[k], 0, clamp16(starts[k]), clamp16(widths[k] * 10), clamp16(header_height * 10));
    }
  }

  // Without data fields there is no group to define, as its member list would be empty.
  if (columns != 0) {
    // The group takes the room from the data row to the panel's lower edge: 300 rows and a data
    // row at 26 give 2740 tenths. A horizontal bar of 17 pixels, needed when the table is wider
    // than the panel, reduces that to 2570.
    std::int32_t height = (std::int32_t{current_item_row()} - data_row) * 10;
    if (current_item_column() < total_width) height -= std::int32_t{horizontal_bar_height()} * 10;
    define_grid_group(data_row, total_width, clamp16(std::max<std::int32_t>(0, height)), s, data);
  }
  if (s.splitters) {
    // Splitters stand in the header row if there is one, otherwise in the data row.
    const std::int16_t splitter_height = clamp16((s.header_row ? header_height : data_height) * 10);
    for (std::size_t k = 0; k < columns; ++k) {
      // A splitter fills the gap right behind its column: a column from 0 with width 80 has its
      // splitter at 80, and with a gap of 2 the next column starts at 82.
      define_splitter(clamp16(starts[k] + widths[k]), clamp16(std::int32_t{s.column_gap} * 10), splitter_height);
    }
  }
  // Comes last because it reads the rows of the group defined above. In the editor the window is
  // left alone.
  if (!shown_in_editor()) fit_window(total_width);
  return 0;
}

}  // namespace wdx
