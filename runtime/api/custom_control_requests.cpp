// control-call-2 (80) and control-call-3 (81): a request block handed to the custom control of
// the field that binary word 0 numbers, its answer the block's first word after the call.
// Field 0 with binary word 1 = 4 under code 80 sets the libraries' global flag instead.
#include <cstddef>
#include <cstdint>

#include "runtime/common/parameter_block.h"
#include "runtime/common/request_handlers.h"
#include "runtime/converse/panel_lookups.h"
#include "runtime/model/field_records.h"
#include "runtime/window/custom_controls.h"

namespace wdx {

namespace {

constexpr std::int16_t kGlobalFlagWord = 4;  // binary word 1 of code 80 with field 0

// The block as far as its length list says it reaches.
std::size_t block_extent(const ParameterBlock& block) {
  const std::size_t words = block.list_word_count();
  return words > 1 ? block.area_offset(words - 1) + block.list_word(words - 1) : block.area_offset(1);
}

std::int16_t call_custom_control(int operation, std::uint8_t* block) {
  const ParameterBlock request(block);
  const std::int16_t field = request.binary_word(0);
  if (operation == control_operation::kRequest2 && field == 0 && request.binary_word(1) == kGlobalFlagWord) {
    return static_cast<std::int16_t>(custom_control_dll(control_operation::kSetGlobalFlag, block, 0));
  }
  if (select_field(field) != 0) return 1;
  const std::size_t length = block_extent(request);
  const bool drain_after = operation == control_operation::kRequest2 && name_flag_set(block, length) != 0;
  return static_cast<std::int16_t>(custom_control_dll(operation, block, length, drain_after));
}

}  // namespace

std::int16_t handle_control_call_2(std::uint8_t* block) { return call_custom_control(control_operation::kRequest2, block); }
std::int16_t handle_control_call_3(std::uint8_t* block) { return call_custom_control(control_operation::kRequest3, block); }

}  // namespace wdx
