// What the converse engine remembers for the process: the cells of the conversation that the
// loop, key translation and the field input share, the kept input of a field left invalid and
// the input-error messages, and the chain of panels showing their child panels.
// The cells the window procedures fill for the wait (the pending key, the pending field, the
// switch window and the event value) are the window layer's ConverseWaitState.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "runtime/converse/entry_edit_state.h"
#include "runtime/converse/input_messages.h"

namespace wdx {

struct ConverseEngineState {
  std::int16_t cursor_row = 0;  // relative to the panel origin
  std::int16_t cursor_column = 0;
  std::int16_t mouse_y = 0;  // pixels of the panel's whole content, in the window's whole-pixel cells
  std::int16_t mouse_x = 0;
  std::int16_t button_key = 0;  // a clicked button's key, a custom control's code; 1 after a time-out
  std::int16_t right_click_field = 0;
  std::uint16_t edit_mode = 0;  // kInsertMode, kModeUndecided
  std::uint16_t no_auto_scroll = 0;
  std::uint16_t converse_mode_flags = 0;  // the loop's copy of ConverseData word 10
  bool operator==(const ConverseEngineState&) const = default;
};

namespace converse_edit_mode {
inline constexpr std::uint16_t kInsertMode = 0x01;
inline constexpr std::uint16_t kModeUndecided = 0x02;
}  // namespace converse_edit_mode

// As long as a field's text: a field holds up to 500 characters.
inline constexpr std::size_t kKeptInputSize = 500;

struct KeptInput {
  std::array<char, kKeptInputSize> text = {};
  std::uint16_t length = 0;  // 0: nothing kept
  bool operator==(const KeptInput&) const = default;
};

// What the loop keeps between its steps, and the options that keep the cursor in view (-1: not
// read yet).
struct ConverseLoopState {
  std::int16_t previous_key = 0;  // the key of the step before
  std::int16_t ncs = -1;          // ?NCS
  std::int16_t vts = -1;          // ?VTS pixels, 0 when unset
  bool operator==(const ConverseLoopState&) const = default;
};

// The panels whose sub-window fields are being shown, outermost first: a field naming one of
// them would show it inside itself without end.
struct SubWindowChain {
  std::array<std::array<std::uint8_t, 8>, 16> names = {};
  std::size_t depth = 0;
  bool operator==(const SubWindowChain&) const = default;
};

struct ConverseLayerState {
  ConverseEngineState engine;
  KeptInput kept_input;
  ConverseLoopState loop;
  EntryEditState entry_edit;
  InputMessages input_messages;
  SubWindowChain sub_windows;
  bool operator==(const ConverseLayerState&) const = default;
};

ConverseLayerState& converse_layer_state();

}  // namespace wdx
