// The five window classes of the runtime's windows: registered together at the first window
// creation, unregistered at shutdown. The names carry the process id ("SPF" excepted), so two
// processes' classes never meet.
#pragma once

#include <string>

namespace wdx {

enum class WindowClass { Panel, Splitter, SplitterField, Icon, Static };

// "WDX", "SPL", "SPF", "ICO" or "STA", the process id appended to all but "SPF".
std::string window_class_name(WindowClass kind);

// 1 when it registered them now, 0 when they were registered already.
int register_window_classes();
// Unregisters them (after the last window is gone). 0.
int unregister_window_classes();

// The module the classes belong to: the runtime's own (the DLL in the library build).
void* runtime_module_instance();

}  // namespace wdx
