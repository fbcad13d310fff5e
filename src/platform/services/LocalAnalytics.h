// The analytics service that ships: every event becomes one line of analytics.jsonl
// ({"n", "name", "params": [{"name", "value"}, ...]}) through the EventLog.
#pragma once
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/services/AnalyticsService.h"
#include "platform/services/EventLog.h"

namespace zv {

class LocalAnalytics final : public AnalyticsService {
 public:
  // `log` must outlive this service.
  explicit LocalAnalytics(EventLog& log) : log_(log) {}

  void SetCollectionEnabled(bool enabled) override;
  void SetUserProperty(std::string_view name, std::string_view value) override;

  bool collectionEnabled() const;
  std::optional<std::string> userProperty(const std::string& name) const;

 protected:
  void Send(std::string_view name, const std::vector<AnalyticsParameter>& parameters) override;

 private:
  EventLog& log_;
  mutable std::mutex mutex_;
  bool collecting_ = true;
  std::map<std::string, std::string> userProperties_;
};

}  // namespace zv
