// Request parsing and dispatch. The answer text is always one line: JSON escapes line breaks,
// and invalid UTF-8 coming back from a request is replaced rather than thrown on.
#include "platform/headless/Driver.h"

#include <istream>
#include <limits>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/host/StopSignals.h"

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

// nlohmann quotes the token it stopped at ("last read: '...'"), which may be the whole line.
std::string ParseMessage(const std::string& what) {
  std::string message = WithoutExceptionTag(what);
  const std::string mark = "last read: '";
  const auto at = message.find(mark);
  if (at == std::string::npos) return message;
  const auto start = at + mark.size();
  const auto end = message.rfind('\'');
  const std::string token = end > start ? message.substr(start, end - start) : message.substr(start);
  return message.substr(0, start) + Excerpt(token) + "'" + (end > start ? message.substr(end + 1) : "");
}

// A request with one key twice in an object: refused rather than resolved to either value.
struct DuplicateKey {
  std::string key;
};

// Parses one request line, refusing duplicate keys at any depth.
CommandAnswer ParseRequest(std::string_view line) {
  std::vector<std::set<std::string, std::less<>>> keys;  // one set per open object
  const CommandAnswer::parser_callback_t track = [&keys](int, CommandAnswer::parse_event_t event,
                                                         CommandAnswer& parsed) {
    using Event = CommandAnswer::parse_event_t;
    if (event == Event::object_start) keys.emplace_back();
    if (event == Event::object_end && !keys.empty()) keys.pop_back();
    if (event == Event::key && !keys.empty() && !keys.back().insert(parsed.get<std::string>()).second)
      throw DuplicateKey{parsed.get<std::string>()};
    return true;
  };
  return CommandAnswer::parse(line, track);
}

std::string LineTooLong() {
  return "bad JSON: the line is longer than " + std::to_string(Driver::kMaxLineBytes) + " bytes (1 MiB)";
}

// Blank lines and comments (a recorded session's header) get no answer.
bool IsBlankOrComment(std::string_view line) {
  const auto first = line.find_first_not_of(" \t\r");
  return first == std::string_view::npos || line[first] == '#';
}

}  // namespace

int Driver::Run(std::istream& in, std::ostream& out) {
  bool tooLong = false;
  // A stop signal ends the requests as the end of input does.
  while (!quit_ && !StopSignals::Requested() && ReadLine(in, tooLong)) {
    if (tooLong) {
      out << Failure(LineTooLong()).dump() << '\n';
    } else {
      if (IsBlankOrComment(line_)) continue;
      out << Answer(line_) << '\n';
    }
    out.flush();
  }
  return 0;
}

bool Driver::ReadLine(std::istream& in, bool& tooLong) {
  // Room for one byte past the limit: a line that fills it is too long, and the rest of it
  // is skipped without being kept.
  line_.resize(kMaxLineBytes + 2);
  in.getline(line_.data(), static_cast<std::streamsize>(line_.size()));
  const auto got = static_cast<std::size_t>(in.gcount());
  tooLong = false;
  if (in.bad() || (in.eof() && got == 0)) {
    line_.clear();
    return false;
  }
  if (in.fail() && !in.eof()) {  // the buffer filled before the line ended
    in.clear();
    in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    tooLong = true;
    line_.clear();
    return true;
  }
  const std::size_t stored = in.eof() ? got : got - 1;  // without the line break
  line_.resize(stored);
  const bool breakOfCrLf = stored == kMaxLineBytes + 1 && line_.back() == '\r';
  if (stored > kMaxLineBytes && !breakOfCrLf) {
    tooLong = true;
    line_.clear();
  }
  return true;
}

std::string Driver::Answer(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.size() > kMaxLineBytes) return Failure(LineTooLong()).dump();
  if (const auto nul = line.find('\0'); nul != std::string_view::npos)
    return Failure("bad JSON: a NUL byte at column " + std::to_string(nul + 1)).dump();
  CommandAnswer answer;
  try {
    const CommandAnswer request = ParseRequest(line);
    answer = request.is_object() ? Dispatch(request) : Failure("bad JSON: a request must be a JSON object");
  } catch (const DuplicateKey& d) {
    answer =
        Failure("bad JSON: the key " +
                Excerpt(CommandAnswer(d.key).dump(-1, ' ', false, CommandAnswer::error_handler_t::replace)) +
                " is given twice");
  } catch (const CommandAnswer::exception& e) {
    // Syntax errors, and numbers too large for a double ("1e400"), which nlohmann reports
    // as out of range rather than as a parse error.
    answer = Failure("bad JSON: " + ParseMessage(e.what()));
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
    if (!handler) throw CommandError("unknown command: " + Excerpt(name));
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
