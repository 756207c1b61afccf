// The window pool in the object area and the operations on its records.
#include "runtime/model/window_pool.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

#include "runtime/common/parameter_block.h"
#include "runtime/common/request_handlers.h"
#include "runtime/config/option_cache.h"
#include "runtime/config/options.h"
#include "runtime/memory/memory_blocks.h"
#include "runtime/memory/object_area.h"
#include "runtime/model/child_panels.h"
#include "runtime/model/parent_frames.h"
#include "runtime/model/menu_bar.h"
#include "runtime/model/model_state.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/panel_store.h"
#include "runtime/model/panel_window.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/sectioned_record.h"
#include "runtime/model/window_view.h"
#include "runtime/text/codepage.h"

namespace wdx {

namespace {

// Records lie back to back behind this header and carry their own length, so a walk starts at
// offset 4 and adds lengths until record_length_at gives 0. Growing, removing or reordering
// records shifts others, which makes record pointers held across such a step stale; the code looks
// records up again by name or id instead.
constexpr std::uint32_t kPoolHeader = 4;  // object length and container tag
// The shortest record: parameter list, fixed part and options part with no title bytes. Whatever a
// record has beyond this is its title area.
constexpr std::uint32_t kRecordBase = window_record::kTitleOffset;
constexpr std::size_t kDefaultBlockSize = kRecordBase + 80;


std::uint32_t pool_length() { return AreaObject::Length::get(window_pool()); }

// The length of the pool record at an offset of the pool, 0 at the end (or at a record that
// would not fit, which the pool never holds).
std::uint32_t record_length_at(std::uint32_t offset) {
  // The base size is tested before the length is read, so the read stays inside the pool. Refusing
  // lengths below the base also guarantees that the loops adding this result move forward and end.
  const std::uint32_t end = pool_length();
  if (offset + kRecordBase > end) return 0;
  const std::uint32_t length = window_record::RecordLength::get(window_pool() + offset);
  if (length < kRecordBase || offset + length > end) return 0;
  return length;
}

// Tells pool records from blocks in a caller's memory by address range alone; it does not test
// that the pointer is the start of a record. offset is written just when the result is true.
bool in_pool(const std::uint8_t* record, std::uint32_t& offset) {
  const std::uint8_t* pool = window_pool();
  if (record == nullptr || record < pool + kPoolHeader || record >= pool + pool_length()) return false;
  offset = static_cast<std::uint32_t>(record - pool);
  return true;
}

// A word of the current window's fixed part, 0 where a caller's block does not reach.
std::int16_t fixed_word(std::size_t offset) {
  const CurrentWindow& window = runtime_context().window;
  if (window.fixed == nullptr || offset + 2 > window.fixed_length) return 0;
  return get_i16le(window.fixed + offset);
}
std::uint8_t option_byte(std::size_t offset) {
  const CurrentWindow& window = runtime_context().window;
  if (window.options == nullptr || offset >= window.options_length) return 0;
  return window.options[offset];
}

// The name of a part of options_length bytes, blank padded.
void name_from_options(std::uint8_t* name, const std::uint8_t* options, std::size_t options_length,
                       std::size_t at) {
  // A part that ends inside the name gives the bytes present and blanks behind them: with at 8 and
  // a length of 11, three bytes are copied. A part ending at or before the name gives a blank
  // name.
  const std::size_t present = options_length > at ? std::min(options_length - at, kWindowNameSize) : 0;
  copy_window_name(name, options != nullptr ? options + at : nullptr, present);
}

bool same_name(const std::uint8_t* a, const std::uint8_t* b) { return std::memcmp(a, b, kWindowNameSize) == 0; }

std::uint8_t* current_options() { return runtime_context().window.options; }

}  // namespace

// A pooled window is remembered by name because its record can move while the pool changes. A
// caller's block is not moved by pool operations, so its address is enough.
RememberedWindow remember_current_window() {
  RememberedWindow remembered;
  const CurrentWindow& window = runtime_context().window;
  if (window.record == nullptr) return remembered;
  remembered.any = true;
  std::uint32_t offset = 0;
  remembered.pooled = in_pool(window.record, offset);
  if (remembered.pooled) {
    std::memcpy(remembered.name, window.options + window_options::Name::offset, kWindowNameSize);
  } else {
    remembered.block = window.record;
  }
  return remembered;
}

void reselect_window(const RememberedWindow& remembered) {
  if (!remembered.any) {
    select_window_record(nullptr);
  } else if (!remembered.pooled) {
    select_window_record(remembered.block);
  } else {
    // If the remembered window has been closed or renamed meanwhile, the lookup gives null and no
    // window is current afterwards.
    select_window_record(window_record_by_name(remembered.name));
  }
}

// Keeps the runtime context from pointing into a caller's block once the operation on it is over.
// A current pool record, or no current window, is left as it is; otherwise the earlier pooled
// window returns, or none.
void let_go_of_caller_window(const RememberedWindow& before) {
  const CurrentWindow& window = runtime_context().window;
  std::uint32_t offset = 0;
  if (window.record == nullptr || in_pool(window.record, offset)) return;
  if (before.pooled) {
    reselect_window(before);
  } else {
    select_window_record(nullptr);
  }
}

WindowPoolState& window_pool_state() { return model_state().window_pool; }

// set_window and store_window_title go on using this pointer after object_grow, so they depend on
// the pool growing in place.
std::uint8_t* window_pool() { return object_area_next(nullptr); }

std::uint8_t* first_window_record() {
  return record_length_at(kPoolHeader) != 0 ? window_pool() + kPoolHeader : nullptr;
}

// Uses the standard offsets, which hold for pool records because set_window writes the standard
// part lengths into them. A caller's block may have other lengths and has to be read through
// select_window_record and fixed_word.
std::int16_t window_record_id(const std::uint8_t* record) {
  return window_fixed::Id::get(record + window_record::kFixedOffset);
}

std::size_t window_record_count() {
  std::size_t count = 0;
  for (std::uint32_t offset = kPoolHeader, length = 0; (length = record_length_at(offset)) != 0; offset += length) {
    ++count;
  }
  return count;
}

// Names are compared over their full size with memcmp, so the blank padding is part of the name: a
// name ending in zero bytes would not match. A null source gives a blank name.
void copy_window_name(std::uint8_t* target, const std::uint8_t* source, std::size_t n) {
  std::memset(target, ' ', kWindowNameSize);
  if (source != nullptr) std::memcpy(target, source, std::min(n, kWindowNameSize));
}

// Looks at the first byte alone: a blank, a zero or another control byte there makes the name
// empty, whatever follows.
bool window_name_is_empty(const std::uint8_t* name) { return name == nullptr || name[0] <= ' '; }

// Makes a pool record or a caller's block current by working out its parts from its own list: the
// fixed part follows the list, the options follow the fixed part, the title follows the options.
// This holds raw pointers and copied lengths, so it must run again after the record moves or its
// title area grows.
int select_window_record(std::uint8_t* record) {
  CurrentWindow& window = runtime_context().window;
  // Cleared first, so that selecting null leaves null pointers and zero lengths, which fixed_word
  // and option_byte answer with 0.
  window = CurrentWindow{};
  if (record == nullptr) return 0;
  const ParameterBlock view(record);
  window.record = record;
  window.fixed = record + parameter_block::kListOffset + view.list_length();
  window.fixed_length = view.list_word(1);
  window.options = window.fixed + window.fixed_length;
  window.options_length = view.list_word(2);
  window.title = window.options + window.options_length;
  window.title_area_length = view.list_word(3);
  return 0;
}

// Steps through the pool from null and makes the record it returns current. bytes_left counts from
// that record's start to the pool's end: records of 300 and 320 bytes give 620, then 320, then 0
// with null. At the end the last record stays current; for a pointer outside the pool bytes_left
// is not written.
std::uint8_t* next_window_record(std::uint8_t* record, std::uint32_t& bytes_left) {
  std::uint32_t offset = kPoolHeader;
  if (record != nullptr) {
    std::uint32_t at = 0;
    if (!in_pool(record, at)) return nullptr;
    const std::uint32_t length = record_length_at(at);
    if (length == 0) return nullptr;
    offset = at + length;
  }
  const std::uint32_t length = record_length_at(offset);
  if (length == 0) {
    bytes_left = 0;
    return nullptr;
  }
  bytes_left = pool_length() - offset;
  std::uint8_t* next = window_pool() + offset;
  select_window_record(next);
  return next;
}

// Returns the first match without changing the current window. The result holds until records are
// next moved, so callers that change the pool search again.
std::uint8_t* window_record_by_name(const std::uint8_t* name) {
  for (std::uint32_t offset = kPoolHeader, length = 0; (length = record_length_at(offset)) != 0; offset += length) {
    std::uint8_t* record = window_pool() + offset;
    if (same_name(record + window_record::kOptionsOffset + window_options::Name::offset, name)) return record;
  }
  return nullptr;
}

std::uint8_t* window_record_by_id(std::int16_t id) {
  for (std::uint32_t offset = kPoolHeader, length = 0; (length = record_length_at(offset)) != 0; offset += length) {
    std::uint8_t* record = window_pool() + offset;
    if (window_record_id(record) == id) return record;
  }
  return nullptr;
}

// Selects a window and tells where it was found: 1 for the front record, which an empty name also
// means, 2 for one further back. With 0 the current window is unchanged.
int find_window_by_name(const std::uint8_t* name) {
  std::uint8_t* first = first_window_record();
  if (first == nullptr) return 0;
  if (window_name_is_empty(name) ||
      same_name(first + window_record::kOptionsOffset + window_options::Name::offset, name)) {
    select_window_record(first);
    return 1;
  }
  std::uint8_t* record = window_record_by_name(name);
  if (record == nullptr) return 0;
  select_window_record(record);
  return 2;
}

int select_window_by_id(std::int16_t id) {
  std::uint8_t* last = nullptr;
  for (std::uint32_t offset = kPoolHeader, length = 0; (length = record_length_at(offset)) != 0; offset += length) {
    last = window_pool() + offset;
    if (window_record_id(last) == id) {
      select_window_record(last);
      return 0;
    }
  }
  // A miss is not neutral: the last record becomes current, and -1 is returned. Callers have to
  // select again themselves, as get_window_definition and close_window_tree do. With an empty pool
  // the selection stays.
  if (last != nullptr) select_window_record(last);
  return -1;
}

// Creates or updates the pool record named in the block, then splits by mode. Mode 0 compares old
// and new values, brings the displayed window into line and makes the earlier window current
// again; another mode just puts the record at the front, current, with no display work.
int set_window(std::uint8_t* block, int mode) {
  namespace rec = window_record;
  namespace fx = window_fixed;
  namespace op = window_options;
  // Taken before the block is selected, since selecting overwrites the current window that mode 0
  // has to restore.
  const RememberedWindow before = remember_current_window();
  select_window_record(block);
  // A copy, not a reference: the context is switched to the pool record further down, while the
  // block's parts are still needed until their bytes are copied.
  const CurrentWindow given = runtime_context().window;
  const ParameterBlock view(block);
  std::uint8_t name[kWindowNameSize];
  name_from_options(name, given.options, given.options_length, op::Name::offset);

  std::uint8_t* pool = window_pool();
  const std::uint32_t title_area = std::min<std::uint32_t>(round_up_even(given.title_area_length), rec::kTitleMax);
  std::uint8_t* record = window_record_by_name(name);
  std::uint32_t offset = 0;
  if (record != nullptr) {
    in_pool(record, offset);
    const std::uint32_t length = rec::RecordLength::get(record);
    const std::uint32_t old_area = length - kRecordBase;
    // A title area grows but does not shrink, so a shorter title keeps the room it had. An area of
    // 20 bytes given 33 is rounded to 34 and grows by 14, and the records behind move up 14 bytes.
    if (title_area > old_area) {
      const std::uint32_t growth = title_area - old_area;
      // The order matters: the pool must be longer before its tail can move up, and the tail is
      // found from the record's old length, which is therefore replaced last.
      object_grow(pool, static_cast<std::int16_t>(growth));
      object_move_bytes(pool, offset + length, static_cast<std::int16_t>(growth));
      rec::RecordLength::put(record, static_cast<std::uint16_t>(length + growth));
    }
  } else {
    // The old pool length is where the new record starts, so it is read before growing. The
    // record's own length has to be stored before a walk of the pool can see it.
    offset = pool_length();
    object_grow(pool, static_cast<std::int16_t>(kRecordBase + title_area));
    record = pool + offset;
    rec::RecordLength::put(record, static_cast<std::uint16_t>(kRecordBase + title_area));
  }
  const std::uint16_t length = rec::RecordLength::get(record);
  const std::uint16_t record_title_area = static_cast<std::uint16_t>(length - kRecordBase);
  // The standard lengths are stored whatever lengths the block used. Later code reads pool records
  // at constant offsets and relies on this.
  rec::ListLength::put(record, rec::kListLength);
  rec::FixedLength::put(record, rec::kFixedLength);
  rec::OptionsLength::put(record, rec::kOptionsLength);
  rec::TitleAreaLength::put(record, record_title_area);
  // The length in use is held within the title area. A block whose list has no such word leaves
  // the record's title length unchanged.
  if (view.has_list_word(4)) rec::TitleLength::put(record, std::min(view.list_word(4), record_title_area));

  std::uint8_t* fixed = record + rec::kFixedOffset;
  std::uint8_t* options = record + rec::kOptionsOffset;
  std::array<std::uint8_t, rec::kFixedLength> old_fixed;
  std::array<std::uint8_t, rec::kOptionsLength> old_options;
  // The old values are saved before the block is laid over them; the comparisons of mode 0 and the
  // values carried over below need them.
  std::memcpy(old_fixed.data(), fixed, old_fixed.size());
  std::memcpy(old_options.data(), options, old_options.size());

  // A short block changes just the leading fields and leaves the rest of the record as it was;
  // bytes past the standard lengths are dropped.
  std::memcpy(fixed, given.fixed, std::min<std::size_t>(given.fixed_length, rec::kFixedLength));
  std::memcpy(options, given.options, std::min<std::size_t>(given.options_length, rec::kOptionsLength));
  const std::size_t title_bytes = std::min<std::size_t>(given.title_area_length, record_title_area);
  // Titles are kept in ANSI in the pool, while callers' blocks hold them in OEM;
  // get_window_definition converts back.
  oem_to_ansi(title_bytes, reinterpret_cast<const char*>(given.title), reinterpret_cast<char*>(record + kRecordBase));

  bool redraw = false;
  const std::uint8_t old_scroll = op::ScrollMode::get(old_options.data());
  const std::uint8_t asked_scroll = op::ScrollMode::get(options);
  // This mode is a one-time request, not a setting: the previous mode goes back into the record
  // and the request lives on in redraw. asked_scroll keeps the block's value for the later tests.
  if (asked_scroll == op::kScrollRedraw) {
    op::ScrollMode::put(options, old_scroll);
    redraw = true;
  }
  // A nonzero value already in the record wins over the block, so a caller cannot clear it here.
  // The display state on the next line is taken from the record in every case.
  if (op::Redisplay::get(old_options.data()) != 0) op::Redisplay::put(options, op::Redisplay::get(old_options.data()));
  op::DisplayState::put(options, op::DisplayState::get(old_options.data()));
  // The functions called below take no record and work on the current window, so the pool record
  // has to replace the block first.
  select_window_record(record);
  if ((op::Flags32::get(options) & op::kHundredthsInch) != 0) {
    units_to_pixels_96(fixed + fx::PanelColumns::offset, fixed + fx::PanelRows::offset);
    // The flag is cleared with the conversion, because the sizes are pixels from now on and a
    // later call would otherwise convert them a second time.
    op::Flags32::put(options, static_cast<std::uint8_t>(op::Flags32::get(options) & ~op::kHundredthsInch));
  }

  if (mode == 0) {
    set_panel_icon();
    const auto changed = [&](std::size_t at) { return get_u16le(old_fixed.data() + at) != get_u16le(fixed + at); };
    const bool resized = changed(fx::Row::offset) || changed(fx::Column::offset) || changed(fx::VisibleColumns::offset) ||
                         changed(fx::VisibleRows::offset) || changed(fx::CellWidth::offset) ||
                         changed(fx::CellHeight::offset) ||
                         op::CellUnits::get(old_options.data()) != op::CellUnits::get(options);
    if (resized || asked_scroll == op::kScrollResize) {
      WindowPoolState& state = window_pool_state();
      // By now the record holds the new size, so the old one is left here for
      // adjust_panel_to_window_size while size_panel_window runs. The name ties it to this window,
      // and the reset afterwards keeps later resizes from using it.
      std::memcpy(state.resized_name, name, kWindowNameSize);
      state.resized_columns = fx::VisibleColumns::get(old_fixed.data());
      state.resized_rows = fx::VisibleRows::get(old_fixed.data());
      size_panel_window(0);
      std::memset(state.resized_name, 0, kWindowNameSize);
      state.resized_columns = -1;
      state.resized_rows = -1;
    }
    if (asked_scroll == op::kScrollTo) {
      // The block's first row and column are already in the record, so scroll_panel gets the old
      // ones. The scroll mode was a request too and is put back.
      op::ScrollMode::put(options, old_scroll);
      scroll_panel(fx::FirstRow::get(old_fixed.data()), fx::FirstColumn::get(old_fixed.data()));
      set_keep_view();
    }
    if (asked_scroll == op::kScrollTo || asked_scroll == op::kScrollResize) {
      op::ScrollMode::put(options, old_scroll);
      update_scroll_thumb(-1, 'h');
      update_scroll_thumb(-1, 'v');
    }
    if (redraw || op::ColourId::get(old_options.data()) != op::ColourId::get(options) ||
        changed(fx::CellWidth::offset) || changed(fx::CellHeight::offset)) {
      invalidate_field_rect(0, 0, -1, 0);
    }
    const bool framed = fx::ParentFrame::get(fixed) != 0;
    if (framed) copy_title_to_parent();
    const std::uint8_t old_show = op::ShowMode::get(old_options.data());
    const std::uint8_t new_show = op::ShowMode::get(options);
    // A change of show mode is carried out just when an OS window exists before and after;
    // switching to or from kNoOsWindow neither creates nor destroys one here.
    if (old_show != new_show && old_show != op::kNoOsWindow && new_show != op::kNoOsWindow) {
      if (framed) {
        call_in_owner_window(static_cast<char>(new_show));
        // In a framed window these two modes go to the owner window, and the record stores 0.
        // apply_show_mode then gets 0, and asking for the same mode again later counts as a
        // change.
        if (new_show == 'a' || new_show == 'i') op::ShowMode::put(options, 0);
      }
      apply_show_mode(op::ShowMode::get(options));
    }
    if (op::SystemMenuTrim::get(old_options.data()) != op::SystemMenuTrim::get(options)) {
      trim_system_menu(op::SystemMenuTrim::get(options));
    }
    // Acts on the change from clear to set alone, so repeated calls do not create a second status
    // bar. Clearing the flag does not remove one here.
    if ((op::Flags32::get(old_options.data()) & op::kStatusBar) == 0 && (op::Flags32::get(options) & op::kStatusBar) != 0) {
      create_status_bar();
    }
    reselect_window(before);
    // The panel is chosen again to match the restored window, since the calls above may have
    // worked with another. A window without a panel name leaves the current panel alone.
    if (runtime_context().window.record != nullptr) {
      std::uint8_t panel[kWindowNameSize];
      name_from_options(panel, current_options(), runtime_context().window.options_length, op::PanelName::offset);
      if (!window_name_is_empty(panel)) select_panel_by_name(panel);
    }
    return 0;
  }

  // Mode 1: the record moves to the front of the pool and stays current.
  if (offset != kPoolHeader) {
    // The record is copied out because the shift overwrites its place. A record of 300 bytes at
    // offset 304 lets bytes 4 to 303 move up to 304, then lands at 4; records behind it stay put.
    std::vector<std::uint8_t> moved(record, record + length);
    std::memmove(pool + kPoolHeader + length, pool + kPoolHeader, offset - kPoolHeader);
    std::memcpy(pool + kPoolHeader, moved.data(), length);
    record = pool + kPoolHeader;
  }
  select_window_record(record);
  return 0;
}

int apply_window_definition(std::uint8_t* block) { return set_window(block, 1); }

// Fills the caller's block from a pool record, limited to the lengths the block declares, and
// makes the earlier window current again. Returns 1 when no window fits, with the block unchanged.
int get_window_definition(std::uint8_t* block) {
  namespace rec = window_record;
  namespace fx = window_fixed;
  namespace op = window_options;
  const RememberedWindow before = remember_current_window();
  select_window_record(block);
  const CurrentWindow given = runtime_context().window;
  std::uint8_t name[kWindowNameSize];
  name_from_options(name, given.options, given.options_length, op::Name::offset);
  const std::int16_t id = fixed_word(fx::Id::offset);
  // The id counts just when the name is empty and the id is not 0. An empty name with id 0 goes to
  // find_window_by_name, which takes the front window.
  const bool found = window_name_is_empty(name) && id != 0 ? select_window_by_id(id) == 0 : find_window_by_name(name) != 0;
  if (!found) {
    // Needed after a failed search by id as well, which leaves the last record current.
    reselect_window(before);
    return 1;
  }
  const CurrentWindow window = runtime_context().window;
  // These two fields are questions as well as results, so they are read before the copy below
  // overwrites the block.
  const std::int16_t title_rows_asked =
      given.fixed_length >= fx::TitleRows::end ? fx::TitleRows::get(given.fixed) : std::int16_t{0};
  const std::int16_t menu_rows_asked =
      given.fixed_length >= fx::MenuRows::end ? fx::MenuRows::get(given.fixed) : std::int16_t{0};
  std::memcpy(given.fixed, window.fixed, std::min<std::size_t>(given.fixed_length, rec::kFixedLength));
  std::memcpy(given.options, window.options, std::min<std::size_t>(given.options_length, rec::kOptionsLength));

  // Title rows of -1 ask about tabs. A page without its own tab control gets its number counted
  // from 1 in the menu rows, so index 0 gives 1. For the window owning the control, menu rows of 2
  // ask for the panel name at index 1, returned in the menu name.
  if (title_rows_asked == -1 && op::WindowType::get(window.options) == op::kTabPageType) {
    if ((op::Flags32::get(window.options) & op::kOwnsTabControl) == 0) {
      if (given.fixed_length >= fx::MenuRows::end) {
        fx::MenuRows::put(given.fixed, static_cast<std::int16_t>(tab_index_of_window(nullptr, nullptr) + 1));
      }
    } else if (menu_rows_asked > 0 && given.options_length >= op::MenuName::end) {
      tab_panel_name(menu_rows_asked - 1, given.options + op::MenuName::offset);
    }
  }

  ParameterBlock view(block);
  const std::uint16_t record_title_length = rec::TitleLength::get(window.record);
  if (given.title_area_length > 0) {
    std::size_t count = 0;
    // A title length of 0 asks for the whole area. With a record area of 80 holding a title of 12
    // and a block area of 60, 60 bytes are copied and the list gets 60 and 12. A nonzero length of
    // 5 copies 5 bytes and leaves the list unchanged.
    if (view.list_word(4) == 0) {
      // Up to the record's title area; the title length says how much of it is in use.
      count = std::min(given.title_area_length, window.title_area_length);
      const std::uint16_t in_use = std::min<std::uint16_t>(record_title_length, static_cast<std::uint16_t>(count));
      if (view.has_list_word(3)) put_u16le(block + parameter_block::kListOffset + 6, static_cast<std::uint16_t>(count));
      if (view.has_list_word(4)) put_u16le(block + parameter_block::kListOffset + 8, in_use);
    } else {
      count = std::min({view.list_word(4), record_title_length, given.title_area_length});
    }
    ansi_to_oem(count, reinterpret_cast<const char*>(window.title), reinterpret_cast<char*>(given.title));
  }
  reselect_window(before);
  return 0;
}

// Chooses the id for a window about to be opened, or returns 0 to refuse it. One walk of the pool
// gathers both the ids in use and whether the name is taken; the pool is not changed.
std::int16_t check_duplicate_window(std::uint8_t* options, std::uint16_t options_length) {
  std::array<bool, kMostWindowIds + 1> taken{};
  std::uint8_t name[kWindowNameSize];
  name_from_options(name, options, options_length, window_options::Name::offset);
  bool duplicate = false;
  for (std::uint32_t offset = kPoolHeader, length = 0; (length = record_length_at(offset)) != 0; offset += length) {
    const std::uint8_t* record = window_pool() + offset;
    const std::int16_t id = window_record_id(record);
    if (id >= 1 && id <= kMostWindowIds) taken[static_cast<std::size_t>(id)] = true;
    if (same_name(record + window_record::kOptionsOffset + window_options::Name::offset, name)) duplicate = true;
  }
  // Ids 1 to 99; with all of them taken no window can be told from another: refused.
  std::int16_t id = 0;
  // The lowest free id wins, so ids of closed windows are used again: with 1, 2 and 4 taken the
  // result is 3.
  for (std::int16_t candidate = 1; candidate < kMostWindowIds; ++candidate) {
    if (!taken[static_cast<std::size_t>(candidate)]) {
      id = candidate;
      break;
    }
  }
  if (id == 0) return 0;
  if (!duplicate) return id;
  // A second window of the same name is refused unless the option is one. Then the new name is
  // built from the id, which no pool record has: id 3 gives winid003. It is written into the
  // caller's options, so the block is opened under that name.
  if (!option_is_one("?DUP")) return 0;
  if (options_length >= kWindowNameSize) {
    char renamed[kWindowNameSize + 1];
    std::snprintf(renamed, sizeof renamed, "winid%03d", static_cast<int>(id));
    std::memcpy(options, renamed, kWindowNameSize);
  }
  return id;
}

// Makes sure that some window exists: with a record in the pool it does nothing, otherwise it
// opens one of 80 by 25. A nonzero mode makes it a menu window, and mode 1 also sets its menu rows
// to -1. The result is 0 even if opening fails.
int open_default_window(const std::uint8_t* name, int mode) {
  if (first_window_record() != nullptr) return 0;
  namespace rec = window_record;
  std::array<std::uint8_t, kDefaultBlockSize> block{};
  rec::ListLength::put(block.data(), rec::kListLength);
  rec::FixedLength::put(block.data(), rec::kFixedLength);
  rec::OptionsLength::put(block.data(), rec::kOptionsLength);
  rec::TitleAreaLength::put(block.data(), static_cast<std::uint16_t>(kDefaultBlockSize - kRecordBase));
  std::uint8_t* fixed = block.data() + rec::kFixedOffset;
  std::uint8_t* options = block.data() + rec::kOptionsOffset;
  window_fixed::VisibleColumns::put(fixed, 80);
  window_fixed::VisibleRows::put(fixed, 25);
  copy_window_name(options + window_options::Name::offset, name, kWindowNameSize);
  if (mode != 0) window_options::WindowType::put(options, window_options::kMenuWindowType);
  if (mode == 1) window_fixed::MenuRows::put(fixed, -1);
  handle_open_window(block.data());
  return 0;
}

// Opens a window named after the panel in stages: a record without an OS window, the panel, the
// panel's settings copied into the record, then frame, OS window and menu. The OS window comes
// late because its size, style and title are known just after the panel is loaded. Returns 1 when
// the window or the panel cannot be opened.
int open_panel_window(const std::uint8_t* panel_name, const std::uint8_t* position, std::int16_t owner,
                      std::uint8_t show_mode) {
  namespace rec = window_record;
  namespace fx = window_fixed;
  namespace op = window_options;
  std::array<std::uint8_t, kDefaultBlockSize> block{};
  rec::ListLength::put(block.data(), rec::kListLength);
  rec::FixedLength::put(block.data(), rec::kFixedLength);
  rec::OptionsLength::put(block.data(), rec::kOptionsLength);
  rec::TitleAreaLength::put(block.data(), static_cast<std::uint16_t>(kDefaultBlockSize - kRecordBase));
  rec::TitleLength::put(block.data(), static_cast<std::uint16_t>(kDefaultBlockSize - kRecordBase));
  fx::Owner::put(block.data() + rec::kFixedOffset, owner);
  std::uint8_t* block_options = block.data() + rec::kOptionsOffset;
  copy_window_name(block_options + op::Name::offset, panel_name, kWindowNameSize);
  // Stands in until the real show mode is stored further down, so that opening the record does not
  // yet create an OS window.
  op::ShowMode::put(block_options, op::kNoOsWindow);
  if (handle_open_window(block.data()) != 0) return 1;
  const int loaded = get_or_load_panel(panel_name);
  if (loaded != kPanelDone && loaded != kPanelSwapped) {
    // Takes back the window opened above, so a panel that fails to load leaves no empty window
    // behind.
    handle_close_window(nullptr);
    return 1;
  }

  const CurrentPanel& panel = runtime_context().panel;
  std::uint8_t* panel_fixed_part = panel.block + panel.fixed;
  std::uint8_t* panel_options_part = panel.block + panel.options;
  std::uint8_t* fixed = runtime_context().window.fixed;
  std::uint8_t* options = runtime_context().window.options;
  const std::int16_t width = panel_fixed::Width::get(panel_fixed_part);
  const std::int16_t height = panel_fixed::Height::get(panel_fixed_part);
  fx::PanelColumns::put(fixed, width);
  fx::VisibleColumns::put(fixed, width);
  fx::PanelRows::put(fixed, height);
  fx::VisibleRows::put(fixed, height);
  const std::int16_t total_width = panel_fixed::TotalWidth::get(panel_fixed_part);
  const std::int16_t total_height = panel_fixed::TotalHeight::get(panel_fixed_part);
  // Both totals must be set to count. A panel of 80 by 25 with totals of 120 by 50 gives a window
  // showing 80 by 25 of a 120 by 50 area; with one total 0, the panel and visible sizes stay
  // equal.
  if (total_width != 0 && total_height != 0) {
    fx::PanelColumns::put(fixed, total_width);
    fx::PanelRows::put(fixed, total_height);
  }
  const std::uint8_t text_options = panel_options::TextOptions::get(panel_options_part);
  std::uint8_t flags28 = op::Flags28::get(options);
  // A position given by the caller rules out autosizing, even if the panel asks for it.
  if (position != nullptr) {
    move_panel_origin(position);
  } else if ((text_options & panel_options::kAutosizeToScreen) != 0) {
    flags28 |= op::kAutosize;
  }
  std::uint8_t* origin = runtime_context().panel.block + runtime_context().panel.fixed;
  // The origin is read after move_panel_origin may have changed it and becomes the window's place.
  // It is then zeroed in the panel, whose position would otherwise count twice, once for the
  // window and once inside it.
  fx::Row::put(fixed, panel_fixed::OriginRow::get(origin));
  fx::Column::put(fixed, panel_fixed::OriginColumn::get(origin));
  panel_fixed::OriginRow::put(origin, 0);
  panel_fixed::OriginColumn::put(origin, 0);
  fx::TitleRows::put(fixed, panel_fixed::TitleRows::get(origin));
  fx::MenuRows::put(fixed, panel_fixed::MenuRows::get(origin));
  // A cell size of 0 in the panel means none was given, so the value already in the window stays.
  if (panel_fixed::CellWidth::get(origin) != 0) fx::CellWidth::put(fixed, panel_fixed::CellWidth::get(origin));
  if (panel_fixed::CellHeight::get(origin) != 0) fx::CellHeight::put(fixed, panel_fixed::CellHeight::get(origin));
  op::CellUnits::put(options, panel_options::CellUnits::get(panel_options_part));
  op::CellWidthDivision::put(options, panel_options::CellWidthDivision::get(panel_options_part));
  op::CellHeightDivision::put(options, panel_options::CellHeightDivision::get(panel_options_part));
  op::PanelName::put(options, panel_name);
  op::MenuName::put(options, panel_options_part + panel_options::MenuName::offset);
  op::ColourId::put(options, panel_options::ColourId::get(panel_options_part));
  op::WindowType::put(options, panel_options::WindowType::get(panel_options_part));

  if ((text_options & panel_options::kNoWindowBorder) != 0) flags28 |= op::kNoBorder;
  if ((text_options & panel_options::kNoTitleBar) != 0) flags28 |= op::kNoTitleBar;
  if ((text_options & panel_options::kNoSystemMenu) != 0) flags28 |= op::kNoSystemMenu;
  const std::uint8_t flags30 = panel_options::Flags30::get(panel_options_part);
  if ((flags30 & panel_options::kTextModeIgnoresCellSize) != 0) flags28 |= op::kIgnoreCellSize;
  if ((flags30 & panel_options::kTextModeNoTopBorder) != 0) flags28 |= op::kNoTopBorder;
  op::Flags28::put(options, flags28);
  const std::uint8_t flags67 = panel_options::Flags67::get(panel_options_part);
  const std::uint8_t flags68 = panel_options::Flags68::get(panel_options_part);
  const std::uint8_t flags69 = panel_options::Flags69::get(panel_options_part);
  // The three low bits carry over unchanged; the rest starts from 0, not from the record's old
  // flags, and is built from the panel's other flags below.
  std::uint8_t flags32 = static_cast<std::uint8_t>(panel_options::Flags66::get(panel_options_part) & 0x07);
  if ((flags67 & panel_options::kMinimumWindowSize) != 0) flags32 |= op::kMinimumSize;
  // A message length of -2 suppresses the status bar even when the panel asks for its messages
  // there.
  if ((flags67 & panel_options::kMessageInStatusBar) != 0 && panel_fixed::MessageLength::get(origin) != -2) {
    flags32 |= op::kStatusBar;
  }
  if ((flags68 & panel_options::kPixelPositions) != 0) flags32 |= op::kPixelPositions;
  // As in set_window, sizes and flag change together, before the flags are stored.
  if ((flags32 & op::kHundredthsInch) != 0) {
    units_to_pixels_96(fixed + fx::PanelColumns::offset, fixed + fx::PanelRows::offset);
    flags32 = static_cast<std::uint8_t>(flags32 & ~op::kHundredthsInch);
  }
  op::Flags32::put(options, flags32);
  std::uint8_t flags36 = op::Flags36::get(options);
  if ((flags67 & panel_options::kWindowHelp) != 0) flags36 |= op::kContextHelp;
  if ((flags67 & panel_options::kClipChildren) != 0) flags36 |= op::kClipChildren;
  if ((flags67 & panel_options::kToolbarSunken) != 0) flags36 |= op::kToolbarSunken;
  if ((flags68 & panel_options::kAnchorExistingWindow) != 0) flags36 |= op::kAnchorExisting;
  op::Flags36::put(options, flags36);
  if ((flags69 & panel_options::kVerticalScrollRepeat) != 0) op::ScrollMode::put(options, op::kScrollRepeat);

  {
    const PanelRecordView view = view_panel_record(panel.block + panel.record);
    std::uint32_t title_at = 0;
    // The panel's texts lie back to back, so the title starts at the sum of the lengths before it:
    // lengths of 10, 0 and 5 put it at 15.
    for (std::size_t i = 0; i < kPanelTitleText; ++i) title_at += view.text_length(i);
    std::vector<std::uint8_t> title(view.texts + title_at, view.texts + title_at + view.text_length(kPanelTitleText));
    store_window_title(title.data(), title.size());
  }
  fixed = runtime_context().window.fixed;
  options = runtime_context().window.options;
  // The later test wins: a hidden panel stays hidden even if it is also a popup menu, and either
  // one overrides the caller's mode.
  std::uint8_t show = show_mode;
  if ((flags67 & panel_options::kPopupMenu) != 0) show = op::kPopupMenuShow;
  if ((flags69 & panel_options::kHidden) != 0) show = op::kHiddenShow;
  op::ShowMode::put(options, show);

  const std::uint8_t* current_panel_options = runtime_context().panel.block + runtime_context().panel.options;
  const std::uint8_t* toolbar = current_panel_options + panel_options::ToolbarName::offset;
  const bool has_toolbar = !window_name_is_empty(toolbar);
  if (has_toolbar || (flags32 & op::kStatusBar) != 0) {
    // The window is marked as framed before the frame is opened. The toolbar name is copied out of
    // the panel block first, since opening the frame may change the current panel.
    fx::ParentFrame::put(fixed, -1);
    char toolbar_name[kWindowNameSize];
    std::memcpy(toolbar_name, toolbar, kWindowNameSize);
    open_parent_pseudo_panel(runtime_context().window.record, has_toolbar ? 1 : 0, toolbar_name);
  }
  // The context is read again because opening the frame may have moved the record. A caller
  // passing kNoOsWindow gets the record without an OS window unless the panel's flags chose
  // another mode.
  if (op::ShowMode::get(runtime_context().window.options) != op::kNoOsWindow) create_panel_window();
  const std::uint8_t* menu = runtime_context().window.options + op::MenuName::offset;
  if (!window_name_is_empty(menu)) {
    std::uint8_t menu_block[name_block::kSize] = {};
    name_block::Name::put(menu_block, menu);
    handle_load_menu(menu_block);
  }
  if ((flags69 & panel_options::kReturnOnWindowOpen) != 0) push_child_holder_window();
  return 0;
}

// Closes the windows owned by id first, then the window itself, then the frame window around it if
// it has one. Afterwards the front window is current. The result is 0 even when no such window
// exists.
int close_window_tree(std::int16_t id) {
  // Owners could be made to point at each other; no chain is longer than the pool.
  int& depth = window_pool_state().close_depth;
  // The depth is shared by the nested calls. Two windows owning each other would recurse without
  // end; with two records the call at depth 4 returns, as 4 exceeds 2 + 1. No return may stand
  // between the increment and the decrement below.
  if (depth > static_cast<int>(window_record_count()) + 1) return 0;
  ++depth;
  for (bool closed_one = true; closed_one;) {
    closed_one = false;
    for (std::uint32_t offset = kPoolHeader, length = 0; (length = record_length_at(offset)) != 0; offset += length) {
      const std::uint8_t* record = window_pool() + offset;
      const std::int16_t owned = window_record_id(record);
      if (owned != id && window_fixed::Owner::get(record + window_record::kFixedOffset) == id) {
        const std::size_t count = window_record_count();
        close_window_tree(owned);
        // Closing a window shifts the pool, so the offsets of this walk are void and the scan
        // starts over. It does so just when the pool became smaller; a window that refused to go
        // would otherwise be tried forever.
        closed_one = window_record_count() < count;
        break;
      }
    }
  }
  --depth;
  if (select_window_by_id(id) != 0) {
    // The failed search left the last record current, so the front window is selected instead.
    // Windows owned by this id have been closed all the same.
    select_first_window();
    return 0;
  }
  std::uint8_t panel[kWindowNameSize];
  std::memcpy(panel, current_options() + window_options::PanelName::offset, kWindowNameSize);
  if (!window_name_is_empty(panel)) select_panel_by_name(panel);
  pop_child_holder_window();
  // Owner and frame mark are read now, as the record is gone by the time they are needed.
  const std::int16_t owner = fixed_word(window_fixed::Owner::offset);
  const bool framed = fixed_word(window_fixed::ParentFrame::offset) != 0;
  WindowPoolState& state = window_pool_state();
  // While this id is set, remove_window_record ignores it, so a removal triggered by destroying
  // the OS window cannot take the record away too early. It must be reset before the removal
  // below, which would otherwise do nothing.
  state.closing_id = id;
  if (option_byte(window_options::ShowMode::offset) != window_options::kNoOsWindow) destroy_panel_window();
  state.closing_id = 0;
  remove_window_record(id);
  select_first_window();
  // A framed window takes its frame along. An owner of -1 or 0 is no pool window to close, and a
  // frame already gone is skipped.
  const std::uint8_t* frame = framed && owner > 0 ? window_record_by_id(owner) : nullptr;
  if (frame != nullptr) {
    std::uint8_t frame_name[kWindowNameSize];
    // The name is copied because activating the window can reorder the pool and leave the frame
    // pointer stale.
    std::memcpy(frame_name, frame + window_record::kOptionsOffset + window_options::Name::offset, kWindowNameSize);
    activate_window_by_name(frame_name);
    close_window_tree(owner);
  }
  return 0;
}

// Releases what belongs to the window, its menu, panels and loaded menus, and then cuts its record
// out of the pool. No window is current after a removal, so the caller selects the next one. An
// unknown id changes nothing.
int remove_window_record(std::int16_t id) {
  if (id == window_pool_state().closing_id) return 0;
  std::uint8_t* record = window_record_by_id(id);
  if (record == nullptr) return 0;
  select_window_record(record);
  // A popup menu is no part of its window and would outlive one destroyed from outside; a
  // record of owner -1 keeps its foreign owner in the menu halves.
  if (fixed_word(window_fixed::MenuRows::offset) != 0 && fixed_word(window_fixed::Owner::offset) != -1 &&
      option_byte(window_options::ShowMode::offset) != window_options::kNoOsWindow) {
    destroy_panel_menu();
  }
  // The window's panels, then its menus, which release by name leaves alone.
  std::vector<std::array<std::uint8_t, kWindowNameSize>> names;
  for (std::uint8_t* block = next_block(nullptr); block != nullptr; block = next_block(block)) {
    // Blocks too short to reach the image are passed over before their other fields are read.
    if (panel_block::BlockLength::get(block) < panel_block::kImageOffset) continue;
    if (panel_block::Owner::get(block) != id || panel_block::State::get(block) < 0) continue;
    std::array<std::uint8_t, kWindowNameSize> name;
    panel_block::Name::get(block, name.data());
    // The names are gathered first and released afterwards, because releasing panels during the
    // walk would change the chain of blocks being walked.
    names.push_back(name);
  }
  for (const auto& name : names) release_panel_by_name(name.data());
  for (std::uint8_t* block = next_block(nullptr); block != nullptr;) {
    // The next block is fetched before this one may be freed.
    std::uint8_t* next = next_block(block);
    if (panel_block::BlockLength::get(block) >= panel_block::kImageOffset && panel_block::Owner::get(block) == id &&
        panel_block::State::get(block) == panel_block::kMenuState) {
      // A current menu in a freed block would leave the context with a dangling pointer.
      if (runtime_context().menu == block) runtime_context().menu = nullptr;
      free_block(block);
    }
    block = next;
  }
  // Searched again, because releasing panels and menus may have moved the record or removed it.
  record = window_record_by_id(id);
  if (record == nullptr) return 0;
  std::uint32_t offset = 0;
  in_pool(record, offset);
  const std::uint16_t length = window_record::RecordLength::get(record);
  std::uint8_t* pool = window_pool();
  // The reverse of growing: the tail moves down first and the pool is shortened after. In a pool
  // of 1000 bytes, a record of 300 at offset 304 is covered by the bytes from 604 on, and 700
  // remain.
  object_move_bytes(pool, offset + length, static_cast<std::int16_t>(-static_cast<std::int32_t>(length)));
  object_shrink(pool, static_cast<std::int16_t>(length));
  select_window_record(nullptr);
  return 0;
}

// Makes the front record and its panel current together. Without a window, or for a window without
// a panel name, the current panel is cleared so that none is left from another window.
int select_first_window() {
  std::uint8_t* first = first_window_record();
  select_window_record(first);
  if (first == nullptr) {
    clear_current_panel();
    return 0;
  }
  refresh_current_hwnd();
  std::uint8_t panel[kWindowNameSize];
  std::memcpy(panel, current_options() + window_options::PanelName::offset, kWindowNameSize);
  if (!window_name_is_empty(panel)) {
    get_or_load_panel(panel);
  } else {
    clear_current_panel();
  }
  return 0;
}

// Replaces the title of the current pool record; with no current window, or one in a caller's
// block, it does nothing. The bytes are stored as given, without the OEM conversion of set_window.
// They are read after the pool has moved, so title must not point into the part that shifts.
int store_window_title(const std::uint8_t* title, std::size_t length) {
  namespace rec = window_record;
  std::uint32_t offset = 0;
  std::uint8_t* record = runtime_context().window.record;
  if (!in_pool(record, offset)) return 0;
  length = std::min<std::size_t>(length, rec::kTitleMax);
  const std::uint16_t record_length = rec::RecordLength::get(record);
  const std::uint32_t area = record_length - kRecordBase;
  if (length > area) {
    // An area of 80 bytes for a title of 95 grows by 16, since 95 is rounded up to 96 first.
    const std::uint32_t growth = round_up_even(static_cast<std::uint32_t>(length)) - area;
    std::uint8_t* pool = window_pool();
    object_grow(pool, static_cast<std::int16_t>(growth));
    object_move_bytes(pool, offset + record_length, static_cast<std::int16_t>(growth));
    rec::RecordLength::put(record, static_cast<std::uint16_t>(record_length + growth));
    rec::TitleAreaLength::put(record, static_cast<std::uint16_t>(area + growth));
  }
  const std::uint16_t title_area = rec::TitleAreaLength::get(record);
  // The whole area is zeroed so that nothing of a longer earlier title stays behind the new one.
  std::memset(record + kRecordBase, 0, title_area);
  if (length > 0) std::memcpy(record + kRecordBase, title, length);
  rec::TitleLength::put(record, static_cast<std::uint16_t>(length));
  // Refreshes the title area length held in the context, which is out of date once the record has
  // grown.
  select_window_record(record);
  return 0;
}

int set_window_title(const std::uint8_t* title, std::size_t length) {
  store_window_title(title, length);
  set_panel_icon();
  return 0;
}

// Replaces the caller's old size with the one set_window noted before changing the record,
// provided the window's name matches. Going from 80 to 100 columns, the record already says 100
// while the noted value gives 80. A noted -1 keeps the caller's value.
int adjust_panel_to_window_size(std::int16_t old_columns, std::int16_t old_rows) {
  const CurrentWindow& window = runtime_context().window;
  const WindowPoolState& pool = window_pool_state();
  if (window.options != nullptr &&
      std::memcmp(window.options + window_options::Name::offset, pool.resized_name, kWindowNameSize) == 0) {
    if (pool.resized_columns != -1) old_columns = pool.resized_columns;
    if (pool.resized_rows != -1) old_rows = pool.resized_rows;
  }
  return adjust_fields_to_window_size(old_columns, old_rows);
}

// Sends the front record to the back, so windows A, B, C become B, C, A, and makes the new front
// current. Unlike select_first_window it does not switch the panel; with fewer than two windows
// nothing happens.
int rotate_window_records() {
  if (window_record_count() < 2) return 0;
  std::uint8_t* pool = window_pool();
  std::uint8_t* first = pool + kPoolHeader;
  const std::uint16_t length = window_record::RecordLength::get(first);
  std::uint32_t end = kPoolHeader;
  for (std::uint32_t record_length = 0; (record_length = record_length_at(end)) != 0;) end += record_length;
  std::vector<std::uint8_t> moved(first, first + length);
  // With A of 300 and B of 320 bytes the records end at 624: B moves down to 4, and A is copied
  // back to 324, where B now ends.
  std::memmove(first, first + length, end - kPoolHeader - length);
  std::memcpy(pool + end - length, moved.data(), length);
  select_window_record(first_window_record());
  refresh_current_hwnd();
  return 0;
}

// Writes exactly kWindowNameSize bytes, blank padded and without a terminating zero. Without a
// current window the name is blank.
void current_window_panel_name(char* name8) {
  const CurrentWindow& window = runtime_context().window;
  if (window.options == nullptr) {
    std::memset(name8, ' ', kWindowNameSize);
    return;
  }
  std::uint8_t name[kWindowNameSize];
  name_from_options(name, window.options, window.options_length, window_options::PanelName::offset);
  std::memcpy(name8, name, kWindowNameSize);
}

// Gives 0 when no window is current.
std::int16_t current_window_id() { return fixed_word(window_fixed::Id::offset); }

std::uint8_t current_show_mode() { return option_byte(window_options::ShowMode::offset); }

// Changes just the name in the options; loading or selecting the panel is left to the caller.
// Nothing is written without a current window, or when its options end before the name does.
void set_window_panel_name(const std::uint8_t* name) {
  const CurrentWindow& window = runtime_context().window;
  if (window.options != nullptr && window.options_length >= window_options::PanelName::end) {
    window_options::PanelName::put(window.options, name);
  }
}

}  // namespace wdx
