// What the model asks of the converse engine about the field being edited and about typed
// input, for the clipboard commands over fields and the edit popup menu: the edit buffer and
// its changed flag, and text stored or validated as if it had been typed. The converse engine
// installs its answers at start-up; without it no field is being edited and nothing is stored.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/common/installed.h"

namespace wdx {

class FieldEditContext {
 public:
  virtual ~FieldEditContext() = default;
  // The buffer of the running edit pass (at least 500 bytes) and its length; null outside one.
  virtual char* edit_buffer(int& length) {
    length = 0;
    return nullptr;
  }
  // The number of the field whose edit pass runs, 0 none.
  virtual std::int16_t edited_field() { return 0; }
  virtual void mark_edit_changed() {}
  // Stores the text as the current field's typed input (NUL-ended or as long as the field). 0.
  virtual int store_input(const char* /*text*/) { return 0; }
  // Validates and normalises the buffer as typed input, edits ignored. 0 valid.
  virtual int validate_input(char* /*buffer*/) { return 0; }
};

inline FieldEditContext& field_edit_context() { return *installed<FieldEditContext>(); }

}  // namespace wdx
