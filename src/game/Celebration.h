// The 2048 moment: when a merge makes a 2048, sparks burst from the merge point, a fanfare of
// its own sounds and "2048!" crosses the field for a moment. Nothing opens and the run goes on:
// it only draws and sounds, on scaled time (so it stands still with the game under an ad).
// Main thread only; one in the game scene, found with Engine::FindFirst.
#pragma once
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/present/AudioClip.h"
#include "platform/present/Color.h"

namespace zv {

class Animator;

class Celebration : public Component {
 public:
  // ---- scene values ----
  ObjectRef spark;             // template of one spark (a small world picture)
  Color altColor{1, 1, 1, 1};  // every other spark's colour (the template's is the first)
  ObjectRef flash;             // template of the flash at the merge point (animates by itself)
  ObjectRef banner;            // "2048!" over the field; inactive at rest
  Ref<Animator> bannerPop;     // the banner's entrance, played each time it shows
  AudioClip fanfare;           // played through the audio manager when the sound setting is on
  int sparks = 16;
  float sparkReach = 4.0f;     // world units a spark flies
  float burstSeconds = 1.1f;   // a spark's flight, fading out
  float bannerSeconds = 2.0f;  // the banner's time on screen

  // Celebrates a 2048 made at `at` (world units). A second 2048 while the first one's banner
  // still shows restarts the banner and bursts again.
  void Celebrate(Vec3 at);
  bool bannerShown() const;
  // Live sparks of the bursts still flying (tests, the driver's look at the moment).
  std::size_t sparksFlying() const;

  // Where spark `i` of `count` is `u` (0 … 1) through its flight from `at`: evenly spread,
  // slowing towards the end.
  static Vec3 SparkAt(Vec3 at, int i, int count, float reach, float u);

 private:
  void HideBanner();
  Routine Burst(Vec3 at, std::vector<ObjectRef> flying);
  std::vector<ObjectRef> live_;
};

}  // namespace zv
