// Sound output through SDL2_mixer on SDL's dummy driver: the mixer opens, each voice gets a
// channel that plays, loops, follows volume and mute, and stops with its source; a missing
// device falls back to silence with one line; the game's clips are made with the right shape.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <stdlib.h>

#include <cmath>
#include <set>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/present/AudioSource.h"
#include "platform/present/AudioSystem.h"
#include "platform/sdl/AudioOutput.h"
#include "scenes/GameSounds.h"
#include "support/Frames.h"

namespace zv {
namespace {

// Plays AudioSource components and compares what AudioOutput makes of them with the mixer's own
// channels. A test calls Start, changes its sources, then calls Sync to hand the engine's
// AudioSystem to the output; StateOf afterwards answers by voice id. A change to a source is
// therefore checked only after another Sync. The GameSounds tests at the end need no device: they
// make clips by name and examine the samples.
class AudioOutputTest : public ::testing::Test {
 protected:
  // SDL reads this variable when it opens audio, so it has to be set before the first Start.
  static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
  ~AudioOutputTest() override {
    // Members are destroyed after this body, so without the reset the output would close only
    // after SDL has shut down.
    output.reset();
    SDL_Quit();
  }

  // The output calls this maker when it needs a clip's samples. It counts the calls and writes a
  // sine at half amplitude; 0.06 radians a sample is about 421 Hz at a rate of 44100.
  void Start() {
    output = std::make_unique<AudioOutput>([this](AudioClip& clip, int rate) {
      ++made;
      // Returning without SetSamples leaves the clip empty, which the test of a silent clip relies
      // on.
      if (clip.name() == "silent") return;
      std::vector<float> s(static_cast<std::size_t>(clip.length() * static_cast<float>(rate)));
      for (std::size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(static_cast<float>(i) * 0.06f);
      clip.SetSamples(std::move(s), rate, 1);
    });
  }

  AudioSource& Source(const std::string& name, float seconds, bool loop = false) {
    auto& s = engine.CreateObject(name).AddComponent<AudioSource>();
    s.clip = AudioClip(name, seconds);
    s.loop = loop;
    return s;
  }

  // Finds the voice started by Play, as opposed to PlayOneShot. The result is 0 when the source
  // has no such voice, so an id needed after the sound ends must be fetched while it still plays.
  static std::uint64_t MainVoice(const AudioSource& s) {
    std::uint64_t id = 0;
    s.ForEachVoice([&](const AudioSource::Voice& v) {
      if (!v.oneShot) id = v.id;
    });
    return id;
  }

  void Sync() { output->Sync(engine.System<AudioSystem>()); }

  Engine engine;
  std::unique_ptr<AudioOutput> output;
  int made = 0;
};

TEST_F(AudioOutputTest, PlayingLoopingVolumeMuteAndStoppingFollowTheSources) {
  Start();
  ASSERT_TRUE(output->open());
  EXPECT_EQ(output->driver(), "dummy");
  AudioSource& once = Source("once", 0.2f);
  AudioSource& music = Source("music", 0.2f, true);
  once.volume = 0.5f;
  once.Play();
  music.Play();
  Sync();
  const auto a = output->StateOf(MainVoice(once));
  const auto b = output->StateOf(MainVoice(music));
  // Stops the test here if either voice is unknown, since both states are dereferenced below.
  ASSERT_TRUE(a && b);
  EXPECT_NE(a->channel, b->channel);
  EXPECT_TRUE(a->mixing && b->mixing);
  EXPECT_FALSE(a->looping);
  EXPECT_TRUE(b->looping);
  // MIX_MAX_VOLUME is 128, so a source volume of 0.5 becomes 64.
  EXPECT_EQ(a->volume, MIX_MAX_VOLUME / 2);
  EXPECT_EQ(b->volume, MIX_MAX_VOLUME);

  music.mute = true;
  Sync();
  EXPECT_EQ(output->StateOf(MainVoice(music))->volume, 0);

  // Past the clips' length: the single pass is over, the loop goes on.
  const std::uint64_t onceVoice = MainVoice(once);
  zv::testing::Frames(engine, 15);
  Sync();
  EXPECT_FALSE(output->StateOf(onceVoice));
  EXPECT_FALSE(Mix_Playing(a->channel));
  EXPECT_TRUE(output->StateOf(MainVoice(music)));

  music.Stop();
  Sync();
  EXPECT_EQ(output->activeVoices(), 0u);
  EXPECT_FALSE(Mix_Playing(b->channel));
  EXPECT_EQ(made, 2) << "each clip is made once, however often it plays";
}

TEST_F(AudioOutputTest, OneShotsTakeChannelsOfTheirOwnAndHidingASourceSilencesIt) {
  Start();
  AudioSource& fx = Source("fx", 0.3f);
  const AudioClip tick("tick", 0.3f);
  fx.Play();
  fx.PlayOneShot(tick);
  fx.PlayOneShot(tick, 0.25f);
  Sync();
  std::set<int> channels;
  // A set drops duplicates, so a size of 3 proves that no two voices share a channel, even the two
  // that play the same clip.
  fx.ForEachVoice([&](const AudioSource::Voice& v) { channels.insert(output->StateOf(v.id)->channel); });
  EXPECT_EQ(channels.size(), 3u);
  std::vector<int> volumes;
  fx.ForEachVoice([&](const AudioSource::Voice& v) { volumes.push_back(output->StateOf(v.id)->volume); });
  // Voices come in the order they were started: 0.25 of 128 is 32 for the last one.
  EXPECT_EQ(volumes, (std::vector<int>{128, 128, 32}));

  fx.object().SetActive(false);
  Sync();
  EXPECT_EQ(output->activeVoices(), 0u);
  for (int c : channels) EXPECT_FALSE(Mix_Playing(c));
}

TEST_F(AudioOutputTest, AClipLeftWithoutSamplesIsFollowedSilently) {
  Start();
  AudioSource& s = Source("silent", 0.5f);
  s.Play();
  Sync();
  const auto state = output->StateOf(MainVoice(s));
  ASSERT_TRUE(state);
  // The voice is still tracked although nothing is mixed for it, and it counts as active until its
  // source stops.
  EXPECT_FALSE(state->mixing);
  s.Stop();
  Sync();
  EXPECT_EQ(output->activeVoices(), 0u);
}

TEST_F(AudioOutputTest, NoAudioDeviceFallsBackToTheDummyDriverWithOneLine) {
  // The disk driver cannot open a file in a folder that does not exist: a device that fails.
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", "/nonexistent-folder/zelvora-audio.raw", 1);
  // Marks the log's place before Start, so that only lines written from here on are counted.
  const std::int64_t before = Log::Next();
  Start();
  // SetUpTestSuite runs once for the whole suite, so the variable is put back here for the tests
  // that follow.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_TRUE(output->open());
  EXPECT_EQ(output->driver(), "dummy");
  const auto lines = Log::Since(before);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, LogLevel::Error);
  EXPECT_NE(lines[0].text.find("no audio device"), std::string::npos) << lines[0].text;
  EXPECT_NE(lines[0].text.find("apt-get install"), std::string::npos) << lines[0].text;
}

// Crossings of zero per second: rises with the pitch of a tone.
double Crossings(const std::vector<float>& s, int rate) {
  int n = 0;
  // Zero counts as positive, so a sample of exactly 0 is not taken for two crossings. A pure tone
  // crosses twice a period: 440 Hz gives about 880.
  for (std::size_t i = 1; i < s.size(); ++i)
    if ((s[i - 1] < 0) != (s[i] < 0)) ++n;
  return n * static_cast<double>(rate) / static_cast<double>(s.size());
}

TEST(GameSoundsTest, EveryClipOfTheScenesIsMadeAtItsDeclaredLength) {
  const std::pair<const char*, float> clips[] = {
      {"bg", 16},     {"btn", 0.08f}, {"congra", 0.9f}, {"fanfare", 1.4f}, {"hit", 0.15f},
      {"lose", 1.2f}, {"best", 1.4f}, {"land", 0.12f},  {"mix0", 0.35f},   {"mix9", 0.35f}};
  for (const auto& [name, length] : clips) {
    SCOPED_TRACE(name);
    AudioClip clip(name, length);
    ASSERT_TRUE(GameSounds::Make(clip, 22050));
    EXPECT_EQ(clip.sampleRate(), 22050);
    EXPECT_EQ(clip.channels(), 1);
    // Rounded, not cut off: 0.08f is slightly below 0.08, and times 22050 it falls just short of
    // 1764, which truncation would turn into 1763.
    EXPECT_EQ(clip.samples().size(),
              static_cast<std::size_t>(std::lround(static_cast<double>(length) * 22050)));
    float peak = 0;
    for (float v : clip.samples()) peak = std::max(peak, std::fabs(v));
    // The lower bound rules out a clip that is all but silent, the upper one samples beyond full
    // scale.
    EXPECT_GT(peak, 0.2f);
    EXPECT_LE(peak, 1.0f);
  }
  AudioClip unknown("whistle", 1);
  // An unknown name is refused and the clip is left untouched.
  EXPECT_FALSE(GameSounds::Make(unknown, 22050));
  EXPECT_TRUE(unknown.samples().empty());
}

TEST(GameSoundsTest, MergeSoundsRiseInPitchWithTheTier) {
  // Each tier has to be strictly higher than the one before; starting from 0, even the first must
  // cross zero at least once.
  double previous = 0;
  for (int tier = 0; tier < 10; ++tier) {
    AudioClip clip("mix" + std::to_string(tier), 0.35f);
    ASSERT_TRUE(GameSounds::Make(clip, 44100));
    const double pitch = Crossings(clip.samples(), 44100);
    EXPECT_GT(pitch, previous) << "tier " << tier;
    previous = pitch;
  }
}

TEST(GameSoundsTest, TheBackgroundTuneLoopsWithoutAJumpAndIsTheSameEveryTime) {
  AudioClip a("bg", 16), b("bg", 16);
  GameSounds::Make(a, 22050);
  GameSounds::Make(b, 22050);
  // Compared sample for sample, so making the tune may not depend on anything left over from an
  // earlier call.
  EXPECT_EQ(a.samples(), b.samples());
  const auto& s = a.samples();
  // The step from the last sample to the first is no larger than steps inside the tune.
  float largest = 0;
  for (std::size_t i = 1; i < s.size(); ++i) largest = std::max(largest, std::fabs(s[i] - s[i - 1]));
  EXPECT_LE(std::fabs(s.front() - s.back()), largest);
}

}  // namespace
}  // namespace zv
