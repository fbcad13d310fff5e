// The bot's play: one decision per frame (close an ad, answer a panel, aim and release,
// or wait), its bookkeeping of the run, and the soak checks.
#include "app/Bot.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <limits>
#include <ostream>

#include "game/BallBase.h"
#include "game/GameController.h"
#include "game/PlayerController.h"
#include "game/Tier.h"
#include "platform/ads/AdServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Fnv1a.h"
#include "platform/engine/Log.h"
#include "platform/host/CommandRegistry.h"
#include "platform/host/StopSignals.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/present/Button.h"
#include "platform/present/Camera.h"
#include "platform/present/EventSystem.h"
#include "platform/present/Pointer.h"
#include "platform/present/RectTransform.h"
#include "scenes/FieldLayout.h"
#include "scenes/MainGameScene.h"
#include "ui/Panels.h"
#include "ui/RootManager.h"

namespace zv {
namespace {

// A player reads a panel for a moment before tapping; also lets a panel's own delayed
// buttons (the rank list's Next) appear.
constexpr int kReadFrames = 20;
// A panel without the expected button (a stand-in) is closed directly after this long.
constexpr int kStuckPanelFrames = 600;
// The start scene normally moves on by itself; after this long the bot loads the game.
constexpr int kStartScenePatience = 1800;
// Aiming gives up and releases where the dropper is after this many frames.
constexpr int kAimFrames = 240;
// The dropper counts as arrived this close to the target.
constexpr float kArrived = 0.02f;
// Released balls slower than this (m/s) count as at rest.
constexpr float kRestSpeed = 0.5f;
// The aimer's stricter rest, and how long it waits for it at most after a drop.
constexpr float kAimerRestSpeed = 0.1f;
constexpr int kAimerSettleFrames = 150;
// Ten minutes (at 60 frames a second) without a drop: the bot is stuck on a screen it cannot
// leave.
constexpr int kStallFrames = 36000;
// Sideways step of the aiming search, world units.
constexpr float kAimStep = 0.05f;
// A paced player's finger goes down this many frames before its release: the dropper
// (100 units a second) crosses the whole range in less.
constexpr int kLeadFrames = 6;

// The row of the panel named `name`, or null for any other object.
const PanelRow* AnswerFor(const std::string& name) {
  for (const PanelRow& p : kPanels)
    if (name == p.name) return &p;
  return nullptr;
}

// The button the bot presses on a panel: its exit; with ads off (rewards free) the reward of a
// panel the run opened (a continue, a bonus ball). The menu's offers it never opens itself.
std::string_view Choice(const PanelRow& panel, bool adsOff) {
  return adsOff && !panel.menu && !panel.reward.empty() ? panel.reward : panel.exit;
}

// The shown object named `name` under `root` (itself included) that carries a button.
SceneObject* ButtonUnder(SceneObject& root, const std::string& name) {
  if (!root.activeInHierarchy()) return nullptr;
  if (root.name() == name && root.GetComponent<Button>()) return &root;
  for (const ObjectRef& child : root.children())
    if (SceneObject* c = child.get())
      if (SceneObject* found = ButtonUnder(*c, name)) return found;
  return nullptr;
}

double ResidentMb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  if (!(statm >> pages >> resident)) return 0;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The process's peak resident memory (VmHWM), MB.
double PeakResidentMb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmHWM:")) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
  return 0;
}

// splitmix64: the random strategy's generator, the same on every platform.
std::uint64_t NextRandom(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

}  // namespace

// ---------------------------------------------------------------- summary

int BotSummary::bestScore() const {
  int best = 0;
  for (const BotRun& r : runs) best = std::max(best, r.score);
  return best;
}

double BotSummary::meanScore() const {
  if (runs.empty()) return 0;
  double sum = 0;
  for (const BotRun& r : runs) sum += r.score;
  return sum / static_cast<double>(runs.size());
}

int BotSummary::highestTier() const {
  int best = 0;
  for (const BotRun& r : runs) best = std::max(best, r.highestTier);
  return best;
}

// ---------------------------------------------------------------- aiming

float Bot::LandingY(const std::vector<BotBall>& balls, float x, float radius, int* touched) {
  float best = -field::kCameraSize + radius;
  int index = -1;
  for (std::size_t i = 0; i < balls.size(); ++i) {
    const BotBall& b = balls[i];
    const float reach = b.radius + radius, dx = x - b.x;
    if (std::fabs(dx) >= reach) continue;
    const float y = b.y + std::sqrt(reach * reach - dx * dx);
    if (y > best) {
      best = y;
      index = static_cast<int>(i);
    }
  }
  if (touched) *touched = index;
  return best;
}

namespace {

// Weights of the aimer's drop value (world units of landing height are worth 1 each).
constexpr float kMergeValue = 100;      // the drop merges at once
constexpr float kChainValue = 30;       // each further merge the product can make with a neighbour
constexpr float kStraightValue = 20;    // the drop lands nearly straight over its partner
constexpr float kRollValue = 40;        // a ball of its tier lies beside the landing point
constexpr float kBuryPenalty = 12;      // it lands on a smaller ball and covers it
constexpr float kCoverPenalty = 2;      // per tier it lands on above its own (small on big)
constexpr float kNeighbourGap = 0.15f;  // balls this close to the landing ball count as beside it
constexpr float kChainGap = 0.35f;      // and this close to a merge product, as its partners
constexpr int kChainDepth = 4;
// Near the lose line: per world unit that a landed ball's or a merge product's top comes
// within kDangerBand of it, and once more for reaching it (the run would end).
constexpr float kDangerBand = 1.5f;
constexpr float kDangerValue = 40;
constexpr float kLineValue = 300;
// A merge chain that ends in a large ball (level kSideLevel, the 128, or more) is worth
// kSideValue per level of that ball times how far out its partner lies (−½ at the centre,
// +½ at the dropper's end): a large ball against a wall leaves the rest of the field one
// wide valley, where one in the middle splits it into two narrow ones.
constexpr int kSideLevel = 6;
constexpr float kSideValue = 5;
// The previewed ball's best drop on the field after this one counts at this weight.
constexpr float kPreviewWeight = 0.5f;

int Level(int tier) {
  const Tier* row = FindTier(tier);
  return row ? static_cast<int>(IndexOf(*row)) : 0;
}

// Merges that follow one at ball `at`: its product, of the next tier, touches a ball of that tier.
int Chain(const std::vector<BotBall>& balls, std::size_t at, int depth) {
  if (depth <= 0) return 0;
  const BotBall& b = balls[at];
  const Tier* next = FindTier(2 * b.tier);
  if (!next) return 0;
  int best = 0;
  for (std::size_t j = 0; j < balls.size(); ++j) {
    const BotBall& o = balls[j];
    if (j == at || o.tier != next->number) continue;
    const float reach = next->radius + o.radius + kChainGap;
    const float dx = o.x - b.x, dy = o.y - b.y;
    if (dx * dx + dy * dy <= reach * reach) best = std::max(best, 1 + Chain(balls, j, depth - 1));
  }
  return best;
}

// What reaching `top` (world units) costs: nothing until kDangerBand under the lose line.
float Danger(float top) {
  const float over = top - (field::kLoseLineY - kDangerBand);
  if (over <= 0) return 0;
  return kDangerValue * over + (top >= field::kLoseLineY ? kLineValue : 0);
}

// How good a drop at `x` is: merges (and the merges they lead to, the large ones against a
// wall) first, then a low landing that buries nothing smaller; nothing that reaches up to
// the lose line.
float DropValue(const std::vector<BotBall>& balls, float x, int tier, float radius) {
  int touched = -1;
  const float y = Bot::LandingY(balls, x, radius, &touched);
  float value = -y;
  if (touched >= 0) {
    const BotBall& b = balls[static_cast<std::size_t>(touched)];
    if (b.tier == tier) {
      const Tier* product = FindTier(2 * tier);
      if (product) value -= Danger(0.5f * (y + b.y) + product->radius);
      const int chain = Chain(balls, static_cast<std::size_t>(touched), kChainDepth);
      value += kMergeValue + kChainValue * static_cast<float>(chain);
      if (const int level = Level(tier) + 1 + chain; level >= kSideLevel)
        value += kSideValue * static_cast<float>(level) * (std::fabs(b.x) / PlayerController::kClampX - 0.5f);
      if (std::fabs(x - b.x) <= 0.5f * (b.radius + radius)) value += kStraightValue;
      return value;
    }
    if (b.tier < tier)
      value -= kBuryPenalty;
    else
      value -= kCoverPenalty * static_cast<float>(Level(b.tier) - Level(tier));
  }
  value -= Danger(y + radius);
  for (const BotBall& o : balls) {
    if (o.tier != tier) continue;
    const float reach = o.radius + radius + kNeighbourGap;
    const float dx = o.x - x, dy = o.y - y;
    if (dx * dx + dy * dy <= reach * reach) {
      value += kRollValue;
      break;
    }
  }
  return value;
}

// The field after a drop at `x` as the aimer pictures it: the ball where it lands, or its twin
// grown into their product between them (what follows from that is left out).
std::vector<BotBall> After(std::vector<BotBall> balls, float x, int tier, float radius) {
  int touched = -1;
  const float y = Bot::LandingY(balls, x, radius, &touched);
  const Tier* product = FindTier(2 * tier);
  if (touched >= 0 && balls[static_cast<std::size_t>(touched)].tier == tier && product) {
    BotBall& twin = balls[static_cast<std::size_t>(touched)];
    twin.x = 0.5f * (twin.x + x);
    twin.y = 0.5f * (twin.y + y);
    twin.tier = product->number;
    twin.radius = product->radius;
    return balls;
  }
  balls.push_back({x, y, radius, tier, false});
  return balls;
}
// The best value of a drop of `tier` on `balls`, over a grid twice as coarse as the aimer's.
float BestDrop(const std::vector<BotBall>& balls, int tier) {
  const Tier* row = FindTier(tier);
  if (!row) return 0;
  const float limit = PlayerController::kClampX;
  float best = -std::numeric_limits<float>::infinity();
  for (float x = -limit; x <= limit + 1e-4f; x += 2 * kAimStep)
    best = std::max(best, DropValue(balls, std::min(x, limit), tier, row->radius));
  return best;
}

}  // namespace

std::vector<BotBall> Bot::Anticipated(std::vector<BotBall> balls) {
  std::vector<BotBall> settled, falling;
  for (const BotBall& b : balls) (b.falling ? falling : settled).push_back(b);
  std::sort(falling.begin(), falling.end(), [](const BotBall& a, const BotBall& b) { return a.y < b.y; });
  for (BotBall b : falling) {
    int touched = -1;
    const float landing = LandingY(settled, b.x, b.radius, &touched);
    const Tier* product = FindTier(2 * b.tier);
    if (touched >= 0 && settled[static_cast<std::size_t>(touched)].tier == b.tier && product) {
      // It lands on its twin: the two become one ball of the next tier there.
      BotBall& twin = settled[static_cast<std::size_t>(touched)];
      twin.tier = product->number;
      twin.radius = product->radius;
      continue;
    }
    b.y = std::min(b.y, landing);
    b.falling = false;
    settled.push_back(b);
  }
  return settled;
}

float Bot::AimX(const std::vector<BotBall>& balls, int tier, float radius, float from, int next) {
  const float limit = PlayerController::kClampX;
  std::vector<float> xs;
  for (float x = -limit; x <= limit + 1e-4f; x += kAimStep) xs.push_back(std::min(x, limit));
  for (const BotBall& b : balls)
    if (b.tier == tier) xs.push_back(Clamp(b.x, -limit, limit));
  // The best value wins; ties go to the least travel, then the leftmost.
  bool have = false;
  float bestValue = 0, bestTravel = 0, bestX = 0;
  for (float x : xs) {
    float value = DropValue(balls, x, tier, radius);
    if (next > 0) value += kPreviewWeight * BestDrop(After(balls, x, tier, radius), next);
    const float travel = std::fabs(x - from);
    if (!have || value > bestValue || (value == bestValue && travel < bestTravel)) {
      have = true;
      bestValue = value;
      bestTravel = travel;
      bestX = x;
    }
  }
  return bestX;
}

std::uint64_t Bot::WorldHash(Engine& engine) {
  struct Body {
    std::uint64_t serial;
    float x, y, rotation;
  };
  std::vector<Body> bodies;
  engine.ForEachObject([&](SceneObject& o) {
    if (o.isTemplate() || !o.GetComponent<Rigidbody2D>()) return;
    const Vec3 p = o.transform().position();
    bodies.push_back({o.serial(), p.x, p.y, o.transform().rotation()});
  });
  std::sort(bodies.begin(), bodies.end(), [](const Body& a, const Body& b) { return a.serial < b.serial; });
  Fnv1a h;
  for (const Body& b : bodies) {
    h.AddValue(b.serial);
    h.AddValue(b.x);
    h.AddValue(b.y);
    h.AddValue(b.rotation);
  }
  const GameController* game = engine.FindFirst<GameController>();
  h.AddValue(game ? game->run.scorce : -1);
  h.AddValue(engine.frameCount());
  return h.value();
}

// ---------------------------------------------------------------- play

Bot::Bot(DriverHost& host, BotOptions options, std::ostream& out)
    : host_(host), options_(options), out_(out), random_(options.seed) {
  run_.number = 1;
}

Engine& Bot::engine() const { return host_.engine(); }

bool Bot::Done() {
  if (sinceDrop_ >= kStallFrames && !summary_.stalled) {
    summary_.stalled = true;
    out_ << "bot: no drop for " << kStallFrames << " frames (scene \"" << engine().sceneName()
         << "\"); stopping\n";
  }
  if (summary_.stalled || StopSignals::Requested()) return true;
  if (options_.runFrames > 0 && run_.playFrames >= options_.runFrames) {
    run_.cut = true;
    return true;
  }
  const std::int64_t runs = options_.runs > 0 ? options_.runs : options_.frames > 0 ? 0 : 1;
  if (runs > 0 && static_cast<std::int64_t>(summary_.runs.size()) >= runs) return true;
  return options_.frames > 0 && engine().frameCount() >= options_.frames;
}

BotSummary Bot::Play() {
  const auto start = std::chrono::steady_clock::now();
  while (!Done()) Frame();
  summary_.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (GameController* game = Game()) run_.score = game->run.scorce;
  if (run_.drops > 0) summary_.runs.push_back(run_);
  summary_.frames = engine().frameCount();
  summary_.hash = WorldHash(engine());
  summary_.peakRssMb = PeakResidentMb();
  if (!rss_.empty()) {
    const std::size_t tenth = std::max<std::size_t>(1, rss_.size() / 10);
    summary_.rssFirstTenthMb =
        *std::max_element(rss_.begin(), rss_.begin() + static_cast<std::ptrdiff_t>(tenth));
    summary_.rssLastTenthMb = *std::max_element(rss_.end() - static_cast<std::ptrdiff_t>(tenth), rss_.end());
    // Flat: what the last tenth holds at its fullest is within 10 % (at least 4 MB) of the
    // first's. The game's working set still grows a little while the first runs reach fuller
    // fields than before; a leak of even 10 bytes a frame adds 10 MB over a million frames.
    const double allowance = std::max(4.0, 0.10 * summary_.rssFirstTenthMb);
    summary_.memoryFlat = summary_.rssLastTenthMb <= summary_.rssFirstTenthMb + allowance;
  }
  return summary_;
}

void Bot::Print(const BotSummary& s, bool soak, std::ostream& out) {
  const std::ios::fmtflags flags = out.flags();
  const std::size_t finished = static_cast<std::size_t>(
      std::count_if(s.runs.begin(), s.runs.end(), [](const BotRun& r) { return r.finished; }));
  out << std::fixed << std::setprecision(1) << "bot: " << s.runs.size() << " runs";
  if (finished != s.runs.size()) out << " (" << s.runs.size() - finished << " cut at the frame limit)";
  out << ", best score " << s.bestScore() << ", mean score " << s.meanScore() << ", highest tier "
      << s.highestTier() << ", " << s.drops << " drops, " << s.frames << " frames in " << std::setprecision(2)
      << s.wallSeconds << " s (" << std::setprecision(0) << s.framesPerSecond() << " frames/s), hash 0x"
      << std::hex << std::setw(16) << std::setfill('0') << s.hash << std::dec << std::setfill(' ') << '\n';
  if (soak) {
    out << std::setprecision(3) << "soak: " << s.escapes << " escapes (deepest overshoot " << s.worstOvershoot
        << "), resident memory " << std::setprecision(1) << s.rssFirstTenthMb << " MB in the first tenth, "
        << s.rssLastTenthMb << " MB in the last (" << (s.memoryFlat ? "flat" : "GROWING") << "), peak "
        << s.peakRssMb << " MB: " << (s.soakPassed() ? "passed" : "FAILED") << '\n';
  } else {
    out << std::setprecision(1) << "bot: peak resident memory " << s.peakRssMb << " MB\n";
  }
  out.flush();
  out.flags(flags);
}

GameController* Bot::Game() {
  if (engine().sceneName() != kMainGameScene) {
    game_.Reset();
    return nullptr;
  }
  if (!game_) {
    game_ = engine().FindFirst<GameController>();
    if (GameController* g = game_.get()) CollectPanels(*g);
  }
  return game_.get();
}

void Bot::CollectPanels(const GameController& game) {
  panels_.clear();
  engine().ForEachObject([&](SceneObject& o) {
    if (AnswerFor(o.name())) panels_.push_back(o.ref());
  });
  // Whatever the scene gives the controller as its lose panel counts too.
  for (const ObjectRef& p : {game.scene.panelLose, game.scene.panelCongration, game.scene.panelNewUnlock})
    if (p && std::find(panels_.begin(), panels_.end(), p) == panels_.end()) panels_.push_back(p);
}

void Bot::Step() {
  host_.StepFrames(1);
  ++sinceDrop_;
  if (GameController* game = Game()) {
    if (!lost_) {
      ++run_.playFrames;
      if (options_.timelineEvery > 0 && run_.playFrames % options_.timelineEvery == 0)
        run_.timeline.push_back(game->run.scorce);
    }
    Observe(*game);
    if (options_.soak) CheckEscapes(*game);
  }
  if (options_.rssEvery > 0 && engine().frameCount() % options_.rssEvery == 0) SampleMemory();
}

void Bot::Frame() {
  if (HandleAd()) return Step();
  GameController* game = Game();
  if (!game) {
    // A start scene that never moves on by itself (or a scene the game left to) is skipped.
    if (++startFrames_ >= kStartScenePatience && engine().HasScene(kMainGameScene)) {
      Log::Info("bot: the start scene did not move on; loading \"MainGame\"");
      engine().LoadScene(kMainGameScene);
      startFrames_ = 0;
    }
    return Step();
  }
  startFrames_ = 0;
  if (HandlePanels(*game)) return;
  if (game->isPlay) return Step();
  PlayTurn(*game);
}

bool Bot::HandleAd() {
  AdServices* ads = engine().FindSystem<AdServices>();
  if (!ads) return false;
  const std::optional<FullscreenAdView> ad = ads->fullscreenAd();
  if (!ad) return false;
  // Watch a video to its reward, then close whatever is on screen once it can be closed.
  const bool watched = !ad->rewarded || ad->rewardEarned || ad->secondsLeft() <= 0;
  if (ad->rewardDue())
    ads->EarnReward(ad->network, ad->format);
  else if (ad->closeShown() && watched)
    ads->CloseAd(ad->network, ad->format);
  return true;
}

bool Bot::HandlePanels(GameController& game) {
  SceneObject* open = nullptr;
  for (const ObjectRef& p : panels_)
    if (SceneObject* o = p.get(); o && o->activeInHierarchy()) {
      open = o;
      break;
    }
  if (!open) {
    openPanel_.Reset();
    return false;
  }
  const bool isLose = open->ref() == game.scene.panelLose || open->name() == "PanelLose";
  if (isLose) lost_ = true;
  if (openPanel_ != open->ref()) {
    openPanel_ = open->ref();
    panelFrames_ = 0;
    // A finger still down from aiming comes up over the panel, where the dropper ignores it.
    if (phase_ == Phase::Aim) Finger(static_cast<int>(PointerPhase::Up), targetX_);
    phase_ = Phase::Wait;
  }
  if (++panelFrames_ < kReadFrames) {
    Step();
    return true;
  }
  const PanelRow* answer = AnswerFor(open->name());
  const bool adsOff = !RootManager::ShowAds();
  std::string choice = answer ? std::string(Choice(*answer, adsOff)) : "";
  if (isLose && (!adsOff || run_.continues >= options_.continuesPerRun || !ButtonUnder(*open, "BtnContinue")))
    choice = "BtnReplay";
  SceneObject* button = choice.empty() ? nullptr : ButtonUnder(*open, choice);
  if (!button && answer && choice != answer->exit) button = ButtonUnder(*open, std::string(answer->exit));
  if (button) {
    const std::string pressed = button->name();
    const int score = game.run.scorce;
    Press(*button);
    panelFrames_ = 0;
    // Counted once the panel has gone: a press that did not take is tried again.
    if (isLose && !open->activeInHierarchy()) {
      if (pressed == "BtnReplay") FinishRun(score);
      if (pressed == "BtnContinue") {
        ++run_.continues;
        lost_ = false;
      }
    }
    return true;
  }
  if (panelFrames_ < kStuckPanelFrames) {
    Step();
    return true;
  }
  // A stand-in panel without its buttons: do what its button would.
  Log::Error("bot: " + open->name() + " offers no button to press; closing it directly");
  if (isLose)
    ReplayDirectly(game, *open);
  else
    open->SetActive(false);
  panelFrames_ = 0;
  Step();
  return true;
}

void Bot::ReplayDirectly(GameController& game, SceneObject& panel) {
  FinishRun(game.run.scorce);
  game.Lose_Replay();
  panel.SetActive(false);
  game.OnPlay();
}

void Bot::FinishRun(int score) {
  run_.score = score;
  run_.finished = true;
  out_ << "run " << run_.number << ": score " << run_.score << ", highest tier " << run_.highestTier
       << ", merges " << run_.merges << ", drops " << run_.drops << ", continues " << run_.continues
       << ", frame " << engine().frameCount() << '\n';
  out_.flush();
  summary_.runs.push_back(run_);
  run_ = BotRun{};
  run_.number = static_cast<int>(summary_.runs.size()) + 1;
  seen_ = 0;
  lost_ = false;
}

void Bot::Press(SceneObject& button) {
  // As a finger would: down and up over the button's centre on two frames. When something
  // covers it, the press goes to the button itself.
  const RectTransform* rect = button.GetComponent<RectTransform>();
  const Vec2 at = rect ? rect->ScreenRect().center() : Vec2{};
  const EventSystem* events = EventSystem::Current();
  Button* target = button.GetComponent<Button>();
  if (!rect || !events || events->ButtonAt(at) != target) {
    if (target) target->Click();
    return Step();
  }
  Pointer::Current().SetRaw(PointerPhase::Down, at);
  Step();
  Pointer::Current().SetRaw(PointerPhase::Up, at);
  Step();
}

void Bot::Finger(int phase, float worldX) {
  const Camera* cam = Camera::Main();
  if (!cam) return;
  const Vec3 screen = cam->WorldToScreenPoint({worldX, fingerY_, 0});
  Pointer::Current().SetRaw(static_cast<PointerPhase>(phase), {screen.x, screen.y});
}

std::vector<BotBall> Bot::Field(const GameController& game) const {
  const PlayerController* player = game.scene.player.get();
  const ObjectRef held = player ? player->ballSpawn : ObjectRef{};
  std::vector<BotBall> balls;
  for (const ObjectRef& ref : game.listObject) {
    const SceneObject* o = ref.get();
    if (!o || o->destroyPending() || ref == held) continue;
    const Tier* tier = BallBase::TierOf(*o);
    if (!tier) continue;
    const auto* col = o->GetComponent<CircleCollider2D>();
    const Vec3 p = o->transform().position();
    const auto* rb = o->GetComponent<Rigidbody2D>();
    const bool falling = rb && rb->velocity().y < -kRestSpeed;
    balls.push_back({p.x, p.y, col ? col->radius() : tier->radius, tier->number, falling});
  }
  return balls;
}

double Bot::Unit() { return static_cast<double>(NextRandom(random_) >> 11) * 0x1.0p-53; }

float Bot::Gaussian() {
  // Box–Muller; 1 − Unit() lies in (0, 1], so the logarithm is finite.
  const double radius = std::sqrt(-2.0 * std::log(1.0 - Unit()));
  return static_cast<float>(radius * std::cos(2.0 * 3.14159265358979323846 * Unit()));
}

bool Bot::Paced() const {
  return options_.strategy == BotStrategy::Careless || options_.strategy == BotStrategy::Skilled;
}

float Bot::TargetX(const GameController& game, const SceneObject& held) {
  const float limit = PlayerController::kClampX;
  switch (options_.strategy) {
    case BotStrategy::Centre: return 0;
    case BotStrategy::Random:
    case BotStrategy::Careless: return static_cast<float>(-limit + Unit() * 2 * limit);
    case BotStrategy::Greedy:
    case BotStrategy::Skilled: break;
  }
  const Tier* row = BallBase::TierOf(held);
  const int tier = row ? row->number : 0;
  const auto* col = held.GetComponent<CircleCollider2D>();
  const float radius = col ? col->radius() : (row ? *row : kTiers[0]).radius;
  const float from = game.scene.player->transform().position().x;
  if (options_.strategy == BotStrategy::Greedy)
    return AimX(Field(game), tier, radius, from, game.run.numberBall);
  const float aim = AimX(Anticipated(Field(game)), tier, radius, from, game.run.numberBall);
  return Clamp(aim + kAimNoise * Gaussian(), -limit, limit);
}

bool Bot::FieldAtRest(const GameController& game) const {
  const PlayerController* player = game.scene.player.get();
  for (const ObjectRef& ref : game.listObject) {
    const SceneObject* o = ref.get();
    if (!o || (player && ref == player->ballSpawn)) continue;
    if (const auto* rb = o->GetComponent<Rigidbody2D>()) {
      const Vec2 v = rb->velocity();
      const float rest = options_.strategy == BotStrategy::Greedy ? kAimerRestSpeed : kRestSpeed;
      if (v.x * v.x + v.y * v.y > rest * rest) return false;
    }
  }
  return true;
}

bool Bot::ReadyToAim(const GameController& game, const SceneObject* held) {
  if (!held || held->destroyPending()) return false;
  if (Paced()) {
    // A person's pace: the clock starts when the ball appears and runs while play does.
    if (reactingTo_ != held->ref()) {
      reactingTo_ = held->ref();
      reactFrames_ = 0;
      const double seconds = kReactionSeconds[0] + Unit() * (kReactionSeconds[1] - kReactionSeconds[0]);
      reactionFrames_ = static_cast<int>(std::lround(seconds * 60.0));
    }
    return reactFrames_ >= reactionFrames_ - kLeadFrames;
  }
  // The aimer waits until the pile is still, as a careful player does: it aims at where the
  // balls lie, and a ball still rolling is not where it will be.
  const int settle = options_.strategy == BotStrategy::Greedy
                         ? std::max(options_.settleFrames, kAimerSettleFrames)
                         : options_.settleFrames;
  return sinceDrop_ >= settle || FieldAtRest(game);
}

bool Bot::ReadyToRelease() const { return !Paced() || reactFrames_ >= reactionFrames_; }

void Bot::PlayTurn(GameController& game) {
  PlayerController* player = game.scene.player.get();
  SceneObject* held = player ? player->ballSpawn.get() : nullptr;
  ++reactFrames_;
  if (phase_ == Phase::Wait) {
    if (ReadyToAim(game, held)) {
      targetX_ = TargetX(game, *held);
      // A finger height over the field with no interface element under it.
      fingerY_ = 0;
      if (const EventSystem* events = EventSystem::Current(); events && Camera::Main()) {
        std::vector<RaycastResult> hits;
        for (float y : {0.0f, -3.0f, -6.0f, 3.0f}) {
          const Vec3 s = Camera::Main()->WorldToScreenPoint({targetX_, y, 0});
          events->RaycastAll({s.x, s.y}, hits);
          fingerY_ = y;
          if (hits.empty()) break;
        }
      }
      Finger(static_cast<int>(PointerPhase::Down), targetX_);
      phase_ = Phase::Aim;
      aimFrames_ = 0;
    }
    return Step();
  }
  // Aiming: hold until the dropper is over the target, then let go.
  if (!held) {
    Finger(static_cast<int>(PointerPhase::Up), targetX_);
    phase_ = Phase::Wait;
    return Step();
  }
  const float x = player->transform().position().x;
  const bool arrived = std::fabs(x - targetX_) <= kArrived;
  if ((!arrived || !ReadyToRelease()) && ++aimFrames_ < kAimFrames) {
    Finger(static_cast<int>(PointerPhase::Move), targetX_);
    return Step();
  }
  const ObjectRef ball = held->ref();
  Finger(static_cast<int>(PointerPhase::Up), targetX_);
  Step();
  phase_ = Phase::Wait;
  if (player->ballSpawn != ball) {
    ++run_.drops;
    ++summary_.drops;
    sinceDrop_ = 0;
  }
}

void Bot::Observe(GameController& game) {
  const std::vector<ObjectRef>& list = game.listObject;
  if (list.size() < seen_) seen_ = 0;
  const PlayerController* player = game.scene.player.get();
  for (std::size_t i = seen_; i < list.size(); ++i) {
    const SceneObject* o = list[i].get();
    if (!o) continue;
    if (const Tier* tier = BallBase::TierOf(*o)) run_.highestTier = std::max(run_.highestTier, tier->number);
    // Merge products are made children of the controller at once; dropped balls are held first.
    if ((!player || list[i] != player->ballSpawn) && o->parent() == &game.object()) ++run_.merges;
  }
  seen_ = list.size();
}

void Bot::CheckEscapes(const GameController& game) {
  const PlayerController* player = game.scene.player.get();
  for (const ObjectRef& ref : game.listObject) {
    const SceneObject* o = ref.get();
    if (!o || (player && ref == player->ballSpawn)) continue;
    const auto* col = o->GetComponent<CircleCollider2D>();
    if (!col) continue;
    const Vec3 p = o->transform().position();
    const float r = col->radius();
    const float over = std::max(std::fabs(p.x) + r - field::kHalfWidth, -field::kCameraSize - (p.y - r));
    if (over > summary_.worstOvershoot) summary_.worstOvershoot = over;
    // Out: the centre has passed a wall or the floor (contacts may sink a ball a little
    // into the edge, never by its radius). Each ball counts once.
    if (over >= r && std::find(escaped_.begin(), escaped_.end(), ref) == escaped_.end()) {
      escaped_.push_back(ref);
      ++summary_.escapes;
      if (summary_.escapes <= 10)
        Log::Error("bot: ball " + std::to_string(o->serial()) + " (" + o->tag() + ") left the field at (" +
                   std::to_string(p.x) + ", " + std::to_string(p.y) + ") in frame " +
                   std::to_string(engine().frameCount()));
    }
  }
}

void Bot::SampleMemory() { rss_.push_back(ResidentMb()); }

}  // namespace zv
