// One row's record on the rank popup: the name shown and a score slot. A plain value,
// copied freely.
#pragma once
#include <string>

namespace zv {

struct PlayerInfo {
  std::string Username;
  int valueBone = 0;  // every record is made with 0; no row reads it
};

}  // namespace zv
