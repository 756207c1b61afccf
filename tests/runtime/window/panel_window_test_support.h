// Real panel windows for the window-layer tests: a class served by the panel window procedure
// (registered here until the window layer registers its own), window records that carry the
// handle of a window made with CreateWindowEx, and a converse block's names part.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/window/converse_wait_state.h"
#include "tests/runtime/model/model_test_support.h"

namespace wdx::test {

class PanelWindowTest : public FreshRuntime {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Opens a window record (show mode 'y', so the layer makes no window of its own) and gives it
  // a real window of the test class; visible windows can be painted (showing one costs Wine's
  // wait for the display, so only the tests that paint show theirs).
  HWND open_real(const std::string& name, const std::string& panel = "", std::int16_t owner = 0,
                 bool visible = false);
  // Makes a window record current by name.
  void select(const std::string& name);
  // Binds a converse names part (the wait mode, its seconds, the nested flag).
  void bind_names(std::uint8_t wait_mode = 0, std::uint8_t seconds = 0, std::uint8_t nested = 0);

  ConverseWaitState& cells();
  std::vector<std::uint8_t> names_ = std::vector<std::uint8_t>(128, 0);
  std::vector<HWND> windows_;
};

// The class name the tests register, and its registration (once per process).
const char* panel_test_class();
bool register_panel_test_class();
// A window of the test class.
HWND create_test_window(const std::string& title, bool visible);
// Gives a window record the handle of a real window.
void attach_window(const std::string& record_name, HWND window);

}  // namespace wdx::test
