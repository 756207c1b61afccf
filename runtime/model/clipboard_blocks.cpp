#include "runtime/model/system_clipboard.h"

#include <algorithm>

#include "runtime/common/parameter_block.h"

namespace wdx {

namespace {
constexpr std::size_t kTextLengthWord = 4;
}  // namespace

int clipboard_put_text(std::uint8_t* block) {
  if (block == nullptr) return 1;
  const ParameterBlock view(block);
  // A length beyond the area would read the caller's memory behind the block.
  const std::size_t length = std::min<std::size_t>(view.list_word(kTextLengthWord), view.variable_length());
  return system_clipboard().put_text(reinterpret_cast<const char*>(view.variable()), length);
}

int clipboard_get_text(std::uint8_t* block) {
  if (block == nullptr) return 1;
  const ParameterBlock view(block);
  std::size_t copied = 0;
  const int result =
      system_clipboard().get_text(reinterpret_cast<char*>(view.variable()), view.variable_length(), copied);
  if (result != 0) return result;
  copied = std::min<std::size_t>(copied, view.variable_length());
  // A list too short for word 4 would put the count into the areas.
  if (view.has_list_word(kTextLengthWord)) {
    put_u16le(block + parameter_block::kListOffset + 2 * kTextLengthWord, static_cast<std::uint16_t>(copied));
  }
  return 0;
}

}  // namespace wdx
