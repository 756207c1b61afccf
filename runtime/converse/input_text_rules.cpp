/*
 * Both rules work on the span between the outer blanks: one passes its first character to
 * upper_text, the other looks for a blank inside it, and both leave a null text alone.
 */
#include "runtime/converse/input_text_rules.h"

#include <cstdint>
#include <cstring>

#include "runtime/text/text_services.h"

namespace wdx {

namespace {

constexpr char kBlank = ' ';

struct Span {
  std::size_t first = 0;  // first non-blank
  std::size_t length = 0;
};

Span non_blank_span(const char* text, std::size_t length) {
  std::size_t first = 0;
  while (first < length && text[first] == kBlank) ++first;
  std::size_t end = length;
  while (end > first && text[end - 1] == kBlank) --end;
  // "  ab c " gives first 2 and length 4; an all-blank text gives length 0.
  return {first, end - first};
}

}  // namespace

void capitalise_first(char* text, std::size_t length) {
  if (text == nullptr) return;
  const Span span = non_blank_span(text, length);
  if (span.length != 0) upper_text(text + span.first, 1);
}

bool has_embedded_blank(const char* text, std::size_t length) {
  if (text == nullptr) return false;
  const Span span = non_blank_span(text, length);
  return std::memchr(text + span.first, kBlank, span.length) != nullptr;
}

}  // namespace wdx
