// Finding the shipped configuration from the program's folder: the installed layout before the
// build tree's copy, a folder without the marker file passed over, and a clear error naming
// every place looked at when there is none.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "app/ShippedData.h"
#include "support/ScratchFolder.h"

namespace zv::testing {
namespace {
namespace fs = std::filesystem;

class ShippedDataTest : public ::testing::Test {
 protected:
  // <root>/bin is the program's folder; `folder` (relative to it) gets the marker file.
  void Ship(const fs::path& folder) const {
    fs::create_directories(bin / folder);
    root.Write((fs::path("bin") / folder / ShippedData::kMarker).string(), "{}");
  }
  ScratchFolder root;
  fs::path bin = fs::path(root.path()) / "bin";
};

TEST_F(ShippedDataTest, TheInstalledLayoutComesBeforeTheBuildTreesCopy) {
  Ship("data");
  EXPECT_EQ(ShippedData::First(ShippedData::Candidates(bin)), (bin / "data").string());
  Ship("../share/games/zelvora");
  EXPECT_EQ(ShippedData::First(ShippedData::Candidates(bin)), root / "share/games/zelvora");
}

TEST_F(ShippedDataTest, AFolderWithoutTheMarkerIsPassedOver) {
  fs::create_directories(fs::path(root.path()) / "share/games/zelvora");  // an unrelated share/games/zelvora
  Ship("../data");                                                        // a test program's build tree
  EXPECT_EQ(ShippedData::First(ShippedData::Candidates(bin)), root / "data");
}

TEST_F(ShippedDataTest, NoneFoundNamesEveryPlaceLookedAt) {
  try {
    ShippedData::First(ShippedData::Candidates(bin));
    FAIL() << "found shipped data in an empty folder";
  } catch (const ShippedDataError& e) {
    const std::string looked =
        root / "share/games/zelvora" + ", " + (bin / "data").string() + ", " + root / "data";
    EXPECT_THAT(e.what(), ::testing::HasSubstr("cannot find the game's data (rank_board.json) in " + looked));
    EXPECT_THAT(e.what(), ::testing::HasSubstr("ZELVORA_CONFIG_DIR"));
  }
}

}  // namespace
}  // namespace zv::testing
