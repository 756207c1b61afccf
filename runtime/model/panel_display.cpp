// Panel display: the panel's static items and fields handed to the window layer in their
// layers (whole drawing first, then the field pass, then the items that lie on top), and the
// panel's display state kept.
//
// Decisions where the text leaves room:
// - A panel that get_or_load_panel does not supply (not found, no memory) draws nothing.
// - Group and repeat-group frames, pictures, the message line and group members come with
//   their painting; the pass keeps their place in the order (frames before statics).
#include "runtime/model/panel_display.h"

#include <cstdint>
#include <vector>

#include "runtime/model/field_conversation.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/field_values.h"
#include "runtime/model/item_display.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/panel_store.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/static_items.h"
#include "runtime/model/static_record.h"
#include "runtime/model/window_pool.h"

namespace wdx {

namespace {

namespace po = panel_options;

constexpr std::uint8_t kNoDisplay = 0x02;     // panel options byte 67
constexpr std::uint8_t kFieldsFitted = 0x02;  // run-time flags
constexpr std::uint8_t kPrintOnTop = 0x40;    // field attributes byte 51
constexpr std::uint8_t kStaticOnTop = 0x08;   // static type flags

std::uint8_t* panel_options_part() {
  const CurrentPanel& panel = runtime_context().panel;
  return panel.block + panel.options;
}

// The static items of the current panel as block offsets, in area order.
std::vector<std::uint32_t> static_records() {
  std::vector<std::uint32_t> records;
  const CurrentPanel& panel = runtime_context().panel;
  for (std::uint32_t offset = 0, length = 0; (length = next_static(panel.statics_size, offset)) != 0;
       offset += length) {
    records.push_back(panel.statics + offset);
  }
  return records;
}

std::vector<std::uint32_t> field_records() {
  std::vector<std::uint32_t> records;
  const CurrentPanel& panel = runtime_context().panel;
  for (std::uint32_t offset = 0, length = 0; (length = field_record_at(panel.fields_size, offset)) != 0;
       offset += length) {
    records.push_back(panel.fields + offset);
  }
  return records;
}

bool static_on_top(std::uint32_t record) {
  const std::uint8_t* type = runtime_context().panel.block + record + 2 + static_record::kHeaderLength +
                             static_record::kFixedLength;
  return (static_type::Flags::get(type) & kStaticOnTop) != 0;
}

void paint_statics(const std::vector<std::uint32_t>& records) {
  for (const std::uint32_t record : records) {
    select_static_record(record);
    paint_static();
  }
}

void show_fields(const std::vector<std::uint32_t>& records) {
  for (const std::uint32_t record : records) {
    select_field_record(record);
    refresh_field();
    place_field();
  }
}

}  // namespace

int display_panel(const std::uint8_t* name, int mode) {
  const int loaded = get_or_load_panel(name);
  const CurrentPanel& panel = runtime_context().panel;
  if (loaded != kPanelDone || panel.block == nullptr || !panel.has_image) return 0;
  if ((po::Flags69::get(panel_options_part()) & po::kHidden) != 0) return 0;

  const std::uint8_t remembered_state = po::DisplayState::get(panel_options_part());
  const CurrentWindow& window = runtime_context().window;
  const std::uint8_t redisplay = window.options != nullptr ? window_options::Redisplay::get(window.options) : 0;
  if (redisplay != 0) po::DisplayState::put(panel_options_part(), 1);
  panel_fixed::DefaultButton::put(panel.block + panel.fixed, 0);
  if ((po::Flags68::get(panel_options_part()) & po::kContainerPanel) == 0 && panel.runtime_end != 0) {
    std::uint8_t* area = panel.block + panel.runtime_area;
    panel_runtime::Flags::put(area, static_cast<std::uint8_t>(panel_runtime::Flags::get(area) | kFieldsFitted));
  }

  std::vector<std::uint32_t> statics_on_top;
  const bool whole = po::DisplayState::get(panel_options_part()) != 0 &&
                     (po::Flags67::get(panel_options_part()) & kNoDisplay) == 0;
  if (whole) {
    if (current_show_mode() != window_options::kNoOsWindow) erase_panel_area();
    std::vector<std::uint32_t> below;
    for (const std::uint32_t record : static_records()) {
      (static_on_top(record) ? statics_on_top : below).push_back(record);
    }
    paint_statics(below);
  }

  std::vector<std::uint32_t> fields_below;
  std::vector<std::uint32_t> fields_on_top;
  for (const std::uint32_t record : field_records()) {
    select_field_record(record);
    const std::uint8_t* attributes = runtime_context().panel.block + runtime_context().field.attributes;
    const bool on_top = (field_attributes::Flags51::get(attributes) & kPrintOnTop) != 0;
    (on_top ? fields_on_top : fields_below).push_back(record);
  }
  show_fields(fields_below);
  paint_statics(statics_on_top);
  show_fields(fields_on_top);
  clear_current_field();
  runtime_context().static_item = CurrentRecord{};

  const bool keep = mode != 0 && remembered_state != 0 && redisplay == 1;
  if (!keep) po::DisplayState::put(panel_options_part(), 0);
  return 0;
}

}  // namespace wdx
