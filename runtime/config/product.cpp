/*
 * Keeps the three-letter prefix in the shared configuration state; a replacement must supply at
 * least three readable characters, because exactly three are copied.
 */
#include "runtime/config/product.h"

#include <cstring>

#include "runtime/config/config_state.h"

namespace wdx {
namespace {

ProductState& product_state() { return config_state().product; }

}  // namespace

const char* runtime_prefix() { return product_state().prefix; }

void set_runtime_prefix(const char* three_letters) {
  std::memcpy(product_state().prefix, three_letters, kPrefixLength);
  product_state().prefix[kPrefixLength] = 0;
}

const char* runtime_version() { return "5.2.91"; }

}  // namespace wdx
