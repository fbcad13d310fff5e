// ads.json: the shipped file is valid, a user file overrides it key by key, and a malformed
// file is refused with its path, line and what is wrong while the earlier values stay.
#include <gtest/gtest.h>

#include "AdTestSupport.h"

namespace zv {
namespace {

using testing::ErrorsSince;
using testing::ScratchFolder;

// Loads the configuration twice: first directly with an empty user folder, which gives the
// reference values, then through an Engine whose data folder holds an override.
TEST(AdConfig, ShippedFileIsValidAndAUserFileOverridesItKeyByKey) {
  Log::SetEcho(false);
  const std::int64_t mark = Log::Next();
  const AdConfig shipped = AdConfig::Load(ZELVORA_DATA_DIR, "");
  EXPECT_TRUE(ErrorsSince(mark).empty());
  // These checks fix the shape of the shipped values and not their text, so an id may change as
  // long as it keeps its length or its slash.
  EXPECT_FALSE(shipped.mediation.sdkKey.empty());
  EXPECT_EQ(shipped.mediation.rewarded.id.size(), 16u);
  EXPECT_EQ(shipped.second.testDeviceId.size(), 32u);
  EXPECT_FALSE(shipped.second.keyword.empty());
  EXPECT_NE(shipped.second.appOpen.id.find('/'), std::string::npos);

  ScratchFolder user;
  // Sets two keys of one unit. The rewarded id and the interstitial fill rate must still be the
  // shipped ones, which shows that neither the unit nor the section is replaced as a whole.
  user.Write("ads.json", R"({"mediation": {"rewarded": {"fillRate": 0.25, "latency": 4}}})");
  EngineConfig ec;
  ec.app.configDir = ZELVORA_DATA_DIR;
  ec.app.dataDir = user.path();
  Engine engine(ec);
  const AdConfig& c = engine.System<AdServices>().config();
  EXPECT_DOUBLE_EQ(c.mediation.rewarded.fillRate, 0.25);
  EXPECT_DOUBLE_EQ(c.mediation.rewarded.latency, 4);
  EXPECT_EQ(c.mediation.rewarded.id, shipped.mediation.rewarded.id);
  EXPECT_DOUBLE_EQ(c.mediation.interstitial.fillRate, shipped.mediation.interstitial.fillRate);
  // The mark dates from before the first load, so this covers both loads.
  EXPECT_TRUE(ErrorsSince(mark).empty());
}

TEST(AdConfig, MalformedUserFileIsRefusedWithPathLineAndReasonKeepingTheShippedValues) {
  Log::SetEcho(false);
  const testing::RefusedFile cases[] = {
      {"{\n  \"mediation\": {\n    \"sdkKey\": \"k\"\n    \"initLatency\": 1\n  }\n}\n", 4, "syntax error"},
      {"{\n  \"mediation\": {\n    \"rewarded\": {\n      \"fillRate\": 1.5\n    }\n  }\n}\n", 4,
       "'mediation/rewarded/fillRate' must be a number from 0 to 1, got 1.5"},
      {"{\n  \"second\": {\n    \"interstitial\": {\"latency\": 1},\n    \"keywords\": \"x\"\n  }\n}\n", 4,
       "unknown key 'second/keywords'"},
      {"{\n  \"mediation\": {\n    \"banner\": {\n      \"id\": \"ABC\"\n    }\n  }\n}\n", 4,
       "'mediation/banner/id' must be 16 lowercase hexadecimal digits, got \"ABC\""},
      {"{\n  \"mediation\": {\"rewarded\": {\"networks\": []}}\n}\n", 2, "must be a non-empty array"},
  };
  const AdConfig shipped = AdConfig::Load(ZELVORA_DATA_DIR, "");
  for (const testing::RefusedFile& c : cases) {
    ScratchFolder user;
    user.Write("ads.json", c.text);
    // Taken anew for each case, so errors of earlier cases are not counted.
    const std::int64_t mark = Log::Next();
    const AdConfig got = AdConfig::Load(ZELVORA_DATA_DIR, user.path());
    EXPECT_TRUE(testing::OneErrorAt(mark, user.path() + "/ads.json", c.line, c.reason)) << c.text;
    EXPECT_DOUBLE_EQ(got.mediation.rewarded.fillRate, shipped.mediation.rewarded.fillRate);
    EXPECT_EQ(got.mediation.banner.id, shipped.mediation.banner.id);
    EXPECT_EQ(got.second.keyword, shipped.second.keyword);
    EXPECT_DOUBLE_EQ(got.mediation.initLatency, shipped.mediation.initLatency);
  }
}

}  // namespace
}  // namespace zv
