/*
 * Loads an optional hook DLL and calls its entry around the converse waits. The first wait loads
 * the library, and the state that results decides whether the entry is called before a wait or
 * after it. Loading has to fill the shared hook record before the entry is called, because the
 * call reads the entry address from there. A failed load turns the hook off until a release resets
 * the record.
 */
#include <windows.h>

#include "runtime/window/key_hook.h"

#include <optional>
#include <string>

#include "runtime/common/installed.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_view.h"
#include "runtime/os/platform.h"
#include "runtime/window/click_conversation.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/system_library.h"
#include "runtime/window/window_layer_state.h"

namespace wdx {

namespace {

// The wait keeps wider cells than the entry's 16-bit ones: they go through copies.
void call_entry(int state, std::int16_t key) {
  const auto entry = reinterpret_cast<KeyHookEntry>(static_cast<std::uintptr_t>(key_hook_state().entry));
  if (entry == nullptr) return;
  ConverseWaitState& cells = converse_wait_state();
  auto event_field = static_cast<std::int16_t>(cells.event_field);
  auto event_value = static_cast<std::int16_t>(cells.event_value);
  std::int16_t no_mouse_y = 0, no_mouse_x = 0;
  ClickConversation* clicks = installed<ClickConversation>();
  // Without a mouse cell the entry still gets a valid pointer to a zero, and what it writes there
  // is dropped.
  std::int16_t* mouse_y = clicks->mouse_y_cell() != nullptr ? clicks->mouse_y_cell() : &no_mouse_y;
  std::int16_t* mouse_x = clicks->mouse_x_cell() != nullptr ? clicks->mouse_x_cell() : &no_mouse_x;
  const CurrentPanel& panel = runtime_context().panel;
  std::uint8_t* options = panel.block != nullptr && panel.has_image ? panel.block + panel.options : nullptr;
  entry(state, key, &cells.key, &cells.next_field, &cells.panel_switch, &event_field, &event_value, mouse_y, mouse_x,
        options);
  // Only a changed copy is written back, so a wide value the entry left alone is not cut: 70000
  // goes in as 4464, and if 4464 comes back the cell keeps 70000.
  if (event_field != static_cast<std::int16_t>(cells.event_field)) cells.event_field = event_field;
  if (event_value != static_cast<std::int16_t>(cells.event_value)) cells.event_value = event_value;
}

int load_key_hook() {
  const std::optional<std::string> variable = os::environment_variable("VK3PBK");
  if (!variable) return key_hook::kOff;
  KeyHookState& hook = key_hook_state();
  void* library = load_library_searched("vk3pbk.dll");
  if (library == nullptr) return key_hook::kOff;
  auto* module = static_cast<HMODULE>(library);
  void* entry = reinterpret_cast<void*>(GetProcAddress(module, "vk3pbk"));
  const char mode = variable->empty() ? 0 : (*variable)[0];
  // Only the variable's first character counts. Without '+' or '-' there, the library is freed and
  // the hook record stays untouched.
  if (entry == nullptr || (mode != '+' && mode != '-')) {
    FreeLibrary(module);
    return key_hook::kOff;
  }
  hook.library = reinterpret_cast<std::uintptr_t>(library);
  hook.entry = reinterpret_cast<std::uintptr_t>(entry);
  return mode == '+' ? key_hook::kAfterWait : key_hook::kBeforeWait;
}

}  // namespace

KeyHookState& key_hook_state() { return window_layer_state().key_hook; }

int call_key_hook(int state, std::int16_t key) {
  switch (state) {
    case key_hook::kNotLoaded:
      state = load_key_hook();
      // A before-wait hook is called at this same wait, without the message drain that later waits
      // get.
      if (state == key_hook::kBeforeWait) call_entry(state, key);
      return state;
    case key_hook::kBeforeWait:
      installed<WindowView>()->drain_messages();
      call_entry(state, key);
      return state;
    case key_hook::kAfterWait:
      call_entry(state, key);
      return state;
    default:
      return key_hook::kOff;
  }
}

void key_hook_before_wait() {
  KeyHookState& hook = key_hook_state();
  if (hook.state == key_hook::kNotLoaded || hook.state == key_hook::kBeforeWait) {
    hook.state = call_key_hook(hook.state, 0);
  }
}

void key_hook_after_wait() {
  KeyHookState& hook = key_hook_state();
  if (hook.state == key_hook::kAfterWait) hook.state = call_key_hook(hook.state, converse_wait_state().key);
}

void release_key_hook() {
  KeyHookState& hook = key_hook_state();
  if (hook.library != 0) FreeLibrary(reinterpret_cast<HMODULE>(static_cast<std::uintptr_t>(hook.library)));
  // The reset also drops the entry address, which is no longer valid once the library is unloaded.
  hook = KeyHookState{};
}

}  // namespace wdx
