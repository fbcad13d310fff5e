// ads.json as a user's override in the data folder: read over the built-in values; a refusal is
// one error line naming the file.
#include <cstdlib>

#include "FuzzSupport.h"
#include "platform/ads/AdConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const zv::fuzz::Scratch& dir = zv::fuzz::TheScratch();
  const std::string file = dir.Write("ads.json", zv::fuzz::Bytes(data, size));
  (void)zv::AdConfig::Load("", dir.path());
  for (const zv::LogLine& line : zv::Log::Since(0))
    if (line.level == zv::LogLevel::Error && line.text.find(file) == std::string::npos) std::abort();
  return 0;
}
