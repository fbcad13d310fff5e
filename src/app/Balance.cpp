// The harness's runs and its worker processes. Workers are forked and share one anonymous
// mapping: a job counter each takes its next run from (so long runs do not hold the others
// up) and one result slot per run, which the parent reads once every worker has exited.
#include "app/Balance.h"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "app/DataFolder.h"
#include "app/HeadlessRunner.h"

namespace zv {
namespace {

// Plays bot runs in bulk and gathers their scores for comparing strategies. PlayAll numbers the
// runs as jobs, and StrategyOf and SeedOf derive a run from its number in worker and parent alike,
// so a slot carries neither. Each forked child loops in Work, plays with PlayOne and flattens the
// result with Store; once the children are reaped, the parent rebuilds the runs with Load in job
// order. One failed worker or unplayed slot turns the whole batch into a BalanceError.
constexpr int kTimelineEvery = static_cast<int>(Balance::kTimelineSeconds / Balance::kFrameSeconds + 0.5);
// Adding 0.5 before the cast rounds to the nearest frame: 30 minutes give 1800 s * 60 = 108000
// frames. With a sample every 600 frames, kMaxSamples is 108000 / 600 + 1 = 181.
constexpr std::int64_t CutFrames(int minutes) {
  return static_cast<std::int64_t>(minutes * 60 / Balance::kFrameSeconds + 0.5);
}
// Samples kept per run: the timeline of the default cut (longer runs keep its first part).
constexpr int kMaxSamples = static_cast<int>(CutFrames(Balance::kCutMinutes) / kTimelineEvery) + 1;
constexpr const char* kClock = "2024-05-01T08:00:00";

// A run as a worker leaves it for the parent: plain values only.
struct Slot {
  std::int32_t state;  // 0: not played, 1: played
  std::int32_t score, highestTier, drops, cut, samples;
  std::int64_t playFrames, frames;
  std::int32_t timeline[kMaxSamples];
};

struct Shared {
  std::atomic<std::int64_t> next;    // the next job to take
  std::atomic<std::int64_t> done;    // jobs played
  std::atomic<std::int64_t> frames;  // frames played, for the progress line
  Slot slots[1];                     // one per job (the mapping is sized for all of them)
};
// An atomic that needed a lock could keep it in memory private to each process, and the workers
// would not exclude one another.
static_assert(std::atomic<std::int64_t>::is_always_lock_free, "the counters are shared between processes");

// The mapping, unmapped when it goes.
class SharedMapping {
 public:
  // Room for at least one slot even with no jobs, because Shared itself contains one and is
  // constructed in place here.
  explicit SharedMapping(std::int64_t jobs)
      : size_(offsetof(Shared, slots) +
              sizeof(Slot) * static_cast<std::size_t>(std::max<std::int64_t>(jobs, 1))) {
    void* p = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw BalanceError(std::string("cannot map the results: ") + std::strerror(errno));
    // Only the counters and the first slot are initialised here; the later slots rely on the
    // zeroed pages, where state 0 already means not played.
    shared_ = new (p) Shared{};  // the mapping is zeroed; this starts the atomics' lifetime
  }
  ~SharedMapping() { munmap(shared_, size_); }
  SharedMapping(const SharedMapping&) = delete;
  SharedMapping& operator=(const SharedMapping&) = delete;
  Shared& operator*() const { return *shared_; }
  Shared* operator->() const { return shared_; }

 private:
  std::size_t size_;
  Shared* shared_ = nullptr;
};

void Store(const BalanceRun& run, Slot& slot) {
  slot.score = run.score;
  slot.highestTier = run.highestTier;
  slot.drops = run.drops;
  slot.cut = run.cut ? 1 : 0;
  slot.playFrames = run.playFrames;
  slot.frames = run.frames;
  // A cut longer than the default can yield more samples than the slot holds; the excess is
  // dropped so the copy stays within the array.
  slot.samples = static_cast<std::int32_t>(std::min<std::size_t>(run.timeline.size(), kMaxSamples));
  std::copy_n(run.timeline.begin(), slot.samples, slot.timeline);
  // Set after the other fields, so a run that threw before reaching Store leaves its slot marked
  // as not played.
  slot.state = 1;
}

BalanceRun Load(std::int64_t index, const Slot& slot) {
  BalanceRun run;
  run.strategy = Balance::StrategyOf(index);
  run.seed = Balance::SeedOf(index);
  run.score = slot.score;
  run.highestTier = slot.highestTier;
  run.drops = slot.drops;
  run.cut = slot.cut != 0;
  run.playFrames = slot.playFrames;
  run.frames = slot.frames;
  run.timeline.assign(slot.timeline, slot.timeline + slot.samples);
  return run;
}

// A worker's life: take jobs until none is left. Never returns.
[[noreturn]] void Work(Shared& shared, std::int64_t total, int cutMinutes) {
  int status = 0;
  try {
    // fetch_add gives each number to one worker only. Every worker leaves on a number past the
    // end: with 6 jobs and 4 workers, numbers 6 to 9 are the stop signals.
    for (std::int64_t job; (job = shared.next.fetch_add(1)) < total;) {
      const BalanceRun run = Balance::PlayOne(Balance::StrategyOf(job), Balance::SeedOf(job), cutMinutes);
      Store(run, shared.slots[job]);
      shared.frames.fetch_add(run.frames);
      shared.done.fetch_add(1);
    }
  } catch (const std::exception& e) {
    // The exception must not escape into the parent's code, which this child also has on its
    // stack. The worker gives up its remaining share, and the others go on taking jobs.
    std::cerr << "zelvora: balance worker " << getpid() << ": " << e.what() << '\n';
    status = 1;
  }
  std::cerr.flush();
  std::cout.flush();
  // Skips the exit handlers and static destructors inherited from the parent, and with them the
  // usual stream flushing, hence the explicit flushes above.
  _exit(status);
}

void PrintProgress(std::ostream& out, const Shared& shared, std::int64_t total, double seconds) {
  const std::int64_t frames = shared.frames.load();
  out << "\rbalance: " << shared.done.load() << " / " << total << " runs, " << std::fixed
      << std::setprecision(1) << static_cast<double>(frames) / 1e6 << " M frames, " << std::setprecision(0)
      << seconds << " s" << std::flush;
}

}  // namespace

double BalanceRun::minutes() const { return static_cast<double>(playFrames) * Balance::kFrameSeconds / 60.0; }

BotStrategy Balance::StrategyOf(std::int64_t index) {
  return kBotStrategies[static_cast<std::size_t>(index) % kBotStrategies.size()];
}

// Consecutive jobs share a seed until every strategy has had it. With three strategies, job 7
// would be strategy 7 % 3 = 1 and seed 7 / 3 + 1 = 3.
std::uint64_t Balance::SeedOf(std::int64_t index) {
  return static_cast<std::uint64_t>(index) / kBotStrategies.size() + 1;
}

BalanceRun Balance::PlayOne(BotStrategy strategy, std::uint64_t seed, int cutMinutes) {
  LaunchOptions launch;
  launch.mode = LaunchOptions::Mode::Bot;
  launch.headless = true;
  launch.seed = seed;
  launch.clock = LocalDateTime::Parse(kClock);
  launch.frameDuration = kFrameSeconds;
  // Declared before the runner and so destroyed after it, because the app needs its data folder
  // for its whole life.
  const DataFolder data = DataFolder::Temporary();
  HeadlessRunner runner(launch, data.path());

  BotOptions bot;
  bot.runs = 1;
  bot.strategy = strategy;
  bot.seed = seed;
  bot.continuesPerRun = 0;
  bot.runFrames = CutFrames(cutMinutes);
  bot.timelineEvery = kTimelineEvery;
  bot.rssEvery = 0;
  // Collects the bot's output instead of printing it; it surfaces only in the error for a stuck
  // run.
  std::ostringstream lines;
  const BotSummary summary = runner.RunBot(bot, lines);
  if (summary.stalled || summary.runs.empty())
    throw BalanceError(std::string("the ") + StrategyName(strategy) + " run of seed " + std::to_string(seed) +
                       " got stuck: " + lines.str());

  const BotRun& r = summary.runs.front();
  BalanceRun run;
  run.strategy = strategy;
  run.seed = seed;
  run.score = r.score;
  run.highestTier = r.highestTier;
  run.drops = r.drops;
  run.cut = r.cut;
  run.playFrames = r.playFrames;
  run.frames = summary.frames;
  run.timeline = r.timeline;
  return run;
}

std::vector<BalanceRun> Balance::PlayAll(std::int64_t runs, int jobs, int cutMinutes,
                                         std::ostream& progress) {
  const std::int64_t total = runs * static_cast<std::int64_t>(kBotStrategies.size());
  // More workers than jobs would find nothing to do: 8 requested for 6 jobs become 6.
  jobs = static_cast<int>(std::clamp<std::int64_t>(jobs, 1, std::max<std::int64_t>(total, 1)));
  SharedMapping shared(total);
  // Text still buffered at the fork would be copied into each child and printed again by its own
  // flush.
  std::cout.flush();
  std::cerr.flush();
  progress.flush();

  std::vector<pid_t> workers;
  for (int i = 0; i < jobs; ++i) {
    const pid_t pid = fork();
    if (pid < 0) {
      // Workers already started take every job between them.
      if (workers.empty()) throw BalanceError(std::string("cannot start a worker: ") + std::strerror(errno));
      break;
    }
    if (pid == 0) Work(*shared, total, cutMinutes);
    workers.push_back(pid);
  }

  const auto start = std::chrono::steady_clock::now();
  const auto elapsed = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  int failed = 0;
  std::size_t running = workers.size();
  auto next = std::chrono::steady_clock::now();
  while (running > 0) {
    int status = 0;
    // WNOHANG returns at once while children are still playing, which lets the loop redraw the
    // progress line between checks.
    const pid_t pid = waitpid(-1, &status, WNOHANG);
    if (pid > 0) {
      // Waiting for -1 can also reap a child started elsewhere in this process, which must not
      // count as a worker.
      if (std::find(workers.begin(), workers.end(), pid) == workers.end()) continue;
      --running;
      // A worker killed by a signal counts as failed too, not just one with a nonzero status.
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
      continue;
    }
    if (std::chrono::steady_clock::now() >= next) {
      PrintProgress(progress, *shared, total, elapsed());
      next += std::chrono::milliseconds(500);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  PrintProgress(progress, *shared, total, elapsed());
  progress << '\n';

  std::vector<BalanceRun> played;
  played.reserve(static_cast<std::size_t>(total));
  std::int64_t missing = 0;
  for (std::int64_t i = 0; i < total; ++i) {
    if (shared->slots[i].state == 1)
      played.push_back(Load(i, shared->slots[i]));
    else
      ++missing;
  }
  if (failed > 0 || missing > 0)
    throw BalanceError(std::to_string(failed) + " worker(s) failed; " + std::to_string(missing) + " of " +
                       std::to_string(total) + " runs not played");
  return played;
}

}  // namespace zv
