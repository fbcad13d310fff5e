// The settings every player may need: the colour-blind-safe palette, reduced motion and
// haptics, each a switch in the settings panel that shows, stores (plain preferences, 1 on)
// and applies its value at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/BallBase.h"
#include "game/ScreenShake.h"
#include "platform/engine/Log.h"
#include "platform/present/Animator.h"
#include "platform/present/Camera.h"
#include "platform/present/Image.h"
#include "platform/present/SpriteRenderer.h"
#include "platform/services/PlainPrefs.h"
#include "scenes/Palette.h"
#include "storage/PlayerSettings.h"
#include "ui/UiFixture.h"

namespace zv::testing {
namespace {

// Taps the switches in the settings panel and compares what a switch's face says with the stored
// integer and with what balls, board, camera and vibrator then do. The helpers read each side on
// its own: captions from the scene, values from the plain preferences, vibrations from the log.
// SaysOn needs the panel open, because with it closed neither caption is shown and its own check
// fails. Tests that look for an effect first record a resting value or a log mark, then act, then
// run frames.
class PlayerSettingsTest : public PanelTest {
 protected:
  // The fallback of -1 tells a key that was never written from a stored 0 (off) or 1 (on).
  int Stored(std::string_view key) { return PlainPrefs::Of(*engine).GetInt(key, -1); }
  // Whether the switch's face says on (and only one caption shows).
  bool SaysOn(const std::string& name) {
    const bool on = Shown("*/PanelSetting/" + name + "/On");
    EXPECT_NE(on, Shown("*/PanelSetting/" + name + "/Off")) << name;
    return on;
  }
  SceneObject& Spawn(int tier, float x, float y) {
    return *game().SpawnProduct(engine->Find(TierAt(tier).tag)->ref(), {x, y, 0});
  }
  static const SpriteRenderer& Picture(const SceneObject& ball) {
    return *ball.FindChild("Sprite")->GetComponent<SpriteRenderer>();
  }
  // `since` is a mark taken with Log::Next() just before the action, so ticks from earlier merges
  // stay out of the count.
  int Vibrations(std::int64_t since) {
    const auto lines = Log::Since(since);
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const LogLine& l) {
      return l.text == "Vibrator: vibrate " + std::to_string(BallBase::kTickMs) + " ms";
    }));
  }
};

TEST_F(PlayerSettingsTest, EachSwitchShowsStoresAndFlipsItsValue) {
  struct Case {
    const char* button;
    std::string_view key;
    bool byDefault;
  };
  const Case cases[] = {{"BtnColorBlind", PlayerSettings::kColorBlind, false},
                        {"BtnReducedMotion", PlayerSettings::kReducedMotion, false},
                        {"BtnHaptics", PlayerSettings::kHaptics, true}};
  Tap("*/BtnSetting");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    EXPECT_EQ(SaysOn(c.button), c.byDefault);
    // The face is read before anything is stored, so it must come from the default and not from a
    // saved value.
    EXPECT_EQ(Stored(c.key), -1) << "nothing stored until the player chooses";
    Tap(std::string("*/PanelSetting/") + c.button);
    // For haptics, on by default, the first tap stores 0 and the second 1; for the other two it is
    // 1 and then 0.
    EXPECT_EQ(Stored(c.key), c.byDefault ? 0 : 1);
    EXPECT_EQ(SaysOn(c.button), !c.byDefault);
    Tap(std::string("*/PanelSetting/") + c.button);
    EXPECT_EQ(Stored(c.key), c.byDefault ? 1 : 0);
    EXPECT_EQ(SaysOn(c.button), c.byDefault);
  }
  // What the file holds is what the next launch reads.
  PlainPrefs reread(PlainPrefs::Of(*engine).path());
  // Two taps brought both switches back to their defaults, yet the values were written: a missing
  // key would give -1 here, not 1 or 0.
  EXPECT_EQ(reread.GetInt(PlayerSettings::kHaptics, -1), 1);
  EXPECT_EQ(reread.GetInt(PlayerSettings::kColorBlind, -1), 0);
}

TEST_F(PlayerSettingsTest, TheStoredValuesShowWhenThePanelOpens) {
  // Set in code before the panel opens, so the faces must be read from the settings on opening.
  // Reduced motion is left alone and shows its default, off.
  PlayerSettings::SetColorBlind(true);
  PlayerSettings::SetHaptics(false);
  Tap("*/BtnSetting");
  EXPECT_TRUE(SaysOn("BtnColorBlind"));
  EXPECT_FALSE(SaysOn("BtnReducedMotion"));
  EXPECT_FALSE(SaysOn("BtnHaptics"));
}

TEST_F(PlayerSettingsTest, TheColourBlindPaletteRecoloursEveryBallAtOnceAndNewOnes) {
  const SceneObject& before = Spawn(64, -3, -8);
  Frames(1);
  const auto& standard = palette::ColoursOf(TierAt(64), palette::kStandard);
  const auto& safe = palette::ColoursOf(TierAt(64), palette::kColorBlindSafe);
  EXPECT_EQ(Picture(before).color, standard.face);
  Tap("*/BtnSetting");
  Tap("*/PanelSetting/BtnColorBlind");
  EXPECT_EQ(Picture(before).color, safe.face) << "a ball already on the board";
  EXPECT_EQ(Picture(before).labelColor, safe.label);
  const SceneObject& after = Spawn(64, 3, -8);  // apart, so that the two never merge
  Frames(1);
  EXPECT_EQ(Picture(after).color, safe.face) << "a ball made afterwards";
  // The preview is a canvas Image and not a ball's SpriteRenderer, so it needs its own check; at
  // the start it shows tier 2.
  const Image* preview = engine->Find("*/Next/img2")->GetComponent<Image>();
  EXPECT_EQ(preview->color, palette::ColoursOf(TierAt(2), palette::kColorBlindSafe).face) << "the preview";
  Tap("*/PanelSetting/BtnColorBlind");
  EXPECT_EQ(Picture(after).color, standard.face);
}

TEST_F(PlayerSettingsTest, ReducedMotionStopsThePopTheBounceAndTheShakeButNotTheirEffects) {
  // Gives the picture's x scale two frames after the ball is made, while a pop would still be
  // running; 1 is the resting size.
  const auto popScale = [&](float x) {
    const SceneObject& ball = Spawn(16, x, -8);
    Frames(2);
    return ball.FindChild("Sprite")->transform().localScale().x;
  };
  // Measured before the switch is tapped: it proves that two frames are enough to catch a pop,
  // without which the later check for 1 would mean little.
  EXPECT_NE(popScale(-3), 1.0f) << "a new ball pops by default";
  Tap("*/BtnSetting");
  Tap("*/PanelSetting/BtnReducedMotion");
  Tap("*/PanelSetting/BtnExit");
  EXPECT_EQ(popScale(3), 1.0f);

  Camera* camera = Camera::Main();
  const Vec3 rest = camera->transform().position();
  game().scene.shake->ShakeFuntion();
  game().scene.anim->Play("Bound");
  // A playing state with a non-zero speed would move the board, so an unchanged scale below comes
  // from the setting and not from a stopped animator.
  game().scene.anim->speed = 1;
  SceneObject& board = game().scene.anim->object();
  const Vec3 boardScale = board.transform().localScale();
  // Compared on each of the 20 frames, because a shake or bounce that ended back at rest would
  // pass a single check at the end.
  for (int i = 0; i < 20; ++i) {
    Frames(1);
    EXPECT_EQ(camera->transform().position(), rest);
    EXPECT_EQ(board.transform().localScale(), boardScale);
  }
  EXPECT_FALSE(game().scene.objLose->activeInHierarchy()) << "the lose trigger still rests after a shake";

  // A continue still clears balls from the board; only the camera stays still.
  for (int i = 0; i < 8; ++i) Spawn(8, -4.0f + static_cast<float>(i), -8);
  Frames(1);
  const std::size_t before = game().object().children().size();
  Open("PanelLose");
  Frames(1);
  Tap("*/PanelLose/BtnContinue");
  // Ads are on in this fixture, so the continue waits for the video's completion; the assertion
  // stops the test before an empty function could be called.
  ASSERT_TRUE(ads->reward);
  ads->reward(true);
  Frames(1);
  EXPECT_LT(game().object().children().size(), before);
  EXPECT_EQ(camera->transform().position(), rest);
}

TEST_F(PlayerSettingsTest, AMergeTicksTheVibratorOnlyWithHapticsOn) {
  std::int64_t mark = Log::Next();
  Spawn(2, -0.4f, -9.2f);
  Spawn(2, 0.4f, -9.2f);
  Seconds(0.5);
  EXPECT_EQ(Vibrations(mark), 1);
  PlayerSettings::SetHaptics(false);
  mark = Log::Next();
  // The second pair lies around x = 4, well away from the ball that the first pair left near x =
  // 0, so only these two should meet.
  Spawn(2, 3.6f, -9.2f);
  Spawn(2, 4.4f, -9.2f);
  Seconds(0.5);
  EXPECT_EQ(Vibrations(mark), 0);
  // Two equal merges at 4 points each make 8. Without this check, a second pair that never touched
  // would also give zero vibrations.
  EXPECT_EQ(game().run.scorce, 8) << "both merges happened";
}

}  // namespace
}  // namespace zv::testing
