// Clipboard copy and paste over fields.
//
// Decisions where the text leaves room, and the safe forms:
// - Every copy takes at most the smallest of its length, the 1900 bytes of the text area and
//   the buffer it comes from (the edit buffer's length for the field being edited); a length
//   of 0 from a field copies nothing.
// - A cut blanks only the bytes it copied, inside the edit buffer.
// - A paste walks the clipboard text only up to the count the clipboard gave: a field whose
//   part lies beyond it gets blanks, and no read passes the text area.
// - The column start of a repeat-column copy is clamped into the shown text.
// - Secret ('s') and hidden ('h') fields are never copied or cut, alone or as members.
// - Entry protection is any protection letter: such a field takes no paste.
#include "runtime/model/field_clipboard.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "runtime/common/parameter_block.h"
#include "runtime/config/option_cache.h"
#include "runtime/model/edit_mask.h"
#include "runtime/model/field_display.h"
#include "runtime/model/field_edit_context.h"
#include "runtime/model/field_protection.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/field_values.h"
#include "runtime/model/group_definitions.h"
#include "runtime/model/group_record.h"
#include "runtime/model/model_state.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/repeat_group_record.h"
#include "runtime/model/repeat_groups.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/system_clipboard.h"

namespace wdx {

namespace {

namespace fa = field_attributes;
namespace fb = field_base;
namespace cb = field_clipboard_block;
namespace cc = clipboard_command;
namespace rf = repeat_fixed;

constexpr std::size_t kTextRoom = cb::Text::size;
constexpr std::size_t kPasteLimit = 500;  // what one field takes of the clipboard
constexpr std::size_t kLineBuffer = 500;
constexpr std::int16_t kCusBits = 0x03;    // ?CUS bit values 1 and 2
constexpr std::int16_t kColumnRowLength = 30;
constexpr std::uint8_t kNumeric = 'n';

FieldClipboardState& state() { return model_state().field_clipboard; }

// The block of one command, as the clipboard takes it.
class ClipboardBlock {
 public:
  ClipboardBlock() {
    cb::ListLength::put(bytes_.data(), 10);
    cb::BinaryLength::put(bytes_.data(), 2);
    cb::VariableLength::put(bytes_.data(), static_cast<std::uint16_t>(kTextRoom));
    cb::TextLength::put(bytes_.data(), static_cast<std::uint16_t>(kTextRoom));
  }
  char* text() { return reinterpret_cast<char*>(bytes_.data() + cb::Text::offset); }
  int put(std::size_t length) {
    cb::VariableLength::put(bytes_.data(), static_cast<std::uint16_t>(length));
    cb::TextLength::put(bytes_.data(), static_cast<std::uint16_t>(length));
    return clipboard_put_text(bytes_.data());
  }
  // The clipboard's text over a blanked area; the count it gave (0 when it gave none).
  std::size_t get() {
    std::memset(text(), ' ', kTextRoom);
    if (clipboard_get_text(bytes_.data()) != 0) return 0;
    return std::min<std::size_t>(cb::TextLength::get(bytes_.data()), kTextRoom);
  }

 private:
  std::array<std::uint8_t, cb::kSize> bytes_{};
};

std::int16_t current_number() {
  const FieldPlace place = current_field_place();
  return place.own.at != 0 ? get<fb::Number>(place.own.s1) : 0;
}

std::uint8_t current_kind() { return get<fa::ControlKind>(current_field_place().definition.s2); }

// The field's data length, never below 0.
std::size_t data_length() { return static_cast<std::size_t>(std::max<std::int16_t>(field_data_length(), 0)); }

// The edit buffer of the current field when it is the one being edited.
char* edited_buffer(std::size_t& length) {
  length = 0;
  int published = 0;
  char* buffer = field_edit_context().edit_buffer(published);
  if (buffer == nullptr || edited_field_number() == 0 || edited_field_number() != current_number()) return nullptr;
  length = static_cast<std::size_t>(std::max(published, 0));
  return buffer;
}

// Everything a command selects on its way is current again after it.
class KeptSelection {
 public:
  KeptSelection()
      : field_(runtime_context().field), group_(runtime_context().group), repeat_(runtime_context().repeat_group) {}
  ~KeptSelection() {
    runtime_context().field = field_;
    runtime_context().group = group_;
    runtime_context().repeat_group = repeat_;
  }
  KeptSelection(const KeptSelection&) = delete;
  KeptSelection& operator=(const KeptSelection&) = delete;

 private:
  CurrentField field_;
  CurrentRecord group_, repeat_;
};

// A repeat-column copy takes one word from the column start: a number ends at its first
// blank, a text at a double blank or at the last character.
void take_column_word(const char*& text, std::size_t& n) {
  std::size_t at = std::min<std::size_t>(static_cast<std::size_t>(std::max(state().column_start, 0)), n);
  while (at < n && text[at] == ' ') ++at;
  std::size_t end = at;
  bool number_so_far = true;
  for (; end < n; ++end) {
    const char c = text[end];
    if (c == ' ' && (end + 1 == n || text[end + 1] == ' ' || number_so_far)) break;
    if (!((c >= '0' && c <= '9') || c == ',' || c == '.' || c == '-')) number_so_far = false;
  }
  text += at;
  n = end - at;
}

void append_to_collection(const char* text, std::size_t n) {
  FieldClipboardState& s = state();
  if (s.collection == nullptr || s.collected + n > kTextRoom) return;
  std::memcpy(s.collection + s.collected, text, n);
  s.collected += n;
}

// Step 3: copy or cut a text of the current field.
void copy_text(char command, char* text, std::size_t n, bool from_edit_buffer) {
  if (current_field_is_secret()) return;
  n = std::min(n, kTextRoom);
  if (state().collection_mode == 2) {
    const char* word = text;
    if (state().column_start >= 0) take_column_word(word, n);
    append_to_collection(word, n);
    return;
  }
  ClipboardBlock block;
  if (n != 0) std::memcpy(block.text(), text, n);
  block.put(n);
  if (command == cc::kCut && from_edit_buffer) {
    std::memset(text, ' ', n);
    field_edit_context().mark_edit_changed();
    show_field_state();
  }
}

// Step 1: copy or cut field F, from its edit buffer when it is being edited, else from its
// display.
void copy_field(char command, std::int16_t field) {
  KeptSelection kept;
  if (field != current_number() && select_field(field) != 0) return;
  if (current_field_is_secret()) return;
  std::size_t room = 0;
  if (char* buffer = edited_buffer(room)) {
    copy_text(command, buffer, std::min(data_length(), room), true);
    return;
  }
  state().collection_mode = 1;
  refresh_field();
  state().collection_mode = 0;
}

// The fields of a group copy or paste: the members of F's field group when it has one, else F
// and the fields that touch it on its row. F is current on entry.
template <typename Visit>
void walk_group(std::int16_t field, Visit visit) {
  const std::int16_t group = get<fb::GroupId>(current_field_place().definition.s1);
  if (group != 0 && find_group(group) == 0) {
    const std::uint32_t count = group_member_count();
    for (std::uint32_t i = 0; i < count; ++i) {
      if (find_group(group) != 0) return;
      if (select_field(group_member(i)) == 0) visit();
    }
    return;
  }
  for (std::int16_t f = field; f != 0; f = next_adjacent_field(f)) {
    if (select_field(f) != 0) return;
    visit();
  }
}

void copy_group(std::int16_t field) {
  KeptSelection kept;
  if (select_field(field) != 0) return;
  ClipboardBlock block;
  state().collection = block.text();
  state().collected = 0;
  walk_group(field, [&] { copy_field_to_collection(field); });
  const std::size_t collected = state().collected;
  state().collection = nullptr;
  state().collected = 0;
  block.put(collected);
}

void paste_group(std::int16_t field) {
  {
    KeptSelection kept;
    if (select_field(field) != 0) return;
    ClipboardBlock block;
    const std::size_t end = block.get();
    std::size_t p = 0;
    walk_group(field, [&] { p = paste_text_into_field(block.text(), end, p, field); });
  }
  if (select_field(field) == 0) show_field_state();
}

// Step 4: the clipboard into the edit buffer of the field being edited.
void paste_into_edited(std::int16_t field) {
  KeptSelection kept;
  if (select_field(field) != 0 || current_field_refuses_paste()) return;
  std::size_t room = 0;
  char* buffer = edited_buffer(room);
  if (buffer == nullptr) return;
  ClipboardBlock block;
  block.get();
  const std::size_t n = std::min(kPasteLimit, room);
  for (std::size_t i = 0; i < n; ++i) {
    const auto c = static_cast<unsigned char>(block.text()[i]);
    buffer[i] = c < 32 ? ' ' : static_cast<char>(c);
  }
  field_edit_context().mark_edit_changed();
  show_field_state();
}

// The repeat group of F, current, with its first row and master for F.
struct RepeatWalk {
  RecordPlace group;
  std::int16_t first_row = 1;
  std::int16_t master = 0;
};

bool start_repeat_walk(std::int16_t field, RepeatWalk& walk) {
  if (select_field(field) != 0) return false;
  const FieldPlace place = current_field_place();
  const std::int16_t id = get<fb::RepeatGroupId>(place.definition.s1);
  if (id == 0 || select_repeat_group(id) != 0) return false;
  walk.group = record_place(runtime_context().repeat_group.record);
  const std::int16_t occurrence = get<fb::Occurrence>(place.own.s1);
  if (occurrence >= 2) {
    walk.first_row = occurrence;
    walk.master = get<fb::Master>(place.own.s1);
  } else {
    walk.first_row = 1;
    walk.master = field;
  }
  return true;
}

void store_text(const char* text, std::size_t n);

bool select_row(const RepeatWalk& walk, std::int16_t row) {
  const std::int16_t id = get<rf::Id>(walk.group.s1);
  if (select_repeat_group(id) != 0) return false;
  return select_repeat_field_occurrence(walk.master, walk.master, row, 1) == 0;
}

// Word 8 changes only inside a walk beyond the visible rows and is put back after it.
class RaisedFirstVisible {
 public:
  explicit RaisedFirstVisible(const RecordPlace& group)
      : group_(group), kept_(get<rf::FirstVisible>(group.s1)) {}
  ~RaisedFirstVisible() { put<rf::FirstVisible>(group_.s1, kept_); }
  void raise() { put<rf::FirstVisible>(group_.s1, static_cast<std::int16_t>(get<rf::FirstVisible>(group_.s1) + 1)); }
  std::int16_t kept() const { return kept_; }
  RaisedFirstVisible(const RaisedFirstVisible&) = delete;
  RaisedFirstVisible& operator=(const RaisedFirstVisible&) = delete;

 private:
  RecordPlace group_;
  std::int16_t kept_;
};

// The rows below the visible ones, from the first visible row that word 8 names.
std::int16_t rows_below_view(const RecordPlace& group) {
  const std::int16_t rows = get<rf::Rows>(group.s1);
  const std::int16_t visible = get<rf::VisibleRows>(group.s1);
  const std::int16_t first = std::max<std::int16_t>(get<rf::FirstVisible>(group.s1), 0);
  return static_cast<std::int16_t>(std::max(rows - visible - first, 0));
}

void copy_repeat(char command, std::int16_t field, int column) {
  KeptSelection kept;
  RepeatWalk walk;
  if (!start_repeat_walk(field, walk)) return;
  ClipboardBlock block;
  FieldClipboardState& s = state();
  s.collection = block.text();
  s.collected = 0;
  const std::int16_t cus = option_cus();
  if (select_field(field) == 0) {
    const std::size_t dl = data_length();
    if (command == cc::kCopyRepeatColumn && get<rf::MemberCount>(walk.group.s1) == 1 &&
        get<rf::RowLength>(walk.group.s1) > kColumnRowLength && (cus & kCusBits) == 0) {
      s.column_start = std::max(column - get<fb::Column>(current_field_place().own.s1), 0);
    }
    static constexpr char kLineEnd[] = {13, 10};
    const auto fits = [&] { return dl + 2 <= kTextRoom && s.collected <= kTextRoom - dl - 2; };
    const std::int16_t visible = get<rf::VisibleRows>(walk.group.s1);
    for (std::int16_t row = walk.first_row; row <= visible && fits(); ++row) {
      if (!select_row(walk, row)) continue;
      copy_field_to_collection(field);
      append_to_collection(kLineEnd, 2);
    }
    s.column_start = -1;
    if ((cus & kCusBits) != 0 && get<rf::RowBufferSlot>(walk.group.s1) == 0) {
      RaisedFirstVisible first_visible(walk.group);
      for (std::int16_t further = rows_below_view(walk.group); further > 0 && fits(); --further) {
        first_visible.raise();
        if (!select_row(walk, visible)) break;
        copy_field_to_collection(field);
        append_to_collection(kLineEnd, 2);
      }
    }
  }
  const std::size_t collected = s.collected;
  s.collection = nullptr;
  s.collected = 0;
  s.column_start = -1;
  block.put(collected);
}

void paste_repeat(std::int16_t field) {
  {
    KeptSelection kept;
    RepeatWalk walk;
    if (!start_repeat_walk(field, walk)) return;
    ClipboardBlock block;
    const std::size_t end = block.get();
    const char* text = block.text();
    std::size_t p = 0;
    const std::int16_t visible = get<rf::VisibleRows>(walk.group.s1);
    for (std::int16_t row = walk.first_row; row <= visible && p < end; ++row) {
      if (!select_row(walk, row)) continue;
      p = paste_line_into_row(text, end, p, field, true);
      std::size_t room = 0;
      if (char* buffer = edited_buffer(room); buffer != nullptr && current_number() == field) {
        store_text(buffer, std::min(data_length(), room));
      }
    }
    if (get<rf::RowBufferSlot>(walk.group.s1) == 0) {
      RaisedFirstVisible first_visible(walk.group);
      for (std::int16_t further = rows_below_view(walk.group); further > 0 && p < end; --further) {
        first_visible.raise();
        if (!select_row(walk, visible)) break;
        p = paste_line_into_row(text, end, p, field, false);
      }
    }
  }
  if (select_field(field) == 0) show_field_state();
}

// Typed input is stored from a NUL-ended copy, never from the buffer itself.
void store_text(const char* text, std::size_t n) {
  std::array<char, kPasteLimit + 1> copy;
  copy.fill(' ');
  n = std::min(n, kPasteLimit);
  std::memcpy(copy.data(), text, n);
  copy[n] = 0;
  field_edit_context().store_input(copy.data());
}

// With the panel's format-numerics option off the text also goes unedited into the data.
void store_unedited(const char* text, std::size_t n) {
  const CurrentPanel& panel = runtime_context().panel;
  if (panel_options::FormatNumerics::get(panel.block + panel.options) != 'n') return;
  std::size_t length = 0;
  char source = 0;
  const char* data = get_field_value(length, source);
  if (data == nullptr || source != 'p') return;
  // The value is the caller's record itself when it comes from the program data.
  std::memcpy(const_cast<char*>(data), text, std::min(length, n));
}

// The text [p, p + n) of the clipboard (blanks past its end) into the current field.
void store_part(const char* text, std::size_t end, std::size_t p, std::size_t n, std::int16_t start_field,
                bool redraw) {
  std::array<char, kPasteLimit + 1> part;
  part.fill(' ');
  n = std::min(n, kPasteLimit);
  const std::size_t available = p < end ? std::min(n, end - p) : 0;
  if (available != 0) std::memcpy(part.data(), text + p, available);
  part[n] = 0;
  std::size_t room = 0;
  if (current_number() == start_field) {
    if (char* buffer = edited_buffer(room)) {
      std::memcpy(buffer, part.data(), std::min(n, room));
      field_edit_context().mark_edit_changed();
      return;
    }
  }
  field_edit_context().store_input(part.data());
  store_unedited(part.data(), n);
  if (redraw) refresh_field();
}

bool takes_paste() { return current_kind() == 0 && !current_field_refuses_paste(); }

}  // namespace

std::int16_t edited_field_number() { return field_edit_context().edited_field(); }

bool current_field_is_secret() {
  if (current_field_place().own.at == 0) return false;
  const auto own = static_cast<char>(get<fa::Protection>(current_field_place().definition.s2));
  const char letter = get_field_protection(-1);
  return own == 's' || own == 'h' || letter == 's' || letter == 'h';
}

bool current_field_refuses_paste() {
  if (current_field_place().own.at == 0) return true;
  const char letter = get_entry_protection();
  return letter != 0 && letter != ' ';
}

int field_clipboard_command(char command, char* text, std::size_t length, std::int16_t field, int column) {
  FieldClipboardState& s = state();
  const bool copy_or_cut = command == cc::kCopy || command == cc::kCut;
  if (copy_or_cut && text == nullptr) {
    copy_field(command, field);
    return 0;
  }
  if (copy_or_cut) {
    copy_text(command, text, length == 0 ? kTextRoom : length, false);
  } else if (s.collection_mode == 0) {
    switch (command) {
      case cc::kPaste: paste_into_edited(field); break;
      case cc::kCopyGroup: copy_group(field); break;
      case cc::kPasteGroup: paste_group(field); break;
      case cc::kCopyRepeatColumn:
      case cc::kCopyRepeat: copy_repeat(command, field, column); break;
      case cc::kPasteRepeat: paste_repeat(field); break;
      default: break;
    }
  }
  s.collection_mode = 0;
  return 0;
}

int copy_field_to_collection(std::int16_t start_field) {
  FieldClipboardState& s = state();
  if (current_field_place().own.at == 0 || current_kind() != 0) return 0;
  s.collection_mode = 2;
  std::size_t room = 0;
  if (current_number() == start_field) {
    if (char* buffer = edited_buffer(room)) {
      copy_text(cc::kCopy, buffer, std::min(data_length(), room), true);
      s.collection_mode = 0;
      return 0;
    }
  }
  refresh_field();
  // A field that shows nothing (the panel's no-display flag) leaves no mode behind.
  s.collection_mode = 0;
  return 0;
}

std::int16_t next_adjacent_field(std::int16_t n) {
  if (select_field(n) != 0) return 0;
  const FieldPlace place = current_field_place();
  const std::int16_t row = get<fb::Row>(place.own.s1);
  const int end = get<fb::Column>(place.own.s1) + get<fb::Width>(place.definition.s1) / 10;
  for (std::int16_t next = static_cast<std::int16_t>(n + 1); next > n; ++next) {
    if (select_field(next) != 0) return 0;
    const FieldPlace candidate = current_field_place();
    if (get<fb::Row>(candidate.own.s1) != row || get<fb::Column>(candidate.own.s1) > end) return 0;
    if (get_field_protection(-1) != 'h') return next;
  }
  return 0;
}

std::size_t paste_text_into_field(const char* text, std::size_t end, std::size_t p, std::int16_t start_field) {
  if (!takes_paste()) return p;
  if (get<fa::DataType>(current_field_place().definition.s2) == kNumeric) {
    while (p < end && !(text[p] >= '0' && text[p] <= '9')) ++p;
  }
  const std::size_t n = data_length();
  store_part(text, end, p, n, start_field, true);
  return std::min(p + n, std::max(end, p));
}

std::size_t paste_line_into_row(const char* text, std::size_t end, std::size_t p, std::int16_t start_field,
                                bool redraw) {
  if (!takes_paste()) return p;
  const std::size_t n = std::min(data_length(), kLineBuffer);
  std::array<char, kLineBuffer + 1> line;
  line.fill(' ');
  std::size_t count = 0;
  // The last blank within the field's length, where a wrapped line breaks.
  std::size_t last_blank_at = 0, count_at_blank = 0;
  bool blank_seen = false;
  std::size_t next = p;
  while (next < end && text[next] != 0) {
    const char c = text[next++];
    if (c == '\n') break;
    if (c == '\r') continue;
    if (c == ' ' && count <= n) {
      blank_seen = true;
      last_blank_at = next - 1;
      count_at_blank = count;
    }
    // Past the field's length the line is read on but not kept.
    if (count < n) line[count] = c;
    ++count;
  }
  const bool goes_on = next < end && text[next] != 0;
  if (goes_on && n != 0 && line[n - 1] != ' ' && blank_seen && (option_cus() & kCusBits) == 0 &&
      count > n) {
    next = last_blank_at + 1;
    std::fill(line.begin() + static_cast<std::ptrdiff_t>(std::min(count_at_blank, n)),
              line.begin() + static_cast<std::ptrdiff_t>(n), ' ');
  }
  line[n] = 0;
  field_edit_context().validate_input(line.data());
  store_part(line.data(), n, 0, n, start_field, redraw);
  return next;
}

bool collect_shown_field_text(const char* text, std::size_t length) {
  FieldClipboardState& s = state();
  if (s.collection_mode == 0) return false;
  if (current_field_place().own.at == 0 || current_kind() != 0) return false;
  if (text != nullptr && length != 0) {
    field_clipboard_command(cc::kCopy, const_cast<char*>(text), length, current_number(), 0);
  }
  s.collection_mode = 0;
  return true;
}

}  // namespace wdx
