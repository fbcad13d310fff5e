// The catalogue of the values the game keeps between launches. Each property reads or
// writes one 32-bit integer through UtilGame's GetDataInt/SetDataInt with the child
// "none" (stored key: property key + "_none_" + application identifier). Booleans are
// stored as 1 and 0 and read true only for exactly 1. Nothing is cached: every get
// reads the store, every set saves at once.
//
// Static only; main thread only; an engine must be current.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zv {

// A list of parameterless listeners, raised in subscription order.
class MusicChangedNotification {
 public:
  using Listener = std::function<void()>;
  using Token = std::uint64_t;
  // Returns the token that Unsubscribe takes.
  Token Subscribe(Listener listener);
  void Unsubscribe(Token token);
  // Calls every listener once. A listener may subscribe or unsubscribe meanwhile;
  // the change takes effect from the next raise.
  void Raise() const;
  bool empty() const { return listeners_.empty(); }

 private:
  std::vector<std::pair<Token, Listener>> listeners_;
  Token next_ = 1;
};

class GameData {
 public:
  GameData() = delete;

  // Stored keys, in declaration order of the catalogue.
  static constexpr std::string_view kMusic = "Music", kLe128 = "Le128", kLe256 = "Le256", kLe512 = "Le512",
                                    kLe1024 = "Le1024", kSound = "Sound", kNoAds = "NoAds", kN64 = "N64",
                                    kN128 = "N128", kN256 = "N256", kN512 = "N512", kTutorial = "Tutorial",
                                    kVibrate = "Vibrate", kHint = "Hint", kRank = "Rank",
                                    kNumberBone = "NumberBone", kTimeInterAds = "TimeInterAds",
                                    kTimeRewardAds = "TimeRewardAds", kBestScore = "BestScore",
                                    kSavedRun = "SavedRun";

  // Background music switch (default on). Setting it raises OnMusicChanged afterwards.
  static bool Music();
  static void SetMusic(bool value);
  // First merge into 128 / 256 / 512 / 1024 has happened: 1 (default 0).
  static std::int32_t Le128();
  static void SetLe128(std::int32_t value);
  static std::int32_t Le256();
  static void SetLe256(std::int32_t value);
  static std::int32_t Le512();
  static void SetLe512(std::int32_t value);
  static std::int32_t Le1024();
  static void SetLe1024(std::int32_t value);
  // Sound-effect switch (default on). Read on every ball contact.
  static bool Sound();
  static void SetSound(bool value);
  static std::int32_t NoAds();
  static void SetNoAds(std::int32_t value);
  // A ball of 64 / 128 / 256 / 512 has come into play: 1 (default 0).
  static std::int32_t N64();
  static void SetN64(std::int32_t value);
  static std::int32_t N128();
  static void SetN128(std::int32_t value);
  static std::int32_t N256();
  static void SetN256(std::int32_t value);
  static std::int32_t N512();
  static void SetN512(std::int32_t value);
  static std::int32_t Tutorial();
  static void SetTutorial(std::int32_t value);
  static bool Vibrate();
  static void SetVibrate(bool value);
  static std::int32_t Hint();
  static void SetHint(std::int32_t value);
  // The player's simulated position on the result rank list (default 900).
  static std::int32_t Rank();
  static void SetRank(std::int32_t value);
  // The score shown on the result rank list (default 0).
  static std::int32_t NumberBone();
  static void SetNumberBone(std::int32_t value);
  // Seconds between an interstitial and the next (default 0).
  static std::int32_t TimeInterAds();
  static void SetTimeInterAds(std::int32_t value);
  static std::int32_t TimeRewardAds();
  static void SetTimeRewardAds(std::int32_t value);
  // The highest final score of a run on this device (default 0); written when a run ends
  // with a score above it.
  static std::int32_t BestScore();
  static void SetBestScore(std::int32_t value);
  // The run in progress, as its saved text (RunState), or empty when none is kept. A string,
  // unlike the rest of the catalogue. Setting the text it already holds writes nothing; a new
  // text is saved without waiting for the disk (UtilGame::SetDataStringSoon).
  static std::string SavedRun();
  static void SetSavedRun(std::string_view text);
  // Drops the saved run, on disk at once.
  static void ForgetSavedRun();

  // Raised after every write of Music. Belongs to the current engine, so listeners
  // end with it (as with a process that ends).
  static MusicChangedNotification& OnMusicChanged();
};

}  // namespace zv
