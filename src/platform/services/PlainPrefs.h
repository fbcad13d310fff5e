// The engine's plain stored preferences (the rank board, the notification counters):
// the typed API of KeyedPrefs, kept in memory, written to "prefs.json" in the data
// folder only by an explicit Flush, atomically and without a signature. The file is the
// JSON table of PrefTable.h. Game code reaches it with PlainPrefs::Of(Engine::Current()).
#pragma once
#include <string>

#include "platform/engine/Engine.h"
#include "platform/services/KeyedPrefs.h"
#include "platform/services/PrefFile.h"
#include "platform/services/PrefTable.h"

namespace zv {

class PlainPrefs final : public EngineSystem, public KeyedPrefs {
 public:
  static constexpr const char* kFileName = "prefs.json";

  // Opens the engine's data folder file (memory only without a data folder).
  explicit PlainPrefs(Engine& engine);
  // Opens the file at `path` (memory only when empty).
  explicit PlainPrefs(std::string path);

  static PlainPrefs& Of(Engine& engine) { return engine.System<PlainPrefs>(); }

  // Writes every value to disk atomically; true once durable, false with an error line.
  bool Flush() { return file_.Store(table_.Encode()); }
  bool Save() override { return Flush(); }

  const PrefValue* Find(std::string_view key) const override { return table_.Find(key); }
  void ForEach(const std::function<void(const std::string&, const PrefValue&)>& visit) const override {
    table_.ForEach(visit);
  }
  const std::string& path() const { return file_.path(); }

 protected:
  void Put(std::string_view key, PrefValue value) override { table_.Put(key, std::move(value)); }
  bool Erase(std::string_view key) override { return table_.Erase(key); }

 private:
  PrefFile file_;
  PrefTable table_;
};

}  // namespace zv
