// Saves that do not wait for the disk: the newest values always win over older ones still on
// their way, a save that waits comes after them, and nothing posted is lost at the store's end.
#include "platform/services/DiskWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/SignedFileStore.h"
#include "platform/services/StoreKey.h"
#include "platform/services/StoreTestSupport.h"

namespace zv {
namespace {
using testing::ScratchFolder;

// A write that starts, then waits until the test lets it finish.
struct HeldWrite {
  std::vector<std::string> written;
  std::atomic<int> started{0};
  std::atomic<bool> release{false};
  bool operator()(std::string_view bytes) {
    ++started;
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    written.emplace_back(bytes);
    return true;
  }
  void AwaitStart(int n) const {
    while (started < n) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
};

TEST(DiskWriterTest, OnlyTheNewestBytesAreWrittenAndNothingPostedIsLostAtTheEnd) {
  HeldWrite held;
  {
    DiskWriter writer([&](std::string_view b) { return held(b); });
    writer.Post("1");
    held.AwaitStart(1);
    writer.Post("2");
    writer.Post("3");  // replaces "2", which never reaches the disk
    held.release = true;
  }  // the end writes what still waits
  EXPECT_EQ(held.written, (std::vector<std::string>{"1", "3"}));
}

TEST(DiskWriterTest, CancelDropsWhatWaitsAndWaitsForTheWriteInProgress) {
  HeldWrite held;
  DiskWriter writer([&](std::string_view b) { return held(b); });
  writer.Post("old");
  held.AwaitStart(1);
  writer.Post("older than what follows");
  std::thread open([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    held.release = true;
  });
  writer.Cancel();
  EXPECT_EQ(held.written, (std::vector<std::string>{"old"}))
      << "the write in progress ended, the waiting one dropped";
  open.join();
}

TEST(DiskWriterTest, AStoreSavedSoonThenSavedKeepsTheNewestValuesAndSoonAloneLandsByItsEnd) {
  ScratchFolder folder;
  const std::string path = folder / "secure.store";
  const StoreKey key = StoreKey::Random();
  {
    SignedFileStore store(path, key);
    for (int i = 0; i < 50; ++i) {
      store.SetInt("a", i);
      ASSERT_TRUE(store.SaveSoon());
    }
    store.SetInt("b", 7);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(SignedFileStore(path, key).GetInt("a", -1), 49) << "the waiting save adds nothing older";
    store.SetInt("a", 50);
    ASSERT_TRUE(store.SaveSoon());
  }
  const SignedFileStore reopened(path, key);
  EXPECT_EQ(reopened.GetInt("a", -1), 50);
  EXPECT_EQ(reopened.GetInt("b", -1), 7);
}

}  // namespace
}  // namespace zv
