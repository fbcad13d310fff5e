// The recording's lines: JSON requests of the driver protocol, and "#" comments the driver
// skips.
#include "app/SessionRecorder.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/services/PlainPrefs.h"
#include "platform/services/PrefValue.h"
#include "platform/services/SecureStore.h"

#ifndef ZELVORA_VERSION
// Used only when the build defines no version of its own; it ends up in the recording's first
// header line.
#define ZELVORA_VERSION "0.0.0"
#endif

namespace zv {
namespace {

using Json = nlohmann::json;

// Everything stays on one line: no indentation, and a newline inside a string is escaped. Bytes
// that are not valid UTF-8 become the replacement character, where the default handler would throw
// in the middle of a session.
std::string Request(Json request) { return request.dump(-1, ' ', false, Json::error_handler_t::replace); }

// The value as the set_pref request takes it; null for what JSON cannot carry.
Json RequestValue(const PrefValue& value) {
  switch (TypeOf(value)) {
    case PrefType::Int: return std::get<std::int32_t>(value);
    case PrefType::Float: {
      const float f = std::get<float>(value);
      // Widening a float to double is exact, so narrowing it on replay gives the same float. JSON
      // has no NaN or infinity, hence the null.
      return std::isfinite(f) ? Json(static_cast<double>(f)) : Json();
    }
    case PrefType::Double: {
      const double d = std::get<double>(value);
      return std::isfinite(d) ? Json(d) : Json();
    }
    case PrefType::Bool: return std::get<bool>(value);
    case PrefType::String: return std::get<std::string>(value);
  }
  return {};
}

void AddSetPrefs(const char* store, const KeyedPrefs& prefs, std::vector<std::string>& lines) {
  prefs.ForEach([&](const std::string& key, const PrefValue& value) {
    const Json v = RequestValue(value);
    // Null can only mean a non-finite number here, since the other kinds never give it. The key
    // goes through Request too, so a newline in it cannot end the comment early and leave stray
    // text for the driver.
    if (v.is_null()) {
      lines.push_back("# not carried: " + std::string(store) + " value " + Request(key) +
                      " is not a finite number");
      return;
    }
    // The type is sent along because a JSON number alone does not tell a Float from a Double.
    lines.push_back(Request({{"cmd", "set_pref"},
                             {"store", store},
                             {"key", key},
                             {"type", PrefTypeName(TypeOf(value))},
                             {"value", v}}));
  });
}

// Single quotes around anything a shell would read otherwise.
std::string ShellWord(const std::string& word) {
  // An empty word needs quotes as well, or it would vanish from the command line.
  const bool plain = !word.empty() && word.find_first_not_of(
                                          "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                          "0123456789._/-+=:,@") == std::string::npos;
  if (plain) return word;
  std::string quoted = "'";
  // A single quote cannot be escaped inside single quotes, so the quoting is closed, an escaped
  // quote added and the quoting reopened: it's becomes 'it'\''s'.
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string Number(double value) {
  char text[32];
  // Seventeen significant digits bring back the same double when parsed, so the replay's frames
  // last exactly as long as the recorded ones.
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

}  // namespace

SessionRecorder::SessionRecorder(std::string path, const std::string& dataDir) : path_(std::move(path)) {
  // Read now, before the launch can change the stored values, but held in memory until Begin,
  // because the header has to come first in the file.
  setup_ = SetupLines(dataDir);
  out_.open(path_, std::ios::out | std::ios::trunc);
  if (!out_) throw RecordError("cannot write the recording " + path_ + " (" + std::strerror(errno) + ")");
}

SessionRecorder::~SessionRecorder() { Finish(); }

std::vector<std::string> SessionRecorder::SetupLines(const std::string& dataDir) {
  std::vector<std::string> lines;
  AddSetPrefs("secure", *SecureStore::OpenIn(dataDir), lines);
  // An empty dataDir stays an empty path; joining it would name a file in the root of the file
  // system.
  AddSetPrefs("plain", PlainPrefs(dataDir.empty() ? std::string() : dataDir + "/" + PlainPrefs::kFileName),
              lines);
  // Must stay last: the replaying game is already running when it reads these lines, and the
  // relaunch makes it start again from the values just set.
  if (!lines.empty()) lines.push_back(Request({{"cmd", "relaunch"}}));
  return lines;
}

std::string SessionRecorder::ReplayCommand(const LaunchOptions& options, int screenWidth, int screenHeight,
                                           const std::string& path) {
  std::string command = "zelvora --headless --drive --seed " + std::to_string(options.seed);
  if (options.clock) command += " --clock " + options.clock->ToIso();
  // Left out at the default length, which keeps the usual command short.
  if (options.frameDuration != LaunchOptions{}.frameDuration)
    command += " --frame-dt " + Number(options.frameDuration);
  command += " --screen " + std::to_string(screenWidth) + "x" + std::to_string(screenHeight);
  return command + " < " + ShellWord(path);
}

void SessionRecorder::Begin(const LaunchOptions& options, int screenWidth, int screenHeight) {
  // The size Frame compares against; it has to be the one the header's --screen names.
  width_ = screenWidth;
  height_ = screenHeight;
  Write(std::string("# Zelvora ") + ZELVORA_VERSION + ": a window session recorded as a driver script" +
        (options.clock ? " (started " + options.clock->ToIso() + ")" : std::string()) + ".");
  Write("# Replay it headless, frame for frame:");
  Write("#   " + ReplayCommand(options, screenWidth, screenHeight, path_));
  Write("# or on screen: zelvora --seed " + std::to_string(options.seed) +
        (options.clock ? " --clock " + options.clock->ToIso() : std::string()) + " --script " +
        ShellWord(path_));
  Write("# The stored values the session started with come first. Other files of its data folder");
  Write("# (configuration overrides, the remote-configuration cache) are not part of the recording.");
  for (const std::string& line : setup_) Write(line);
  setup_.clear();
}

void SessionRecorder::Pointer(PointerPhase phase, Vec2 screen) {
  // The frames counted so far ran before this input, so they are written first. After 25 quiet
  // frames, a press gives a request for 25 frames and then the pointer line; the other way round,
  // the replay would press too early.
  FlushFrames();
  const char* name = phase == PointerPhase::Down ? "down" : phase == PointerPhase::Move ? "move" : "up";
  // Screen pixels are floats; a double holds each exactly, and the driver narrows it back.
  Write(Request({{"cmd", "pointer"},
                 {"phase", name},
                 {"x", static_cast<double>(screen.x)},
                 {"y", static_cast<double>(screen.y)},
                 {"space", "screen"}}));
}

void SessionRecorder::Focus(bool gained) {
  FlushFrames();
  Write(Request({{"cmd", "focus"}, {"gained", gained}}));
}

void SessionRecorder::Pause(bool paused) {
  FlushFrames();
  Write(Request({{"cmd", "pause"}, {"paused", paused}}));
}

void SessionRecorder::Frame(int screenWidth, int screenHeight) {
  // Needs Begin to have run, since the size is 0 by 0 until then. Only the first change is noted.
  if ((screenWidth != width_ || screenHeight != height_) && !notedResize_) {
    notedResize_ = true;
    FlushFrames();
    Write("# the game view became " + std::to_string(screenWidth) + "x" + std::to_string(screenHeight) +
          " after frame " + std::to_string(frames_) + ": a replay at the header's size differs from here on");
  }
  ++frames_;
  // With 1500 frames and no input, two chunks of 600 are written on the way and the last 300 wait
  // for the next input or Finish.
  if (++pending_ >= kFramesPerChunk) FlushFrames();
}

void SessionRecorder::FlushFrames() {
  // Two inputs within one frame have nothing between them, so no request for zero frames is
  // written.
  if (pending_ == 0) return;
  Write(Request({{"cmd", "frames"}, {"n", pending_}}));
  pending_ = 0;
}

void SessionRecorder::Finish(const std::string& ending) {
  // The closed file marks a finished recording, which lets the destructor call this again after an
  // explicit Finish.
  if (!out_.is_open()) return;
  FlushFrames();
  Write("# the session ended after " + std::to_string(frames_) + " frames" +
        (ending.empty() ? std::string(".") : ": " + ending));
  out_.close();
  // Closing can still fail after good writes. If writing_ is already false, Write has reported the
  // failure and a second message is spared.
  if (writing_ && out_.fail()) Log::Error("the recording " + path_ + " could not be completed");
}

void SessionRecorder::Write(const std::string& line) {
  // After one failed write all later lines are dropped, so the game plays on and the log gets a
  // single error, not one per line.
  if (!writing_) return;
  // Flushed line by line: a session that ends in a crash keeps its inputs.
  out_ << line << '\n' << std::flush;
  if (!out_) {
    writing_ = false;
    Log::Error("recording stopped: cannot write " + path_);
  }
}

}  // namespace zv
