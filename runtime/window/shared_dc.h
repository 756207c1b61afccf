// The shared device context that drawing and measuring on the current panel window go
// through: taken from the panel window (the desktop's when there is none) and given back.
#pragma once

namespace wdx {

// Takes the panel window's device context as the shared one when none is held: 1 when it
// took it, 0 when one was held already.
int acquire_window_dc();
// With flag 1 the shared device context is given back and forgotten.
int release_window_dc(int flag);
// The shared device context (an HDC), null when none is held.
void* shared_window_dc();

// A device context put in as the shared one for a while (a printer's, or none), and what it
// replaced, to be put back with restore_shared_dc.
struct SharedDcSwap {
  void* dc = nullptr;
  void* window = nullptr;
};
SharedDcSwap hold_shared_dc(void* dc);
void restore_shared_dc(const SharedDcSwap& held);

enum class DeviceAxis { kHorizontal, kVertical };
// Pixels per inch of the shared device context; 96 (the screen's) when none is held.
int shared_dc_pixels_per_inch(DeviceAxis axis);

// The shared device context held for the length of one operation, given back only by the
// operation that took it.
class SharedDcHold {
 public:
  SharedDcHold() : took_(acquire_window_dc()), dc_(shared_window_dc()) {}
  ~SharedDcHold() { release_window_dc(took_); }
  SharedDcHold(const SharedDcHold&) = delete;
  SharedDcHold& operator=(const SharedDcHold&) = delete;
  void* get() const { return dc_; }

 private:
  int took_;
  void* dc_;
};

}  // namespace wdx
