// The start of the app: the loading bar's pace and its one app-open offer, RootManager
// surviving into "MainGame", the interstitial cap routine, and the interface scaling mode.
#include <gtest/gtest.h>

#include <memory>

#include "platform/present/Button.h"
#include "platform/present/Camera.h"
#include "platform/present/CanvasScaler.h"
#include "platform/present/Image.h"
#include "platform/present/Screen.h"
#include "platform/services/PlainPrefs.h"
#include "platform/services/Services.h"
#include "platform/services/StoreTestSupport.h"
#include "scenes/Scenes.h"
#include "support/AppFixture.h"
#include "storage/GameData.h"
#include "ui/LoadingMana.h"
#include "ui/UIMeage.h"
#include "ui/UiFixture.h"

namespace zv::testing {
namespace {

// Tests step the engine by hand in frames of this length, so 60 frames are one second of engine
// time and waits can be counted exactly.
constexpr double kFrame = 1.0 / 60;

// An engine as the app builds it, with no scene loaded yet.
struct Launch {
  // The scenes are registered here, before a test asks for one by name; the seed and the version
  // are the two things a test may vary.
  explicit Launch(std::uint64_t seed = 1, std::string version = "1.0.0") {
    Log::SetEcho(false);
    LaunchOptions options;
    options.seed = seed;
    engine = GameEngine(folder.path(), options,
                        [&version](EngineConfig& config) { config.app.version = version; });
    RegisterScenes(*engine);
  }
  void Frames(int n) { zv::testing::Frames(*engine, n, kFrame); }
  // Declared before the engine on purpose: members are destroyed in reverse order, so the engine
  // shuts down while its folder still exists.
  ScratchFolder folder;
  std::unique_ptr<Engine> engine;
};

// Plays the whole loading scene once per seed, each time in a new engine. With timeLoad at 3, a
// pace between 0.5 and 2 gives a load of 6 s at the slowest and 1.5 s at the fastest.
TEST(LoadingTest, TheBarFillsInAboutTimeLoadOverOnePointTwoFiveAndOffersOneAppOpenAdBeforeTheLoad) {
  constexpr int kSeeds = 20;
  double total = 0;
  for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
    Launch launch(seed);
    // The spy is in place before the scene loads, so a request made as early as the first frame is
    // counted too.
    auto& appOpen = launch.engine->CreateObject("AppOpenAdManager").AddComponent<AppOpenSpy>();
    launch.engine->LoadScene("Loading");
    LoadingMana* bar = launch.engine->FindFirst<LoadingMana>();
    ASSERT_NE(bar, nullptr);
    ASSERT_FLOAT_EQ(bar->timeLoad, 3.0f);
    int frames = 0;
    int offeredAt = -1;
    // The limit of 600 frames is 10 s, well above the slowest load of 6 s; a stuck bar therefore
    // fails the scene check below instead of hanging the test.
    while (launch.engine->sceneName() == "Loading" && frames < 600) {
      launch.Frames(1);
      ++frames;
      // Keeps the first frame that showed a request. Frames count from 1, so -1 still means that
      // no offer was made.
      if (offeredAt < 0 && appOpen.requests > 0) offeredAt = frames;
    }
    ASSERT_EQ(launch.engine->sceneName(), "MainGame") << "seed " << seed;
    EXPECT_EQ(appOpen.requests, 1) << "seed " << seed;
    EXPECT_GT(offeredAt, 0);
    EXPECT_LT(offeredAt, frames) << "the offer comes before the bar is full, seed " << seed;
    const double seconds = frames * kFrame;
    // Two frames of slack on both bounds, because the load can end only on a whole frame.
    EXPECT_GE(seconds, 1.5 - 2 * kFrame) << "never faster than pace 2";
    EXPECT_LE(seconds, 6.0 + 2 * kFrame) << "never slower than pace 0.5";
    total += seconds;
  }
  // 3 s divided by 1.25, the middle of the paces 0.5 and 2, is 2.4 s. Single runs spread widely
  // around it, so the mean of the 20 seeds is compared.
  EXPECT_NEAR(total / kSeeds, 2.4, 0.1);
}

TEST(LoadingTest, TheBarStartsEmptyAndFollowsProgress) {
  Launch launch;
  launch.engine->LoadScene("Loading");
  LoadingMana* bar = launch.engine->FindFirst<LoadingMana>();
  ASSERT_NE(bar, nullptr);
  EXPECT_FLOAT_EQ(bar->imgFill->fillAmount(), 0);
  // Half a second is at most 1 of the 3 units at pace 2, so the scene is still loading and the bar
  // pointer is still valid.
  launch.Frames(30);
  EXPECT_FLOAT_EQ(bar->imgFill->fillAmount(), bar->currentTime / bar->timeLoad);
  EXPECT_GE(bar->speed, 0.5f);
  EXPECT_LE(bar->speed, 2.0f);
}

TEST(LoadingTest, TheAppWideObjectsSurviveIntoMainGameAndTheirCopiesThere) {
  Launch launch(1, "2.10.3");
  launch.engine->LoadScene("Loading");
  launch.Frames(1);
  RootManager* root = RootManager::Instance.get();
  ASSERT_NE(root, nullptr);
  // The dots are dropped and the digits joined: "2.10.3" becomes "2103".
  EXPECT_EQ(root->version, "2103");
  EXPECT_FALSE(root->InNewVersion);
  EXPECT_TRUE(root->isCapInter) << "the first interstitial of a launch must be possible";
  EXPECT_TRUE(root->isShowAds);
  root->isShowAoA = false;  // a value set at run time, to tell the copy from the original
  ASSERT_NE(AdsManager::Instance.get(), nullptr);
  const AdsManager* ads = AdsManager::Instance.get();
  EXPECT_NE(ads->btn_X_ads.get(), nullptr);
  EXPECT_FALSE(ads->_loadingAds->activeSelf());

  launch.engine->LoadScene("MainGame");
  launch.Frames(1);
  // The same pointer shows that the new scene's copy did not take over Instance; the changed flag
  // on the next line shows that the survivor's fields were not reset either.
  EXPECT_EQ(RootManager::Instance.get(), root);
  EXPECT_FALSE(root->isShowAoA);
  EXPECT_EQ(AdsManager::Instance.get(), ads);
  // A second visit of the loading scene makes copies that remove themselves.
  launch.engine->LoadScene("Loading");
  // Gives the copies a frame to go before the objects are counted.
  launch.Frames(1);
  int roots = 0;
  launch.engine->ForEachObject([&](SceneObject& o) { roots += o.GetComponent<RootManager>() ? 1 : 0; });
  EXPECT_EQ(roots, 1);
  EXPECT_EQ(RootManager::Instance.get(), root);
}

TEST(LoadingTest, ADeviceOverrideSwitchesAdsOffFromTheNextLaunch) {
  Launch launch;
  // Written before the scene loads, since the value is taken up when the scene's RootManager is
  // set up. The key names the component and the field, so isCapInter keeps its own value.
  PlainPrefs::Of(*launch.engine).SetBool("scene.RootManager.isShowAds", false);
  launch.engine->LoadScene("Loading");
  ASSERT_NE(RootManager::Instance.get(), nullptr);
  EXPECT_FALSE(RootManager::Instance->isShowAds);
  EXPECT_TRUE(RootManager::Instance->isCapInter);
}

// ---------------------------------------------------------------- interstitial cap

struct CapCase {
  int timeInterAds;
  double reopensAfter;  // seconds after CappingInter; < 0: never
};

class CappingTest : public ::testing::TestWithParam<CapCase> {};

// The expected delay is timeInterAds minus 2 seconds, which gives three courses: positive waits,
// zero reopens within the call, and negative stays shut.
TEST_P(CappingTest, TheCapReopensTimeInterAdsMinusTwoSecondsLaterWithTheLoadRequest) {
  const CapCase c = GetParam();
  Launch launch;
  RootManager& root = MakeRoot(*launch.engine, true);
  AdsSpy& ads = MakeAdsSpy(*launch.engine);
  GameData::SetTimeInterAds(c.timeInterAds);
  launch.Frames(5);
  const double start = launch.engine->time();
  root.CappingInter();
  // With 2 s configured the delay is 0, so the cap is open again and the load is requested before
  // a single frame has run.
  if (c.reopensAfter == 0) {
    EXPECT_TRUE(root.isCapInter);
    EXPECT_EQ(ads.Count("LoadInter"), 1);
    return;
  }
  EXPECT_FALSE(root.isCapInter);
  // "Never" is checked by watching the cap for 60 s.
  const double end = c.reopensAfter > 0 ? c.reopensAfter : 60;
  // Checks frame by frame up to 0.05 s before the due time. The six frames after the loop add 0.1
  // s and so step over it: for a delay of 28 s, from about 27.95 to 28.05.
  while (launch.engine->time() - start < end - 0.05) {
    launch.Frames(1);
    ASSERT_FALSE(root.isCapInter) << "at " << launch.engine->time() - start << " s";
    ASSERT_EQ(ads.Count("LoadInter"), 0);
  }
  launch.Frames(6);
  EXPECT_EQ(root.isCapInter, c.reopensAfter > 0);
  EXPECT_EQ(ads.Count("LoadInter"), c.reopensAfter > 0 ? 1 : 0);
}

// The delays are 30 - 2 = 28, 5 - 2 = 3 and 2 - 2 = 0. Settings 1 and 0 fall below zero, which -1
// marks as never.
INSTANTIATE_TEST_SUITE_P(Delays, CappingTest,
                         ::testing::Values(CapCase{30, 28}, CapCase{5, 3}, CapCase{2, 0}, CapCase{1, -1},
                                           CapCase{0, -1}));

TEST(CappingTest, EachClosedInterstitialShutsTheCapAgain) {
  Launch launch;
  RootManager& root = MakeRoot(*launch.engine, true);
  MakeAdsSpy(*launch.engine);
  // 4 s configured makes each routine last 2 s.
  GameData::SetTimeInterAds(4);
  root.CappingInter();
  launch.Frames(60);
  root.CappingInter();  // a second close while the first routine still runs
  EXPECT_FALSE(root.isCapInter);
  // 66 frames bring the time to 2.1 s after the first call but only 1.1 s after the second, so it
  // must be the first routine that opened the cap.
  launch.Frames(66);
  EXPECT_TRUE(root.isCapInter) << "the first routine expires 2 s after its start";
  // Now 3.1 s after the first call, the second routine has ended as well, and the cap stays open.
  launch.Frames(60);
  EXPECT_TRUE(root.isCapInter);
}

// ---------------------------------------------------------------- interface scaling

struct AspectCase {
  int width, height;
  float match;  // 0: follow the width, 1: the height
};

class UIMeageTest : public ::testing::TestWithParam<AspectCase> {};

TEST_P(UIMeageTest, TheAspectRatioPicksTheScalingMode) {
  const AspectCase c = GetParam();
  Launch launch;
  launch.engine->System<Screen>().SetSize(c.width, c.height);
  SceneObject& cam = launch.engine->CreateObject("Main Camera");
  cam.SetTag(Camera::kMainTag);
  auto& camera = cam.AddComponent<Camera>();
  SceneObject& canvas = launch.engine->CreateObject("Canvas");
  auto& scaler = canvas.AddComponent<CanvasScaler>();
  // Starts at a value that is neither expected answer, so a component that wrote nothing would
  // fail every case.
  scaler.matchWidthOrHeight = 0.5f;
  auto& meage = canvas.AddComponent<UIMeage>();
  meage.mainCamera = &camera;
  meage.can = &scaler;
  launch.Frames(1);
  EXPECT_EQ(scaler.matchWidthOrHeight, c.match) << c.width << " x " << c.height;
}

// r is the longer side over the shorter. The exact values pin the edges: 1.6 still follows the
// height while 1.78 follows the width, and 1.3 follows the width although 1.33 and 1.25 on either
// side of it follow the height.
INSTANTIATE_TEST_SUITE_P(Screens, UIMeageTest,
                         ::testing::Values(AspectCase{1080, 2340, 0},    // r ≈ 2.17
                                           AspectCase{1536, 2048, 1},    // r ≈ 1.33, a tablet
                                           AspectCase{1080, 1920, 0},    // r ≈ 1.78
                                           AspectCase{1200, 1920, 1},    // r exactly 1.6
                                           AspectCase{1000, 1300, 0},    // r exactly 1.3
                                           AspectCase{2340, 1080, 0},    // turned: the longer side counts
                                           AspectCase{1000, 1250, 1}));  // r 1.25

}  // namespace
}  // namespace zv::testing
