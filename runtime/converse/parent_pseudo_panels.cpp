// Parent windows and their "$par" frames: the pair opened, numbered, rescaled and reset, the
// switches between the two, and the title and show state the frame takes from its window.
// Records of the pool move whenever one is opened, raised or grows, so every step finds its
// window again by id.
//
// Decisions where the text leaves room:
// - A frame that cannot be opened (no id left, or its name taken) leaves an ordinary window:
//   word 18 := 0, nothing is paired.
// - A toolbar panel that does not load leaves the frame without a panel name.
// - reset-parent-window answers 1 for a window whose upper part is empty (word 18 below 1),
//   as activate-parent-panel does; the pair is then left as it is.
// - rescale-parent-window takes a cell width or height of 0 or below as unchanged, and keeps
//   the sizes it works out within 16 bits.
// - The title the frame takes is cut to the frame's own title area, so the pool never grows
//   under the set-window that copies it.
#include "runtime/converse/parent_pseudo_panels.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/common/installed.h"
#include "runtime/common/parameter_block.h"
#include "runtime/common/request_handlers.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/panel_window.h"
#include "runtime/model/parent_frames.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/cell_metrics.h"
#include "runtime/window/panel_window_services.h"

namespace wdx {

namespace {

namespace fx = window_fixed;
namespace op = window_options;
namespace rec = window_record;

// The first four bytes mark a frame. Byte 4 stays '0' and the id fills the rest, so the frame of
// window 42 is named $par0042.
constexpr std::uint8_t kFrameTemplate[kWindowNameSize] = {'$', 'p', 'a', 'r', '0', '0', '0', '0'};
constexpr std::size_t kFramePrefixLength = 4;
constexpr std::size_t kDigitsAt = 5;  // name bytes 5 to 7: the framed window's id
constexpr std::size_t kDigitCount = 3;
constexpr std::uint8_t kGeneratedFrame = 0x04;    // options byte 32
constexpr std::uint8_t kParentWindowFlag = 0x20;  // options byte 32
constexpr std::uint8_t kNoScrolling = 'n';
constexpr std::uint8_t kSunkenChild = 's';
constexpr std::uint8_t kPlainChild = 'n';
constexpr std::uint8_t kMaximizedShow = 'a';
constexpr std::uint8_t kMinimizedShow = 'i';
constexpr std::int32_t kRowUnit = 4;  // pixels of a window's row position

CurrentWindow& window() { return runtime_context().window; }

// A caller's block may give shorter parts than a pool record, so a field counts as present only
// when the part's stated length covers its end.
template <typename Field>
bool fixed_reaches() {
  return window().fixed != nullptr && window().fixed_length >= Field::end;
}
template <typename Field>
std::int16_t fixed_word() {
  return fixed_reaches<Field>() ? static_cast<std::int16_t>(Field::get(window().fixed)) : std::int16_t{0};
}
// Values beyond 16 bits are held at the nearest limit instead of wrapping, and a field the block
// is too short for is left unwritten.
template <typename Field>
void put_fixed_word(std::int32_t value) {
  if (!fixed_reaches<Field>()) return;
  const std::int32_t kept = std::clamp<std::int32_t>(value, std::numeric_limits<std::int16_t>::min(),
                                                     std::numeric_limits<std::int16_t>::max());
  Field::put(window().fixed, static_cast<std::int16_t>(kept));
}
template <typename Field>
bool options_reach() {
  return window().options != nullptr && window().options_length >= Field::end;
}

// A block too short for the word reads as 0, which the callers take as no parent window.
std::int16_t upper_part() { return fixed_word<fx::ParentFrame>(); }

const std::uint8_t* current_name() { return options_reach<op::Name>() ? window().options + op::Name::offset : nullptr; }

// Only the prefix is compared, so a frame that has not been numbered yet passes too.
bool is_frame_name(const std::uint8_t* name) {
  return name != nullptr && std::memcmp(name, kFrameTemplate, kFramePrefixLength) == 0;
}

// Digits are written from the right with leading zeros: 7 becomes 007. An id outside 0 to 999 is
// held at the nearest limit, as the name has room for three digits.
void write_number(std::uint8_t* name, std::int16_t id) {
  int left = std::clamp<int>(id, 0, 999);
  for (std::size_t i = kDigitCount; i-- > 0;) {
    name[kDigitsAt + i] = static_cast<std::uint8_t>('0' + left % 10);
    left /= 10;
  }
}

// The window id a frame's name carries, 0 when its digits are not all digits.
std::int16_t number_in(const std::uint8_t* name) {
  std::int16_t id = 0;
  for (std::size_t i = kDigitsAt; i < kDigitsAt + kDigitCount; ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    id = static_cast<std::int16_t>(id * 10 + (name[i] - '0'));
  }
  return id;
}

// The request handlers take a parameter block, not a bare name. The name is copied into it, so the
// pointer passed in may lead into a pool record that moves while the handler runs.
struct NameRequest {
  std::uint8_t bytes[name_block::kSize] = {};
  explicit NameRequest(const std::uint8_t* name) { std::memcpy(name_block::Name::at(bytes), name, kWindowNameSize); }
};

int activate_named(const std::uint8_t* name) {
  NameRequest request(name);
  return handle_activate_window(request.bytes);
}
int focus_named(const std::uint8_t* name) {
  NameRequest request(name);
  return handle_set_focus(request.bytes);
}

// The current window put back after work on another: a pool record by its id, a caller's
// block by its address.
struct KeptWindow {
  std::int16_t id = 0;
  std::uint8_t* block = nullptr;
};
KeptWindow keep_window() {
  KeptWindow kept;
  if (window().record == nullptr) return kept;
  const std::int16_t id = fixed_word<fx::Id>();
  // The id alone is not enough: a caller's block can carry the id of a pool window without being
  // its record, so the addresses are compared as well.
  if (id != 0 && window_record_by_id(id) == window().record) {
    kept.id = id;
  } else {
    kept.block = window().record;
  }
  return kept;
}
void put_back(const KeptWindow& kept) {
  // A kept block is selected by its address. When nothing was kept, or the kept id is no longer
  // found, the block is null and null is what gets selected.
  if (kept.block != nullptr || kept.id == 0 || select_window_by_id(kept.id) != 0) select_window_record(kept.block);
}

// The owner of the current window made current; false (nothing changed) when it has none.
bool select_owner() {
  const std::int16_t owner = fixed_word<fx::Owner>();
  return owner > 0 && window_record_by_id(owner) != nullptr && select_window_by_id(owner) == 0;
}

// The frame is reached by the name built from the current window's id, not through the owner word.
// The by_name argument chooses between activating and focusing. An upper part of 0 or -1 answers 1
// before a name is built.
int switch_to_frame(int (*by_name)(const std::uint8_t*)) {
  if (upper_part() < 1) return 1;
  std::uint8_t name[kWindowNameSize];
  std::memcpy(name, kFrameTemplate, kWindowNameSize);
  write_number(name, fixed_word<fx::Id>());
  return by_name(name);
}

int switch_to_framed(int (*by_name)(const std::uint8_t*)) {
  const std::uint8_t* name = current_name();
  if (!is_frame_name(name)) return 1;
  // The id is read before the selection, because the name points into the current record.
  const std::int16_t id = number_in(name);
  const KeptWindow frame = keep_window();
  if (id == 0 || select_window_by_id(id) != 0) {
    put_back(frame);
    return 1;
  }
  std::uint8_t framed[kWindowNameSize];
  // The current window is now the framed one, so this takes its own name, which by_name needs to
  // activate or focus it.
  std::memcpy(framed, current_name(), kWindowNameSize);
  return by_name(framed);
}

// The frame's record: the framed window's block with every part at its full length, whatever
// lengths the caller's block gave.
std::vector<std::uint8_t> frame_block_of(const CurrentWindow& framed) {
  const ParameterBlock view(framed.record);
  // The block starts zeroed, so parts the caller gave short are filled up with zeros, and the
  // copies below are capped so that longer ones cannot run into the next part.
  std::vector<std::uint8_t> block(rec::kTitleOffset + framed.title_area_length, 0);
  std::uint8_t* at = block.data();
  rec::ListLength::put(at, rec::kListLength);
  rec::FixedLength::put(at, rec::kFixedLength);
  rec::OptionsLength::put(at, rec::kOptionsLength);
  rec::TitleAreaLength::put(at, framed.title_area_length);
  // The title length the caller states may exceed its title area; the smaller of the two is kept.
  rec::TitleLength::put(at, std::min<std::uint16_t>(view.list_word(4), framed.title_area_length));
  std::memcpy(at + rec::kFixedOffset, framed.fixed, std::min<std::size_t>(framed.fixed_length, rec::kFixedLength));
  std::memcpy(at + rec::kOptionsOffset, framed.options,
              std::min<std::size_t>(framed.options_length, rec::kOptionsLength));
  if (framed.title_area_length != 0) std::memcpy(at + rec::kTitleOffset, framed.title, framed.title_area_length);
  return block;
}

// The current record (the frame's copy, in pixels) made a frame with an upper part of that
// many rows.
void shape_frame(std::int16_t upper) {
  std::uint8_t* fixed = window().fixed;
  std::uint8_t* options = window().options;
  // The rows grow before they are copied to the panel rows below, so both include the upper part:
  // 300 rows with an upper part of 40 give 340 in each.
  put_fixed_word<fx::VisibleRows>(fx::VisibleRows::get(fixed) + upper);
  fx::PanelColumns::put(fixed, fx::VisibleColumns::get(fixed));
  fx::PanelRows::put(fixed, fx::VisibleRows::get(fixed));
  // A cell of one by one makes the frame's rows and columns count pixels.
  fx::CellWidth::put(fixed, 1);
  fx::CellHeight::put(fixed, 1);
  // The frame is a copy of a parent window; with this word cleared it does not count as one
  // itself.
  fx::ParentFrame::put(fixed, 0);
  // The frame opens under the unnumbered name; the digits of the framed window's id are written
  // later.
  op::Name::put(options, kFrameTemplate);
  std::memset(options + op::PanelName::offset, 0, kWindowNameSize);
  op::Flags32::put(options, static_cast<std::uint8_t>(op::Flags32::get(options) | kGeneratedFrame));
  op::ScrollMode::put(options, kNoScrolling);
  op::ColourId::put(options, 0);
}

// The panel of the upper part loaded into the current frame; its height, 0 when it does not
// load.
std::int16_t load_upper_panel(const char* toolbar) {
  if (toolbar == nullptr) return 0;
  std::uint8_t name[kWindowNameSize];
  std::memcpy(name, toolbar, kWindowNameSize);
  if (window_name_is_empty(name)) return 0;
  set_window_panel_name(name);
  NameRequest request(name);
  // This is a reference, so the checks after the load see the panel the load made current.
  const CurrentPanel& panel = runtime_context().panel;
  if (handle_load_panel(request.bytes) != 0 || panel.block == nullptr || !panel.has_image) {
    // The panel name was set before the load, so it has to be taken out again when the load fails.
    std::memset(window().options + op::PanelName::offset, 0, kWindowNameSize);
    return 0;
  }
  const std::int16_t height = std::max<std::int16_t>(panel_fixed::Height::get(panel.block + panel.fixed), 0);
  // The frame grows by the panel's height, so the framed window keeps its full room below it.
  put_fixed_word<fx::VisibleRows>(fixed_word<fx::VisibleRows>() + height);
  return height;
}

// The current (framed) window made the frame's child below the upper part.
void pair_with_frame(std::int16_t frame_id, std::int16_t upper) {
  put_fixed_word<fx::Owner>(frame_id);
  // Rows count in steps of four pixels, rounded down: an upper part of 32 pixels gives row 8, one
  // of 30 gives row 7.
  put_fixed_word<fx::Row>(upper / kRowUnit);
  put_fixed_word<fx::Column>(0);
  // The menu stays with the frame, whose copy of the block was taken before the menu is cleared
  // here.
  put_fixed_word<fx::MenuRows>(0);
  std::uint8_t* options = window().options;
  if (options_reach<op::MenuName>()) std::memset(options + op::MenuName::offset, 0, kWindowNameSize);
  if (options_reach<op::WindowType>()) {
    const bool sunken = options_reach<op::Flags36>() && (op::Flags36::get(options) & op::kToolbarSunken) != 0;
    op::WindowType::put(options, sunken ? kSunkenChild : kPlainChild);
  }
  if (options_reach<op::Flags32>()) {
    op::Flags32::put(options, static_cast<std::uint8_t>(op::Flags32::get(options) & ~kParentWindowFlag));
  }
  if (options_reach<op::ShowMode>()) {
    const std::uint8_t show = op::ShowMode::get(options);
    // The frame took over the maximized or minimized show from the copied block; the child inside
    // it falls back to 0.
    if (show == kMaximizedShow || show == kMinimizedShow) op::ShowMode::put(options, 0);
  }
}

class ParentPseudoPanels final : public ParentFrames {
 public:
  int open_parent_pseudo_panel(std::uint8_t* record, int mode, const char* toolbar) override;
  int number_parent_pseudo_panel() override;
  int call_in_owner_window(char show_letter) override;
  int copy_title_to_parent() override;
  int focus_parent_pseudo_window() override { return switch_to_frame(focus_named); }
  int focus_window_of_pseudo() override { return switch_to_framed(focus_named); }
};

// Copies the given window into a frame, opens the frame and then turns the window into its child.
// Mode 1 also loads the toolbar panel into the frame and takes the upper part's height from it.
// The answer is 0 even when no frame opens; the caller can tell by the ParentFrame word, which is
// then 0.
int ParentPseudoPanels::open_parent_pseudo_panel(std::uint8_t* record, int mode, const char* toolbar) {
  select_window_record(record);
  if (!fixed_reaches<fx::ParentFrame>()) return 0;
  const KeptWindow framed = keep_window();
  const std::int16_t framed_id = fixed_word<fx::Id>();
  const std::uint8_t show = options_reach<op::ShowMode>() ? op::ShowMode::get(window().options) : std::uint8_t{0};
  const bool with_panel = mode == 1;
  // Set before the block is copied, so the frame opens without a system window. That window is
  // created further down, once the panel's height has been added to the frame.
  if (with_panel && options_reach<op::ShowMode>()) op::ShowMode::put(window().options, op::kNoOsWindow);

  // The block lives only as long as this call, so every path below makes another window current
  // before it returns.
  std::vector<std::uint8_t> frame = frame_block_of(window());
  select_window_record(frame.data());
  desktop_cell_metrics();
  // The copy's word is read here; an empty upper part, -1, counts as no rows.
  std::int16_t upper = std::max<std::int16_t>(upper_part(), 0);
  shape_frame(upper);
  const bool opened = handle_open_window(frame.data()) == 0;
  const std::int16_t frame_id = opened ? current_window_id() : std::int16_t{0};
  if (opened && with_panel) {
    upper = load_upper_panel(toolbar);
    op::ShowMode::put(window().options, show);
    if (show != op::kNoOsWindow) create_panel_window();
    // The number must be in the name before activate_window_of_pseudo, which finds the framed
    // window by those digits.
    write_number(window().options + op::Name::offset, framed_id);
    // A caller's block without an id yields the digits 000, which the switch refuses, so the block
    // is put back by its address. number_parent_pseudo_panel fills in the digits once the window
    // has an id.
    if (activate_window_of_pseudo() != 0) put_back(framed);
  } else {
    put_back(framed);
  }
  // The framed window gets back the show mode that was replaced before the copy, whether or not
  // the frame opened.
  if (with_panel && options_reach<op::ShowMode>()) op::ShowMode::put(window().options, show);
  if (!opened) {
    put_fixed_word<fx::ParentFrame>(0);
    return 0;
  }
  // Without a loaded panel the word keeps the value the caller gave.
  if (with_panel && upper > 0) put_fixed_word<fx::ParentFrame>(upper);
  pair_with_frame(frame_id, upper);
  return 0;
}

// Writes the current window's id into its owner's name, for a frame opened before that id was
// known. An owner that is not a frame keeps its name, and the current window does not change.
int ParentPseudoPanels::number_parent_pseudo_panel() {
  std::uint8_t* owner = window_record_by_id(fixed_word<fx::Owner>());
  if (owner == nullptr || fixed_word<fx::Id>() <= 0) return 0;
  std::uint8_t* name = owner + rec::kOptionsOffset + op::Name::offset;
  if (is_frame_name(name)) write_number(name, fixed_word<fx::Id>());
  return 0;
}

int ParentPseudoPanels::call_in_owner_window(char show_letter) {
  const KeptWindow kept = keep_window();
  // Without an owner no show mode is applied; the kept window is put back either way.
  if (select_owner()) apply_show_mode(static_cast<std::uint8_t>(show_letter));
  put_back(kept);
  return 0;
}

int ParentPseudoPanels::copy_title_to_parent() {
  if (window().record == nullptr) return 0;
  const ParameterBlock view(window().record);
  const std::size_t length = std::min<std::size_t>({view.list_word(4), window().title_area_length, rec::kTitleMax});
  // The text is copied out because selecting the owner replaces the current window's title
  // pointer.
  std::vector<std::uint8_t> title(window().title, window().title + length);
  const KeptWindow kept = keep_window();
  if (select_owner()) {
    set_window_title(title.data(), std::min<std::size_t>(title.size(), window().title_area_length));
  }
  put_back(kept);
  return 0;
}

}  // namespace

int activate_parent_pseudo_window() { return switch_to_frame(activate_named); }
int activate_window_of_pseudo() { return switch_to_framed(activate_named); }

int rescale_parent_window(std::uint8_t* block) {
  // Only 0 is refused: a window whose upper part is empty, -1, may be given one here.
  if (block == nullptr || upper_part() == 0) return 1;
  const ParameterBlock view(block);
  const std::uint8_t* fixed = view.binary();
  const std::uint16_t fixed_length = view.binary_length();
  // A word the block is too short for reads as 0, which leaves a cell size unchanged and, for the
  // rows, has the height taken from the named panel.
  const auto block_word = [&](auto field) -> std::int16_t {
    using Field = decltype(field);
    return fixed_length >= Field::end ? static_cast<std::int16_t>(Field::get(fixed)) : std::int16_t{0};
  };
  const std::int16_t framed_id = fixed_word<fx::Id>();
  const std::int16_t frame_id = fixed_word<fx::Owner>();
  std::int32_t old_upper = std::max<std::int16_t>(upper_part(), 0);
  const std::int16_t cell_width = block_word(fx::CellWidth{});
  const std::int16_t cell_height = block_word(fx::CellHeight{});
  std::int16_t upper = block_word(fx::VisibleRows{});
  if (upper == 0) {
    // A placeholder height: switch_to_frame refuses anything below 1, and the word may be -1 at
    // this point. The real value is written once the panel has been tried.
    put_fixed_word<fx::ParentFrame>(1);
    upper = -1;
    const std::uint8_t* options = view.character();
    if (view.character_length() >= op::PanelName::end && !window_name_is_empty(options + op::PanelName::offset) &&
        activate_parent_pseudo_window() == 0) {
      std::uint8_t name[kWindowNameSize];
      std::memcpy(name, options + op::PanelName::offset, kWindowNameSize);
      NameRequest request(name);
      const CurrentPanel& panel = runtime_context().panel;
      if (handle_load_panel(request.bytes) == 0 && panel.block != nullptr && panel.has_image) {
        upper = panel_fixed::Height::get(panel.block + panel.fixed);
        set_window_panel_name(name);
      }
    }
    // The frame may be current after the load, and the upper part has to be written to the framed
    // window.
    select_window_by_id(framed_id);
  }
  put_fixed_word<fx::ParentFrame>(upper);
  upper = std::max<std::int16_t>(upper, 0);

  std::int32_t frame_cell_height = 1;
  // The owner is resized only if its name marks it as a frame; an ordinary owner window is left
  // alone.
  if (select_window_by_id(frame_id) == 0 && is_frame_name(current_name())) {
    const std::int32_t width = fixed_word<fx::CellWidth>(), height = fixed_word<fx::CellHeight>();
    if (cell_width > 0 && width > 0 && cell_width != width) {
      put_fixed_word<fx::VisibleColumns>(fixed_word<fx::VisibleColumns>() * width / cell_width);
      put_fixed_word<fx::CellWidth>(cell_width);
    }
    if (cell_height > 0 && height > 0 && cell_height != height) {
      // The pixel size is kept while the cell changes: 640 rows of 1 pixel become 40 rows of 16.
      // The old upper part is scaled the same way, from 32 to 2.
      put_fixed_word<fx::VisibleRows>(fixed_word<fx::VisibleRows>() * height / cell_height);
      old_upper = old_upper * height / cell_height;
      put_fixed_word<fx::CellHeight>(cell_height);
    }
    // The new upper part already counts in the new cells, so this follows the scaling: 40 rows, an
    // old part of 2 and a new one of 3 give 41.
    put_fixed_word<fx::VisibleRows>(fixed_word<fx::VisibleRows>() + upper - old_upper);
    size_panel_window(0);
    frame_cell_height = fixed_word<fx::CellHeight>();
  }
  if (select_window_by_id(framed_id) != 0) return 0;
  // Three rows of 16 pixels are 48 pixels, which is row 12 in steps of four.
  put_fixed_word<fx::Row>(frame_cell_height * upper / kRowUnit);
  size_panel_window(0);
  return 0;
}

int reset_parent_window() {
  const std::int16_t old_upper = upper_part();
  if (old_upper < 1) return 1;
  const std::int16_t framed_id = fixed_word<fx::Id>();
  const std::int16_t frame_id = fixed_word<fx::Owner>();
  // The frame is cleared while the framed window still holds the height, since the switch would
  // fail once the word is -1.
  if (activate_parent_pseudo_window() == 0) clear_window();
  if (select_window_by_id(framed_id) != 0) return 0;
  put_fixed_word<fx::Row>(0);
  // -1 and not 0 keeps the window a parent window, so a later rescale can fill the upper part
  // again.
  put_fixed_word<fx::ParentFrame>(-1);
  size_panel_window(0);
  if (select_window_by_id(frame_id) == 0 && is_frame_name(current_name())) {
    // The frame gives up the rows of the upper part, so the framed window, now at row 0, fills it.
    put_fixed_word<fx::VisibleRows>(fixed_word<fx::VisibleRows>() - old_upper);
    size_panel_window(0);
  }
  select_window_by_id(framed_id);
  return 0;
}

std::int16_t handle_rescale_parent_window(std::uint8_t* block) {
  return static_cast<std::int16_t>(rescale_parent_window(block));
}
std::int16_t handle_activate_parent_panel(std::uint8_t*) {
  return static_cast<std::int16_t>(activate_parent_pseudo_window());
}
std::int16_t handle_activate_child_panel(std::uint8_t*) { return static_cast<std::int16_t>(activate_window_of_pseudo()); }
std::int16_t handle_reset_parent_window(std::uint8_t*) { return static_cast<std::int16_t>(reset_parent_window()); }

void install_parent_pseudo_panels() {
  // The object is static because it stays in use after this function returns; a repeated call
  // installs the same one.
  static ParentPseudoPanels frames;
  install<ParentFrames>(frames);
}

}  // namespace wdx
