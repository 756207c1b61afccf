// The data file of the repeat-group benches: line i holds i as ten digits.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace wdx::bench {

// The file's path, or an empty string when it could not be written.
inline std::string write_row_file(const std::string& stem, int lines) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / (stem + std::to_string(lines) + ".txt");
  std::ofstream out(path, std::ios::binary);
  char line[16];
  for (int i = 0; i < lines; ++i) {
    std::snprintf(line, sizeof line, "%010d\n", i);
    out << line;
  }
  return out ? path.string() : std::string();
}

}  // namespace wdx::bench
