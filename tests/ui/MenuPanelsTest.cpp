// The menu row over the field and the panels behind it: settings switches and their sounds,
// the tutorial, the hide-interface toggle, and the banner/MRec/dropper pattern every panel
// shares.
#include <gtest/gtest.h>

#include "platform/present/AudioSource.h"
#include "storage/AudioManager.h"
#include "storage/GameData.h"
#include "ui/UiFixture.h"

namespace zv::testing {
namespace {

// Tests here tap the scene's buttons by path and read the results from three places: which objects
// are shown, the game's isPlay flag, which is true while dropping is stopped, and the ordered call
// list of the ads spy. A test that cares about one step first notes the list's length and then
// compares only what was added after it.
class MenuPanelsTest : public PanelTest {
 protected:
  AudioSource& Music() { return *AudioManager::Instance->musicSources_Home; }
  // Tap sounds sounding now on the effect sources.
  int Clicks() {
    int n = 0;
    for (const Ref<AudioSource>& fx : AudioManager::Instance->listFxSound)
      fx->ForEachVoice([&](const AudioSource::Voice& v) { n += v.clip.name() == "btn" ? 1 : 0; });
    return n;
  }
};

TEST_F(MenuPanelsTest, EachMenuButtonOpensItsPanelAndStopsTheDropper) {
  const std::pair<const char*, const char*> buttons[] = {{"BtnSetting", "PanelSetting"},
                                                         {"BtnTutorial", "PanelTutorial"},
                                                         {"BtnGemNext", "PanelGemNext"},
                                                         {"BtnRung", "PanelRewardConfim"}};
  for (const auto& [button, panel] : buttons) {
    Tap(std::string("*/PanelGameplay/") + button);
    EXPECT_TRUE(Shown("Canvas/" + std::string(panel))) << button;
    EXPECT_TRUE(game().isPlay) << panel;
    // Hidden directly instead of through a close button, so that one loop serves panels whose
    // buttons differ.
    engine->Find("Canvas/" + std::string(panel))->SetActive(false);
    // Waits past the 0.65 s after which dropping resumes, so the flag is clear again before the
    // next button is tried.
    Seconds(0.7);
    EXPECT_FALSE(game().isPlay) << panel;
  }
}

TEST_F(MenuPanelsTest, TheSceneStartShowsTheBanner) {
  // Compares the whole list without a mark: the banner is the first and only ad call the scene
  // start makes.
  EXPECT_EQ(ads->calls, std::vector<std::string>{"showBanner"});
}

TEST_F(MenuPanelsTest, SettingsShowTheStoredSwitchesAndSwapBannerForMRec) {
  // Stored before the panel opens, because the panel takes its switch faces from the stored values
  // at that moment. Music off and sound on also show that the two pairs are set independently.
  GameData::SetMusic(false);
  const std::size_t mark = ads->calls.size();
  Tap("*/BtnSetting");
  EXPECT_EQ(ads->Since(mark), (std::vector<std::string>{"HideBanner", "ShowMRec"}));
  EXPECT_FALSE(Shown("*/PanelSetting/BtnMusicOn"));
  EXPECT_TRUE(Shown("*/PanelSetting/BtnMusicOff"));
  EXPECT_TRUE(Shown("*/PanelSetting/BtnSoundOn"));
  EXPECT_FALSE(Shown("*/PanelSetting/BtnSoundOff"));
  const std::size_t open = ads->calls.size();
  Tap("*/PanelSetting/BtnExit");
  EXPECT_FALSE(Shown("Canvas/PanelSetting"));
  // The lists must match exactly, so an extra interstitial call would fail here.
  EXPECT_EQ(ads->Since(open), (std::vector<std::string>{"showBanner", "HideMRec"}))
      << "closing the settings asks no interstitial";
}

TEST_F(MenuPanelsTest, MusicOffThenOnRestartsTheTrackFromItsStart) {
  // Lets the track run well past its start; otherwise a restart could not be told from a resume.
  Seconds(2);
  ASSERT_TRUE(Music().isPlaying());
  ASSERT_GT(Music().time(), 1.5f);
  Tap("*/BtnSetting");
  // The button named "On" is the face shown while music is on, so tapping it switches the music
  // off, and the "Off" button switches it back on.
  Tap("*/PanelSetting/BtnMusicOn");
  EXPECT_FALSE(GameData::Music());
  EXPECT_FALSE(Music().isPlaying());
  EXPECT_TRUE(Shown("*/PanelSetting/BtnMusicOff"));
  Seconds(1);
  Tap("*/PanelSetting/BtnMusicOff");
  EXPECT_TRUE(GameData::Music());
  EXPECT_TRUE(Music().isPlaying());
  // A resumed track would stand at about 2 s, where it was stopped.
  EXPECT_LT(Music().time(), 0.05f) << "from the beginning, not where it stopped";
  EXPECT_TRUE(Shown("*/PanelSetting/BtnMusicOn"));
}

TEST_F(MenuPanelsTest, TheSoundSwitchClicksWithTheOldValue) {
  GameData::SetSound(false);
  Tap("*/BtnSetting");
  // The click is decided before the value flips. Going from off to on is therefore silent, and
  // going from on to off still clicks once.
  Tap("*/PanelSetting/BtnSoundOff");
  EXPECT_TRUE(GameData::Sound());
  EXPECT_EQ(Clicks(), 0) << "sound was off when the switch was tapped";
  EXPECT_TRUE(Shown("*/PanelSetting/BtnSoundOn"));
  Tap("*/PanelSetting/BtnSoundOn");
  EXPECT_FALSE(GameData::Sound());
  EXPECT_EQ(Clicks(), 1) << "sound was on when the switch was tapped";
}

TEST_F(MenuPanelsTest, ClosingTheTutorialBringsTheBannerBackAndAsksForAnInterstitial) {
  Tap("*/BtnTutorial");
  ASSERT_TRUE(Shown("Canvas/PanelTutorial"));
  const std::size_t mark = ads->calls.size();
  Tap("*/PanelTutorial/BtnExit");
  EXPECT_FALSE(Shown("Canvas/PanelTutorial"));
  // The order counts too: the banner is back and the MRec hidden before the interstitial is asked
  // for.
  EXPECT_EQ(ads->Since(mark), (std::vector<std::string>{"showBanner", "HideMRec", "showIntertital"}));
}

// The timer belongs to the hide that started it, and opening another panel does not cancel it.
// Timeline: settings close at 0, the tutorial opens at 0.3 s, the flag is still set at 0.63 s and
// is cleared at 0.65 s.
TEST_F(MenuPanelsTest, DroppingResumesThreeQuartersOfASecondAfterAHideEvenWithAnotherPanelOpen) {
  Tap("*/BtnSetting");
  Tap("*/PanelSetting/BtnExit");
  const double closed = engine->time();
  Seconds(0.3);
  Open("PanelTutorial");
  EXPECT_TRUE(game().isPlay);
  while (engine->time() - closed < 0.63) Frames(1);
  EXPECT_TRUE(game().isPlay);
  // Two more frames carry the time from just past 0.63 s over the 0.65 s mark.
  Frames(2);
  EXPECT_FALSE(game().isPlay) << "the earlier hide's timer clears it, 0.65 s after that hide";
  EXPECT_TRUE(Shown("Canvas/PanelTutorial"));
}

TEST_F(MenuPanelsTest, TheHideInterfaceToggleHidesTheMenuThenShowsIt) {
  const char* menu[] = {"BtnSetting", "BtnTutorial", "BtnGemNext", "BtnRung"};
  Tap("*/BtnOffUI");
  for (const char* b : menu) EXPECT_FALSE(Shown(std::string("Canvas/PanelGameplay/") + b)) << b;
  EXPECT_TRUE(Shown("*/BtnOffUI")) << "the toggle itself stays";
  // The same button brings the menu back, which works only because it did not hide itself with the
  // others.
  Tap("*/BtnOffUI");
  for (const char* b : menu) EXPECT_TRUE(Shown(std::string("Canvas/PanelGameplay/") + b)) << b;
}

TEST_F(MenuPanelsTest, TheNewUnlockPanelLeavesTheBannerToItsCloseButton) {
  Open("PanelNewUnlock");
  std::size_t mark = ads->calls.size();
  // First the panel is hidden without its button, then below it is closed with it. The difference
  // between the two call lists shows that the ad calls come from the button and not from the
  // hidden step.
  engine->Find("Canvas/PanelNewUnlock")->SetActive(false);
  EXPECT_TRUE(ads->Since(mark).empty()) << "its hidden step restores nothing but dropping";
  Open("PanelNewUnlock");
  // The mark is taken again after the reopening, whose own ad calls must not be counted.
  mark = ads->calls.size();
  Tap("*/PanelNewUnlock/BtnExit");
  EXPECT_EQ(ads->Since(mark), (std::vector<std::string>{"showBanner", "HideMRec", "showIntertital"}));
}

TEST_F(MenuPanelsTest, AFirstMergeIntoAMilestoneShowsItsCelebration) {
  // Two 64s meet: the first 128 on this device.
  SceneObject* tmpl = engine->Find("Ball64");
  game().SpawnProduct(tmpl->ref(), {-0.8f, -8.5f, 0});
  game().SpawnProduct(tmpl->ref(), {0.8f, -8.5f, 0});
  // Stops as soon as the panel appears. The limit of 240 frames keeps a merge that never happens
  // from looping forever and leaves the failure to the assertion below.
  for (int i = 0; i < 240 && !Shown("Canvas/PanelNewUnlock"); ++i) Frames(1);
  ASSERT_TRUE(Shown("Canvas/PanelNewUnlock"));
  EXPECT_TRUE(Shown("Canvas/PanelNewUnlock/effect128"));
  // One effect belongs to each milestone, and those of the others must stay hidden.
  for (const char* other : {"effect256", "effect512", "effect1024"})
    EXPECT_FALSE(Shown(std::string("Canvas/PanelNewUnlock/") + other)) << other;
  EXPECT_TRUE(game().isPlay);
}

TEST_F(MenuPanelsTest, APanelOpenWhenItsSceneGoesLeavesNothingBehind) {
  Tap("*/BtnSetting");
  ASSERT_TRUE(Shown("Canvas/PanelSetting"));
  const std::size_t mark = ads->calls.size();
  // The panel is still open, so its hidden step runs in the middle of the unload, when the objects
  // it would normally talk to are going away.
  engine->LoadScene("Loading");
  EXPECT_TRUE(ads->Since(mark).empty()) << "no banner brought back for a scene that is gone";
  Frames(1);
  int controllers = 0;
  // A controller found now could only have been created during or after the unload, since the
  // loading scene is expected to have none.
  engine->ForEachObject([&](SceneObject& o) { controllers += o.GetComponent<GameController>() != nullptr; });
  EXPECT_EQ(controllers, 0) << "the hidden step must not make a bare controller while the scene unloads";
}

}  // namespace
}  // namespace zv::testing
