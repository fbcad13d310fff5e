// The game in a browser page: the window runner on the page's canvas, stepped one frame per
// animation frame by the browser (emscripten_set_main_loop, no loop of our own), the data
// folder on the page's IndexedDB storage, and the automation driver for the page's script.
// Main thread only (the page has no other); one per page.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/CommandLine.h"
#include "app/DataFolder.h"

namespace zv {

class Driver;
class WindowRunner;

class WebGame {
 public:
  // The data folder: an IndexedDB mount, so what the game saves survives a reload.
  static constexpr const char* kDataFolder = "/zelvora";

  explicit WebGame(LaunchOptions options);
  ~WebGame();
  WebGame(const WebGame&) = delete;
  WebGame& operator=(const WebGame&) = delete;

  // Asks for the saves (TabLock) and, once this tab has them, loads the data folder from the
  // browser's storage; returns at once. When the load has finished the page's script calls Start.
  void Open();
  // Opens the game on the canvas and hands its frames to the browser. Writes one error line
  // (and leaves the page without a game) when no window can be made there.
  void Start();
  // The page was hidden or left (the phone's home button, another tab, a reload) or shown
  // again: the game is paused (and saves what it keeps) or resumed. Repeats of the same state
  // are ignored, and so is everything after LetGo.
  void PageVisible(bool visible);
  // Another tab takes the saves: the game saves as when the page is hidden, then stops for
  // good (no frames, no saves: the page will not write the folder again). Before Start, or
  // a second time, it does nothing.
  void LetGo();
  // One driver request line, answered as one line of JSON (an error answer before Start).
  std::string Request(std::string_view line);

 private:
  static void FrameThunk(void* self);
  void Frame();

  LaunchOptions options_;
  std::optional<DataFolder> data_;
  std::unique_ptr<WindowRunner> runner_;
  std::unique_ptr<Driver> driver_;
  bool hidden_ = false;
  bool released_ = false;  // LetGo has run
};

}  // namespace zv
