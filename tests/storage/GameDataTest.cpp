// The game data catalogue: keys, defaults and the 1-only rule for the switches.
#include "storage/GameData.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/services/SecureStore.h"
#include "storage/UtilGame.h"

namespace zv {
namespace {

// Compares the catalogue's getters and setters with the raw entries of the secure store.
// GameData's functions take no engine, yet work on the store of engine_, so the fixture must hold
// a living Engine while they are called. StoredInt() reads around the catalogue, which lets a test
// tell a stored value from a default. Two tables of function pointers let the same checks run over
// all listed properties.
class GameDataTest : public ::testing::Test {
 protected:
  SecurePrefs& store() { return SecureStore::Of(engine_); }
  std::int32_t StoredInt(std::string_view key) {
    // Find gives null for a missing entry, turned into -999, a number no test here stores. An
    // entry of another type makes std::get throw, so the stored type is checked as well.
    const PrefValue* v = store().Find(UtilGame::DataKey(key, "none"));
    return v ? std::get<std::int32_t>(*v) : -999;
  }
  Engine engine_;
};

struct IntProperty {
  std::string_view key;
  std::int32_t (*get)();
  void (*set)(std::int32_t);
  // What the getter must return while nothing is stored; Rank is the one row where it is not 0.
  std::int32_t fallback;
};
// The loops cover only what is listed here, so a new integer property needs its own row.
const IntProperty kIntProperties[] = {
    {"Le128", &GameData::Le128, &GameData::SetLe128, 0},
    {"Le256", &GameData::Le256, &GameData::SetLe256, 0},
    {"Le512", &GameData::Le512, &GameData::SetLe512, 0},
    {"Le1024", &GameData::Le1024, &GameData::SetLe1024, 0},
    {"NoAds", &GameData::NoAds, &GameData::SetNoAds, 0},
    {"N64", &GameData::N64, &GameData::SetN64, 0},
    {"N128", &GameData::N128, &GameData::SetN128, 0},
    {"N256", &GameData::N256, &GameData::SetN256, 0},
    {"N512", &GameData::N512, &GameData::SetN512, 0},
    {"Tutorial", &GameData::Tutorial, &GameData::SetTutorial, 0},
    {"Hint", &GameData::Hint, &GameData::SetHint, 0},
    {"Rank", &GameData::Rank, &GameData::SetRank, 900},
    {"NumberBone", &GameData::NumberBone, &GameData::SetNumberBone, 0},
    {"TimeInterAds", &GameData::TimeInterAds, &GameData::SetTimeInterAds, 0},
    {"TimeRewardAds", &GameData::TimeRewardAds, &GameData::SetTimeRewardAds, 0},
    {"BestScore", &GameData::BestScore, &GameData::SetBestScore, 0},
};

// There is no fallback field because the switches all read true when nothing is stored.
struct BoolProperty {
  std::string_view key;
  bool (*get)();
  void (*set)(bool);
};
const BoolProperty kBoolProperties[] = {
    {"Music", &GameData::Music, &GameData::SetMusic},
    {"Sound", &GameData::Sound, &GameData::SetSound},
    {"Vibrate", &GameData::Vibrate, &GameData::SetVibrate},
};

TEST_F(GameDataTest, AFreshInstallReadsEveryDefaultAndStoresNothing) {
  for (const IntProperty& p : kIntProperties) EXPECT_EQ(p.get(), p.fallback) << p.key;
  for (const BoolProperty& p : kBoolProperties) EXPECT_TRUE(p.get()) << p.key;
  EXPECT_EQ(store().Find(UtilGame::DataKey("Rank", "none")), nullptr);
  bool any = false;
  // Looks at the whole store after all the getters have run, so a getter that wrote its default
  // under any key would be caught.
  store().ForEach([&](const std::string&, const PrefValue&) { any = true; });
  EXPECT_FALSE(any);
}

TEST_F(GameDataTest, EachIntegerLivesUnderItsOwnKeyWithTheChildNone) {
  std::int32_t value = 1;
  for (const IntProperty& p : kIntProperties) {
    // The sixteen rows receive 2 to 17. All values differ and none equals a default of 0 or 900,
    // so a getter that ignored the store could not pass.
    p.set(++value);
    EXPECT_EQ(StoredInt(p.key), value) << p.key;
    EXPECT_EQ(p.get(), value) << p.key;
  }
  // The second pass starts only after every write. If two properties shared a key, the earlier row
  // would now read the later row's value.
  value = 1;
  for (const IntProperty& p : kIntProperties) EXPECT_EQ(p.get(), ++value) << p.key << " was overwritten";
}

TEST_F(GameDataTest, SwitchesAreStoredAsOneAndZeroAndReadTrueOnlyForOne) {
  for (const BoolProperty& p : kBoolProperties) {
    SCOPED_TRACE(std::string(p.key));
    p.set(false);
    EXPECT_EQ(StoredInt(p.key), 0);
    EXPECT_FALSE(p.get());
    p.set(true);
    EXPECT_EQ(StoredInt(p.key), 1);
    EXPECT_TRUE(p.get());
    // Written past the setter, which stores only 0 and 1. The 2 and the -1 show that the getter
    // compares with 1 instead of testing for non-zero.
    for (std::int32_t stored : {2, -1, 0}) {
      UtilGame::SetDataInt(p.key, stored, "none");
      EXPECT_FALSE(p.get()) << stored;
    }
  }
}

TEST_F(GameDataTest, NothingIsCachedBetweenReads) {
  EXPECT_TRUE(GameData::Sound());
  // SetInt uses the child "none", so it reaches the same entry as the Sound switch.
  UtilGame::SetInt("Sound", 0);  // written behind the catalogue's back
  EXPECT_FALSE(GameData::Sound());
}

TEST_F(GameDataTest, WritingMusicRaisesOnMusicChangedOnceForEachSubscriber) {
  int first = 0, second = 0;
  std::vector<std::int32_t> storedWhenRaised;
  GameData::OnMusicChanged().Subscribe([&] {
    ++first;
    // Reads the store from inside the callback, the only place where the order of storing and
    // raising can be seen.
    storedWhenRaised.push_back(StoredInt("Music"));
  });
  const auto token = GameData::OnMusicChanged().Subscribe([&] { ++second; });
  GameData::SetMusic(false);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(storedWhenRaised, std::vector<std::int32_t>{0}) << "stored before the raise";

  GameData::OnMusicChanged().Unsubscribe(token);
  GameData::SetMusic(false);  // the same value raises again
  GameData::SetSound(false);  // other switches raise nothing
  // Two is the sum of both SetMusic(false) calls; the second counter stays at 1 because its token
  // was unsubscribed between them.
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 1);
}

}  // namespace
}  // namespace zv
