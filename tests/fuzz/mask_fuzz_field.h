// The one-field panel of the edit mask fuzz targets: the input's first bytes set the field's
// type, attributes, lengths, the panel's options and the number options; then come the mask
// (its length first) and the value or typed text.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/common/request_handlers.h"
#include "runtime/config/config_state.h"
#include "runtime/memory/memory_blocks.h"
#include "runtime/memory/object_area.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/panel_store.h"
#include "runtime/model/runtime_context.h"
#include "tests/runtime/model/panel_fixtures.h"

namespace wdx::fuzz {

namespace fa = field_attributes;
namespace fb = field_base;
namespace po = panel_options;

// The settings are bytes 0 to 8; byte 9 holds the mask length and the mask starts at byte 10.
inline constexpr std::size_t kSettings = 9;

inline void release_everything() {
  // Each step asks for the first block again, because the one just freed can no longer serve as
  // the place to go on from.
  for (std::uint8_t* block = wdx::next_block(nullptr); block != nullptr; block = wdx::next_block(nullptr)) {
    wdx::free_block(block);
  }
  wdx::release_object_area();
  wdx::clear_current_objects();
  wdx::panel_store_state() = wdx::PanelStoreState{};
}

// Builds a panel whose only text is the mask, adds it as a memory panel, loads it by its
// blank-padded name and selects field 1. Each step needs the one before, and the first failure
// gives false. The list belongs to the caller and stays in place after the return.
inline bool load_field(const std::string& mask, std::vector<std::uint8_t>& list) {
  wdx::test::PanelSpec spec;
  spec.name = "FUZZ";
  wdx::test::FieldSpec field;
  field.number = 1;
  field.kind = 0;
  field.program_length = 10;
  field.texts = {mask};
  spec.fields = {field};
  list = wdx::test::memory_list({{spec.name, wdx::test::panel_image(spec)}});
  if (wdx::handle_add_memory_panel(list.data()) != 0) return false;
  std::uint8_t load[10] = {0, 0, 'F', 'U', 'Z', 'Z', ' ', ' ', ' ', ' '};
  return wdx::handle_load_panel(load) == 0 && wdx::select_field(1) == 0;
}

// Overwrites the settings of the loaded field and its panel in place, so load_field must have
// succeeded first, and s must hold kSettings bytes.
inline void set_up(const std::uint8_t* s) {
  const wdx::FieldPlace place = wdx::current_field_place();
  static const std::uint8_t kTypes[] = {0, 'n', 'd', 'n'};
  static const std::uint8_t kJustify[] = {0, 'l', 'r', 'c', 's', 0, 0, 0};
  static const std::uint8_t kDates[] = {0, 'd', 'm', '/'};
  wdx::put<fa::DataType>(place.definition.s2, kTypes[s[0] & 3]);
  wdx::put<fa::SpecialFormat>(place.definition.s2, (s[1] & 1) ? 'y' : 0);
  wdx::put<fa::BlankIfZero>(place.definition.s2, (s[1] & 2) ? 'y' : 0);
  wdx::put<fa::InitializeNumeric>(place.definition.s2, (s[0] & 4) ? 'n' : 0);
  wdx::put<fa::Justify>(place.definition.s2, kJustify[s[2] & 7]);
  wdx::put<fa::FillCharacter>(place.definition.s2, (s[2] & 8) ? s[3] : 0);
  wdx::put<fa::Decimals>(place.definition.s2, s[5] & 15);
  wdx::put<fa::DataFlags>(place.definition.s2, static_cast<std::uint8_t>(s[5] >> 4));
  wdx::put<fa::ControlKind>(place.definition.s2, (s[0] & 8) ? 'l' : 0);
  // The two bytes form a little-endian number reduced to 0 to 599, so 0x58 and 0x02, which make
  // 600, give a maximum length of 0.
  const auto maximum = static_cast<std::int16_t>((s[6] | s[7] << 8) % 600);
  wdx::put<fb::MaximumLength>(place.definition.s1, maximum);
  wdx::put<fb::ItemLength>(place.definition.s1, maximum);
  // The high half of s[0] supplies bits 8 to 11 above s[8], and the subtraction makes negative
  // lengths possible: the range is -512 to 3583. With s[0] = 0x20 and s[8] = 10, 522 - 512 gives
  // 10.
  wdx::put<fb::ProgramLength>(place.definition.s1, static_cast<std::int16_t>((s[8] | (s[0] & 0xF0) << 4) - 512));
  const wdx::CurrentPanel& panel = wdx::runtime_context().panel;
  std::uint8_t* options = panel.block + panel.options;
  po::DateFormat::put(options, kDates[s[4] & 3]);
  po::AssumeDecimal::put(options, (s[1] & 4) ? 'y' : 0);
  po::FormatNumerics::put(options, (s[1] & 8) ? 'n' : 0);
  po::InitializeNumerics::put(options, (s[4] & 4) ? 'n' : 0);
  wdx::OptionTable& table = wdx::config_state().options.table;
  // The option table is shared by the whole process, so it is reset before the new values go in;
  // otherwise separators set for one input would last into the next.
  table = wdx::OptionTable{};
  table.loaded = true;
  table.sign_position = (s[1] & 16) != 0;
  table.dec = static_cast<std::int16_t>(((s[1] & 32) ? 1 : 0) | ((s[1] & 64) ? 64 : 0));
  if (table.dec & 1) {
    table.decimal = ',';
    table.thousands = '.';
  }
  // s[4] is used three times: 0xA5 gives date format 'd', 'n' for InitializeNumerics, and a
  // century of 20 if the top bit of s[1] is set. Without that bit the century is -2.
  table.century = (s[1] & 128) ? static_cast<std::int16_t>(s[4] >> 3) : std::int16_t{-2};
}

// The input taken apart: false when it is too short or the panel does not load.
struct MaskInput {
  std::string mask;
  // Points into the fuzz input itself and has no closing zero, so value_length is its only bound.
  const char* value = nullptr;
  std::size_t value_length = 0;
};
inline bool load_mask_input(const std::uint8_t* data, std::size_t size, MaskInput& input) {
  if (size < kSettings + 1) return false;
  // The stated mask length is cut to the bytes present. With 20 bytes and a stated length of 4,
  // the mask is bytes 10 to 13 and the value the remaining 6; a length of 200 would take all 10
  // and leave the value empty.
  const std::size_t mask_length = std::min<std::size_t>(data[kSettings], size - kSettings - 1);
  input.mask.assign(reinterpret_cast<const char*>(data) + kSettings + 1, mask_length);
  input.value = reinterpret_cast<const char*>(data) + kSettings + 1 + mask_length;
  input.value_length = size - kSettings - 1 - mask_length;
  release_everything();
  // The list is static so that its bytes outlast this call, and it is refilled only after
  // release_everything has reset the panel store.
  static std::vector<std::uint8_t> list;
  if (!load_field(input.mask, list)) return false;
  set_up(data);
  return true;
}

}  // namespace wdx::fuzz
