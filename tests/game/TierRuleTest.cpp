// The merge rule of every tier from 2 to 1024 against the design's tier table, written out
// here row by row (not read from the game's table): how large a ball is and its face in the
// standard palette, and what a merge makes, scores, counts, unlocks, stores and plays.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/BallBase.h"
#include "game/GameFixture.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/present/AudioSource.h"
#include "platform/present/SpriteRenderer.h"
#include "storage/AudioManager.h"
#include "storage/GameData.h"

namespace zv::testing {
namespace {

struct Row {
  int tier;
  float radius;  // of its body and its picture, world units
  Color face;    // in the standard palette
  int product;
  int points;
  int mergeClip;                  // element of the mix list
  bool congratulates;             // counts towards the congratulation panel
  bool unlocksDraw;               // sets achieve to 16
  const char* milestone;          // stored flag of the first such merge on the device, or null
  const char* picture;            // the new-unlock picture it shows, or null
  std::set<std::string> existed;  // "has existed" flags stored once the balls and the product started
};

void PrintTo(const Row& row, std::ostream* out) { *out << "tier " << row.tier; }

const Row kRows[] = {
    {2, 0.42f, {0.96f, 0.83f, 0.37f}, 4, 4, 0, false, false, nullptr, nullptr, {}},
    {4, 0.50f, {0.95f, 0.64f, 0.37f}, 8, 8, 1, false, false, nullptr, nullptr, {}},
    {8, 0.57f, {0.93f, 0.42f, 0.30f}, 16, 16, 2, false, false, nullptr, nullptr, {}},
    {16, 0.63f, {0.77f, 0.25f, 0.42f}, 32, 32, 3, false, true, nullptr, nullptr, {}},
    {32, 0.68f, {0.59f, 0.32f, 0.78f}, 64, 64, 4, true, false, nullptr, nullptr, {"N64"}},
    {64, 1.20f, {0.32f, 0.42f, 0.78f}, 128, 128, 5, true, false, "Le128", "effect128", {"N64", "N128"}},
    {128, 1.50f, {0.25f, 0.72f, 0.88f}, 256, 256, 6, true, false, "Le256", "effect256", {"N128", "N256"}},
    {256, 1.85f, {0.25f, 0.82f, 0.63f}, 512, 512, 7, true, false, "Le512", "effect512", {"N256", "N512"}},
    {512, 2.20f, {0.48f, 0.82f, 0.29f}, 1024, 1024, 8, true, false, "Le1024", "effect1024", {"N512"}},
    {1024, 2.60f, {0.82f, 0.75f, 0.29f}, 2048, 2048, 9, true, false, nullptr, nullptr, {}},
};

// The device-wide flags of the catalogue that the tiers touch.
const std::pair<const char*, std::int32_t (*)()> kMilestoneFlags[] = {{"Le128", GameData::Le128},
                                                                      {"Le256", GameData::Le256},
                                                                      {"Le512", GameData::Le512},
                                                                      {"Le1024", GameData::Le1024}};
const std::pair<const char*, std::int32_t (*)()> kExistedFlags[] = {
    {"N64", GameData::N64}, {"N128", GameData::N128}, {"N256", GameData::N256}, {"N512", GameData::N512}};
const char* const kPictures[] = {"effect128", "effect256", "effect512", "effect1024"};

template <class List>
std::set<std::string> SetFlags(const List& flags) {
  std::set<std::string> set;
  for (const auto& [name, get] : flags)
    if (get() == 1) set.insert(name);
  return set;
}

std::set<std::string> Names(const char* name) {
  return name ? std::set<std::string>{name} : std::set<std::string>{};
}

class TierRuleTest : public GameFixture, public ::testing::WithParamInterface<Row> {
 protected:
  TierRuleTest() { Frames(1); }

  // Two overlapping balls of `tier` centred at height y: they touch in the next physics step.
  void SpawnPair(int tier, float y) {
    const float r = TierAt(tier).radius;
    const ObjectRef tmpl = engine->Find(TierAt(tier).tag)->ref();
    game().SpawnProduct(tmpl, {-0.9f * r, y, 0});
    game().SpawnProduct(tmpl, {0.9f * r, y, 0});
  }
  // The tiers of the live balls on the board.
  std::multiset<int> BoardTiers() {
    std::multiset<int> tiers;
    for (const ObjectRef& r : game().listObject)
      if (const SceneObject* o = r.get(); o && !o->destroyPending() && r != player().ballSpawn)
        tiers.insert(BallBase::TierOf(*o)->number);
    return tiers;
  }
  // The merge clips sounding on the audio manager's effect sources.
  std::multiset<std::string> MixPlaying() {
    std::multiset<std::string> clips;
    for (const Ref<AudioSource>& source : AudioManager::Instance->listFxSound)
      source->ForEachVoice([&](const AudioSource::Voice& v) {
        if (v.clip.name().starts_with("mix")) clips.insert(v.clip.name());
      });
    return clips;
  }
  std::set<std::string> PicturesShown() {
    std::set<std::string> shown;
    for (const char* name : kPictures)
      if (engine->Find(std::string("Canvas/PanelNewUnlock/") + name)->activeSelf()) shown.insert(name);
    return shown;
  }
};

TEST_P(TierRuleTest, AMergeFollowsItsRowOfTheTierTable) {
  const Row& row = GetParam();
  const SceneObject* ball = engine->Find("Ball" + std::to_string(row.tier));
  ASSERT_TRUE(ball);
  EXPECT_EQ(ball->GetComponent<CircleCollider2D>()->radius(), row.radius) << "body";
  const auto* sprite = ball->FindChild("Sprite")->GetComponent<SpriteRenderer>();
  EXPECT_EQ(sprite->radius, row.radius) << "picture";
  EXPECT_EQ(sprite->color, row.face);

  SpawnPair(row.tier, -9.6f + TierAt(row.tier).radius);
  Frames(5);

  EXPECT_EQ(BoardTiers(), std::multiset<int>{row.product}) << "the pair became one ball of the next tier";
  EXPECT_EQ(game().run.scorce, row.points);
  EXPECT_EQ(game().run.count, row.congratulates ? 1 : 0) << "congratulation count";
  EXPECT_EQ(game().run.achieve, row.unlocksDraw ? 16 : 0);
  EXPECT_EQ(MixPlaying(), std::multiset<std::string>{"mix" + std::to_string(row.mergeClip)});
  EXPECT_EQ(game().scene.panelNewUnlock->activeSelf(), row.milestone != nullptr) << "new-unlock panel";
  EXPECT_EQ(SetFlags(kMilestoneFlags), Names(row.milestone));
  EXPECT_EQ(PicturesShown(), Names(row.picture));
  EXPECT_EQ(SetFlags(kExistedFlags), row.existed);

  // The milestone belongs to the device: a second such merge opens nothing.
  game().scene.panelNewUnlock->SetActive(false);
  SpawnPair(row.tier, 2.0f);
  Frames(5);
  EXPECT_EQ(game().run.scorce, 2 * row.points);
  EXPECT_FALSE(game().scene.panelNewUnlock->activeSelf()) << "the new-unlock panel opened twice";
  EXPECT_EQ(SetFlags(kMilestoneFlags), Names(row.milestone));
}

INSTANTIATE_TEST_SUITE_P(EveryMergingTier, TierRuleTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) {
                           return "Ball_" + std::to_string(info.param.tier);
                         });

}  // namespace
}  // namespace zv::testing
