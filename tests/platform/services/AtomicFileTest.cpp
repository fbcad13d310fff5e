// The file layer under every store and loader: reads take only regular files of a bounded
// size and never wait, writers on one file never share a temporary file, the key is made
// once by one of several processes racing for it, and a folder's owner clears what killed
// writers left.
#include "platform/services/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/services/StoreKey.h"
#include "platform/services/StoreTestSupport.h"

namespace zv::testing {
namespace {
namespace fs = std::filesystem;

// Checks file reads, replacing writes, key creation and leftover clearing against real files in
// scratch folders. The concurrency tests fork children that block on a shared pipe; the parent
// closes its write end to release them, then collects their exit codes before it looks at the
// files. Assertions are made in the parent, so a child reports trouble only through its exit code
// or a pipe.
TEST(AtomicFileTest, ReadsOnlyRegularFilesOfTheirSizeAndSaysWhichFileItRefused) {
  const ScratchFolder folder;
  ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
  // The refusal must go by what the link leads to: reading this device would never reach an end.
  fs::create_symlink("/dev/zero", folder / "zero");
  fs::create_directory(folder / "folder");
  WriteAll(folder / "big", std::string(101, 'x'));
  WriteAll(folder / "fits", std::string(100, 'x'));
  struct Case {
    const char* name;
    const char* says;
  };
  // The limit is inclusive: with 100 allowed, the 101 byte file is refused and the 100 byte one
  // below is read whole.
  for (const Case c : {Case{"fifo", "a FIFO"}, Case{"zero", "a device"}, Case{"folder", "a folder"},
                       Case{"big", "it has 101 bytes, more than the 100"}}) {
    SCOPED_TRACE(c.name);
    const AtomicFile::ReadResult read = AtomicFile::Read(folder / c.name, 100);
    EXPECT_EQ(read.status, AtomicFile::ReadStatus::Failed);
    EXPECT_NE(read.error.find(folder / c.name), std::string::npos) << read.error;
    EXPECT_NE(read.error.find(c.says), std::string::npos) << read.error;
    EXPECT_TRUE(read.bytes.empty());
  }
  EXPECT_EQ(AtomicFile::Read(folder / "fits", 100).bytes.size(), 100u);
  EXPECT_EQ(AtomicFile::Read(folder / "none", 100).status, AtomicFile::ReadStatus::Missing);
}

// Children that wait on one pipe, so that they all start at once; returns their pids.
template <typename Work>
std::vector<pid_t> StartTogether(int count, int& go, Work work) {
  // The pipe carries no data; its end of file is the start signal. The caller must close the
  // descriptor it gets in go, or the children wait forever.
  int fds[2];
  EXPECT_EQ(::pipe(fds), 0);
  std::vector<pid_t> children;
  for (int i = 0; i < count; ++i) {
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(fds[1]);
      char c;
      // A read returns 0 only once no process holds the write end, which is why the child has just
      // closed its own copy. Leaving through _exit skips the destructors and test teardown
      // inherited from the parent, such as the scratch folder's.
      if (::read(fds[0], &c, 1) != 0) ::_exit(9);
      ::_exit(work(i));
    }
    children.push_back(child);
  }
  ::close(fds[0]);
  go = fds[1];
  return children;
}

// Waits for every child and returns the highest exit code, so 0 means that they all succeeded. A
// child killed by a signal counts as 100, above the codes used here.
int ExitCodes(const std::vector<pid_t>& children) {
  int worst = 0;
  for (const pid_t child : children) {
    int status = 0;
    ::waitpid(child, &status, 0);
    worst = std::max(worst, WIFEXITED(status) ? WEXITSTATUS(status) : 100);
  }
  return worst;
}

TEST(AtomicFileTest, WritersOfOneFileAtOnceAllSucceedAndLeaveOneWholeVersion) {
  const ScratchFolder folder;
  const std::string path = folder / "shared";
  int go = -1;
  const auto children = StartTogether(4, go, [&](int i) {
    // Child 0 writes 1000 times 'a', child 3 writes 1003 times 'd'. Differing letters and lengths
    // make a mix of two writers' bytes visible.
    const std::string mine(1000 + i, static_cast<char>('a' + i));
    for (int round = 0; round < 200; ++round) {
      std::string error;
      if (!AtomicFile::Write(path, mine, error)) return 1;
    }
    return 0;
  });
  ::close(go);
  EXPECT_EQ(ExitCodes(children), 0) << "a writer's save failed";
  const std::string last = ReadAll(path);
  ASSERT_GE(last.size(), 1000u);
  EXPECT_EQ(last, std::string(last.size(), last[0])) << "one writer's bytes, whole";
  EXPECT_EQ(folder.FilesWith(".tmp").size(), 0u);
}

TEST(AtomicFileTest, OfProcessesMakingTheKeyAtOnceOneMakesItAndAllUseIt) {
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    const ScratchFolder folder;
    const std::string path = folder / "store.key";
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    int go = -1;
    const auto children = StartTogether(6, go, [&](int) {
      std::string error;
      const auto key = StoreKey::LoadOrCreate(path, error);
      if (!key) return 1;
      const std::string hex = key->ToHex();
      // A write this short to a pipe is not split or interleaved with another child's, so the keys
      // arrive as whole blocks of 64 characters. Six of them, 384 bytes, also fit in the pipe, so
      // the children can exit before the parent reads.
      return ::write(report[1], hex.data(), hex.size()) == 64 ? 0 : 2;
    });
    ::close(report[1]);
    ::close(go);
    EXPECT_EQ(ExitCodes(children), 0);
    std::string all(6 * 64, '\0');
    std::size_t got = 0;
    // One read may return only part of the data, so this repeats until 384 bytes are in. The
    // parent has closed its write end, so a missing key ends the loop instead of blocking it.
    for (ssize_t n; got < all.size() && (n = ::read(report[0], all.data() + got, all.size() - got)) > 0;)
      got += n;
    ::close(report[0]);
    ASSERT_EQ(got, all.size());
    const std::string inFile = ReadAll(path).substr(0, 64);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(all.substr(64 * i, 64), inFile) << "child " << i;
  }
}

TEST(AtomicFileTest, TheOwnerClearsOnlyTemporaryFilesAndNeverWhatALinkNames) {
  const ScratchFolder folder;
  const ScratchFolder elsewhere;
  WriteAll(elsewhere / "target.tmp-AAAAAA", "kept");
  for (const char* name : {"secure.store.tmp-Ab12Cd", "prefs.json.tmp-000000"})
    WriteAll(folder / name, "left");
  // The link's own name matches the temporary pattern, so the link is removed and counted, while
  // the file it names must survive.
  fs::create_symlink(elsewhere / "target.tmp-AAAAAA", folder / "store.key.tmp-ZZZZZZ");
  // Near misses that must stay: no suffix, a suffix of three or seven characters instead of six,
  // and nothing before ".tmp-".
  for (const char* name : {"secure.store", "a.tmp", "a.tmp-abc", "a.tmp-abcdefg", ".tmp-abcdef", "notes.txt"})
    WriteAll(folder / name, "mine");
  EXPECT_EQ(AtomicFile::RemoveLeftoverTemps(folder.path()), 3);
  EXPECT_EQ(folder.FilesWith("").size(), 6u);
  EXPECT_EQ(ReadAll(elsewhere / "target.tmp-AAAAAA"), "kept");
}

}  // namespace
}  // namespace zv::testing
