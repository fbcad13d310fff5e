// The result rank list's row set-ups.
#include "rank/Item_Cus2.h"

#include <algorithm>
#include <cstdint>

#include "platform/present/Image.h"
#include "platform/present/Text.h"
#include "rank/LeaderBoardData_Custom.h"

namespace zv {
namespace {

// Bytes are taken as unsigned so that those of UTF-8 letters, 0x80 and up, count as visible. A
// line holding just the "\r" left over from a CRLF file counts as blank.
bool HasVisibleText(const std::string& line) {
  return std::any_of(line.begin(), line.end(), [](unsigned char c) { return c > ' ' && c != 0x7f; });
}

}  // namespace

// Uses no random state: the mixed bits of the rank choose first the length, then each syllable.
std::string Item_Cus2::StandInName(int rank) {
  static constexpr const char* kSyllables[] = {"ka", "ro", "mi",  "zen", "tu", "va",  "lor", "shi",
                                               "ne", "bo", "dra", "xi",  "pa", "quo", "lu",  "fen"};
  constexpr std::uint64_t kCount = sizeof kSyllables / sizeof kSyllables[0];
  // A splitmix64 mix of the rank: neighbouring ranks get unrelated names.
  std::uint64_t h = static_cast<std::uint64_t>(static_cast<std::int64_t>(rank)) + 0x9E3779B97F4A7C15ULL;
  h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ULL;
  h = (h ^ (h >> 27)) * 0x94D049BB133111EBULL;
  h ^= h >> 31;
  std::string name;
  // The lowest bit picks two or three syllables and is then dropped, so the length does not
  // influence which syllables follow.
  const int parts = 2 + static_cast<int>(h % 2);
  h /= 2;
  // Each syllable uses up one base-16 digit of the hash: a digit of 0 gives "ka", 3 gives "zen".
  for (int p = 0; p < parts; ++p, h /= kCount) name += kSyllables[h % kCount];
  // Relies on every syllable starting with a lowercase ASCII letter; there are at least two, so
  // the first character exists.
  name[0] = static_cast<char>(name[0] - 'a' + 'A');
  return name;
}

void Item_Cus2::Tint(const Color& c, bool labels) {
  if (Image* i = sprite.get()) i->color = c;
  if (Image* i = sprite2.get()) i->color = c;
  if (!labels) return;
  for (const Ref<Text>& label : {username, rankname, valuename})
    if (Text* t = label.get()) t->color = c;
}

void Item_Cus2::Show(const std::string& name, int shownRank, int shownValue) {
  if (Text* t = username.get()) t->text = name;
  if (Text* t = rankname.get()) t->text = std::to_string(shownRank);
  if (Text* t = valuename.get()) t->text = std::to_string(shownValue);
}

void Item_Cus2::SetUp(int Rank, int Value) {
  rank = Rank;
  value = Value;
  if (Text* t = rankname.get()) t->text = std::to_string(Rank);
  if (Text* t = valuename.get()) t->text = std::to_string(Value);
}

// Only the labels and tints change; the rank and value fields keep what SetUp last stored.
void Item_Cus2::SetUp_Player(int Rank, int Value) {
  Tint(color, true);
  Show("YOU", Rank <= 0 ? 1 : Rank, Value);
}

void Item_Cus2::SetUp_Enemy(int Rank, int Value) {
  Tint(color2, false);
  _usernames = LeaderBoardData_Custom::SplitLines(usernamesText ? *usernamesText : std::string());
  // The list counts from zero, so rank 1 takes the second line of the text. The range test must
  // come before the lookup, which would otherwise index outside the list.
  const bool hasLine = Rank >= 0 && static_cast<std::size_t>(Rank) < _usernames.size() &&
                       HasVisibleText(_usernames[static_cast<std::size_t>(Rank)]);
  Show(hasLine ? _usernames[static_cast<std::size_t>(Rank)] : StandInName(Rank), Rank <= 0 ? 1 : Rank,
       Value < 0 ? 0 : Value);
}

}  // namespace zv
