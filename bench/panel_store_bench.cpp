// Timing of the panel store against the physical floor of moving a panel image: a panel of
// 500 fields is written to a panel library; then load-panel from the library (the record read,
// checked and made a panel with its run-time area) and get-panel of the loaded panel are
// timed through the dispatcher, each against a plain memcpy of the image's bytes. Prints one
// line per figure: the operation's time, the memcpy's time and their ratio.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/api/dispatcher.h"
#include "runtime/common/byte_layout.h"
#include "runtime/model/panel_store.h"
#include "runtime/panelfile/panel_library.h"
#include "tests/runtime/model/panel_fixtures.h"

namespace {

// Makes one large panel image, stores it in a temporary library and uses that same image as the
// source of the memcpy it is compared with. Loading and getting go through the dispatcher with
// hand-laid parameter blocks, while the plain record read calls the library directly. The load
// loop releases the panel after each call, so it has to be loaded once more before get-panel is
// timed. Each figure is the best pass's average over its repeats.
constexpr int kFields = 500;
constexpr int kRepeats = 400;
constexpr int kPasses = 7;

double now_us() {
  // Ticks per microsecond, kept after the first call. A 10 MHz counter gives 10, so single spans
  // are resolved to a tenth of a microsecond.
  static const double frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart) / 1e6;
  }();
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  return static_cast<double>(counter.QuadPart) / frequency;
}

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "panel_store_bench: %s\n", what);
  std::exit(1);
}

// The dispatcher takes the function code as two little-endian bytes and the parameters as a raw
// block. The caller must size the block for the code it passes, since no length goes with it.
std::int16_t call(std::int16_t code, std::vector<std::uint8_t>& block) {
  std::uint8_t code_block[2];
  wdx::put_i16le(code_block, code);
  return wdx::api_dispatch(code_block, block.data());
}

wdx::test::PanelSpec big_panel() {
  wdx::test::PanelSpec spec;
  spec.name = "BIG";
  spec.width = 200;
  spec.height = 100;
  for (int n = 1; n <= kFields; ++n) {
    wdx::test::FieldSpec field;
    field.number = static_cast<std::int16_t>(n);
    // Four fields share a row at columns 0, 40, 80 and 120; field 7 lands in row 1, column 120.
    field.row = static_cast<std::int16_t>(n / 4);
    field.column = static_cast<std::int16_t>((n % 4) * 40);
    field.name = "CUSTOMER-FIELD-" + std::to_string(n);
    field.program_length = 12;
    field.texts = {"XXXXXXXXXXXX", "Caption " + std::to_string(n), "", "", "", "", "A message for the field"};
    spec.fields.push_back(field);
  }
  return spec;
}

void print(const char* what, double operation_us, double copy_us) {
  std::printf("%-40s %10.2f %10.2f %8.2f\n", what, operation_us, copy_us, operation_us / copy_us);
}

}  // namespace

int main() {
  char folder[MAX_PATH];
  if (GetTempPathA(MAX_PATH, folder) == 0) fail("no temporary folder");
  const std::string library = std::string(folder) + "wdx-store-bench-" + std::to_string(GetCurrentProcessId()) + ".pan";
  // Its size sets the length of the stored record, of the memcpy target and of the read check
  // below.
  const std::vector<std::uint8_t> image = wdx::test::panel_image(big_panel());
  if (wdx::create_panel_library(wdx::library_open_request(library.c_str(), library.size(), true, false)) != 0) {
    fail("cannot create the library");
  }
  const auto name = wdx::test::name8("BIG");
  if (wdx::write_panel_record(name.data(), image.data(), static_cast<std::uint32_t>(image.size())) != 0) {
    fail("cannot write the panel");
  }
  std::printf("panel: %d fields, image %zu bytes\n\n", kFields, image.size());
  std::printf("%-40s %10s %10s %8s\n", "figure (best pass, per call)", "op us", "memcpy us", "ratio");

  // Ten bytes: two left at zero, then the eight-byte panel name at offset 2. The same block serves
  // all load calls.
  std::vector<std::uint8_t> load(10, 0);
  std::memcpy(load.data() + 2, name.data(), 8);
  std::vector<std::uint8_t> target(image.size());
  double load_us = 1e30, load_copy_us = 1e30;
  for (int pass = 0; pass < kPasses; ++pass) {
    // Spans are added up one by one so that the release between loads stays outside the measured
    // time.
    double loading = 0;
    for (int i = 0; i < kRepeats; ++i) {
      const double start = now_us();
      if (call(2, load) != 0) fail("load-panel failed");
      loading += now_us() - start;
      wdx::release_panel_by_name(name.data());
    }
    load_us = std::min(load_us, loading / kRepeats);
    double copying = 0;
    for (int i = 0; i < kRepeats; ++i) {
      const double start = now_us();
      std::memcpy(target.data(), image.data(), image.size());
      copying += now_us() - start;
      // Changing one byte makes the target differ from the image, so the next copy has something
      // to write. The remainder keeps the index inside the target.
      target[static_cast<std::size_t>(i) % target.size()] ^= 1;
    }
    load_copy_us = std::min(load_copy_us, copying / kRepeats);
  }
  print("load-panel from the library / memcpy", load_us, load_copy_us);

  // What of that is the library's read of the record through the file layer.
  double read_us = 1e30;
  for (int pass = 0; pass < kPasses; ++pass) {
    const double start = now_us();
    for (int i = 0; i < kRepeats; ++i) {
      // The length found must equal the image's size before the read starts, as target has exactly
      // that many bytes.
      const std::uint32_t length = wdx::find_panel_record(name.data());
      if (length != image.size() || wdx::read_panel_record(name.data(), target.data(), length) != length) {
        fail("read failed");
      }
    }
    // Nothing has to be left out here, so one span covers all repeats and is divided by their
    // number.
    read_us = std::min(read_us, (now_us() - start) / kRepeats);
  }
  print("  of which the record read / memcpy", read_us, load_copy_us);

  if (call(2, load) != 0) fail("load-panel failed");
  // The block is 756 bytes: two leading bytes, then parts of 30, 48, 76 and 600. The four part
  // lengths are stored as words at offsets 2, 4, 6 and 8, inside the first part.
  std::vector<std::uint8_t> get(2 + 30 + 48 + 76 + 600, 0);
  const std::uint16_t lengths[] = {30, 48, 76, 600};
  for (std::size_t i = 0; i < 4; ++i) wdx::put_u16le(get.data() + 2 + 2 * i, lengths[i]);
  // Offset 80 is where the 76-byte part begins; the panel's name takes its first eight bytes.
  std::memcpy(get.data() + 2 + 30 + 48, name.data(), 8);
  double get_us = 1e30, get_copy_us = 1e30;
  for (int pass = 0; pass < kPasses; ++pass) {
    double start = now_us();
    for (int i = 0; i < kRepeats; ++i) {
      if (call(6, get) != 0) fail("get-panel failed");
    }
    get_us = std::min(get_us, (now_us() - start) / kRepeats);
    start = now_us();
    for (int i = 0; i < kRepeats; ++i) {
      // The copy is timed again next to get-panel, so both times of this ratio come from the same
      // passes.
      std::memcpy(target.data(), image.data(), image.size());
      target[static_cast<std::size_t>(i) % target.size()] ^= 1;
    }
    get_copy_us = std::min(get_copy_us, (now_us() - start) / kRepeats);
  }
  print("get-panel of the loaded panel / memcpy", get_us, get_copy_us);

  // Closing comes first, so that the library no longer holds the file when it is deleted.
  wdx::close_all_panel_libraries();
  DeleteFileA(library.c_str());
  return 0;
}
