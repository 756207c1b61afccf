// What the runtime needs from the print engine: the five drawing callbacks that the print
// library exports (bound by name at run time; a missing library or entry makes the call not
// happen) and the print-preview hooks. The print engine owns its printer device context and
// its print log.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wdx {

// Reads a bitmap from an open file handle (which it closes), or with handle 0 the bitmap named
// after the print engine's current field, and stretches it into left, top, width, height; mode
// 'n' first gives the rectangle the bitmap's natural size. 0, or 88 when it could not be read.
using PrintDoBitmapFn = int (*)(char mode, std::intptr_t file, void* device_context, std::int32_t left,
                                std::int32_t top, std::int32_t width, std::int32_t height);
// Draws a check box into left, top, right, bottom, crossed when checked; 0.
using PrintDoCheckBoxFn = int (*)(std::int32_t left, std::int32_t top, std::int32_t right,
                                  std::int32_t bottom, void* device_context, int checked);
// Draws a radio button into left, top, right, bottom, filled when selected; 0.
using PrintDoRadioButtonFn = int (*)(std::int32_t left, std::int32_t top, std::int32_t right,
                                     std::int32_t bottom, void* device_context, int unused,
                                     int selected);
// Stores the print engine's printer device context in the cell: 1, or null and 0 when none.
using PrintGetHdcFn = int (*)(void** device_context);
// Appends a NUL-terminated text to the print log when logging is on; 0.
using PrintLogFn = int (*)(const char* text);

// The names the callbacks are bound by.
inline constexpr const char* kPrintDoBitmapEntry = "_hdv_DoBitmap";
inline constexpr const char* kPrintDoCheckBoxEntry = "_hdv_DoCheckBox";
inline constexpr const char* kPrintDoRadioButtonEntry = "_hdv_DoRadioButton";
inline constexpr const char* kPrintGetHdcEntry = "_hdv_GetHdc";
inline constexpr const char* kPrintLogEntry = "_hdv_xlog";

// At the end of each panel window's paint: in the print preview, marks the text the find located.
int highlight_found_text();
// 1 unless the current panel is the print engine's page-range panel; while 1 the runtime leaves
// check boxes, radio buttons and similar fields unset on their controls.
int is_not_page_range_panel();
// When a field's display text is refreshed: the print preview's find looks at it.
int search_field_text(const char* text, std::size_t length);
// When a static item's text is painted: the print preview's find looks at it.
int search_static_text(const char* text, std::size_t length);

}  // namespace wdx
