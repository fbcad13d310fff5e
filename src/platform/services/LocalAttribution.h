// The attribution SDK that ships: in-app events become {"n", "name", "values": {...}} and
// revenue records {"n", "revenue": {...}} lines of attribution.jsonl through the EventLog.
#pragma once
#include <atomic>

#include "platform/services/AttributionService.h"
#include "platform/services/EventLog.h"

namespace zv {

class LocalAttribution final : public AttributionService {
 public:
  // `log` must outlive this service.
  explicit LocalAttribution(EventLog& log) : log_(log) {}

  // Events sent before Start are recorded too, as the SDK queues them until it starts.
  void Start(std::string_view devKey, bool debug) override;
  void SendEvent(std::string_view name, const StringMap& values) override;
  void LogAdRevenue(const AdRevenueRecord& record) override;

  bool started() const { return started_.load(); }
  bool debug() const { return debug_.load(); }

 private:
  EventLog& log_;
  std::atomic<bool> started_{false};
  std::atomic<bool> debug_{false};
};

}  // namespace zv
