// Shared set-up of the ad service tests: an engine with frames of a quarter second, ad
// services with known units and timings, and a scratch folder for settings files.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/AdServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

#include "support/Frames.h"
#include "support/LogLines.h"
#include "support/ScratchFolder.h"

namespace zv::testing {

// Exactly representable, so latencies land on whole frames.
constexpr double kFrame = 0.25;

// Gives each ad test a fresh Engine whose AdServices run on fixed settings. Fill rate 1 makes
// loads succeed unless a test changes it, and each latency is a whole number of frames: 0.5 s is
// two steps of 0.25 s, 1 s is four. A test sends requests through sdk() or second(), calls Frames
// to let time pass, then checks what arrived.
inline AdConfig TestAdConfig() {
  AdConfig c;
  c.mediation.sdkKey = "test-sdk-key";
  c.mediation.initLatency = 0.5;
  auto unit = [](AdUnitConfig& u, const char* id, double latency) {
    u.id = id;
    u.fillRate = 1;
    u.latency = latency;
    u.networks = {"Alpha Net"};
  };
  unit(c.mediation.banner, "000000000000000b", 0.5);
  unit(c.mediation.mrec, "000000000000000c", 0.5);
  unit(c.mediation.interstitial, "000000000000000a", 1.0);
  unit(c.mediation.rewarded, "000000000000000d", 1.0);
  c.mediation.banner.refresh = 5;
  c.mediation.banner.revenue = 0.0012;
  c.mediation.interstitial.revenue = 0.012;
  c.mediation.interstitial.closeAfter = 2;
  c.mediation.rewarded.rewardAfter = 3;
  c.mediation.rewarded.closeAfter = 4;
  c.mediation.rewarded.adLength = 4;
  c.second.initLatency = 0.25;
  unit(c.second.appOpen, "pub-1/1", 0.5);
  unit(c.second.interstitial, "pub-1/2", 0.5);
  c.second.appOpen.revenue = 0.0025;
  return c;
}

class AdFixture : public ::testing::Test {
 protected:
  AdFixture() : ads(engine.System<AdServices>()) {
    Log::SetEcho(false);
    ads.Configure(TestAdConfig());
  }
  void Frames(int n) { zv::testing::Frames(engine, n, kFrame); }
  MediationSdk& sdk() { return ads.mediation(); }
  SecondAdNetwork& second() { return ads.secondNetwork(); }
  const AdConfig& cfg() const { return ads.config(); }

  // Must stay declared before ads: members are built in declaration order, and ads is bound to a
  // service of this engine.
  Engine engine;
  AdServices& ads;
  const std::thread::id mainThread = std::this_thread::get_id();
};

}  // namespace zv::testing
