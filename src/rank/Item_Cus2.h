// One row of the result rank list: name, rank and score labels over two tinted pictures.
// The player's row reads "YOU" in the player's colour; a rival row takes the username line
// numbered like its rank. Main thread only.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/present/Color.h"

namespace zv {

class Image;
class Text;

class Item_Cus2 : public Component {
 public:
  // ---- scene values and state, in the order the design lists them ----
  Ref<Text> username;
  Ref<Text> rankname;
  Ref<Text> valuename;
  int value = 0;                  // last score given to SetUp
  int rank = 0;                   // last rank given to SetUp
  Color color = Color::White();   // the player's row
  Color color2 = Color::White();  // rival rows
  Ref<Image> sprite;
  Ref<Image> sprite2;
  std::shared_ptr<const std::string> usernamesText;  // line k names rank k
  std::vector<std::string> _usernames;               // split afresh at every rival set-up

  // Keeps both and shows them as they are.
  void SetUp(int Rank, int Value);
  // "YOU", everything tinted with `color`; a rank of 0 or less shows 1.
  void SetUp_Player(int Rank, int Value);
  // The rival of rank `Rank`: pictures tinted with `color2` (labels keep their colour), the
  // name on line `Rank`, a rank of 0 or less shown as 1, a negative score shown as 0. A rank
  // with no line, or a line with nothing visible on it, shows StandInName(Rank) instead.
  void SetUp_Enemy(int Rank, int Value);

  // A made-up name that depends on `rank` only, so a row keeps its name from the first fill
  // to the final one. Never empty.
  static std::string StandInName(int rank);

 private:
  void Tint(const Color& c, bool labels);
  void Show(const std::string& name, int shownRank, int shownValue);
};

}  // namespace zv
