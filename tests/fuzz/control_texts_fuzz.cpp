// The texts of native controls from arbitrary bytes: hot-key markers and push-button captions,
// the items of list values, their TAB forms, the forms of drive and directory items and the
// pattern of a directory listing, multiple-selection markers, and the document of an icon's
// link. Nothing may crash or write past its target; a text without TABs comes back from its
// TAB form; a pattern always fits the longest path.
//
// Input: a byte choosing the capacity of the targets (0 to 255), a byte item length, then the text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/window/button_captions.h"
#include "runtime/window/field_controls.h"
#include "runtime/window/list_items.h"
#include "runtime/window/panel_clicks.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using wdx::fuzz::require;

constexpr char kGuard = '\x5A';

// A target of the capacity followed by guard bytes that must stay.
struct Target {
  explicit Target(std::size_t capacity) : bytes(capacity + 16, kGuard), capacity(capacity) {}
  bool guards_intact() const {
    for (std::size_t i = capacity; i < bytes.size(); ++i) {
      if (bytes[i] != kGuard) return false;
    }
    return true;
  }
  std::vector<char> bytes;
  std::size_t capacity;
};

std::size_t trimmed(const char* text, std::size_t length) {
  while (length > 0 && text[length - 1] == ' ') --length;
  return length;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t capacity = data[0];
  const auto item_length = static_cast<std::int16_t>(data[1]);
  const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);

  for (const int mode : {0, 1}) {
    Target target(capacity);
    const std::size_t n = wdx::convert_hotkey_markers(text.size(), text.data(), target.bytes.data(), capacity, mode);
    require(n <= capacity && target.guards_intact());
  }
  {
    Target target(capacity == 0 ? 1 : capacity);
    const char* caption = wdx::button_caption_text(text.data(), text.size(), target.bytes.data(), target.capacity);
    require(caption >= target.bytes.data() && caption < target.bytes.data() + target.capacity);
    require(target.guards_intact());
  }

  const std::size_t item = wdx::list_item_length(item_length, text.size());
  for (const wdx::ValueItem& piece : wdx::value_items(text.data(), text.size(), item)) {
    require(piece.text >= text.data() && piece.text + piece.length <= text.data() + text.size());
  }

  {
    std::string tabbed = text;
    wdx::tabs_from_blanks(tabbed.data(), tabbed.size());
    require(tabbed.size() == text.size());
    Target back(2 * text.size());
    const std::size_t n = wdx::blanks_from_tabs(tabbed.data(), tabbed.size(), back.bytes.data(), back.capacity);
    require(n <= back.capacity && back.guards_intact());
    if (text.find('\t') == std::string::npos) {
      const std::size_t original = trimmed(text.data(), text.size());
      require(trimmed(back.bytes.data(), n) == original);
      require(std::memcmp(back.bytes.data(), text.data(), original) == 0);
    }
    Target bounded(capacity);
    require(wdx::blanks_from_tabs(tabbed.data(), tabbed.size(), bounded.bytes.data(), capacity) <= capacity);
    require(bounded.guards_intact());
  }

  {
    Target drive(capacity);
    const std::size_t n = wdx::format_drive_item(text.data(), text.size(), drive.bytes.data(), capacity);
    require(n < 6 && (n == 0 || n < capacity) && drive.guards_intact());
  }
  {
    std::string listed = text;
    const wdx::ListedName name = wdx::decode_listed_name(listed.data(), listed.size());
    require(name.length <= listed.size());
  }
  {
    std::string pattern;
    if (wdx::directory_pattern(text.data(), text.size(), pattern)) require(pattern.size() < wdx::kListPathMax);
  }
  (void)wdx::multi_selection_rule(text.data(), text.size(), item);
  {
    const wdx::ShellDocument document = wdx::shell_document_of(text);
    require(document.document.data() >= text.data() &&
            document.document.data() + document.document.size() <= text.data() + text.size());
  }
  return 0;
}
