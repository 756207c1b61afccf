// Runs the entry-field editor's rounds over fields and keys made from arbitrary bytes: any
// length up to past the cut, any mask with literal stops or none, calculator entry, insert and
// overtype, and a store that formats the text again right-justified. The cursor stays inside
// the buffer and nothing is read or written outside it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "runtime/converse/entry_edit_round.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using wdx::fuzz::require;

// Past the end, next() keeps giving zeros, so even a very short input fills every setting of the
// field. The key loop has to ask more() to know when to stop.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
  bool more() const { return at_ < size_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// The value comes back right-justified, as a numeric display would show it.
class RightJustifyingStore final : public wdx::EditHost {
 public:
  explicit RightJustifyingStore(int length) : length_(length) {}
  // The value is copied out first, because the fill would destroy it. With n = 6 and "12" followed
  // by four blanks, used is 2 and blanks is 0, so keep is 2 and the digits land at positions 4 and
  // 5.
  void store_and_format(wdx::EditBuffer& text) override {
    const int n = std::min(length_, text.size());
    const int used = text.trimmed_length(n);
    const int blanks = text.leading_blanks(used);
    std::string value(text.data() + blanks, static_cast<std::size_t>(used - blanks));
    std::fill(text.data(), text.data() + n, ' ');
    const std::size_t keep = std::min(value.size(), static_cast<std::size_t>(n));
    std::memcpy(text.data() + n - keep, value.data() + value.size() - keep, keep);
  }
  int mouse_index() override { return mouse_; }
  int mouse_ = -1;

 private:
  int length_;
};

constexpr char kMaskLetters[] = "9XAMDY/-.() ,x";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes in(data, size);
  wdx::EditField field;
  field.length = (in.next() | (in.next() << 8)) % 900;
  const std::uint8_t flags = in.next();
  field.literal_stops = (flags & 1) != 0;
  field.date = (flags & 2) != 0;
  field.numeric = (flags & 4) != 0;
  field.calculator = (flags & 8) != 0;
  field.justified = (flags & 16) != 0 ? 'r' : 0;
  field.protected_p = (flags & 32) != 0;
  field.widened = (flags & 64) != 0;
  field.caret = (flags & 128) != 0 ? 'v' : 'b';
  const std::uint8_t more = in.next();
  field.usage = "\0ynm"[more & 3];
  field.cursor_skip = (more & 4) != 0;
  field.case_mode = (more & 8) != 0 ? 'u' : 0;
  field.dec = static_cast<std::int16_t>(in.next());
  const int mask_length = in.next() % 40;
  for (int i = 0; i < mask_length; ++i) field.mask += kMaskLetters[in.next() % (sizeof kMaskLetters - 1)];

  wdx::EditPass pass(field.length);
  const int room = pass.text.size();
  // At most 60 characters come from the input, which leaves the later bytes for keys even when the
  // field is long.
  for (int i = 0; i < std::min(field.length, 60); ++i) pass.text[i] = static_cast<char>(in.next());
  // The cursor may start one past the last character of the field, the anchor may not. A zero
  // length takes no byte for either and keeps the anchor's remainder from dividing by zero.
  pass.cursor = field.length > 0 ? in.next() % (field.length + 1) : 0;
  pass.insert = (more & 16) != 0;
  pass.blank_first = (more & 32) != 0;
  pass.anchor = field.length > 0 ? in.next() % field.length : 0;
  if (field.usage == 'm') pass.literal_passes = 2;
  RightJustifyingStore host(field.length);

  wdx::settle_edit_pass(pass, field, host);
  for (int keys = 0; keys < 200 && in.more(); ++keys) {
    const std::uint8_t code = in.next();
    const std::uint8_t typed = in.next();
    std::uint16_t action = 0;
    if (code < 128) {
      // Codes from 128 up, and those whose remainder by 11 is 10, go in with action 0. Code 12
      // picks index 1, which is 0x102.
      static constexpr std::uint16_t kActions[] = {0x101, 0x102, 0x109, 0x10A, 0x10B, 0x10D, 0x10E, 0x166, 0x205, 0x103, 0};
      action = kActions[code % (sizeof kActions / sizeof kActions[0])];
    }
    // Odd codes put the mouse at 0 to 255, which can lie beyond a short field; even codes give -1.
    host.mouse_ = (code & 1) != 0 ? typed % 1000 : -1;
    const wdx::EditStep step = wdx::edit_key(pass, field, host, action, static_cast<std::int16_t>(typed));
    require(pass.text.size() == room);
    require(pass.cursor >= 0 && pass.cursor < room);
    // The first visible position may lie past the cursor, but by no more than the buffer's size.
    require(pass.first_visible >= 0 && pass.first_visible <= std::max(pass.cursor, 0) + room);
    // The same pass carries on after a key that leaves the field, so later keys meet a text that
    // has been settled again.
    if (step.leaves) wdx::settle_edit_pass(pass, field, host);
  }
  return 0;
}
