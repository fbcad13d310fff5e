// The catalogue's properties, each one integer through UtilGame, and the engine-owned
// OnMusicChanged listeners.
#include "storage/GameData.h"

#include "platform/engine/Engine.h"
#include "storage/UtilGame.h"

namespace zv {
namespace {
// Typed getters and setters funnel through a few small helpers that add the shared child name and
// the fallback, so the values themselves live in the store and not in this class. The music switch
// also raises a listener list that hangs off the current engine. The saved run takes its own path:
// it is text, it is compared before it is written and its save is deferred, while dropping it
// deletes the key and then saves.
constexpr std::string_view kChild = "none";

std::int32_t ReadInt(std::string_view key, std::int32_t fallback) {
  return UtilGame::GetDataInt(key, fallback, kChild);
}
void WriteInt(std::string_view key, std::int32_t value) { UtilGame::SetDataInt(key, value, kChild); }
// The fallback 1 makes a switch that was never stored read as on. A stored 0, 2 or -1 reads as
// off.
bool ReadBool(std::string_view key) { return ReadInt(key, 1) == 1; }
void WriteBool(std::string_view key, bool value) { WriteInt(key, value ? 1 : 0); }

// Holds the engine's listeners of OnMusicChanged.
class GameDataNotifications final : public EngineSystem {
 public:
  explicit GameDataNotifications(Engine&) {}
  MusicChangedNotification musicChanged;
};
}  // namespace

// Tokens count up from 1 and are not reused, so a token kept after Unsubscribe cannot remove a
// later listener.
MusicChangedNotification::Token MusicChangedNotification::Subscribe(Listener listener) {
  listeners_.emplace_back(next_, std::move(listener));
  return next_++;
}

void MusicChangedNotification::Unsubscribe(Token token) {
  // An unknown token matches nothing and changes nothing. The entries that stay keep their order,
  // which is the order of the raise.
  std::erase_if(listeners_, [token](const auto& entry) { return entry.first == token; });
}

// A listener that an earlier one unsubscribes during the same raise is still called from the copy,
// so what it captures must stay alive until the raise ends.
void MusicChangedNotification::Raise() const {
  const auto snapshot = listeners_;  // listeners may change the list while it is raised
  for (const auto& [token, listener] : snapshot)
    if (listener) listener();
}

MusicChangedNotification& GameData::OnMusicChanged() {
  return Engine::Current().System<GameDataNotifications>().musicChanged;
}

bool GameData::Music() { return ReadBool(kMusic); }
void GameData::SetMusic(bool value) {
  // Written before the raise, so that a listener that calls Music() reads the new value. The raise
  // follows even when the value did not change.
  WriteBool(kMusic, value);
  if (!OnMusicChanged().empty()) OnMusicChanged().Raise();
}

std::int32_t GameData::Le128() { return ReadInt(kLe128, 0); }
void GameData::SetLe128(std::int32_t value) { WriteInt(kLe128, value); }
std::int32_t GameData::Le256() { return ReadInt(kLe256, 0); }
void GameData::SetLe256(std::int32_t value) { WriteInt(kLe256, value); }
std::int32_t GameData::Le512() { return ReadInt(kLe512, 0); }
void GameData::SetLe512(std::int32_t value) { WriteInt(kLe512, value); }
std::int32_t GameData::Le1024() { return ReadInt(kLe1024, 0); }
void GameData::SetLe1024(std::int32_t value) { WriteInt(kLe1024, value); }
bool GameData::Sound() { return ReadBool(kSound); }
void GameData::SetSound(bool value) { WriteBool(kSound, value); }
std::int32_t GameData::NoAds() { return ReadInt(kNoAds, 0); }
void GameData::SetNoAds(std::int32_t value) { WriteInt(kNoAds, value); }
std::int32_t GameData::N64() { return ReadInt(kN64, 0); }
void GameData::SetN64(std::int32_t value) { WriteInt(kN64, value); }
std::int32_t GameData::N128() { return ReadInt(kN128, 0); }
void GameData::SetN128(std::int32_t value) { WriteInt(kN128, value); }
std::int32_t GameData::N256() { return ReadInt(kN256, 0); }
void GameData::SetN256(std::int32_t value) { WriteInt(kN256, value); }
std::int32_t GameData::N512() { return ReadInt(kN512, 0); }
void GameData::SetN512(std::int32_t value) { WriteInt(kN512, value); }
std::int32_t GameData::Tutorial() { return ReadInt(kTutorial, 0); }
void GameData::SetTutorial(std::int32_t value) { WriteInt(kTutorial, value); }
bool GameData::Vibrate() { return ReadBool(kVibrate); }
void GameData::SetVibrate(bool value) { WriteBool(kVibrate, value); }
std::int32_t GameData::Hint() { return ReadInt(kHint, 0); }
void GameData::SetHint(std::int32_t value) { WriteInt(kHint, value); }
std::int32_t GameData::Rank() { return ReadInt(kRank, 900); }
void GameData::SetRank(std::int32_t value) { WriteInt(kRank, value); }
std::int32_t GameData::NumberBone() { return ReadInt(kNumberBone, 0); }
void GameData::SetNumberBone(std::int32_t value) { WriteInt(kNumberBone, value); }
std::int32_t GameData::TimeInterAds() { return ReadInt(kTimeInterAds, 0); }
void GameData::SetTimeInterAds(std::int32_t value) { WriteInt(kTimeInterAds, value); }
std::int32_t GameData::TimeRewardAds() { return ReadInt(kTimeRewardAds, 0); }
void GameData::SetTimeRewardAds(std::int32_t value) { WriteInt(kTimeRewardAds, value); }
std::int32_t GameData::BestScore() { return ReadInt(kBestScore, 0); }
void GameData::SetBestScore(std::int32_t value) { WriteInt(kBestScore, value); }

// The child comes before the default here, the reverse of GetDataInt. Both are string views, so
// swapped arguments would still compile.
std::string GameData::SavedRun() { return UtilGame::GetDataString(kSavedRun, kChild, ""); }
void GameData::SetSavedRun(std::string_view text) {
  // The key test matters for empty text: a missing key also reads as empty, and without the test a
  // first empty text would be taken as already stored.
  if (UtilGame::isHashkeyData(kSavedRun, kChild) && SavedRun() == text) return;
  UtilGame::SetDataStringSoon(kSavedRun, text, kChild);
}
void GameData::ForgetSavedRun() {
  if (!UtilGame::isHashkeyData(kSavedRun, kChild)) return;
  // Deleting alone does not call Save, so SaveData must follow to put the removal on disk.
  UtilGame::DeleteKeyData(kSavedRun, kChild);
  UtilGame::SaveData();
}

}  // namespace zv
