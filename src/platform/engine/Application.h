// Application facts the game may ask for: package identifier, version, platform,
// and whether the device can reach the internet (the driver can switch it).
#pragma once
#include <atomic>
#include <string>

namespace zv {

enum class Platform { Android, Desktop, Web };

struct ApplicationFacts {
  std::string identifier = "com.zelvora.game";
  std::string version = "1.0.0";
  Platform platform = Platform::Desktop;
  bool internetReachable = true;
  // Folder of everything the game stores for this user (created by the app at start).
  std::string dataDir;
  // Folder of the shipped configuration (JSON files of data/).
  std::string configDir;
};

class Application {
 public:
  explicit Application(ApplicationFacts facts)
      : facts_(std::move(facts)), online_(facts_.internetReachable) {}
  const std::string& identifier() const { return facts_.identifier; }
  const std::string& version() const { return facts_.version; }
  Platform platform() const { return facts_.platform; }
  const std::string& dataDir() const { return facts_.dataDir; }
  const std::string& configDir() const { return facts_.configDir; }
  // Read from any thread.
  bool internetReachable() const { return online_.load(std::memory_order_relaxed); }
  void SetInternetReachable(bool online) { online_.store(online, std::memory_order_relaxed); }

  // The current engine's facts.
  static Application& Current();

 private:
  ApplicationFacts facts_;
  std::atomic<bool> online_;
};

}  // namespace zv
