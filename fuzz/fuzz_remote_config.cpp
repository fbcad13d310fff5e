// remote_config.json, the local remote-configuration source, as the data folder's copy: read
// when the service starts; a refusal is one error line naming the file and the service still
// answers.
#include <cstdlib>

#include "FuzzSupport.h"
#include "platform/engine/Engine.h"
#include "platform/services/LocalRemoteConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const zv::fuzz::Scratch& dir = zv::fuzz::TheScratch();
  const std::string file = dir.Write(zv::LocalRemoteConfig::kSourceFile, zv::fuzz::Bytes(data, size));
  zv::EngineConfig config;
  config.app.dataDir = dir.path();
  zv::Engine engine(config);
  zv::LocalRemoteConfig remote(engine);
  (void)remote.source();
  (void)remote.GetString("DelayInter");
  for (const zv::LogLine& line : zv::Log::Since(0))
    if (line.level == zv::LogLevel::Error && line.text.find(dir.path()) == std::string::npos) std::abort();
  return 0;
}
