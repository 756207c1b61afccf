#include "runtime/model/field_colours.h"

#include "runtime/config/option_cache.h"
#include "runtime/model/field_record.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"

namespace wdx {

namespace {


const std::uint8_t* panel_options_part() {
  const CurrentPanel& panel = runtime_context().panel;
  return panel.block != nullptr && panel.options != 0 ? panel.block + panel.options : nullptr;
}

}  // namespace

std::int16_t font_index_of(std::uint8_t colour) {
  if (colour != 0) return colour;
  if (const std::uint8_t* options = panel_options_part()) {
    const std::uint8_t panel_colour = panel_options::ColourId::get(options);
    if (panel_colour != 0) return panel_colour;
  }
  const std::uint8_t* window_options_part = runtime_context().window.options;
  return window_options_part != nullptr ? window_options::ColourId::get(window_options_part) : 0;
}

std::int16_t get_focus_colour(std::uint8_t colour) {
  const std::int16_t forced = option_cco();
  if (forced != 0) return forced;
  const std::uint8_t* options = panel_options_part();
  if (options == nullptr) return colour;
  if ((panel_options::Flags30::get(options) & panel_options::kNoCurrentColour) != 0) return 0;
  return colour != 0 ? colour : panel_options::CurrentColour::get(options);
}

std::int16_t field_colour(int resolve) {
  const RuntimeContext& context = runtime_context();
  if (context.panel.block == nullptr || context.field.record == 0) return 0;
  const std::uint8_t colour = field_attributes::ColourId::get(context.panel.block + context.field.attributes);
  return resolve != 0 ? font_index_of(colour) : colour;
}

}  // namespace wdx
