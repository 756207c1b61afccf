// The product prefix (three letters that stand for the "?" of every option name and form the
// names of companion files, the trace file and error captions) and the version text.
#pragma once

#include "runtime/common/build_config.h"
#include "runtime/text/trailing_sign.h"

namespace wdx {

inline constexpr int kPrefixLength = 3;

// "WDX" in the library build, "HDV" in the static build, and the deliverable's sign convention.
struct ProductState {
  char prefix[kPrefixLength + 1] = {kLibraryBuild ? 'W' : 'H', 'D', kLibraryBuild ? 'X' : 'V', 0};
  SignVariant sign_variant = kLibraryBuild ? SignVariant::selectable : SignVariant::plain;
  bool operator==(const ProductState&) const = default;
};

// The three prefix characters, zero-terminated: "WDX" in the library build, "HDV" in the
// static build, until set-product-prefix replaces them.
const char* runtime_prefix();
void set_runtime_prefix(const char* three_letters);
const char* runtime_version();

}  // namespace wdx
