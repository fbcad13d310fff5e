// Where the shipped configuration (data/) is at run time: found relative to the executable, so
// that an installed game and a build tree both work and no build machine's path is in the binary.
#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace zv {

// No folder of shipped configuration was found; what() names the places looked at, on one line.
class ShippedDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ShippedData {
 public:
  // A file every folder of shipped configuration holds; a candidate without it is passed over.
  static constexpr const char* kMarker = "rank_board.json";

  // $ZELVORA_CONFIG_DIR when set and not empty (taken as given), else the first of
  // Candidates(ExecutableDir()) that holds kMarker. Throws ShippedDataError.
  static std::string Locate();

  // The places looked at for an executable in `exeDir`, in order: the installed layout
  // (<exeDir>/../share/games/zelvora, as `cmake --install` and the .deb lay it out), then the build
  // tree's copy of data/ next to the game (<exeDir>/data) or one folder up (<exeDir>/../data,
  // for the test and benchmark programs in their subfolders).
  static std::vector<std::filesystem::path> Candidates(const std::filesystem::path& exeDir);

  // The first of `candidates` that holds kMarker, as a normal absolute path. Throws
  // ShippedDataError naming them all when none does.
  static std::string First(const std::vector<std::filesystem::path>& candidates);

  // The folder of the running executable (/proc/self/exe resolved). Throws ShippedDataError.
  static std::filesystem::path ExecutableDir();
};

}  // namespace zv
