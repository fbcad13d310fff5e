// A program as a subprocess, for tests of whole runs: standard input from a string, standard
// output and error captured, the exit code. ZelvoraProcess runs the real `zelvora` binary with
// a scratch folder per test that the child's TMPDIR and XDG_DATA_HOME point into (removed
// afterwards).
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/ScratchFolder.h"

extern char** environ;

namespace zv::testing {

struct ProcessOutcome {
  int exitCode = -1;
  std::string out, err;
  std::vector<std::string> lines() const {
    std::vector<std::string> result;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
  }
};

// This process's environment with `env` set on top and the names in `unset` taken out, as
// "NAME=value" entries.
inline std::vector<std::string> ChildEnvironment(const std::map<std::string, std::string>& env,
                                                 const std::vector<std::string>& unset) {
  std::map<std::string, std::string> vars;
  for (char** e = environ; *e; ++e) {
    const std::string kv = *e;
    if (const auto eq = kv.find('='); eq != std::string::npos) vars[kv.substr(0, eq)] = kv.substr(eq + 1);
  }
  for (const auto& [k, v] : env) vars[k] = v;
  for (const std::string& k : unset) vars.erase(k);
  std::vector<std::string> entries;
  for (const auto& [k, v] : vars) entries.push_back(k + "=" + v);
  return entries;
}

// The null-terminated array of C strings that posix_spawn takes, pointing into `strings`
// (which must outlive it).
inline std::vector<char*> CStrings(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& x : strings) out.push_back(x.data());
  out.push_back(nullptr);
  return out;
}

// Runs `argv` (its first entry found on PATH when it has no slash) with standard input from
// `input` and standard output and error captured, through files in `scratch`. The child's
// environment is this process's with `env` set on top and the names in `unset` taken out.
inline ProcessOutcome RunProcess(const std::filesystem::path& scratch, std::vector<std::string> argv,
                                 const std::string& input, const std::map<std::string, std::string>& env,
                                 const std::vector<std::string>& unset = {}) {
  const std::filesystem::path in = scratch / "stdin", out = scratch / "stdout", err = scratch / "stderr";
  std::ofstream(in, std::ios::binary) << input;
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

  std::vector<char*> args = CStrings(argv);
  std::vector<std::string> envStrings = ChildEnvironment(env, unset);
  std::vector<char*> envp = CStrings(envStrings);

  ProcessOutcome run;
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], &files, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << args[0];
    return run;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.out = ReadAll(out);
  run.err = ReadAll(err);
  return run;
}

// A program the test talks to while it runs: lines to its standard input through a pipe, its
// standard output read back line by line, its standard error into a file. The destructor
// kills (SIGKILL) and reaps a child still running.
class LiveProcess {
 public:
  LiveProcess(std::vector<std::string> argv, const std::map<std::string, std::string>& env,
              const std::vector<std::string>& unset, const std::filesystem::path& errFile) {
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) {
      ADD_FAILURE() << "no pipes";
      return;
    }
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, in[0], 0);
    posix_spawn_file_actions_adddup2(&files, out[1], 1);
    posix_spawn_file_actions_addopen(&files, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> args = CStrings(argv);
    std::vector<std::string> envStrings = ChildEnvironment(env, unset);
    std::vector<char*> envp = CStrings(envStrings);
    if (posix_spawnp(&pid_, args[0], &files, nullptr, args.data(), envp.data()) != 0) {
      ADD_FAILURE() << "cannot start " << args[0];
      pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&files);
    close(in[0]);
    close(out[1]);
    in_ = in[1];
    out_ = out[0];
  }
  ~LiveProcess() {
    if (pid_ > 0) Kill(SIGKILL);
    if (in_ >= 0) close(in_);
    if (out_ >= 0) close(out_);
  }
  LiveProcess(const LiveProcess&) = delete;
  LiveProcess& operator=(const LiveProcess&) = delete;

  bool Send(const std::string& line) {
    const std::string text = line + "\n";
    return write(in_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  }
  // The next line of standard output, without its break; empty at end of output.
  std::string ReadLine() {
    for (;;) {
      if (const auto end = pending_.find('\n'); end != std::string::npos) {
        std::string line = pending_.substr(0, end);
        pending_.erase(0, end + 1);
        return line;
      }
      char buffer[4096];
      const ssize_t n = read(out_, buffer, sizeof buffer);
      if (n <= 0) return std::exchange(pending_, {});
      pending_.append(buffer, static_cast<std::size_t>(n));
    }
  }
  // Sends `signal` and waits for the end; the exit code as RunProcess gives it.
  int Kill(int signal) {
    kill(pid_, signal);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

 private:
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
  std::string pending_;
};

class ZelvoraProcess : public ::testing::Test {
 protected:
  ZelvoraProcess() {
    char pattern[] = "/tmp/zelvora-test-XXXXXX";
    scratch_ = mkdtemp(pattern);
    std::filesystem::create_directories(tmp());
  }
  ~ZelvoraProcess() override { std::filesystem::remove_all(scratch_); }

  std::filesystem::path tmp() const { return scratch_ / "tmp"; }

  // Runs zelvora with `args`; `env` entries are set on top of this process's environment,
  // and the variables named in `unset` are taken out of it.
  ProcessOutcome Run(const std::vector<std::string>& args, const std::string& input = "",
                     const std::map<std::string, std::string>& env = {},
                     const std::vector<std::string>& unset = {}) {
    return RunProcess(scratch_, Argv(args), input, Environment(env), unset);
  }

  // Starts zelvora with `args` and the environment Run gives it, for a test that talks to it
  // while it runs; its standard error goes to the scratch folder's "stderr".
  std::unique_ptr<LiveProcess> Start(const std::vector<std::string>& args,
                                     const std::map<std::string, std::string>& env = {},
                                     const std::vector<std::string>& unset = {}) {
    return std::make_unique<LiveProcess>(Argv(args), Environment(env), unset, scratch_ / "stderr");
  }

  // zelvora and `args`; this process's environment with the scratch folders and `env` on top.
  static std::vector<std::string> Argv(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {ZELVORA_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
  }
  std::map<std::string, std::string> Environment(const std::map<std::string, std::string>& env) const {
    std::map<std::string, std::string> vars = {{"TMPDIR", tmp().string()},
                                               {"XDG_DATA_HOME", (scratch_ / "xdg").string()}};
    for (const auto& [k, v] : env) vars[k] = v;
    return vars;
  }

  std::filesystem::path scratch_;
};

}  // namespace zv::testing
