// The current objects of the runtime: window, panel, field, static item, group, repeat
// group and menu, switched by selecting, and the converse pointers into the caller's block.
// Every operation works on these and selects first; window procedures save and restore the
// whole context around re-entrant work. This module owns the one context of the process.
//
// Window parts are pointers (into the window pool or into a caller's window block while it is
// being applied). Panel, field and record places are byte offsets from the start of the
// current panel block, because the block moves whenever it grows; 0 means "none" (no record
// starts at a block's first byte).
#pragma once

#include <cstdint>
#include <type_traits>

#include "runtime/common/converse_block.h"

namespace wdx {

struct CurrentWindow {
  std::uint8_t* record = nullptr;   // the record (or block) start; null: no window is current
  std::uint8_t* fixed = nullptr;    // null when no window is current
  std::uint8_t* options = nullptr;
  std::uint8_t* title = nullptr;
  // The lengths of the parts; a pool record always has 50, 38 and its title area.
  std::uint16_t fixed_length = 0;
  std::uint16_t options_length = 0;
  std::uint16_t title_area_length = 0;
  bool operator==(const CurrentWindow&) const = default;
};

struct CurrentPanel {
  std::uint8_t* block = nullptr;  // the PanelBlock; null: no panel is current
  bool has_image = false;         // false while the image is swapped out
  // Offsets from the block's start.
  std::uint32_t image_header = 0;
  std::uint32_t record = 0;         // the PanelRecord
  std::uint32_t record_header = 0;  // its header-length word
  std::uint32_t fixed = 0;
  std::uint32_t options = 0;
  std::uint32_t texts = 0;
  std::uint32_t statics = 0;
  std::uint32_t fields = 0;
  std::uint32_t offset_table = 0;
  std::uint32_t field_order = 0;
  std::uint32_t tab_order = 0;
  std::uint32_t repeat_groups = 0;
  std::uint32_t groups = 0;
  std::uint32_t runtime_area = 0;  // directly behind the image
  std::uint32_t runtime_end = 0;   // end of the per-field state bytes; 0 without a run-time area
  // The area sizes as the image header gives them.
  std::uint32_t statics_size = 0;
  std::uint32_t fields_size = 0;
  std::uint32_t offset_table_size = 0;
  std::uint32_t field_order_size = 0;
  std::uint32_t tab_order_size = 0;
  std::uint32_t repeat_groups_size = 0;
  std::uint32_t groups_size = 0;
  bool operator==(const CurrentPanel&) const = default;
};

// The current field: its record and header, its own base section, and the base, attribute and
// text sections that define it (its master's for an occurrence).
struct CurrentField {
  std::uint32_t record = 0;  // 0: no field is current
  std::uint32_t header = 0;
  std::uint32_t own_base = 0;
  std::uint32_t base = 0;
  std::uint32_t attributes = 0;
  std::uint32_t texts = 0;
  bool operator==(const CurrentField&) const = default;
};

// A current static item, group or repeat group: its record and sections.
struct CurrentRecord {
  std::uint32_t record = 0;  // 0: none
  std::uint32_t header = 0;
  std::uint32_t section1 = 0;
  std::uint32_t section2 = 0;
  std::uint32_t section3 = 0;
  bool operator==(const CurrentRecord&) const = default;
};

// The parts of the running converse block (converse-panel adds the position and options parts).
// The lengths are the list's: the areas are read only as far as the caller said they reach.
struct ConversePointers {
  std::uint8_t* length_list = nullptr;
  std::uint8_t* data = nullptr;   // ConverseData
  std::uint8_t* names = nullptr;  // ConverseNames
  std::uint8_t* position = nullptr;
  std::uint8_t* options = nullptr;
  std::uint16_t data_length = 0;
  std::uint16_t names_length = 0;
  std::uint16_t position_length = 0;
  std::uint16_t options_length = 0;
  ConverseArea data_area() const { return {data, data_length}; }
  ConverseArea names_area() const { return {names, names_length}; }
  ConverseArea position_area() const { return {position, position_length}; }
  ConverseArea options_area() const { return {options, options_length}; }
  bool operator==(const ConversePointers&) const = default;
};

struct RuntimeContext {
  CurrentWindow window;
  CurrentPanel panel;
  CurrentField field;
  CurrentRecord static_item;
  CurrentRecord group;
  CurrentRecord repeat_group;
  std::uint8_t* menu = nullptr;  // the current MenuBlock
  ConversePointers converse;
  char justification = 0;  // 'r', 'c' or 0 while a field is shown
  bool operator==(const RuntimeContext&) const = default;
};

// Window procedures save and restore the context whole: a copy must own nothing.
static_assert(std::is_trivially_copyable_v<RuntimeContext> && std::is_trivially_destructible_v<RuntimeContext>);

RuntimeContext& runtime_context();

// No current field (nor its group and repeat group).
void clear_current_field();
// No current panel, panel record, field, static item, group or repeat group.
void clear_current_panel();
// Leaves no current window, panel or panel record (after all runtime memory is released).
void clear_current_objects();

// Installs the model under the memory layer: releasing all memory forgets the current objects.
void install_panel_model();

// The conversation's data pointer is forgotten (clear-window, close-window, remove-panel,
// open-window), so nothing writes into a caller's block the caller has given up.
void forget_converse_data();

}  // namespace wdx
