// A relaunchable app for the engagement tests: the app's engine (AppFixture) at a set clock,
// a boot scene with the engagement components, and a scheduler that records every call.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/NotificationScheduler.h"
#include "platform/services/Services.h"
#include "platform/services/StoreTestSupport.h"
#include "scenes/Scenes.h"
#include "services/HandleFireBase.h"
#include "services/NotificationController.h"
#include "support/AppFixture.h"
#include "ui/RootManager.h"

namespace zv::testing {

// One call made on the scheduler.
struct SchedulerCall {
  enum class Kind { Schedule, CancelAll, Cancel };
  Kind kind;
  NotificationParams params;  // Schedule
  int id = 0;                 // Cancel
};

class RecordingScheduler final : public NotificationScheduler {
 public:
  explicit RecordingScheduler(std::vector<SchedulerCall>& calls) : calls_(calls) {}
  bool Schedule(const NotificationParams& params) override {
    calls_.push_back({SchedulerCall::Kind::Schedule, params, 0});
    return params.delaySeconds > 0;
  }
  void CancelAll() override { calls_.push_back({SchedulerCall::Kind::CancelAll, {}, 0}); }
  void Cancel(int id) override { calls_.push_back({SchedulerCall::Kind::Cancel, {}, id}); }

 private:
  std::vector<SchedulerCall>& calls_;
};

class EngageFixture : public AppFixture {
 protected:
  static constexpr const char* kBootScene = "EngageBoot";

  // What the boot scene holds.
  struct Boot {
    bool fireBase = true;
    bool notifications = true;
    bool testFlag = false;  // RootManager::isTestNotifile
    bool recordNotifications = true;
  };

  ~EngageFixture() override { engine.reset(); }

  // Starts the app at local time `at` on the data folder and loads the boot scene.
  void Launch(LocalDateTime at, std::uint64_t seed = 1) {
    launchedAt = at;
    LaunchOptions options;
    options.seed = seed;
    options.clock = at;
    Services& services = AppFixture::Launch(options).System<Services>();
    if (boot.recordNotifications) services.UseNotifications(std::make_unique<RecordingScheduler>(calls));
    RegisterScenes(*engine);
    engine->RegisterScene(kBootScene, [this](Engine& e) { BuildBoot(e); });
    logMark = Log::Next();
    calls.clear();
    engine->LoadScene(kBootScene);
  }

  Services& services() { return engine->System<Services>(); }

  // Texts of the log lines since the launch, with "E: " before error lines.
  std::vector<std::string> LogSinceLaunch() const {
    std::vector<std::string> lines;
    for (const LogLine& l : Log::Since(logMark))
      lines.push_back((l.level == LogLevel::Error ? "E: " : "") + l.text);
    return lines;
  }
  bool Logged(const std::string& text) const {
    for (const std::string& l : LogSinceLaunch())
      if (l == text) return true;
    return false;
  }

  // The records handed to the scheduler since the launch, in order.
  std::vector<NotificationParams> Scheduled() const {
    std::vector<NotificationParams> out;
    for (const SchedulerCall& c : calls)
      if (c.kind == SchedulerCall::Kind::Schedule) out.push_back(c.params);
    return out;
  }
  // Local time a record is due, from the launch time and its delay.
  LocalDateTime FireOf(const NotificationParams& p) const {
    return LocalDateTime::FromSeconds(launchedAt.ToSeconds() + static_cast<std::int64_t>(p.delaySeconds));
  }

  ScratchFolder& data = folder;  // the data folder, kept across launches
  Boot boot;
  NotificationData days;  // the boot scene's notification days
  std::vector<SchedulerCall> calls;
  LocalDateTime launchedAt;
  std::int64_t logMark = 0;

 private:
  void BuildBoot(Engine& e) {
    auto& root = e.CreateObject("RootManager").AddComponent<RootManager>();
    root.isTestNotifile = boot.testFlag;
    if (boot.fireBase) e.CreateObject("HandleFireBase").AddComponent<HandleFireBase>();
    if (boot.notifications)
      e.CreateObject("NotificationController").AddComponent<NotificationController>().notificationData = days;
  }
};

}  // namespace zv::testing
