// The "?DIR" directory list and its candidate paths.
#include "runtime/panelfile/search_list.h"

#include <cstring>
#include <string>

namespace wdx {
namespace {

constexpr char kEntrySeparator = ';';
constexpr char kVariableMark = '%';

// A candidate being built in the caller's buffer; once something does not fit, the
// candidate is spoilt and the rest of its entry is only stepped over.
class Candidate {
 public:
  Candidate(char* out, std::size_t size) : out_(out), size_(size), fits_(out != nullptr && size > 0) {}

  void append(const char* text, std::size_t count) {
    if (!fits_) return;
    if (count >= size_ - length_) {  // the terminator needs a byte too
      fits_ = false;
      return;
    }
    std::memcpy(out_ + length_, text, count);
    length_ += count;
  }
  bool ends_with_backslash() const { return length_ > 0 && out_[length_ - 1] == '\\'; }
  bool finish() {
    if (fits_) out_[length_] = 0;
    return fits_;
  }

 private:
  char* out_;
  std::size_t size_;
  std::size_t length_ = 0;
  bool fits_;
};

}  // namespace

const char* directory_search_list(const char* name, const char* dir_option_value) {
  if (name == nullptr || dir_option_value == nullptr || dir_option_value[0] == 0) return nullptr;
  if (std::strpbrk(name, "\\:") != nullptr) return nullptr;
  if (std::strcmp(dir_option_value, "NULL") == 0) return nullptr;
  return dir_option_value;
}

int next_search_directory(const char* list, std::size_t& position, const char* name, char* out,
                          std::size_t out_size, const EnvironmentLookup& environment) {
  if (list == nullptr || name == nullptr) return 0;
  const std::size_t list_length = std::strlen(list);
  // The end of the list counts as a separator, so the last entry moves the position past it.
  while (position <= list_length) {
    Candidate candidate(out, out_size);
    std::size_t at = position;
    while (at < list_length && list[at] != kEntrySeparator) {
      if (list[at] != kVariableMark) {
        candidate.append(list + at, 1);
        ++at;
        continue;
      }
      const std::size_t start = ++at;
      while (at < list_length && list[at] != kVariableMark && list[at] != kEntrySeparator) ++at;
      const std::string variable(list + start, at - start);
      if (at < list_length && list[at] == kVariableMark) ++at;
      const char* value = variable.empty() || !environment ? nullptr : environment(variable.c_str());
      if (value != nullptr) candidate.append(value, std::strlen(value));
    }
    position = at + 1;
    if (!candidate.ends_with_backslash()) candidate.append("\\", 1);
    candidate.append(name, std::strlen(name));
    if (candidate.finish()) return 1;
  }
  return 0;
}

}  // namespace wdx
