#include <windows.h>

#include "runtime/common/request_handlers.h"
#include "runtime/entry/program_end.h"
#include "runtime/memory/user_alerts.h"
#include "runtime/window/window_layer_state.h"
#include "runtime/window/window_services.h"

namespace wdx {

namespace {

class WindowsProgramEnd final : public ProgramEnd {
 public:
  void end_program() override {
    // A fatal path met again while the runtime is being taken down goes straight out.
    bool& exiting = window_layer_state().fatal_exit_running;
    if (!exiting) {
      exiting = true;
      close_all_top_windows();
      handle_terminate(nullptr);
    }
    FatalAppExitA(0, "Your application will now be closed");
    ExitProcess(1);
  }
};

}  // namespace

void install_program_end() {
  static WindowsProgramEnd end;
  install<ProgramEnd>(end);
}

}  // namespace wdx
