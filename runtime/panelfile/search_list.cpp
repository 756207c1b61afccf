// The "?DIR" directory list and its candidate paths.
#include "runtime/panelfile/search_list.h"

#include <cstring>
#include <string>

namespace wdx {
namespace {

constexpr char kEntrySeparator = ';';
constexpr char kVariableMark = '%';
constexpr char kDriveMark = ':';

bool is_folder_separator(char c) { return c == '\\' || c == '/'; }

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
  bool ends_with_separator() const { return length_ > 0 && out_[length_ - 1] == '\\'; }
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

bool names_a_folder(const char* name) { return name != nullptr && std::strpbrk(name, kFolderNameEnds) != nullptr; }

bool is_absolute_name(const char* name) {
  return name != nullptr && (is_folder_separator(name[0]) || std::strchr(name, kDriveMark) != nullptr);
}

bool join_folder_and_name(std::string_view folder, const char* name, char* out, std::size_t out_size) {
  if (folder.empty() || name == nullptr) return false;
  Candidate candidate(out, out_size);
  candidate.append(folder.data(), folder.size());
  if (!candidate.ends_with_separator()) candidate.append("\\", 1);
  candidate.append(name, std::strlen(name));
  return candidate.finish();
}

const char* directory_search_list(const char* name, const char* dir_option_value) {
  if (name == nullptr || dir_option_value == nullptr || dir_option_value[0] == 0) return nullptr;
  if (names_a_folder(name)) return nullptr;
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
    if (!candidate.ends_with_separator()) candidate.append("\\", 1);
    candidate.append(name, std::strlen(name));
    if (candidate.finish()) return 1;
  }
  return 0;
}

}  // namespace wdx
