// Runs the game through the SDL window backend: on the desktop, or offscreen for a
// screenshot. The game comes up exactly as in the headless runs: the App recipe with the
// driver's command registry and its launch hooks (the services among them), so a script of
// driver requests works here too.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/App.h"
#include "app/CommandLine.h"
#include "app/SessionRecorder.h"
#include "platform/host/CommandRegistry.h"
#include "platform/sdl/SdlHost.h"

namespace zv {

class WindowRunner {
 public:
  // Frames run before a screenshot when the command line names none.
  static constexpr std::int64_t kScreenshotFrames = 60;
  // The largest --script file, in bytes: an hour's recording takes about 20 MB.
  static constexpr std::size_t kMaxScriptBytes = 64u << 20;

  // Opens the window (hidden when `offscreen`) and launches the game. `dataDir` must exist and
  // outlive the runner. Throws WindowUnavailable when there is no display to open it on, and
  // RecordError when --record names a file that cannot be written.
  // `insets`: where the device covers the window's edges (see WindowOptions), if it does.
  WindowRunner(const LaunchOptions& options, std::string dataDir, bool offscreen,
               std::function<EdgeInsets()> insets = {});

  // Chooses SDL's drivers for drawing without a display: the offscreen video driver, the
  // software renderer (the same pixels everywhere) and the dummy audio driver, each unless
  // the environment already names one. Call before constructing an offscreen runner.
  static void UseOffscreenDrivers();
  // Where F12 keeps its pictures: screenshot-001.png, -002 ... in `dataDir`, never written
  // through a link that was planted there.
  static std::function<std::optional<std::string>(std::string_view, std::string&)> ScreenshotsIn(
      std::string dataDir);

  // The window until the player quits or --frames have run, after --script if given.
  // Script answers go to `answers`. With --record, the recording is complete on return.
  // Returns the exit code.
  int Play(std::ostream& answers);
  // --script, then --frames frames, then the PNG at --screenshot. Returns the exit code.
  int Screenshot(std::ostream& answers);

  SdlHost& host() { return host_; }
  // The driver's commands, with the launch hooks this runner's game was started with.
  const CommandRegistry& registry() const { return registry_; }
  // Writes the rest of the recording, ending with the game's state; the recording is then
  // complete. Does nothing without --record.
  void FinishRecording();

 private:
  // Runs the script file's requests through the driver; false when the file cannot be read.
  // A `quit` request ends the script (and, in the window, the run).
  bool RunScript(std::ostream& answers);

  LaunchOptions options_;
  // Before the game: it reads the stored values the launch will find.
  std::unique_ptr<SessionRecorder> recorder_;
  CommandRegistry registry_;
  App app_;
  SdlHost host_;
  bool quitByScript_ = false;
};

}  // namespace zv
