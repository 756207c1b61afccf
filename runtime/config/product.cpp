#include "runtime/config/product.h"

#include <cstring>

#include "runtime/common/build_config.h"

namespace wdx {
namespace {

struct ProductState {
  char prefix[kPrefixLength + 1];
};

ProductState& product_state() {
  static ProductState state = [] {
    ProductState initial{};
    std::memcpy(initial.prefix, kLibraryBuild ? "WDX" : "HDV", kPrefixLength + 1);
    return initial;
  }();
  return state;
}

}  // namespace

const char* runtime_prefix() { return product_state().prefix; }

void set_runtime_prefix(const char* three_letters) {
  std::memcpy(product_state().prefix, three_letters, kPrefixLength);
  product_state().prefix[kPrefixLength] = 0;
}

const char* runtime_version() { return "5.2.91"; }

}  // namespace wdx
