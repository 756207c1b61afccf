// Long-value tokens and the side blocks they name.
#include <array>
#include <chrono>
#include <cstring>
#include <memory>
#include <new>
#include <random>

#include "runtime/common/byte_layout.h"
#include "runtime/model/model_state.h"
#include "runtime/model/property_access.h"
#include "runtime/model/property_token_state.h"

namespace wdx {

namespace {

// Swaps a long value for a 126-byte text that stands for it, and turns such a text back into the
// value. Storing copies the value, takes a place in a fixed table, gives it a new check value and
// writes the token into one shared buffer, so the next store overwrites the token text handed out
// before. Decoding and testing share one comparison of the text with the table. Decoding hands out
// the block's own bytes and remembers its index, which a later release call uses to free it.
constexpr std::size_t kMarkAt = kTokenPrefix;        // "@="
constexpr std::size_t kLengthAt = kMarkAt + 2;       // four hexadecimal pairs
constexpr std::size_t kReferenceAt = kLengthAt + 8;  // eight hexadecimal pairs
static_assert(kReferenceAt + 16 == kLongValueTokenLength);
constexpr std::uint64_t kCheckMask = 0x00FFFFFFFFFFFFFFull;  // the reference's seven upper bytes

TokenState& state() { return model_state().property_tokens; }

// Check values nobody can guess from an earlier token: a random start, then a mixed sequence.
std::uint64_t new_check() {
  TokenState& tokens = state();
  // Zero stands for not yet seeded. Releasing the blocks leaves the sequence alone, so check
  // values go on from where they were.
  if (tokens.sequence == 0) {
    std::random_device random;
    tokens.sequence = (static_cast<std::uint64_t>(random()) << 32) ^ random() ^
                      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  }
  for (;;) {
    std::uint64_t z = (tokens.sequence += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z = (z ^ (z >> 31)) & kCheckMask;
    // A check of zero marks a free place, so a result that masks to zero is passed over.
    if (z != 0) return z;
  }
}

// The lowest byte goes first, each as its high digit and then its low one: 300 is 0x012C and gives
// 2c010000 in four pairs.
void put_hex(std::uint8_t* text, std::uint64_t value, std::size_t bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  for (std::size_t i = 0; i < bytes; ++i, value >>= 8) {
    text[2 * i] = static_cast<std::uint8_t>(kDigits[(value >> 4) & 0x0F]);
    text[2 * i + 1] = static_cast<std::uint8_t>(kDigits[value & 0x0F]);
  }
}

// Takes only the lower-case letters put_hex writes, so a token changed to upper case no longer
// reads as one if it holds a letter digit.
int hex_digit(std::uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool read_hex(const std::uint8_t* text, std::size_t bytes, std::uint64_t& value) {
  value = 0;
  for (std::size_t i = 0; i < bytes; ++i) {
    const int high = hex_digit(text[2 * i]);
    const int low = hex_digit(text[2 * i + 1]);
    if (high < 0 || low < 0) return false;
    value |= static_cast<std::uint64_t>(high * 16 + low) << (8 * i);
  }
  return true;
}

// The side block a text names, or -1 when it is no live token.
int live_block_of(const std::uint8_t* text, std::uint32_t length) {
  if (text == nullptr || length < kLongValueTokenLength || text[kMarkAt] != '@' || text[kMarkAt + 1] != '=') return -1;
  std::uint64_t value_length = 0;
  std::uint64_t reference = 0;
  if (!read_hex(text + kLengthAt, 4, value_length) || !read_hex(text + kReferenceAt, 8, reference)) return -1;
  const std::size_t index = static_cast<std::size_t>(reference & 0xFF);
  if (index >= kSideBlocks) return -1;
  const SideBlock& block = state().blocks[index];
  // The zero test comes first because a reference whose upper bytes are all zero would otherwise
  // match a free place.
  if (block.check == 0 || block.check != (reference >> 8) || block.length != value_length) return -1;
  // A value of 40 bytes is compared over those 40, and the remaining 60 must be zero, as the store
  // left them.
  const std::uint32_t shown = block.length < kTokenPrefix ? block.length : kTokenPrefix;
  if (std::memcmp(text, block.bytes.get(), shown) != 0) return -1;
  for (std::uint32_t i = shown; i < kTokenPrefix; ++i) {
    if (text[i] != 0) return -1;
  }
  return static_cast<int>(index);
}

void free_block(std::size_t index) {
  TokenState& tokens = state();
  tokens.blocks[index] = SideBlock{};
  // Without this a later release call would free whatever block had been put in the same place
  // since.
  if (tokens.remembered == static_cast<int>(index)) tokens.remembered = -1;
}

// A place for a new side block: a free one from the oldest on, else the oldest, freed.
std::size_t take_place() {
  TokenState& tokens = state();
  // Stands when no place is free: the block here is given up and its token becomes plain text.
  // With next at 62, places 62 and 63 in use and 0 free, the search wraps to 0 and next becomes 1.
  std::size_t index = tokens.next;
  for (std::size_t n = 0; n < kSideBlocks; ++n) {
    const std::size_t candidate = (tokens.next + n) % kSideBlocks;
    if (tokens.blocks[candidate].check == 0) {
      index = candidate;
      break;
    }
  }
  free_block(index);
  tokens.next = (index + 1) % kSideBlocks;
  return index;
}

}  // namespace

bool is_live_token(const std::uint8_t* text, std::uint32_t length) { return live_block_of(text, length) >= 0; }

int store_variable_value(const std::uint8_t*& value, std::int32_t offset_or_code, std::uint32_t& length) {
  TokenState& tokens = state();
  if (offset_or_code >= 0) {
    std::unique_ptr<std::uint8_t[]> bytes(new (std::nothrow) std::uint8_t[length != 0 ? length : 1]);
    if (bytes == nullptr) return 3;
    if (length != 0) std::memcpy(bytes.get(), value + offset_or_code, length);
    // The copy is complete before this point, since taking a place may free the block that value
    // points into, and the token buffer it may point into is cleared below.
    const std::size_t index = take_place();
    SideBlock& block = tokens.blocks[index];
    block.bytes = std::move(bytes);
    block.length = length;
    block.check = new_check();
    std::uint8_t* token = tokens.token.data();
    tokens.token.fill(0);
    std::memcpy(token, block.bytes.get(), length < kTokenPrefix ? length : kTokenPrefix);
    token[kMarkAt] = '@';
    token[kMarkAt + 1] = '=';
    put_hex(token + kLengthAt, length, 4);
    put_hex(token + kReferenceAt, (block.check << 8) | index, 8);
    value = token;
    length = kLongValueTokenLength;
    return 0;
  }
  switch (offset_or_code) {
    case kTokenDecode: {
      const int index = live_block_of(value, length);
      if (index < 0) return 1;
      const SideBlock& block = tokens.blocks[static_cast<std::size_t>(index)];
      value = block.bytes.get();
      length = block.length;
      // The caller now holds a pointer into the block, valid until the block is released or its
      // place is taken again.
      tokens.remembered = index;
      return 0;
    }
    case kTokenTest:
      return is_live_token(value, length) ? 1 : 0;
    case kTokenRelease:
      if (tokens.remembered >= 0) free_block(static_cast<std::size_t>(tokens.remembered));
      return 0;
    default:
      return 1;
  }
}

void release_side_blocks() {
  for (std::size_t i = 0; i < kSideBlocks; ++i) free_block(i);
  state().next = 0;
}

}  // namespace wdx
