// The hook library "vk3pbk.dll" of the system's own shape, for the tests of the converse wait's
// hook: it counts its calls, keeps what the last one saw and answers as the test asked.
#include <cstdint>

namespace {
int calls = 0;
int last_state = 0;
int last_key = 0;
std::int16_t key_to_set = 0;  // 0: the cells are left alone
}  // namespace

extern "C" __declspec(dllexport) void vk3pbk(std::int32_t state, std::int32_t key, std::int16_t* pending_key,
                                             std::int16_t* next_field, std::int16_t* panel_switch,
                                             std::int16_t* event_field, std::int16_t* event_value,
                                             std::int16_t* mouse_y, std::int16_t* mouse_x,
                                             std::uint8_t* panel_options) {
  ++calls;
  last_state = state;
  last_key = key;
  // Every cell must be there to be written.
  if (next_field == nullptr || panel_switch == nullptr || event_field == nullptr || event_value == nullptr ||
      mouse_y == nullptr || mouse_x == nullptr) {
    last_state = -1;
    return;
  }
  (void)panel_options;
  if (key_to_set != 0) *pending_key = key_to_set;
}

// For the test: the calls so far, the last state and key; and the key the next calls set.
extern "C" __declspec(dllexport) void vk3pbk_seen(int* count, int* state, int* key) {
  *count = calls;
  *state = last_state;
  *key = last_key;
}
extern "C" __declspec(dllexport) void vk3pbk_answer(std::int16_t key) { key_to_set = key; }
