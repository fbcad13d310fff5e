// Writes a window session as a driver script: the stored values it started with, then every
// pointer change, focus and pause change the window handed the game, with the frames between
// them. Fed to `zelvora --headless --drive` with the command line in its header, it gives the
// same game frame by frame, so a bug report can carry the whole session.
//
// Exact replay needs what the recording assumes: every frame of the session lasts the
// command line's --frame-dt (the window runs fixed frames while recording), the clock starts
// at the header's --clock, and the screen keeps the header's size (the window is not
// resizable while recording; a change is noted in the file).
#pragma once
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "platform/engine/Math.h"
#include "platform/present/Pointer.h"

namespace zv {

// The recording cannot be written; what() names the file and the reason, on one line.
class RecordError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SessionRecorder {
 public:
  // Frames of no input are written in chunks of this many, so that a session that ends in a
  // crash keeps (nearly) all of its frames.
  static constexpr std::int64_t kFramesPerChunk = 600;

  // Reads the stored values of `dataDir` as the launch will find them and creates `path`.
  // Call before the game is launched. Throws RecordError.
  SessionRecorder(std::string path, const std::string& dataDir);
  // Finishes the file (see Finish) if that has not been done.
  ~SessionRecorder();
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;

  // The header, with the command line that replays the session, and the stored values. Once,
  // after the launch. `options.clock` must be set (the session's clock at start).
  void Begin(const LaunchOptions& options, int screenWidth, int screenHeight);

  // Inputs, in the order the game received them, between frames.
  void Pointer(PointerPhase phase, Vec2 screen);
  void Focus(bool gained);
  void Pause(bool paused);
  // At the start of each frame's step, with the engine's screen size then.
  void Frame(int screenWidth, int screenHeight);

  // Writes the frames since the last input and a closing comment (`ending`, one line, e.g.
  // the game's state), then closes the file. Later calls do nothing.
  void Finish(const std::string& ending = {});

  const std::string& path() const { return path_; }
  std::int64_t frames() const { return frames_; }

  // The lines that set up a fresh data folder with `dataDir`'s stored values, then relaunch;
  // none when it stores nothing. Values JSON cannot carry (NaN, infinities) become comments.
  static std::vector<std::string> SetupLines(const std::string& dataDir);
  // The shell command line that replays a recording at `path` headless.
  static std::string ReplayCommand(const LaunchOptions& options, int screenWidth, int screenHeight,
                                   const std::string& path);

 private:
  void Write(const std::string& line);
  void FlushFrames();

  std::string path_;
  std::ofstream out_;
  std::vector<std::string> setup_;
  bool writing_ = true;
  bool notedResize_ = false;
  int width_ = 0, height_ = 0;
  std::int64_t pending_ = 0;
  std::int64_t frames_ = 0;
};

}  // namespace zv
