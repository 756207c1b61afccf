// The converse engine's part of the clipboard commands over fields: what it tells the model
// about the field being edited and about typed input.
#pragma once

namespace wdx {

void install_field_edit_context();

}  // namespace wdx
