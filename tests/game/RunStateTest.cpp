// The saved run's text: every field comes back bit for bit, and a text that is no saved run
// of this version is refused with its reason, never half read.
#include "game/RunState.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

namespace zv {
namespace {

// The values are chosen to suffer in a careless round trip: fractions with no exact float form,
// negative numbers, two balls with opposite flags, and random state above the signed 64-bit range.
// The count of 6 is at its upper limit, as 7 is refused.
RunState Sample() {
  RunState s;
  s.balls = {{2, 0.1f, -6.9f, 12.5f, 0.01f, -0.02f, 3.0f, true, true, false},
             {1024, -3.3333333f, -5.0f, -720.0f, 0, 0, 0, false, false, true}};
  s.held = 0;
  s.spawnBallIn = 0.3125f;
  s.previewIn = 0.5f;
  s.dropperX = -4.7f;
  s.run.numberBall = 32;
  s.run.scorce = 12000;
  s.run.achieve = 16;
  s.run.count = 6;
  s.run.bestAtStart = 9000;
  s.random = {0xfedcba9876543210ULL, 0x8000000000000001ULL};
  return s;
}

TEST(RunStateTest, TheTextGivesBackEveryValue) {
  const RunState s = Sample();
  std::string error;
  const auto back = RunState::FromText(s.ToText(), error);
  ASSERT_TRUE(back) << error;
  // Compares without tolerance, so the text has to carry enough digits to restore every float
  // exactly.
  EXPECT_EQ(*back, s);
}

TEST(RunStateTest, TextThatIsNoSavedRunOfThisVersionIsRefused) {
  const nlohmann::json good = nlohmann::json::parse(Sample().ToText());
  struct Case {
    const char* what;
    nlohmann::json::json_pointer at;
    nlohmann::json value;
  };
  // Each case replaces one value, found by its JSON pointer, in a text that is otherwise good, so
  // the refusal can come only from that value. Some have the wrong type, others the right type
  // outside the allowed range.
  const Case cases[] = {
      {"another version", nlohmann::json::json_pointer("/version"), 2},
      {"a tier that does not exist", nlohmann::json::json_pointer("/balls/0/tier"), 3},
      {"a tier of 4096", nlohmann::json::json_pointer("/balls/1/tier"), 4096},
      {"a held ball the dropper cannot carry", nlohmann::json::json_pointer("/held"), 64},
      {"a preview of no droppable tier", nlohmann::json::json_pointer("/numberBall"), 128},
      {"a position off any field", nlohmann::json::json_pointer("/balls/0/x"), 1e9},
      {"a negative score", nlohmann::json::json_pointer("/scorce"), -1},
      {"a score past 32 bits", nlohmann::json::json_pointer("/scorce"), 1LL << 40},
      {"an unlock marker of 8", nlohmann::json::json_pointer("/achieve"), 8},
      {"a pacing count of 7", nlohmann::json::json_pointer("/count"), 7},
      {"a delay of an hour", nlohmann::json::json_pointer("/previewIn"), 3600},
      {"a flag given as a number", nlohmann::json::json_pointer("/balls/0/reward"), 1},
      {"an even increment", nlohmann::json::json_pointer("/randomInc"), 2},
      {"a list that is no list", nlohmann::json::json_pointer("/balls"), "many"},
  };
  for (const Case& c : cases) {
    nlohmann::json bad = good;
    bad[c.at] = c.value;
    // A fresh string for each case, so that an earlier reason cannot pass for this one's.
    std::string error;
    EXPECT_FALSE(RunState::FromText(bad.dump(), error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  // A missing field must not silently take a default: the text is refused and the reason names the
  // field.
  nlohmann::json missing = good;
  missing.erase("bestAtStart");
  std::string error;
  EXPECT_FALSE(RunState::FromText(missing.dump(), error));
  EXPECT_NE(error.find("bestAtStart"), std::string::npos) << error;
  // An empty text, valid JSON of the wrong kind, a text cut short, and the right version with
  // nothing else: FromText has to return failure for each, not throw.
  for (const char* text : {"", "null", "[]", "{", "{\"version\":1}"})
    EXPECT_FALSE(RunState::FromText(text, error)) << text;
}

TEST(RunStateTest, AHeldBallAndAPendingOneExcludeEachOther) {
  RunState s = Sample();
  // A ball in the dropper and another due in 0.2 s contradict each other, though each value is
  // valid alone.
  s.held = 8;
  s.spawnBallIn = 0.2f;
  std::string error;
  EXPECT_FALSE(RunState::FromText(s.ToText(), error));
  // A negative delay means that no placement is pending, which makes the same state with a held 8
  // acceptable.
  s.spawnBallIn = -1;
  EXPECT_TRUE(RunState::FromText(s.ToText(), error)) << error;
}

}  // namespace
}  // namespace zv
