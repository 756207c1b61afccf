/*
 * Runs a list of colon-separated commands in order and prints result lines to stdout. Each command
 * is split into a verb and its arguments, which fill a fresh block for one call. Only the message
 * box watcher outlives its command: it stays until another replaces it or the run returns.
 */
#include "tests/support/wdx_script.h"

#include <cstdio>
#include <memory>
#include <string>

#include "tests/support/test_support.h"

namespace wdx::test {
namespace {

// A tilde drops out and the character after it is translated or kept, so "~~" gives "~"; a lone
// tilde at the end stays as it is.
std::string unescape(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '~' && i + 1 < text.size()) {
      const char c = text[++i];
      out += c == 't' ? '\t' : c == 'r' ? '\r' : c == 'n' ? '\n' : c;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Cuts at the first two colons at most, so a third part keeps its own: "name:5:C:x" gives "name",
// "5" and "C:x".
std::vector<std::string> split(const std::string& command) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t colon = command.find(':', start);
    if (colon == std::string::npos || parts.size() == 2) {
      parts.push_back(command.substr(start));
      return parts;
    }
    parts.push_back(command.substr(start, colon - start));
    start = colon + 1;
  }
}

void print(const std::string& line) {
  std::printf("%s\n", line.c_str());
  // Flushed per line, so what was printed survives if a later call ends the process abruptly.
  std::fflush(stdout);
}

}  // namespace

int run_wdx_script(const std::vector<std::string>& commands) {
  std::unique_ptr<MessageBoxWatcher> watcher;
  for (const std::string& command : commands) {
    const std::vector<std::string> part = split(command);
    const std::string& verb = part[0];
    if (verb == "watch") {
      const int button = part[1] == "yes" ? IDYES : part[1] == "no" ? IDNO : IDOK;
      watcher = std::make_unique<MessageBoxWatcher>(button, true);
    } else if (verb == "call") {
      Block block = Block::parameter({0, 0, 0, 0});
      const int code = std::stoi(part[1]);
      print("call " + part[1] + " = " + std::to_string(call_wdxd(static_cast<std::int16_t>(code), block)));
    } else if (verb == "name") {
      Block block = Block::name(part.size() > 2 ? part[2] : "");
      print("name " + part[1] + " = " + std::to_string(call_wdxd(static_cast<std::int16_t>(std::stoi(part[1])), block)));
    } else if (verb == "prefix") {
      Block block = Block::name(part[1]);
      print("prefix = " + std::to_string(call_wdxd(86, block)));
    } else if (verb == "config") {
      Block block = Block::text(unescape(part[1]));
      print("config = " + std::to_string(call_wdxd(92, block)));
    } else if (verb == "trace") {
      Block block = Block::text(unescape(part[1]));
      print("trace = " + std::to_string(call_wdxd(135, block)));
    } else if (verb == "get") {
      const std::uint16_t room = static_cast<std::uint16_t>(std::stoi(part[2]));
      Block block = Block::text(part[1], room);
      const int result = call_wdxd(147, block);
      // The length is passed explicitly because the area, read from offset 4 of the block, need
      // not end in a null.
      print("get " + std::to_string(result) + " [" + std::string(reinterpret_cast<char*>(block.data() + 4), room) +
            "]");
    } else if (verb == "styles") {
      HANDLE context = nullptr;
      const bool active = GetCurrentActCtx(&context) && context != nullptr;
      // GetCurrentActCtx adds a reference to the context it returns, which is given back here.
      if (context != nullptr) ReleaseActCtx(context);
      print(std::string("styles ") + (active ? "1" : "0"));
    } else {
      print("unknown command " + command);
      return 97;
    }
  }
  // Results of the calls do not affect the exit value; they are only printed.
  return 0;
}

}  // namespace wdx::test
