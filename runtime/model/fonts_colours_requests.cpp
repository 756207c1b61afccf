// The function codes of the fonts-and-colours store: put, get, save and delete fonts and
// colours.
#include <cstdint>

#include "runtime/common/parameter_block.h"
#include "runtime/common/request_handlers.h"
#include "runtime/model/fonts_colours.h"

namespace wdx {

namespace {

std::int16_t answer(int result) { return static_cast<std::int16_t>(result); }

}  // namespace

std::int16_t handle_put_font(std::uint8_t* block) { return answer(set_font_definition(block)); }
std::int16_t handle_get_font(std::uint8_t* block) { return answer(get_font_definition(block)); }
// The block is not read. An empty list, or a fonts library that cannot be opened, still answers
// kStoreDone with nothing written; a failed record write answers kStoreNoMemory.
std::int16_t handle_save_fonts(std::uint8_t*) { return answer(save_font_colour_list(kFontsList)); }
std::int16_t handle_put_colour(std::uint8_t* block) { return answer(define_colour(block)); }
std::int16_t handle_save_colours(std::uint8_t*) { return answer(save_font_colour_list(kColoursList)); }
std::int16_t handle_get_colour(std::uint8_t* block) { return answer(get_colour_definition(block)); }

std::int16_t handle_delete_font(std::uint8_t* block) {
  // An id below kFirstFontId is refused; otherwise the item's font handle is released before the
  // item is cut.
  return answer(delete_font(ParameterBlock(block).binary_word(0)));
}

std::int16_t handle_delete_colour(std::uint8_t* block) {
  // Colour ids are unsigned, as define_colour reads them: the bits 0x8001 mean 32769, whereas a
  // sign-extended -32767 would fall below kFirstStoreColour and be refused.
  return answer(delete_colour(static_cast<std::uint16_t>(ParameterBlock(block).binary_word(0))));
}

}  // namespace wdx
