// The real `zelvora` binary as a subprocess: a script on standard input, answers on standard
// output, exit codes, the command line's errors, and determinism between runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/ZelvoraProcess.h"

namespace {
namespace fs = std::filesystem;
using Outcome = zv::testing::ProcessOutcome;

// Each test runs the program to its end with a command line and a complete standard input, then
// checks the exit code and the captured output. Drive adds the driver's flags and hands over to
// Zelvora, which sets up the environment and starts the process; tests of the command line itself
// call Zelvora directly. Answers come back one per line in the order of the requests, so a test
// finds an answer by its line index.
class ZelvoraTest : public zv::testing::ZelvoraProcess {
 protected:
  // Leak detection is switched on for builds with AddressSanitizer, where a leak makes the exit
  // code nonzero and so fails the tests that expect 0.
  Outcome Zelvora(const std::vector<std::string>& args, const std::string& input) {
    // Plain `zelvora` opens a window when it finds a display; these runs test the headless paths.
    return Run(args, input, {{"ASAN_OPTIONS", "detect_leaks=1"}},
               {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER"});
  }

  Outcome Drive(const std::string& script, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--headless", "--drive"};
    args.insert(args.end(), extra.begin(), extra.end());
    return Zelvora(args, script);
  }
};

// Eight requests, four of which must fail: the unknown object, the unknown command, the line that
// is not JSON and the unknown scene. The line breaks sit in ordinary literals because a raw one
// would keep the backslash and the n. Tests rely on the count and order, so a change here means
// changing the expected answers too.
const char* const kScript = R"({"cmd": "frames", "n": 120})"
                            "\n"
                            R"({"cmd": "scene"})"
                            "\n"
                            R"({"cmd": "object", "path": "*/NoSuchObject"})"
                            "\n"
                            R"({"cmd": "teleport"})"
                            "\n"
                            R"(not json)"
                            "\n"
                            R"({"cmd": "seconds", "s": 0.5})"
                            "\n"
                            R"({"cmd": "load_scene", "name": "Nowhere"})"
                            "\n"
                            R"({"cmd": "log"})"
                            "\n";

TEST_F(ZelvoraTest, DrivenRunAnswersEachRequestWithOneJsonLine) {
  const Outcome run = Drive(std::string(kScript) + R"({"cmd": "quit"})"
                                                   "\n"
                                                   R"({"cmd": "scene"})"
                                                   "\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> lines = run.lines();
  // Eight answers for the script and one for quit; the scene request after quit must get none.
  ASSERT_EQ(lines.size(), 9u) << run.out;
  std::vector<bool> ok;
  for (const std::string& line : lines) {
    const auto answer = nlohmann::json::parse(line);  // throws, and fails the test, on anything else
    ok.push_back(answer.at("ok").get<bool>());
  }
  EXPECT_EQ(ok, (std::vector<bool>{true, true, false, false, false, true, false, true, true}));
  // The sixth answer belongs to the seconds request: 120 frames, then 0.5 s at 60 frames a second,
  // make 150. The failed requests in between advance no frame.
  EXPECT_EQ(nlohmann::json::parse(lines[5])["frame"], 150);
  EXPECT_TRUE(fs::is_empty(tmp())) << "the temporary data folder is removed at exit";
}

TEST_F(ZelvoraTest, EndOfInputEndsTheRunWithCodeZero) {
  const Outcome run = Drive(R"({"cmd": "frames", "n": 1})");  // no final line break either
  EXPECT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.lines().size(), 1u) << run.out;
  // The whole output can be parsed at once because it holds a single answer; a second one would
  // make the parser throw.
  EXPECT_EQ(nlohmann::json::parse(run.out)["frame"], 1);
}

TEST_F(ZelvoraTest, SameSeedAndScriptGiveTheSameAnswers) {
  // The clock is fixed along with the seed, so that the time of day at which each process starts
  // cannot make the answers differ.
  const std::vector<std::string> args = {"--seed", "42", "--clock", "2024-05-01T08:00:00"};
  const Outcome first = Drive(kScript, args);
  const Outcome second = Drive(kScript, args);
  EXPECT_EQ(first.exitCode, 0);
  EXPECT_EQ(first.out, second.out);
  // Guards the comparison above, which two empty outputs would also pass.
  EXPECT_EQ(first.lines().size(), 8u);
}

TEST_F(ZelvoraTest, FrameDurationAndDataFolderComeFromTheCommandLine) {
  // Neither of these two nested folders is created here, so the program has to make both.
  const fs::path data = scratch_ / "keep" / "data";
  // Covers both ways of giving a value, after an equals sign and as the next argument. Four frames
  // of 0.25 s give the time 1.0, and the text is compared exactly, including the order of the
  // keys.
  const Outcome run = Drive(R"({"cmd": "frames", "n": 4})"
                            "\n",
                            {"--frame-dt=0.25", "--data-dir", data.string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "{\"ok\":true,\"frame\":4,\"time\":1.0}\n");
  EXPECT_TRUE(fs::is_directory(data)) << "a named data folder is created and kept";
}

TEST_F(ZelvoraTest, BadArgumentsGiveOneLineAndCodeTwo) {
  // Besides malformed values, these cover well-formed ones out of range: frame durations too long
  // or too short, a day that does not exist, and clocks before 1970 or within hours of the end of
  // year 9999.
  const std::vector<std::vector<std::string>> cases = {
      {"--seed", "minus"},
      {"--seed", "-1"},
      {"--frame-dt", "0"},
      {"--frame-dt", "fast"},
      {"--frame-dt", "1e308"},  // the clock would overflow
      {"--frame-dt", "1.5"},
      {"--frame-dt", "0.00001"},
      {"--frame-dt", "nan"},
      {"--clock", "2024-02-30T00:00:00"},
      {"--clock"},
      {"--fly"},
      {"extra"},
      {"--drive=yes"},
      {"--clock", "9999-12-31T22:00:00"},
      {"--clock", "1969-12-31T23:59:59"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args.front());
    const Outcome run = Zelvora(args, "");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    // Searching backwards from position 0 can only match at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(run.err.rfind("zelvora: ", 0), 0u) << run.err;
    // The message must name the option without its value: "--drive=yes" is cut to "--drive", while
    // "--seed" has no equals sign and stays whole. The reference keeps the temporary string alive
    // until the end of the loop body.
    const std::string& named =
        args.front().starts_with("--") ? args.front().substr(0, args.front().find('=')) : args.front();
    EXPECT_NE(run.err.find(named), std::string::npos) << run.err;
  }
}

TEST_F(ZelvoraTest, HelpAndPlainPlay) {
  const Outcome help = Zelvora({"--help"}, "");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--headless --drive"), std::string::npos);

  // No arguments, no input and no quit request: the demo has to finish by itself. Its notice is
  // expected on standard error and the bot's result on standard output.
  const Outcome play = Zelvora({}, "");
  EXPECT_EQ(play.exitCode, 0) << play.err;
  EXPECT_NE(play.err.find("headless demo"), std::string::npos) << play.err;
  EXPECT_NE(play.out.find("bot: 1 runs"), std::string::npos) << play.out;
  EXPECT_TRUE(fs::is_directory(scratch_ / "xdg" / "zelvora"))
      << "play keeps its data in $XDG_DATA_HOME/zelvora";
}

}  // namespace
