// The one build switch: the library build (wdx.dll, prefix "WDX") or the static build
// (linked into the print libraries, pancomp and pangen, prefix "HDV").
#pragma once

#ifndef WDX_LIBRARY_BUILD
#error "WDX_LIBRARY_BUILD must be defined to 1 (library build) or 0 (static build)"
#endif

namespace wdx {

inline constexpr bool kLibraryBuild = WDX_LIBRARY_BUILD != 0;

// 1 in the runtime library, 0 in every static build.
inline int is_runtime_library_build() { return kLibraryBuild ? 1 : 0; }

}  // namespace wdx
