// The text being typed into the current field, stored before a repeat group scrolls the row it
// belongs to out of view.
#pragma once

namespace wdx {

// Stores the running edit pass's text into the field's data (nothing outside an edit pass). 0.
int flush_edit_text();

}  // namespace wdx
