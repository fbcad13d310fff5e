// The driver's limits, through the real binary: each line past a limit gets one ordinary
// error answer that quotes little of it, and the process goes on to the next line and ends
// at the end of its input.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/ZelvoraProcess.h"

namespace zv::testing {
namespace {

// 1048576 bytes, the figure the error for an overlong line quotes.
constexpr std::size_t kMiB = 1024 * 1024;

class DriverLimitsTest : public ZelvoraProcess {
 protected:
  // In a build with AddressSanitizer, detect_leaks=1 also looks for leaks when the process exits,
  // so a refused line that leaks memory can fail the exit code check.
  ProcessOutcome Drive(const std::string& script) {
    return Run({"--headless", "--drive"}, script, {{"ASAN_OPTIONS", "detect_leaks=1"}},
               {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER"});
  }
};

// A request of exactly `bytes` bytes: {"cmd":"scene"} padded with blanks.
std::string SceneLineOf(std::size_t bytes) {
  // The blanks go in before the closing brace, so the line stays one valid object. The request is
  // 15 bytes long: 14 without its brace, then bytes - 15 blanks, then the brace. For 1048577 bytes
  // that is 1048562 blanks. Fewer than 15 bytes must not be asked for, as the unsigned subtraction
  // would wrap.
  const std::string request = R"({"cmd":"scene"})";
  return request.substr(0, request.size() - 1) + std::string(bytes - request.size(), ' ') + "}";
}

TEST_F(DriverLimitsTest, EachLinePastALimitIsRefusedAndTheDriverGoesOn) {
  struct Case {
    std::string line;
    std::string error;  // the start of the expected error
  };
  // Far longer than the 500 bytes an answer may take, so an error that quoted the name whole would
  // fail the length check below.
  const std::string longName(5000, 'n');
  // No line may hold a newline, or it would count as two requests. Several values lie just past a
  // bound, such as 10000001 frames or y at -19201. The NUL is appended as a char, since a literal
  // turned into a string would end there; it follows the 14 characters of {"cmd":"scene", hence
  // column 15.
  const std::vector<Case> cases = {
      {SceneLineOf(kMiB + 1), "bad JSON: the line is longer than 1048576 bytes"},
      {"{\"cmd\":\"" + std::string(64 * kMiB, 'a') + "\"}", "bad JSON: the line is longer"},
      {std::string(R"({"cmd":"scene")") + '\0' + "}", "bad JSON: a NUL byte at column 15"},
      {R"({"cmd":"scene","cmd":"quit"})", "bad JSON: the key \"cmd\" is given twice"},
      {R"({"cmd":"remote","values":{"a":"1","a":"2"}})", "bad JSON: the key \"a\" is given twice"},
      {R"({"cmd":"frames","n":9223372036854775807})",
       "value out of range: field 'n' must be an integer between 0 and 10000000"},
      {R"({"cmd":"frames","n":10000001})", "value out of range: field 'n'"},
      {R"({"cmd":"seconds","s":86400.5})",
       "value out of range: field 's' must be a number between 0 and 86400"},
      {R"({"cmd":"spawn","tier":2,"x":1e39,"y":0})",
       "value out of range: field 'x' must be a number between -1000 and 1000"},
      {R"({"cmd":"spawn","tier":2,"x":0,"y":-1000.5})", "value out of range: field 'y'"},
      {R"({"cmd":"pointer","phase":"down","x":1e300,"y":0,"space":"screen"})",
       "value out of range: field 'x' must be a number between -10800 and 10800"},
      {R"({"cmd":"pointer","phase":"move","x":0,"y":-19201,"space":"screen"})",
       "value out of range: field 'y'"},
      {R"({"cmd":"pointer","phase":"down","x":3e38,"y":0})", "value out of range: field 'x'"},
      {R"({"cmd":")" + longName + R"("})", "unknown command: nnnn"},
      {R"({"cmd":"object","path":")" + longName + R"("})", "unknown object path: nnnn"},
      {R"({"cmd":"tap","path":")" + longName + R"("})", "unknown object path: nnnn"},
      {R"({"cmd":"log","since":")" + longName + R"("})", "field 'since' must be"},
      {R"({"cmd":"frames","n":")" + longName + R"("})", "field 'n' must be"},
      {R"({"cmd":"load_scene","name":")" + longName + R"("})", "unknown scene: nnnn"},
      {R"({"cmd":"spawn","tier":")" + longName + R"(","x":0,"y":0})", "field 'tier' must be"},
      {R"({"cmd":"remote","values":{")" + longName + R"(":1}})", "field 'values.nnnn"},
      {"{\"cmd\":\"" + longName, "bad JSON: parse error"},
      {R"({"cmd":"clock","local":"9999-12-31T22:00:00"})",
       "value out of range: field 'local' must be a local date and time from 1970-01-01T00:00:00 to "
       "9899-12-31T23:59:59"},
  };
  // Two balls of one tier at the world's corner merge into one there.
  std::string script = R"({"cmd":"load_scene","name":"MainGame"})"
                       "\n"
                       R"({"cmd":"frames","n":2})"
                       "\n"
                       R"({"cmd":"spawn","tier":2,"x":1000,"y":1000})"
                       "\n"
                       R"({"cmd":"spawn","tier":2,"x":1000,"y":999.9})"
                       "\n"
                       R"({"cmd":"spawn","tier":4,"x":-1000,"y":-1000})"
                       "\n";
  // The bad lines all go into one process, between good requests. A line that was answered twice
  // or not at all would change the number of answers and shift those after it.
  for (const Case& c : cases) script += c.line + "\n";
  script += R"({"cmd":"frames","n":60})"
            "\n"
            R"({"cmd":"state"})";  // no final line break

  const ProcessOutcome run = Drive(script);
  EXPECT_EQ(run.exitCode, 0) << run.err.substr(0, 2000);
  const std::vector<std::string> lines = run.lines();
  // Five set-up answers, one for each case, then frames and state. Case i is therefore answered at
  // index 5 + i, and this check must stop the test before anything is indexed.
  ASSERT_EQ(lines.size(), 5 + cases.size() + 2) << run.out.substr(0, 2000);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(nlohmann::json::parse(lines[i])["ok"], true) << lines[i];
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].line.substr(0, 120));
    const std::string& line = lines[5 + i];
    const auto answer = nlohmann::json::parse(line);
    EXPECT_EQ(answer["ok"], false);
    // A missing error field reads as an empty text, so the next check fails with a message instead
    // of an exception.
    const std::string error = answer.value("error", "");
    EXPECT_EQ(error.rfind(cases[i].error, 0), 0u) << error;
    EXPECT_LT(line.size(), 500u) << "an error quotes at most 200 characters of what it names";
  }
  const auto state = nlohmann::json::parse(lines.back());
  ASSERT_EQ(state["ok"], true);
  // Three balls were spawned: two of tier 2 that become one of tier 4, and a tier 4 at the
  // opposite corner. Two left means that the merge happened, that 1000 and -1000 are themselves
  // accepted, and that the refused spawn requests added nothing.
  ASSERT_EQ(state["balls"].size(), 2u) << state.dump() << "\nthe two balls at the corner merged";
  EXPECT_EQ(state["balls"][1]["tier"], 4);
}

TEST_F(DriverLimitsTest, ALineOfExactlyOneMebibyteIsARequest) {
  // The second line ends in CR LF, so the carriage return must not count towards the limit: with
  // it the line would be one byte too long.
  const ProcessOutcome run = Drive(SceneLineOf(kMiB) + "\n" + SceneLineOf(kMiB) + "\r\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> lines = run.lines();
  ASSERT_EQ(lines.size(), 2u) << run.out;
  for (const std::string& line : lines) EXPECT_EQ(nlohmann::json::parse(line)["ok"], true) << line;
}

}  // namespace
}  // namespace zv::testing
