// Latching of the primary pointer: each edge lasts exactly one frame.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/present/Pointer.h"
#include "support/Frames.h"

namespace zv {
namespace {

// Feeds raw phases to the engine's Pointer, lets a frame latch them, and compares the three
// queries as one short string. "DH-" means pressed this frame and held, "--U" released this frame.
// SetRaw has to come before Frames, since the checks read the state that the frame leaves behind.
std::string State(const Pointer& p) {
  return std::string(p.downThisFrame() ? "D" : "-") + (p.held() ? "H" : "-") + (p.upThisFrame() ? "U" : "-");
}

TEST(PointerTest, EdgesLastOneFrameAndTheStateStaysAsLastSet) {
  Engine engine;
  Pointer& p = engine.System<Pointer>();
  struct Step {
    const char* raw;
    Vec2 at;
    const char* want;
  } steps[] = {
      {"", {}, "---"},           {"down", {10, 20}, "DH-"}, {"", {}, "-H-"},
      {"move", {30, 40}, "-H-"}, {"up", {50, 60}, "--U"},   {"", {}, "---"},
      {"move", {70, 80}, "-H-"},  // held without a press edge, as the driver's move says
      {"up", {70, 80}, "--U"},
  };
  for (const Step& s : steps) {
    const std::string raw = s.raw;
    if (raw == "down") p.SetRaw(PointerPhase::Down, s.at);
    if (raw == "move") p.SetRaw(PointerPhase::Move, s.at);
    if (raw == "up") p.SetRaw(PointerPhase::Up, s.at);
    zv::testing::Frames(engine, 1);
    EXPECT_EQ(State(p), s.want) << "after " << (raw.empty() ? "nothing" : raw);
    // Rows that send nothing carry a default `at`, which is not where the pointer is, so the
    // position is compared only after a real phase.
    if (!raw.empty()) {
      EXPECT_EQ(p.position(), s.at);
    }
  }
  EXPECT_EQ(p.position(), (Vec2{70, 80}));  // kept after the release
}

TEST(PointerTest, PressAndReleaseBeforeOneFrameShowBothInThatFrame) {
  Engine engine;
  Pointer& p = engine.System<Pointer>();
  p.SetRaw(PointerPhase::Down, {1, 1});
  p.SetRaw(PointerPhase::Up, {2, 2});
  zv::testing::Frames(engine, 1);
  // The release decides the held flag, yet the press edge survives, so a tap shorter than one
  // frame is still seen.
  EXPECT_EQ(State(p), "D-U");
  zv::testing::Frames(engine, 1);
  EXPECT_EQ(State(p), "---");
}

}  // namespace
}  // namespace zv
