// Splitting the username text and drawing random rival records.
#include "rank/LeaderBoardData_Custom.h"

#include "platform/engine/Random.h"

namespace zv {

std::vector<std::string> LeaderBoardData_Custom::SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) break;
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  // The piece after the last line feed is added even when empty: "a\nb\n" gives "a", "b" and "",
  // and an empty text gives one empty entry.
  lines.push_back(text.substr(start));
  return lines;
}

const std::vector<std::string>& LeaderBoardData_Custom::Usernames() {
  // A split never gives an empty list, so after the first call a changed usernamesText is no
  // longer noticed.
  if (_usernames.empty()) _usernames = SplitLines(usernamesText ? *usernamesText : std::string());
  return _usernames;
}

PlayerInfo LeaderBoardData_Custom::CreatePlayerInfo() {
  const std::vector<std::string>& names = Usernames();
  // The list has at least one entry, so there is an index to draw.
  const int index = Random::Game().Range(0, static_cast<int>(names.size()));
  return {names[static_cast<std::size_t>(index)], 0};
}

}  // namespace zv
