// The analytics service as the game sees it: named events with no parameter, one parameter
// or an array of named parameters; user properties; the collection switch. Reached through
// Services (engine.System<Services>().analytics()); called on the main thread, though the
// shipped implementation is safe from any thread.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zv {

// One named event parameter: a string, a whole number or a double.
struct AnalyticsParameter {
  using Value = std::variant<std::string, std::int64_t, double>;
  AnalyticsParameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
  AnalyticsParameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
  AnalyticsParameter(std::string n, std::int64_t v) : name(std::move(n)), value(v) {}
  AnalyticsParameter(std::string n, int v) : name(std::move(n)), value(std::int64_t{v}) {}
  AnalyticsParameter(std::string n, double v) : name(std::move(n)), value(v) {}

  std::string name;
  Value value;
};

class AnalyticsService {
 public:
  // The service's predefined names.
  static constexpr const char* kEventLevelStart = "level_start";
  static constexpr const char* kEventLevelUp = "level_up";
  static constexpr const char* kParameterLevel = "level";
  static constexpr const char* kUserPropertySignUpMethod = "sign_up_method";

  virtual ~AnalyticsService() = default;

  // Collection is on from the first launch; while it is off, events are dropped.
  virtual void SetCollectionEnabled(bool enabled) = 0;
  virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;

  void LogEvent(std::string_view name) { Send(name, {}); }
  void LogEvent(std::string_view name, std::string_view parameter, double value) {
    Send(name, {{std::string(parameter), value}});
  }
  void LogEvent(std::string_view name, std::string_view parameter, std::int64_t value) {
    Send(name, {{std::string(parameter), value}});
  }
  void LogEvent(std::string_view name, std::string_view parameter, int value) {
    Send(name, {{std::string(parameter), std::int64_t{value}}});
  }
  void LogEvent(std::string_view name, std::string_view parameter, std::string_view value) {
    Send(name, {{std::string(parameter), std::string(value)}});
  }
  void LogEvent(std::string_view name, const char* parameter, const char* value) {
    LogEvent(name, std::string_view(parameter), std::string_view(value));
  }
  // Parameters keep their order.
  void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
    Send(name, parameters);
  }

 protected:
  // Every LogEvent ends here, with the parameters in the caller's order.
  virtual void Send(std::string_view name, const std::vector<AnalyticsParameter>& parameters) = 0;
};

}  // namespace zv
