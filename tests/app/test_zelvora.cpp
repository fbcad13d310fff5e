// The real `zelvora` binary as a subprocess: a script on standard input, answers on standard
// output, exit codes, the command line's errors, and determinism between runs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {
namespace fs = std::filesystem;

struct Outcome {
  int exitCode = -1;
  std::string out, err;
  std::vector<std::string> lines() const {
    std::vector<std::string> result;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
  }
};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A scratch folder per test, removed afterwards; the child's TMPDIR and XDG_DATA_HOME point
// into it so that nothing the binary creates can land elsewhere.
class ZelvoraTest : public ::testing::Test {
 protected:
  ZelvoraTest() {
    char pattern[] = "/tmp/zelvora-test-XXXXXX";
    scratch_ = mkdtemp(pattern);
    fs::create_directories(tmp());
  }
  ~ZelvoraTest() override { fs::remove_all(scratch_); }

  fs::path tmp() const { return scratch_ / "tmp"; }

  Outcome Zelvora(const std::vector<std::string>& args, const std::string& input) {
    const fs::path in = scratch_ / "stdin", out = scratch_ / "stdout", err = scratch_ / "stderr";
    std::ofstream(in, std::ios::binary) << input;
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    std::vector<std::string> argStrings = {ZELVORA_BINARY};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argStrings) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::map<std::string, std::string> env;
    for (char** e = environ; *e; ++e) {
      const std::string kv = *e;
      const auto eq = kv.find('=');
      if (eq != std::string::npos) env[kv.substr(0, eq)] = kv.substr(eq + 1);
    }
    env["TMPDIR"] = tmp().string();
    env["XDG_DATA_HOME"] = (scratch_ / "xdg").string();
    env["ASAN_OPTIONS"] = "detect_leaks=1";
    // Plain `zelvora` opens a window when it finds a display; these runs test the headless paths.
    for (const char* display : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER"}) env.erase(display);
    std::vector<std::string> envStrings;
    for (const auto& [k, v] : env) envStrings.push_back(k + "=" + v);
    std::vector<char*> envp;
    for (std::string& s : envStrings) envp.push_back(s.data());
    envp.push_back(nullptr);

    Outcome run;
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) {
      ADD_FAILURE() << "cannot start " << argv[0];
      return run;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = ReadAll(out);
    run.err = ReadAll(err);
    return run;
  }

  Outcome Drive(const std::string& script, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--headless", "--drive"};
    args.insert(args.end(), extra.begin(), extra.end());
    return Zelvora(args, script);
  }

  fs::path scratch_;
};

const char* const kScript =
    R"({"cmd": "frames", "n": 120})" "\n"
    R"({"cmd": "scene"})" "\n"
    R"({"cmd": "object", "path": "*/NoSuchObject"})" "\n"
    R"({"cmd": "teleport"})" "\n"
    R"(not json)" "\n"
    R"({"cmd": "seconds", "s": 0.5})" "\n"
    R"({"cmd": "load_scene", "name": "Nowhere"})" "\n"
    R"({"cmd": "log"})" "\n";

TEST_F(ZelvoraTest, DrivenRunAnswersEachRequestWithOneJsonLine) {
  const Outcome run = Drive(std::string(kScript) + R"({"cmd": "quit"})" "\n" R"({"cmd": "scene"})" "\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> lines = run.lines();
  ASSERT_EQ(lines.size(), 9u) << run.out;
  std::vector<bool> ok;
  for (const std::string& line : lines) {
    const auto answer = nlohmann::json::parse(line);  // throws, and fails the test, on anything else
    ok.push_back(answer.at("ok").get<bool>());
  }
  EXPECT_EQ(ok, (std::vector<bool>{true, true, false, false, false, true, false, true, true}));
  EXPECT_EQ(nlohmann::json::parse(lines[5])["frame"], 150);
  EXPECT_TRUE(fs::is_empty(tmp())) << "the temporary data folder is removed at exit";
}

TEST_F(ZelvoraTest, EndOfInputEndsTheRunWithCodeZero) {
  const Outcome run = Drive(R"({"cmd": "frames", "n": 1})");  // no final line break either
  EXPECT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.lines().size(), 1u) << run.out;
  EXPECT_EQ(nlohmann::json::parse(run.out)["frame"], 1);
}

TEST_F(ZelvoraTest, SameSeedAndScriptGiveTheSameAnswers) {
  const std::vector<std::string> args = {"--seed", "42", "--clock", "2024-05-01T08:00:00"};
  const Outcome first = Drive(kScript, args);
  const Outcome second = Drive(kScript, args);
  EXPECT_EQ(first.exitCode, 0);
  EXPECT_EQ(first.out, second.out);
  EXPECT_EQ(first.lines().size(), 8u);
}

TEST_F(ZelvoraTest, FrameDurationAndDataFolderComeFromTheCommandLine) {
  const fs::path data = scratch_ / "keep" / "data";
  const Outcome run = Drive(R"({"cmd": "frames", "n": 4})" "\n", {"--frame-dt=0.25", "--data-dir", data.string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "{\"ok\":true,\"frame\":4,\"time\":1.0}\n");
  EXPECT_TRUE(fs::is_directory(data)) << "a named data folder is created and kept";
}

TEST_F(ZelvoraTest, BadArgumentsGiveOneLineAndCodeTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {"--seed", "minus"},       {"--seed", "-1"},     {"--frame-dt", "0"},   {"--frame-dt", "fast"},
      {"--clock", "2024-02-30T00:00:00"}, {"--clock"}, {"--fly"},             {"extra"},
      {"--drive=yes"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args.front());
    const Outcome run = Zelvora(args, "");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.err.rfind("zelvora: ", 0), 0u) << run.err;
    const std::string& named = args.front().starts_with("--") ? args.front().substr(0, args.front().find('=')) : args.front();
    EXPECT_NE(run.err.find(named), std::string::npos) << run.err;
  }
}

TEST_F(ZelvoraTest, HelpAndPlainPlay) {
  const Outcome help = Zelvora({"--help"}, "");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--headless --drive"), std::string::npos);

  const Outcome play = Zelvora({}, "");
  EXPECT_EQ(play.exitCode, 0) << play.err;
  EXPECT_NE(play.err.find("headless demo"), std::string::npos) << play.err;
  EXPECT_NE(play.out.find("bot: 1 runs"), std::string::npos) << play.out;
  EXPECT_TRUE(fs::is_directory(scratch_ / "xdg" / "zelvora")) << "play keeps its data in $XDG_DATA_HOME/zelvora";
}

}  // namespace
