// rank_board.json as a user's override in the data folder (with a usernames file beside it for
// the inputs that name one); a refusal is one error line naming the file.
#include <cstdlib>
#include <fstream>

#include "FuzzSupport.h"
#include "platform/services/RankBoardConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const zv::fuzz::Scratch& dir = zv::fuzz::TheScratch();
  const std::string file = dir.Write(zv::RankBoardConfig::kFileName, zv::fuzz::Bytes(data, size));
  std::ofstream(dir.path() + "/names.txt") << "Ann\nBo\n";
  (void)zv::RankBoardConfig::Load("", dir.path());
  for (const zv::LogLine& line : zv::Log::Since(0))
    if (line.level == zv::LogLevel::Error && line.text.find(dir.path()) == std::string::npos) std::abort();
  return 0;
}
