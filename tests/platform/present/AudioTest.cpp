// Audio sources: one-shots and clips that end, loops, stop, mute, hidden sources.
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/present/AudioSource.h"
#include "platform/present/AudioSystem.h"
#include "support/Frames.h"

namespace zv {
namespace {

// Plays clips on one source and checks which voices remain as the engine steps in 0.01 s frames. A
// voice starts with Play or PlayOneShot and is gone once its clip has run out, the source is
// stopped or its object is hidden; a looping main clip goes on. The engine is declared before the
// source because the source's initializer already uses it.
class AudioTest : public ::testing::Test {
 protected:
  void Seconds(double s) { zv::testing::Seconds(engine, s, 0.01); }
  std::size_t Voices() {
    std::size_t n = 0;
    engine.System<AudioSystem>().ForEachVoice([&](const AudioSource&, const AudioSource::Voice&) { ++n; });
    return n;
  }
  Engine engine;
  AudioSource& source = engine.CreateObject("Fx").AddComponent<AudioSource>();
  AudioClip hit{"hit", 0.5f};
};

TEST_F(AudioTest, OneShotEndsAfterItsClipsLengthOnUnscaledTime) {
  engine.SetTimeScale(0);  // sound ignores the game's time scale
  source.PlayOneShot(hit, 0.5f);
  // Set after the one-shot began, yet it counts: 0.8 times the shot's own 0.5 gives the 0.4
  // expected below.
  source.volume = 0.8f;
  EXPECT_TRUE(source.isPlaying());
  // Just short of the clip's 0.5 s; the later 0.02 s brings the total to 0.51.
  Seconds(0.49);
  EXPECT_TRUE(source.isPlaying());
  source.ForEachVoice([&](const AudioSource::Voice& v) {
    EXPECT_TRUE(v.oneShot);
    EXPECT_FLOAT_EQ(source.EffectiveVolume(v), 0.4f);
  });
  Seconds(0.02);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(Voices(), 0u);
}

TEST_F(AudioTest, MainClipEndsUnlessLoopingAndStopEndsEverything) {
  source.clip = hit;
  source.Play();
  Seconds(0.6);
  EXPECT_FALSE(source.isPlaying());

  source.loop = true;
  source.Play();
  source.PlayOneShot(AudioClip("mix5", 0.2f));
  EXPECT_EQ(Voices(), 2u);
  Seconds(1.3);
  EXPECT_TRUE(source.isPlaying());
  // 1.3 s is two full passes of the 0.5 s clip plus 0.3 s.
  EXPECT_NEAR(source.time(), 0.3f, 1e-3f);
  EXPECT_EQ(Voices(), 1u);  // the one-shot ended, the loop goes on

  source.PlayOneShot(hit);
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(Voices(), 0u);
}

TEST_F(AudioTest, MutedSourceKeepsPlayingSilently) {
  source.clip = hit;
  source.mute = true;
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  // Muting zeroes the volume but keeps the voice, so the clip still runs out on time.
  source.ForEachVoice([&](const AudioSource::Voice& v) { EXPECT_EQ(source.EffectiveVolume(v), 0.0f); });
  Seconds(0.6);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioTest, HiddenSourceIsSilent) {
  source.clip = hit;
  source.Play();
  source.object().SetActive(false);
  EXPECT_FALSE(source.isPlaying());
  source.Play();
  source.PlayOneShot(hit);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(engine.System<AudioSystem>().sources().empty());

  AudioSource copy(source);  // scene values only
  EXPECT_EQ(copy.clip, hit);
  EXPECT_FALSE(AudioClip());
}

}  // namespace
}  // namespace zv
