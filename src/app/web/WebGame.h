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

  // Mounts the data folder and starts loading it from the browser's storage; returns at once.
  // When the load has finished the page's script calls Start.
  void Open();
  // Opens the game on the canvas and hands its frames to the browser. Writes one error line
  // (and leaves the page without a game) when no window can be made there.
  void Start();
  // The page was hidden (the phone's home button, another tab) or shown again: the game is
  // paused or resumed. Repeats of the same state are ignored.
  void PageVisible(bool visible);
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
};

}  // namespace zv
