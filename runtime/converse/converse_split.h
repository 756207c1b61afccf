// Locating the parts of the caller's converse block: the converse pointers of the runtime
// context are set from its length list each time a conversation starts or resumes, with the
// lengths the list gives, so that nothing reads or writes past an area the caller made shorter.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wdx {

// Sets the converse pointers from the block's length list (a null block clears them). 0.
int split_converse_block(std::uint8_t* block);
// The same for a block of which only extent bytes may be read: a list word beyond them reads as
// 0 and an area is cut to what lies inside them (none when it starts beyond them).
int split_converse_block(std::uint8_t* block, std::size_t extent);

}  // namespace wdx
