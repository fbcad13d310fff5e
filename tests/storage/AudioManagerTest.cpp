// The music and effect player: the switches, the pool, and the vibrator bridge.
#include <gtest/gtest.h>

#include "game/GameFixture.h"
#include "platform/present/AudioSource.h"
#include "storage/AudioManager.h"
#include "storage/GameData.h"
#include "storage/Vibrator.h"

namespace zv::testing {
namespace {

// Plays music and effects through the game's AudioManager and inspects the sources it drives. The
// fixture runs one frame before each test, after which the home music is expected to be playing.
// The switches are changed through GameData and then a play call follows, so the tests see how
// that call treats the stored setting. BusyFx() counts the effect sources that are playing.
class AudioManagerTest : public GameFixture {
 protected:
  AudioManagerTest() { Frames(1); }
  AudioManager& audio() { return *AudioManager::Instance; }
  AudioSource& music() { return *audio().musicSources_Home; }
  int BusyFx() {
    int n = 0;
    for (const auto& s : audio().listFxSound) n += s->isPlaying();
    return n;
  }
};

TEST_F(AudioManagerTest, MusicLoopsFromStartAndObeysItsSwitch) {
  EXPECT_TRUE(music().isPlaying());
  EXPECT_TRUE(music().loop);
  EXPECT_EQ(music().clip, audio().bg);
  EXPECT_FLOAT_EQ(music().volume, 0.8f);
  GameData::SetMusic(false);
  audio().PlaySound(audio().bg, true);
  EXPECT_FALSE(music().isPlaying());
  EXPECT_TRUE(music().mute);
  GameData::SetMusic(true);
  audio().PlaySound(audio().bg, true);
  EXPECT_TRUE(music().isPlaying());
  EXPECT_FALSE(music().mute);
}

TEST_F(AudioManagerTest, EffectsUseTheFirstFreeSourceAndAFullPoolDropsTheSound) {
  const std::size_t pool = audio().listFxSound.size();
  // No frame is stepped between the calls, and the count below equals the pool size only if each
  // call took a different source.
  for (std::size_t i = 0; i < pool; ++i) audio().PlaySoundFX(audio().congra);
  EXPECT_EQ(BusyFx(), static_cast<int>(pool));
  audio().PlaySoundFX(audio().hit);  // dropped, nothing interrupted
  for (const auto& s : audio().listFxSound) {
    int voices = 0;
    s->ForEachVoice([&](const AudioSource::Voice& v) { voices += v.clip == audio().congra; });
    // Being busy would not prove enough: a source that had switched to the hit clip would still be
    // playing, but would count 0 voices here.
    EXPECT_EQ(voices, 1);
  }
}

TEST_F(AudioManagerTest, SoundOffPlaysNothingAndTouchesNoSource) {
  GameData::SetSound(false);
  // An unchanged volume shows that the switch is checked before the source is prepared.
  const float before = audio().listFxSound[0]->volume;
  audio().PlaySoundFX(audio().btn);
  EXPECT_EQ(BusyFx(), 0);
  EXPECT_EQ(audio().listFxSound[0]->volume, before);
  audio().PlaySoundFX(AudioClip());  // a missing clip is skipped too
  EXPECT_EQ(BusyFx(), 0);
}

TEST_F(AudioManagerTest, MergeClipsAreIndexedByTier) {
  EXPECT_EQ(audio().MixClip(0).name(), "mix0");
  EXPECT_EQ(audio().MixClip(9).name(), "mix9");
  // Tier 10 is past the last clip and gives an empty clip, which tests as false.
  EXPECT_FALSE(audio().MixClip(10));
}

TEST_F(AudioManagerTest, VibratorWritesWhatItWasAskedToTheLog) {
  const auto since = Log::Next();
  Vibrator::Vibrate(120);
  Vibrator::Vibrate({0, 100, 50, 100}, -1);
  Vibrator::Cancel();
  const auto lines = Log::Since(since);
  // One line for each of the three calls, Cancel included. It is fatal because the lines are
  // indexed next.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].text, "Vibrator: vibrate 120 ms");
  EXPECT_EQ(lines[1].text, "Vibrator: pattern 0 100 50 100 repeat -1");
  EXPECT_TRUE(Vibrator::HasVibrator());
}

}  // namespace
}  // namespace zv::testing
