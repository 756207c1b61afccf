// Timing of 100 bitmap files drawn as picture fields through the picture cache on a shown
// window, against LoadImage and BitBlt of the same files in the same run: cold (each file read
// and made a bitmap, then drawn; the cache emptied before every pass) and warm (the cached
// bitmap drawn again, against a bare BitBlt of a bitmap loaded before). Prints both times per
// picture and their ratios (targets: at most 1.2 cold, near 1 warm).
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/entry/runtime_start.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/window/picture_cache.h"
#include "runtime/window/picture_drawing.h"
#include "runtime/window/shared_dc.h"
#include "tests/runtime/model/item_blocks.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/window/bmp_files.h"
#include "tests/runtime/window/shown_panel.h"

namespace {

// Measures drawing through the picture cache against direct GDI drawing of the same bitmap files
// at the same place in one window. The setup writes the files to a temporary folder, opens a panel
// window, then puts one picture field and leaves it selected for the runtime rounds to draw into.
// Each pass empties the cache and runs the same runtime round twice, so the first run fills the
// cache and the second draws from it; the two plain rounds follow. The best time of the passes is
// kept for each of the four cases.
constexpr int kPictures = 100;
constexpr int kSide = 64;
constexpr int kPasses = 5;
constexpr std::int16_t kTerminate = 16;

// The clock is monotonic with an arbitrary zero, so only the difference of two readings has a
// meaning.
double now_us() {
  using clock = std::chrono::steady_clock;
  return std::chrono::duration<double, std::micro>(clock::now().time_since_epoch()).count();
}

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "picture_cache_bench: %s\n", what);
  std::exit(1);
}

std::vector<std::string> write_pictures(const std::string& folder) {
  std::vector<std::string> paths;
  for (int i = 0; i < kPictures; ++i) {
    wdx::test::BmpSpec spec;
    spec.width = kSide;
    spec.height = kSide;
    spec.bits = 24;
    // The product wraps as unsigned and its multiplier is odd, so the low 24 bits differ for each
    // picture and no two files hold the same image. Picture 0 has 1 * 7 + 1 * 131 = 138 at pixel
    // (1, 1).
    spec.pixel = [i](int x, int y) { return static_cast<std::uint32_t>((i * 2654435761u) ^ (x * 7 + y * 131)) & 0xFFFFFFu; };
    paths.push_back(folder + "pic" + std::to_string(i) + ".bmp");
    if (!wdx::test::write_file(paths.back(), wdx::test::bmp_file(spec))) fail("cannot write a picture");
  }
  return paths;
}

// The shared device context held over the round, as a panel's display and its repaint hold it.
void runtime_round(const std::vector<std::string>& paths) {
  const wdx::SharedDcHold hold;
  // No field is named here: the drawing relies on field 1 still being selected by main.
  for (const std::string& path : paths) wdx::draw_picture_field(path.data(), 0, path.size());
  // GDI may batch drawing calls; flushing here keeps their cost inside the caller's timed span.
  GdiFlush();
}

void plain_cold_round(HWND window, const std::vector<std::string>& paths, int x, int y) {
  HDC dc = GetDC(window);
  HDC memory = CreateCompatibleDC(dc);
  for (const std::string& path : paths) {
    HBITMAP bitmap = static_cast<HBITMAP>(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    HGDIOBJ kept = SelectObject(memory, bitmap);
    BitBlt(dc, x, y, kSide, kSide, memory, 0, 0, SRCCOPY);
    // A bitmap still selected into a device context cannot be deleted, so the original one goes
    // back first.
    SelectObject(memory, kept);
    DeleteObject(bitmap);
  }
  DeleteDC(memory);
  ReleaseDC(window, dc);
  GdiFlush();
}

// The bitmaps stay owned by the caller, so a round costs only the selecting and copying, plus one
// device context setup.
void plain_warm_round(HWND window, const std::vector<HBITMAP>& bitmaps, int x, int y) {
  HDC dc = GetDC(window);
  HDC memory = CreateCompatibleDC(dc);
  for (HBITMAP bitmap : bitmaps) {
    HGDIOBJ kept = SelectObject(memory, bitmap);
    BitBlt(dc, x, y, kSide, kSide, memory, 0, 0, SRCCOPY);
    SelectObject(memory, kept);
  }
  DeleteDC(memory);
  ReleaseDC(window, dc);
  GdiFlush();
}

}  // namespace

int main() {
  wdx::install_runtime_layers();
  char temp[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, temp);
  // The process id keeps simultaneous runs apart, and the closing backslash is needed because file
  // names are appended directly.
  const std::string folder = std::string(temp) + "wdxpicbench" + std::to_string(GetCurrentProcessId()) + "\\";
  CreateDirectoryA(folder.c_str(), nullptr);
  const std::vector<std::string> paths = write_pictures(folder);

  HWND window = wdx::test::open_shown_panel("PICBENCH", 40, 12, "Pictures");
  if (window == nullptr) fail("no window");
  wdx::test::FieldDef field;
  field.number = 1;
  field.row = 1;
  field.column = 2;
  field.width = 100;
  field.height = 50;
  field.item_length = 200;
  field.program_length = 0;
  field.named("PIC").kind('i');
  std::vector<std::uint8_t> block = wdx::test::field_put_block(field);
  if (wdx::test::dispatch(wdx::test::kPutField, block) != 0 || wdx::select_field(1) != 0) fail("no picture field");
  // Column 2 * 8 = 16 and row 1 * 16 = 16; a change to the field's row or column must be repeated
  // here, or the plain side draws elsewhere.
  const int x = 16, y = 16;  // the field's place: column 2, row 1 of 8 x 16 cells

  std::vector<HBITMAP> loaded;
  for (const std::string& path : paths) {
    // This reads every file once before any timing, so "cold" means an empty picture cache, not
    // files untouched on disk.
    loaded.push_back(static_cast<HBITMAP>(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE)));
  }

  double cold_runtime = 1e300, cold_plain = 1e300, warm_runtime = 1e300, warm_plain = 1e300;
  for (int pass = 0; pass < kPasses; ++pass) {
    // Emptied before the clock starts, so freeing the old bitmaps is not charged to the cold
    // round.
    wdx::free_picture_cache();
    double start = now_us();
    runtime_round(paths);
    cold_runtime = std::min(cold_runtime, (now_us() - start) / kPictures);
    start = now_us();
    // Must directly follow the cold round with the same paths, since that round is what fills the
    // cache.
    runtime_round(paths);
    warm_runtime = std::min(warm_runtime, (now_us() - start) / kPictures);
    start = now_us();
    plain_cold_round(window, paths, x, y);
    cold_plain = std::min(cold_plain, (now_us() - start) / kPictures);
    start = now_us();
    plain_warm_round(window, loaded, x, y);
    warm_plain = std::min(warm_plain, (now_us() - start) / kPictures);
  }
  for (HBITMAP bitmap : loaded) DeleteObject(bitmap);
  std::vector<std::uint8_t> none(2, 0);
  wdx::test::dispatch(kTerminate, none);
  // The files go first because RemoveDirectoryA removes only an empty folder.
  for (const std::string& path : paths) DeleteFileA(path.c_str());
  RemoveDirectoryA(folder.c_str());

  std::printf("%d pictures of %d x %d pixels, 24 bits, per picture:\n", kPictures, kSide, kSide);
  // The ratio is runtime over plain: 60 us against 50 us gives 1.20, just on the target.
  std::printf("  cold: picture cache %.1f us, LoadImage + BitBlt %.1f us, ratio %.2f (target <= 1.20)\n", cold_runtime,
              cold_plain, cold_runtime / cold_plain);
  std::printf("  warm: picture cache %.1f us, bare BitBlt %.1f us, ratio %.2f (target near 1)\n", warm_runtime,
              warm_plain, warm_runtime / warm_plain);
  return 0;
}
