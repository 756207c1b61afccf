// The colour object cache: every colour the runtime draws with is a colour index (0 the
// default, 1 to 10 built in, 11 to 255 the fonts-and-colours store, 251 to 253 built in in the
// library build) with a foreground side ('f') and a background side (any other letter), each
// an 8-byte colour record. The cache turns records into an RGB, a brush and a 1-pixel pen once
// and hands them out by slot (1 to 50); a record remembers its slot in its byte 0. The cache
// owns every object it made; delete_all_colour_objects deletes them.
#pragma once

#include <cstdint>

#include "runtime/model/graphics_objects.h"

namespace wdx {

// The slot (1-50) of a colour's side, cached on first use. A forced style colour answers
// first; an unknown store colour (and colour 6 without an editor) is drawn as colour 1; a full
// cache answers slot 1 for a new colour.
std::uint8_t colour_slot(int colour, char side);
std::uint32_t colour_rgb(int colour, char side);
// The brush is aligned to the panel's scroll position in the shared device context.
GdiHandle colour_brush(int colour, char side);
// Whether the colour's brush is the hollow one; the brush origin is left alone.
bool colour_is_hollow(int colour, char side);
GdiHandle colour_pen(int colour, char side);
// The colour's record (colour 6: the editor's; the built-in ones; the store's), null for none.
std::uint8_t* colour_spec(int colour, char side);
// The kind letter of the side's record: 0 system, 'r', 't', 'x', 'g' (gradient start).
std::uint8_t colour_background_style(int colour, char side);

// The two ends of a gradient background (kind 'g'); false for a colour whose background is no
// gradient.
struct GradientColours {
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  bool vertical = false;  // the second colour's kind 'v'
};
bool colour_gradient(int colour, GradientColours& out);

// Finds or makes the entry of a record: 1 when a new entry was made, else 0; the slot goes
// into the record's byte 0.
int cache_colour(std::uint8_t* record, char side);

// A style-sheet colour record: cached and forced, so every colour_slot answers it, until a
// null record clears it. 0.
int cache_style_colour(const std::uint8_t* record);

// On: remembers the current field's control window as the one that shows the focus colour;
// off: forgets it. 0.
int mark_focus_control(bool on);
GdiHandle focus_control();

GdiHandle null_brush();
// A solid brush of RGB 255,255,225, made once.
GdiHandle info_brush();
// A 1-pixel pen in the theme's frame colour for a window (made once); while no theme reports
// one, colour 4's foreground pen.
GdiHandle theme_frame_pen(GdiHandle window);

// Deletes colour 6's objects and frees their entries; every record and slot that pointed at
// them forgets it, so nothing draws with a deleted object. 0.
int delete_colour_objects();
// Deletes every object, empties the cache and the built-in records' slots and drops the
// store's colours list. 0.
int delete_all_colour_objects();

// The brushes, pens and bitmaps the cache holds now.
std::uint32_t live_colour_objects();

// The device context whose WM_CTLCOLOR message is being answered (0 when none): palette
// colours are matched in it.
void set_control_colour_dc(GdiHandle dc);

}  // namespace wdx
