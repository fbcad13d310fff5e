// Crash safety of the secure store: a writer killed at random moments never leaves a
// file that fails to verify, nor loses a value whose save had returned.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>

#include "platform/services/SignedFileStore.h"
#include "platform/services/StoreKey.h"
#include "platform/services/StoreTestSupport.h"

namespace zv {
namespace {
using testing::ErrorsSince;
using testing::ScratchFolder;
using ::testing::SizeIs;

constexpr int kSlots = 8;
std::string SlotKey(std::int32_t i) { return "slot_" + std::to_string(i % kSlots) + "_com.zelvora.game"; }

// Child: from `first` on, writes value i under slot i % kSlots, saves, then reports i.
[[noreturn]] void WriteForever(const std::string& path, const StoreKey& key, std::int32_t first, int report) {
  Log::SetEcho(false);
  SignedFileStore store(path, key);
  for (std::int32_t i = first;; ++i) {
    store.SetInt(SlotKey(i), i);
    store.SetString("text_" + std::to_string(i % kSlots), std::string(static_cast<std::size_t>(i % 97), 'x'));
    if (!store.Save()) ::_exit(3);
    if (::write(report, &i, sizeof i) != sizeof i) ::_exit(4);
  }
}

TEST(StoreCrashTest, WritersKilledAtRandomMomentsNeverLoseASavedValue) {
  ScratchFolder folder;
  const std::string path = folder / "secure.store";
  const StoreKey key = StoreKey::Random();
  std::mt19937 rng(20240601);
  std::int32_t expected[kSlots];
  std::fill(std::begin(expected), std::end(expected), -1);
  std::int32_t next = 0;
  int rounds = 0, killedMidRun = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);

  for (int round = 0; round < 200 && std::chrono::steady_clock::now() < deadline; ++round, ++rounds) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeFds[0]);
      WriteForever(path, key, next, pipeFds[1]);
    }
    ::close(pipeFds[1]);
    std::int32_t reported = next - 1, value = 0;
    // Most kills come a random time after the first save, while the writer is in its
    // loop; the rest at a random moment from the start (during the first load or save).
    if (round % 5 != 0 && ::read(pipeFds[0], &value, sizeof value) == sizeof value) {
      expected[value % kSlots] = value;
      reported = value;
    }
    ::usleep(std::uniform_int_distribution<useconds_t>(0, 3000)(rng));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;

    while (::read(pipeFds[0], &value, sizeof value) == sizeof value) {
      expected[value % kSlots] = value;
      reported = value;
    }
    ::close(pipeFds[0]);
    if (reported >= next) ++killedMidRun;

    const std::int64_t mark = Log::Next();
    SignedFileStore reopened(path, key);
    ASSERT_THAT(ErrorsSince(mark), SizeIs(0)) << "round " << round;
    for (int s = 0; s < kSlots; ++s) {
      const std::int32_t stored = reopened.GetInt(SlotKey(s), -1);
      // At most the one write after the last report may have landed too.
      EXPECT_GE(stored, expected[s]) << "round " << round << " slot " << s;
      EXPECT_LE(stored, reported + 1) << "round " << round << " slot " << s;
    }
    next = reported + 2;
  }
  EXPECT_EQ(rounds, 200) << "the rounds ran out of time";
  EXPECT_GE(killedMidRun, 100) << "most kills should land while the writer is saving";
  EXPECT_TRUE(folder.FilesWith(".bad-").empty());
}

}  // namespace
}  // namespace zv
