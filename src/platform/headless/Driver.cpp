// Request parsing and dispatch. The answer text is always one line: JSON escapes line breaks,
// and invalid UTF-8 coming back from a request is replaced rather than thrown on.
#include "platform/headless/Driver.h"

#include <istream>
#include <string>
#include <ostream>

namespace zv {
namespace {

CommandAnswer Failure(std::string message) {
  for (char& c : message)
    if (c == '\n' || c == '\r') c = ' ';
  CommandAnswer answer = CommandAnswer::object();
  answer["ok"] = false;
  answer["error"] = std::move(message);
  return answer;
}

// nlohmann's messages start with "[json.exception.parse_error.101] "; the tag means nothing to a user.
std::string WithoutExceptionTag(std::string message) {
  if (message.starts_with("[json.exception.")) {
    const auto end = message.find("] ");
    if (end != std::string::npos) message.erase(0, end + 2);
  }
  return message;
}

// A name from the request as an error quotes it: a megabyte of it would bury the message.
std::string Shortened(const std::string& name) {
  constexpr std::size_t kMax = 64;
  if (name.size() <= kMax) return name;
  std::size_t cut = kMax;
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;  // whole UTF-8 characters
  return name.substr(0, cut) + "… (" + std::to_string(name.size()) + " bytes)";
}

// Blank lines and comments (a recorded session's header) get no answer.
bool IsBlankOrComment(std::string_view line) {
  const auto first = line.find_first_not_of(" \t\r");
  return first == std::string_view::npos || line[first] == '#';
}

}  // namespace

int Driver::Run(std::istream& in, std::ostream& out) {
  std::string line;
  while (!quit_ && std::getline(in, line)) {
    if (IsBlankOrComment(line)) continue;
    out << Answer(line) << '\n';
    out.flush();
  }
  return 0;
}

std::string Driver::Answer(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  CommandAnswer answer;
  try {
    const CommandAnswer request = CommandAnswer::parse(line);
    answer = request.is_object() ? Dispatch(request) : Failure("bad JSON: a request must be a JSON object");
  } catch (const CommandAnswer::exception& e) {
    // Syntax errors, and numbers too large for a double ("1e400"), which nlohmann reports
    // as out of range rather than as a parse error.
    answer = Failure("bad JSON: " + WithoutExceptionTag(e.what()));
  }
  return answer.dump(-1, ' ', false, CommandAnswer::error_handler_t::replace);
}

CommandAnswer Driver::Dispatch(const CommandAnswer& request) {
  const CommandArgs args(request);
  try {
    const std::string name = args.String("cmd");
    if (name == "quit") {
      quit_ = true;
      return CommandAnswer{{"ok", true}};
    }
    const CommandRegistry::Handler* handler = registry_.Find(name);
    if (!handler) throw CommandError("unknown command: " + Shortened(name));
    CommandAnswer answer = CommandAnswer::object();
    answer["ok"] = true;
    (*handler)(args, answer, host_);
    return answer;
  } catch (const CommandError& e) {
    return Failure(e.what());
  } catch (const std::exception& e) {
    // A fault in the app, not in the request: still one answer, and the driver goes on.
    return Failure("internal error: " + WithoutExceptionTag(e.what()));
  } catch (...) {
    return Failure("internal error: an exception of unknown type");
  }
}

}  // namespace zv
