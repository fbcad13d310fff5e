// notifications.json as a user's replacement in the data folder; a refusal is one error line
// naming the file, and what is accepted keeps the promises Parse makes.
#include <cstdlib>

#include "FuzzSupport.h"
#include "services/NotificationData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const zv::fuzz::Scratch& dir = zv::fuzz::TheScratch();
  const std::string file = dir.Write(zv::NotificationData::kFileName, zv::fuzz::Bytes(data, size));
  const zv::NotificationData days = zv::NotificationData::Load("", dir.path());
  for (const zv::NotificationDay& day : days.list_NotificationDays)
    for (const zv::NotificationTime& t : day.list_Times)
      if (t.list_StrInfor.empty() || t.list_Title.size() < t.list_StrInfor.size()) std::abort();
  for (const zv::LogLine& line : zv::Log::Since(0))
    if (line.level == zv::LogLevel::Error && line.text.find(file) == std::string::npos) std::abort();
  return 0;
}
