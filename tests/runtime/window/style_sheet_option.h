// A style sheet given to the runtime for one test: the text written to a file that ?CSS names,
// read afresh at the first look-up; the option and the rules are gone again afterwards.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/window/window_layer_state.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/window/bmp_files.h"

namespace wdx::test {

class StyleSheetOption {
 public:
  StyleSheetOption(const std::string& path, const std::string& text) : path_(path) {
    write_file(path_, std::vector<std::uint8_t>(text.begin(), text.end()));
    window_layer_state().style_sheet = StyleSheetState{};
    set_option("CSS", path_.c_str());
  }
  ~StyleSheetOption() {
    set_option("CSS", nullptr);
    window_layer_state().style_sheet = StyleSheetState{};
    DeleteFileA(path_.c_str());
  }
  StyleSheetOption(const StyleSheetOption&) = delete;
  StyleSheetOption& operator=(const StyleSheetOption&) = delete;

 private:
  std::string path_;
};

}  // namespace wdx::test
