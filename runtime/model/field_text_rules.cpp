/*
 * Passes typed text to the length-taking overloads with the current field's data length, never
 * below zero, as the bound; null text is ignored or answers 0.
 */
#include "runtime/model/field_text_rules.h"

#include <algorithm>
#include <cstddef>

#include "runtime/model/edit_mask.h"
#include "runtime/text/text_services.h"

namespace wdx {

namespace {

std::size_t maximum_length() { return static_cast<std::size_t>(std::max<int>(field_data_length(), 0)); }

}  // namespace

void capitalise_first(char* text) {
  if (text != nullptr) capitalise_first(text, maximum_length());
}

int has_embedded_blank(const char* text) { return text != nullptr && has_embedded_blank(text, maximum_length()) ? 1 : 0; }

}  // namespace wdx
