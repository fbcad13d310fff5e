// The data folder through the real binary: one owner at a time, private modes, and whatever
// else than a regular file sits where the game keeps or reads a file (a FIFO, a link to the
// zero device, a planted link in a temporary file's place, a key that cannot be read) is
// refused in one line naming it, hangs nothing and loses no saved value.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/ZelvoraProcess.h"

namespace {
namespace fs = std::filesystem;
using Json = nlohmann::json;
using zv::testing::ProcessOutcome;
using zv::testing::ReadAll;

// Talks to the real program in JSON, one request and one answer to a line, and checks the answers,
// the error text and what is left in the data folder. Most tests plant something in data(), pass a
// whole script to Drive, and then pick answers by their index in that script. LiveZelvora keeps
// one process open between requests instead, so that a second one can meet a folder in use.
// StoreKeyTest builds on the same helpers for a key that is changed or gone. The folder outlives
// each run within a test, which lets a later run check what an earlier one saved; loops that need
// a fresh folder remove it first.
std::string SetPref(const std::string& store, const std::string& key, int value) {
  return R"({"cmd":"set_pref","store":")" + store + R"(","key":")" + key + R"(","type":"int","value":)" +
         std::to_string(value) + "}\n";
}
const std::string kPrefs = "{\"cmd\":\"prefs\"}\n";

// A driven zelvora that stays alive between requests, to hold its data folder.
class LiveZelvora {
 public:
  // Leaves this process holding the write end of the program's input and the read end of its
  // output; the error text goes to a file, so it can never fill a pipe that nobody reads.
  LiveZelvora(const fs::path& dataDir, const fs::path& errFile) {
    EXPECT_EQ(::pipe(in_), 0);
    EXPECT_EQ(::pipe(out_), 0);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // The child carries these actions out in the order they are added, so the pipe ends must be
    // copied to 0 and 1 before the originals are closed.
    posix_spawn_file_actions_adddup2(&files, in_[0], 0);
    posix_spawn_file_actions_adddup2(&files, out_[1], 1);
    posix_spawn_file_actions_addopen(&files, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The child must also lose its copy of in_[1]: while it held a write end of its own input,
    // closing ours in Finish would not end that input, and waitpid would wait forever.
    for (int fd : {in_[0], in_[1], out_[0], out_[1]}) posix_spawn_file_actions_addclose(&files, fd);
    std::vector<std::string> args = {ZELVORA_BINARY, "--headless", "--drive", "--data-dir", dataDir.string()};
    // The pointers lead into the strings of args, so args must not change or go away before the
    // spawn. The list has to end in a null pointer.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    EXPECT_EQ(posix_spawn(&pid_, argv[0], &files, nullptr, argv.data(), environ), 0);
    // The child's two ends are then closed on this side too. With out_[1] still open here, Ask
    // would wait forever for a program that had died instead of seeing the end of its output.
    posix_spawn_file_actions_destroy(&files);
    ::close(in_[0]);
    ::close(out_[1]);
  }
  // Reaps the program when a failed ASSERT leaves the test before its own call of Finish.
  ~LiveZelvora() {
    if (pid_ > 0) Finish();
  }

  // The line must bring its own line break and ask for one answer, since the call blocks until a
  // full answer line arrives. Reading byte by byte stops right at the line break, so nothing of a
  // later answer is swallowed.
  Json Ask(const std::string& line) {
    EXPECT_EQ(::write(in_[1], line.data(), line.size()), static_cast<ssize_t>(line.size()));
    std::string answer;
    char c = 0;
    while (::read(out_[0], &c, 1) == 1 && c != '\n') answer += c;
    // If the program ends early, the answer is empty or cut short and parse throws, which fails
    // the test.
    return Json::parse(answer);
  }
  pid_t pid() const { return pid_; }
  // The end of its input tells the program to quit. Its output stays open until it has exited, so
  // that last writes do not hit a closed pipe.
  int Finish() {
    ::close(in_[1]);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    ::close(out_[0]);
    // Keeps the destructor from closing and waiting a second time.
    pid_ = -1;
    // A death by signal becomes 128 plus its number, as in a shell: signal 9 gives 137, which no
    // check for 0 or 1 can mistake for a normal exit.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

 private:
  int in_[2] = {-1, -1}, out_[2] = {-1, -1};
  pid_t pid_ = -1;
};

class DataFolderTest : public zv::testing::ZelvoraProcess {
 protected:
  // Only the path: tests that plant files create the folder first, the others leave that to the
  // program.
  fs::path data() const { return scratch_ / "data"; }

  // A driven run on data(), stopped by `timeout` should anything wait forever.
  ProcessOutcome Drive(const std::string& script) {
    // After 60 seconds timeout sends a TERM, and 5 seconds later a KILL. Either way the exit code
    // is not 0, so a hang shows up in the exit code checks.
    std::vector<std::string> argv = {"timeout",    "-k",      "5",          "60",           ZELVORA_BINARY,
                                     "--headless", "--drive", "--data-dir", data().string()};
    return zv::testing::RunProcess(scratch_, argv, script, {{"TMPDIR", tmp().string()}});
  }
  // A missing answer gives null, whose "ok" equals neither true nor false, so a check for either
  // value fails instead of reading past the end.
  Json Answer(const ProcessOutcome& run, std::size_t i) {
    const auto lines = run.lines();
    return i < lines.size() ? Json::parse(lines[i]) : Json();
  }
  // Looks at names directly in the folder, not below it. The folder must exist, or the iterator
  // throws.
  std::vector<std::string> FilesWith(const std::string& part) const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(data()))
      if (e.path().filename().string().find(part) != std::string::npos) names.push_back(e.path().filename());
    return names;
  }
};

// Uses lstat, so a link is judged itself and not by its target. A missing file gives -1, which
// equals no real mode.
int Mode(const fs::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

TEST_F(DataFolderTest, ASecondCopyOnTheSameFolderIsRefusedInOneLineAndTheFirstKeepsItsSaves) {
  LiveZelvora first(data(), scratch_ / "first.err");
  // Waiting for this answer makes sure that the first copy holds the folder before the second one
  // starts.
  ASSERT_EQ(first.Ask(SetPref("secure", "A", 1))["ok"], true);

  const ProcessOutcome second = Drive(SetPref("secure", "A", 2) + SetPref("plain", "P", 2));
  EXPECT_EQ(second.exitCode, 1);
  EXPECT_EQ(second.out, "") << "the second copy answers nothing, so saves nothing";
  EXPECT_EQ(std::count(second.err.begin(), second.err.end(), '\n'), 1) << second.err;
  EXPECT_NE(
      second.err.find("in use by another copy of the game (process " + std::to_string(first.pid()) + ")"),
      std::string::npos)
      << second.err;
  EXPECT_NE(second.err.find(data().string()), std::string::npos) << second.err;

  // The refused start must not have disturbed the owner, so it has to be able to save once more.
  ASSERT_EQ(first.Ask(SetPref("secure", "B", 3))["ok"], true);
  EXPECT_EQ(first.Finish(), 0);

  // Opening the folder after Finish also shows that the hold on it ends with the process.
  const ProcessOutcome after = Drive(kPrefs);
  EXPECT_EQ(after.exitCode, 0) << after.err;
  const Json prefs = Answer(after, 0);
  EXPECT_EQ(prefs["secure"]["A"], 1);
  EXPECT_EQ(prefs["secure"]["B"], 3);
  EXPECT_FALSE(prefs["plain"].contains("P"));
  EXPECT_TRUE(FilesWith(".tmp").empty()) << "no temporary file is left behind";
}

TEST_F(DataFolderTest, AFolderMadeForDataDirAndEveryFileInItArePrivate) {
  fs::create_directories(data());
  // A mode other than 0700, so that the check further down can tell an untouched folder from one
  // made private.
  fs::permissions(data(), fs::perms(0755));
  // Two levels are missing here, so the program has to create the parent as well.
  const fs::path fresh = data() / "new" / "folder";
  std::vector<std::string> argv = {ZELVORA_BINARY, "--headless", "--drive", "--data-dir", fresh.string()};
  // The script has to bring each file listed below into being, because Mode gives -1 for one that
  // was never written.
  const std::string script = SetPref("secure", "A", 1) + SetPref("plain", "P", 1) +
                             R"({"cmd":"ads","network":"mediation","unit":"banner","action":"fill"})"
                             "\n"
                             R"({"cmd":"load_scene","name":"MainGame"})"
                             "\n"
                             R"({"cmd":"seconds","s":5})"
                             "\n";
  const ProcessOutcome run = zv::testing::RunProcess(scratch_, argv, script, {{"TMPDIR", tmp().string()}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Mode(fresh), 0700);
  for (const char* name : {"secure.store", "store.key", "prefs.json", "analytics.jsonl", "attribution.jsonl",
                           "notification_schedule.json", "zelvora.lock"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Mode(fresh / name), 0600);
  }
  // A log from before, readable by all, is made private at the next launch.
  fs::permissions(fresh / "analytics.jsonl", fs::perms(0644));
  // The script is empty: launching alone must put the mode right.
  ASSERT_EQ(zv::testing::RunProcess(scratch_, argv, "", {{"TMPDIR", tmp().string()}}).exitCode, 0);
  EXPECT_EQ(Mode(fresh / "analytics.jsonl"), 0600);
  EXPECT_EQ(Mode(data()), 0755) << "an existing folder keeps its mode";
  // A path that ends in a slash has an empty last part, a case that code which splits off the
  // parent folder can get wrong.
  const fs::path slash = data() / "slash";
  const std::vector<std::string> slashArgs = {ZELVORA_BINARY, "--headless", "--drive", "--data-dir",
                                              slash.string() + "/"};
  ASSERT_EQ(zv::testing::RunProcess(scratch_, slashArgs, "", {{"TMPDIR", tmp().string()}}).exitCode, 0);
  EXPECT_EQ(Mode(slash), 0700) << "named with a final slash";
}

TEST_F(DataFolderTest, AKeyThatCannotBeReadStopsSavingAndTheStoreIsThereOnceItCanAgain) {
  ASSERT_EQ(Answer(Drive(SetPref("secure", "Best", 77)), 0)["ok"], true);
  // These exact bytes are the measure for the whole loop: the store is compared with them, and the
  // key is put back from them.
  const std::string store = ReadAll(data() / "secure.store"), key = ReadAll(data() / "store.key");
  ASSERT_FALSE(store.empty());
  ASSERT_FALSE(key.empty());

  struct Case {
    std::string name;
    std::function<void(const fs::path&)> plant;
  };
  const std::vector<Case> cases = {
      {"garbage", [](const fs::path& p) { std::ofstream(p) << "not a key at all\n"; }},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"a link to the zero device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
      {"mode 000",
       [](const fs::path& p) {
         std::ofstream(p) << std::string(64, 'a') << "\n";
         // The mode comes last, since a file without permissions could not be opened for writing.
         fs::permissions(p, fs::perms::none);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.name == "mode 000" && ::geteuid() == 0) continue;  // root reads it anyway
    const fs::path keyFile = data() / "store.key";
    // remove_all, because the path may hold a folder; a link is removed without touching its
    // target.
    fs::remove_all(keyFile);
    c.plant(keyFile);
    const ProcessOutcome broken = Drive(SetPref("secure", "Best", 5) + SetPref("plain", "P", 1));
    EXPECT_EQ(broken.exitCode, 0) << broken.err;
    EXPECT_EQ(Answer(broken, 0)["ok"], false) << broken.out;
    EXPECT_EQ(Answer(broken, 1)["ok"], true) << "the plain preferences go on";
    // Counts only lines with both the path and the phrase, so other messages do not matter, but a
    // refusal repeated for a second access would fail.
    int keyLines = 0;
    std::istringstream err(broken.err);
    for (std::string line; std::getline(err, line);)
      if (line.find(keyFile.string()) != std::string::npos &&
          line.find("is left as it is") != std::string::npos)
        ++keyLines;
    EXPECT_EQ(keyLines, 1) << broken.err;
    EXPECT_EQ(ReadAll(data() / "secure.store"), store) << "the store is left where it is, as it was";
    EXPECT_TRUE(FilesWith(".bad-").empty());

    fs::permissions(keyFile, fs::perms::owner_all);
    fs::remove_all(keyFile);
    std::ofstream(keyFile) << key;
    // Getting 77 back, and not the 5 sent in between, shows that the refused save left no trace.
    const ProcessOutcome again = Drive(kPrefs);
    EXPECT_EQ(Answer(again, 0)["secure"]["Best"], 77) << again.out << again.err;
  }
}

TEST_F(DataFolderTest, AFifoOrALinkToTheZeroDeviceInPlaceOfAnyFileIsRefusedNamingItAndHangsNothing) {
  const std::vector<std::string> files = {"secure.store",
                                          "prefs.json",
                                          "analytics.jsonl",
                                          "attribution.jsonl",
                                          "notification_schedule.json",
                                          "remote_config.json",
                                          "remote_config_cache.json",
                                          "ads.json",
                                          "rank_board.json",
                                          "notifications.json",
                                          "names.txt"};
  // Five requests: the secure save is answer 2 and the plain save answer 3, which the checks below
  // rely on.
  const std::string script = R"({"cmd":"load_scene","name":"MainGame"})"
                             "\n"
                             R"({"cmd":"frames","n":30})"
                             "\n" +
                             SetPref("secure", "S", 1) + SetPref("plain", "P", 1) + kPrefs;
  for (const std::string& name : files) {
    // The two kinds fail differently in a careless reader: opening a FIFO without a writer blocks,
    // which Drive's timeout ends, while the zero device never ends and a read of the whole file
    // would run out of memory.
    for (const bool fifo : {true, false}) {
      SCOPED_TRACE(name + (fifo ? " as a FIFO" : " as a link to /dev/zero"));
      fs::remove_all(data());
      fs::create_directories(data());
      // The usernames file is read when an override names it.
      if (name == "names.txt")
        std::ofstream(data() / "rank_board.json") << R"({"usernamesText": "names.txt"})";
      const fs::path planted = data() / name;
      if (fifo)
        ASSERT_EQ(::mkfifo(planted.c_str(), 0600), 0);
      else
        fs::create_symlink("/dev/zero", planted);

      const ProcessOutcome run = Drive(script);
      ASSERT_EQ(run.exitCode, 0) << run.err;
      EXPECT_EQ(run.lines().size(), 5u) << run.out;
      EXPECT_NE(run.err.find(planted.string()), std::string::npos) << run.err;
      EXPECT_EQ(run.err.find("bad_alloc"), std::string::npos) << run.err;
      const bool store = name == "secure.store" || name == "prefs.json";
      // Each store fails alone: with prefs.json planted the secure save works and the plain one is
      // refused, and with ads.json planted both work.
      EXPECT_EQ(Answer(run, 2)["ok"], name != "secure.store") << run.out;
      EXPECT_EQ(Answer(run, 3)["ok"], name != "prefs.json") << run.out;
      // Only the two stores and the two logs are held to this; what stands in the place of the
      // other files afterwards is not checked.
      if (store || name.ends_with(".jsonl")) {
        EXPECT_TRUE(fs::is_symlink(planted) || fs::is_fifo(planted)) << "left alone";
      }
    }
  }
}

TEST_F(DataFolderTest, APlantedLinkInATemporaryFilesPlaceIsNeverWrittenThrough) {
  fs::create_directories(data());
  const fs::path victim = scratch_ / "victim.txt";
  std::ofstream(victim) << "keep me";
  // Differs from the 0600 of the game's own files, so a change of mode made through a link would
  // show.
  fs::permissions(victim, fs::perms(0644));
  // The names temporary files had, and a name of the kind they have now.
  for (const char* name : {"secure.store.tmp", "prefs.json.tmp", "store.key.tmp", "secure.store.tmp-AAAAAA",
                           "notification_schedule.json.tmp"})
    fs::create_symlink(victim, data() / name);

  const ProcessOutcome run = Drive(SetPref("secure", "A", 1) + SetPref("plain", "P", 1) +
                                   R"({"cmd":"load_scene","name":"MainGame"})"
                                   "\n"
                                   R"({"cmd":"frames","n":30})"
                                   "\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Answer(run, 0)["ok"], true);
  EXPECT_EQ(Answer(run, 1)["ok"], true);
  EXPECT_EQ(ReadAll(victim), "keep me");
  EXPECT_EQ(Mode(victim), 0644);
  // symlink_status looks at the link itself. A plain exists would follow it and find the victim
  // file.
  EXPECT_FALSE(fs::exists(fs::symlink_status(data() / "secure.store.tmp-AAAAAA")))
      << "a left-over temporary name is cleared by the folder's next owner";
}

}  // namespace

namespace {

// Deleting the lock file while a copy runs lets no second copy in: the lock is the folder's.
TEST_F(DataFolderTest, DeletingTheLockFileLetsNoSecondCopyIn) {
  LiveZelvora first(data(), scratch_ / "first.err");
  ASSERT_EQ(first.Ask(SetPref("secure", "A", 1))["ok"], true);
  // With a lock tied to this file, a second copy could make a new one and lock that. remove
  // returns true only if the file was there, so this also proves the name right.
  ASSERT_TRUE(fs::remove(data() / "zelvora.lock"));

  const ProcessOutcome second = Drive(SetPref("secure", "A", 2));
  EXPECT_EQ(second.exitCode, 1);
  EXPECT_EQ(second.out, "");
  EXPECT_NE(second.err.find("in use by another copy of the game"), std::string::npos) << second.err;
  ASSERT_EQ(first.Ask(SetPref("secure", "B", 3))["ok"], true);
  EXPECT_EQ(first.Finish(), 0);
  const Json prefs = Answer(Drive(kPrefs), 0);
  EXPECT_EQ(prefs["secure"]["A"], 1) << "the acknowledged value stands";
  EXPECT_EQ(prefs["secure"]["B"], 3);
}

// A file the game appends to, truncates or makes private in place is not followed through a
// link, nor used when it has other names: the outside file keeps its bytes and its mode.
TEST_F(DataFolderTest, HardLinkedLogsAndLockAndALinkedKeyLeaveTheOutsideFilesAsTheyWere) {
  struct Case {
    const char* name;  // in the data folder
    bool hard;         // a hard link, else a symbolic one
    std::string text;  // of the outside file
  };
  const std::vector<Case> cases = {
      {"analytics.jsonl", true, "{\"n\":0,\"event\":\"outside\"}\n"},
      {"attribution.jsonl", true, "{\"n\":0,\"event\":\"outside\"}\n"},
      {"zelvora.lock", true, "the outside file\n"},
      {"store.key", false, std::string(64, 'a') + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(data());
    fs::create_directories(data());
    const fs::path outside = scratch_ / "outside";
    // The outside file lies beside the data folder, so clearing that folder does not remove it,
    // and the last case's text and mode would carry over.
    fs::remove(outside);
    std::ofstream(outside) << c.text;
    fs::permissions(outside, fs::perms(0644));
    // A hard link shares the content and mode of the outside file, so any write or change of mode
    // through the planted name would show on both.
    if (c.hard)
      fs::create_hard_link(outside, data() / c.name);
    else
      fs::create_symlink(outside, data() / c.name);

    // Loading the scene and running frames gives the logs a reason to be written, and the plain
    // save must work whatever was planted.
    const ProcessOutcome run = Drive(SetPref("plain", "P", 1) + R"({"cmd":"load_scene","name":"MainGame"})"
                                                                "\n"
                                                                R"({"cmd":"frames","n":30})"
                                                                "\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Answer(run, 0)["ok"], true);
    EXPECT_EQ(ReadAll(outside), c.text);
    EXPECT_EQ(Mode(outside), 0644);
    EXPECT_NE(run.err.find(c.name), std::string::npos) << "the refusal names the file:\n" << run.err;
  }
}

}  // namespace

namespace {

// An entry numbered past what a log can count to is left out as a torn line would be: the
// numbering goes on from the entries before it, with one error line.
TEST_F(DataFolderTest, AnEventNumberedOutOfRangeIsSkippedWithOneLine) {
  // The largest signed and unsigned 64-bit numbers, and 2^53, from where a double no longer holds
  // every whole number. They stay text so that they reach the file digit for digit.
  for (const std::string n : {"9223372036854775807", "18446744073709551615", "9007199254740992"}) {
    SCOPED_TRACE(n);
    fs::remove_all(data());
    fs::create_directories(data());
    std::ofstream(data() / "analytics.jsonl") << "{\"n\":4,\"name\":\"first_open\",\"params\":{}}\n"
                                              << "{\"n\":" << n << ",\"name\":\"late\",\"params\":{}}\n";
    const ProcessOutcome run = Drive("{\"cmd\":\"events\"}\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const Json events = Answer(run, 0);
    EXPECT_EQ(events["ok"], true) << run.out;
    ASSERT_FALSE(events["analytics"].empty()) << events.dump();
    EXPECT_EQ(events["analytics"][0]["n"], 4);
    EXPECT_GT(events["next"].get<std::int64_t>(), 4);
    // Any next number from 5 to 999 passes, so events logged by the launch itself do not matter,
    // while counting on from the skipped number would fail.
    EXPECT_LT(events["next"].get<std::int64_t>(), 1000) << "numbering goes on from the entries kept";
    EXPECT_NE(run.err.find("skipped an entry, its number " + n), std::string::npos) << run.err;
  }
}

}  // namespace

namespace {

class StoreKeyTest : public DataFolderTest {
 protected:
  fs::path key() const { return data() / "store.key"; }
  fs::path store() const { return data() / "secure.store"; }
  // A first launch that saves A = 1 under a new key.
  void SaveFirstValue() {
    const ProcessOutcome first = Drive(SetPref("secure", "A", 1));
    ASSERT_EQ(Answer(first, 0)["ok"], true) << first.err;
    ASSERT_TRUE(fs::exists(key()));
  }
  static int Count(const std::string& text, const std::string& part) {
    int n = 0;
    // The search goes on one character after each find, so overlapping finds count too: "aa" is
    // found twice in "aaa".
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
};

// A key that no longer fits (one digit changed) or is gone leaves the store untouched and
// refuses every secure save; with the fitting key back, every value returns.
TEST_F(StoreKeyTest, AKeyThatDoesNotFitOrIsGoneKeepsTheStoreUntilItIsBack) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& key)> spoil;
    const char* says;
  };
  const std::vector<Case> cases = {
      {"one digit changed",
       [](const fs::path& k) {
         std::string text = ReadAll(k);
         // Swaps in a digit that is sure to differ and keeps the length, so the key still looks
         // well formed and only its fit to the store is broken.
         text[10] = text[10] == '0' ? '1' : '0';
         std::ofstream(k) << text;
       },
       "sealed with another key"},
      {"deleted", [](const fs::path& k) { fs::remove(k); }, "store.key is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(data());
    SaveFirstValue();
    const std::string sealed = ReadAll(store()), original = ReadAll(key());
    c.spoil(key());
    // An absent key is kept as empty text, so the comparison after the run covers both cases: the
    // key must stay as changed, or stay absent.
    const std::string spoiled = fs::exists(key()) ? ReadAll(key()) : "";

    // The read comes first, so answers 1 and 2 are the secure saves and 3 the plain one. Two
    // secure saves are sent so that an error line written per save would show in the count.
    const ProcessOutcome locked =
        Drive(kPrefs + SetPref("secure", "B", 2) + SetPref("secure", "C", 3) + SetPref("plain", "P", 4));
    EXPECT_EQ(locked.exitCode, 0) << locked.err;
    EXPECT_FALSE(Answer(locked, 0)["secure"].contains("A"));
    EXPECT_EQ(Answer(locked, 1)["ok"], false);
    EXPECT_EQ(Answer(locked, 2)["ok"], false);
    EXPECT_EQ(Answer(locked, 3)["ok"], true) << "the plain preferences go on";
    EXPECT_EQ(Count(locked.err, "[error]"), 1) << "one error line per launch:\n" << locked.err;
    EXPECT_NE(locked.err.find(c.says), std::string::npos) << locked.err;
    // Equal bytes matter here: a store written again under the wrong key would lose A even after
    // the right key is back.
    EXPECT_EQ(ReadAll(store()), sealed) << "the store is left untouched";
    EXPECT_TRUE(FilesWith(".bad-").empty());
    EXPECT_EQ(fs::exists(key()) ? ReadAll(key()) : "", spoiled) << "no key is made beside a store";

    std::ofstream(key()) << original;
    // Reads before and after the save: answer 0 shows that A survived, answer 2 that a new value
    // joins it under the restored key.
    const ProcessOutcome back = Drive(kPrefs + SetPref("secure", "B", 2) + kPrefs);
    EXPECT_EQ(Answer(back, 0)["secure"]["A"], 1) << back.err;
    EXPECT_EQ(Answer(back, 1)["ok"], true);
    EXPECT_EQ(Answer(back, 2)["secure"]["B"], 2);
  }
}

// The settings panel says so, and its "Start over" gives the old values up explicitly: they
// are moved aside, a key is made, and saving works again.
TEST_F(StoreKeyTest, StartOverInTheSettingsMovesTheStoreAsideAndSavesAgain) {
  SaveFirstValue();
  const std::string sealed = ReadAll(store());
  fs::remove(key());
  // Four requests, so the notice is answer 3. In the longer script below, the tap is then 4, the
  // second look 5 and the save 6.
  const std::string open = R"({"cmd":"load_scene","name":"MainGame"})"
                           "\n"
                           R"({"cmd":"frames","n":30})"
                           "\n"
                           R"({"cmd":"tap","path":"*/BtnSetting"})"
                           "\n"
                           R"({"cmd":"object","path":"Canvas/PanelSetting/StoreNotice"})"
                           "\n";
  const ProcessOutcome run = Drive(open +
                                   R"({"cmd":"tap","path":"*/PanelSetting/StoreNotice/BtnStartOver"})"
                                   "\n"
                                   R"({"cmd":"object","path":"Canvas/PanelSetting/StoreNotice"})"
                                   "\n" +
                                   SetPref("secure", "B", 2));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Answer(run, 3)["active"], true) << run.out;
  EXPECT_EQ(Answer(run, 4)["ok"], true) << run.out;
  EXPECT_EQ(Answer(run, 5)["active"], false) << run.out;
  EXPECT_EQ(Answer(run, 6)["ok"], true) << "saves work again:\n" << run.err;
  EXPECT_TRUE(fs::exists(key()));
  const std::vector<std::string> aside = FilesWith("secure.store.bad-");
  // Must stop the test when nothing was moved aside, since the next line reads the first name.
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadAll(data() / aside[0]), sealed) << "the old values are kept, not deleted";

  // With a fitting key the notice stays hidden.
  const ProcessOutcome fine = Drive(open);
  EXPECT_EQ(Answer(fine, 3)["active"], false) << fine.out;
}

}  // namespace
