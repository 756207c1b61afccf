/*
 * Gives the conversation its events and the facts about the mouse that key translation weighs.
 * read_field_event waits, translates the key in the context of the step before, and only then
 * records it, both for the application and as the previous key of the next step.
 */
#include "runtime/converse/converse_events.h"

#include "runtime/converse/converse_layer_state.h"
#include "runtime/converse/field_finding.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/window_layer_state.h"

namespace wdx {

namespace {

// Integer division truncates toward zero, so a negative value with a remainder loses one more: -1
// pixel in 16-pixel cells is cell -1, and -16 is also -1. Only the sign of value is tested, so the
// divisor must be positive.
int floor_div(int value, int divisor) {
  const int q = value / divisor;
  return (value % divisor != 0 && value < 0) ? q - 1 : q;
}

}  // namespace

int capture_is_for_this_window() {
  const MouseCaptureState& capture = window_layer_state().mouse_capture;
  const std::uint8_t* window = runtime_context().window.fixed;
  return capture.mode != 0 && window != nullptr && capture.capture_window == window_fixed::Id::get(window) ? 1 : 0;
}

std::int16_t mouse_cell_row() {
  const PanelGrid grid = panel_grid();
  return static_cast<std::int16_t>(floor_div(converse_layer_state().engine.mouse_y, grid.cell_height) -
                                   grid.origin_row);
}

std::int16_t mouse_cell_column() {
  const PanelGrid grid = panel_grid();
  return static_cast<std::int16_t>(floor_div(converse_layer_state().engine.mouse_x, grid.cell_width) -
                                   grid.origin_column);
}

KeyContext converse_key_context(bool cursor_mode) {
  KeyContext context;
  context.cursor_mode = cursor_mode;
  // The context keeps its default capture mode while another window holds the mouse.
  if (capture_is_for_this_window() != 0) {
    context.capture_mode = static_cast<std::uint8_t>(window_layer_state().mouse_capture.mode);
  }
  context.click_in_field = !cursor_mode && field_contains_cell(mouse_cell_row(), mouse_cell_column(), 1) != 0;
  context.previous_key = converse_layer_state().loop.previous_key;
  return context;
}

std::uint16_t read_field_event() {
  std::int16_t key = read_converse_event();
  const std::uint16_t action = translate_converse_key(key, converse_key_context(false));
  runtime_context().converse.data_area().put<converse_data::EndingKey>(key);
  converse_layer_state().loop.previous_key = key;
  return action;
}

}  // namespace wdx
