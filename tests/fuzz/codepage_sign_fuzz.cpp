// Program text of any bytes through both code-page translations and the trailing sign, under
// every ?IBM value, variant and mode the first two bytes choose. Checked: a translation in
// place equals one into a separate target; the sign touches only the last character; a
// negative digit decodes back to the digit and the minus.
#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/config/config_state.h"
#include "runtime/text/codepage.h"
#include "runtime/text/trailing_sign.h"
#include "tests/fuzz/fuzz_support.h"

using wdx::fuzz::require;

namespace {

void check_translation(void (*translate)(std::size_t, const char*, char*), const std::string& text) {
  std::string in_place = text;
  translate(in_place.size(), in_place.data(), in_place.data());
  std::string apart(text.size(), '\0');
  translate(text.size(), text.data(), apart.data());
  require(in_place == apart);
}

void check_sign(const std::string& text, char mode) {
  std::string decoded = text;
  const int sign = wdx::decode_trailing_sign(decoded.data(), decoded.size(), mode);
  require(sign == 0 || sign == -1);
  if (!text.empty()) require(decoded.compare(0, text.size() - 1, text, 0, text.size() - 1) == 0);
  std::string kept = text;
  wdx::encode_trailing_sign(kept.data(), kept.size(), mode, false);
  require(kept == text);
  if (text.empty() || text.back() < '0' || text.back() > '9') return;
  std::string negative = text;
  wdx::encode_trailing_sign(negative.data(), negative.size(), mode, true);
  require(wdx::decode_trailing_sign(negative.data(), negative.size(), mode) == -1);
  require(negative == text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  wdx::OptionTable& table = wdx::config_state().options.table;
  table.ibm = static_cast<std::int16_t>(data[0] & 0x0F);
  table.euro = (data[0] & 0x10) != 0 ? 128 + (data[1] & 0x7F) : 0;
  wdx::config_state().options.ebc_letters = (data[0] & 0x20) != 0;
  const wdx::SignVariant variants[] = {wdx::SignVariant::selectable, wdx::SignVariant::letters,
                                       wdx::SignVariant::plain};
  wdx::set_sign_variant(variants[(data[0] >> 6) % 3]);
  const char mode = (data[1] & 0x80) != 0 ? 'p' : static_cast<char>(data[1]);
  const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
  check_translation(wdx::oem_to_ansi, text);
  check_translation(wdx::ansi_to_oem, text);
  check_sign(text, mode);
  return 0;
}
