// The process's own temporary files on Windows: a new name in the temp folder, created with
// CREATE_NEW (an existing file of that name is never taken over), shared with nobody, and
// deleted by the system when the handle is closed.
#include "runtime/panelfile/private_temp_file.h"

#include <windows.h>

#include <cstdio>

#include "runtime/panelfile/os_files.h"

namespace wdx {

namespace {

constexpr int kNameAttempts = 100;

int free_slot() {
  const FileLayerState& state = file_layer_state();
  for (int slot = 0; slot < kFileTableSlots; ++slot) {
    if (state.handles[slot] == nullptr) return slot;
  }
  return kNoFileSlot;
}

}  // namespace

int create_private_temp_file() {
  const int slot = free_slot();
  if (slot == kNoFileSlot) return kNoFileSlot;
  char folder[MAX_PATH] = {};
  const DWORD length = GetTempPathA(MAX_PATH, folder);
  if (length == 0 || length >= MAX_PATH) return kNoFileSlot;
  static unsigned counter = 0;
  const DWORD process = GetCurrentProcessId();
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const unsigned serial = ++counter ^ (GetTickCount() << 12);
    char path[MAX_PATH] = {};
    const int written = std::snprintf(path, sizeof path, "%swdx%08lX%08X.tmp", folder,
                                      static_cast<unsigned long>(process), serial);
    if (written <= 0 || written >= static_cast<int>(sizeof path)) return kNoFileSlot;
    const HANDLE handle = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      file_layer_state().handles[slot] = handle;
      return slot;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return kNoFileSlot;
  }
  return kNoFileSlot;
}

}  // namespace wdx
