// The harness's figures and files. Histograms are binned here, so that gnuplot only draws.
#include "app/BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/Tier.h"
#include "platform/engine/OrderedJson.h"

namespace zv {
namespace {

constexpr int kTimelineRuns = 3;  // runs per strategy drawn in the score-over-time plot
// The number of bins aimed at for scores; NiceWidth rounds the width up, so the histogram usually
// has fewer.
constexpr int kScoreBins = 60;

// The pointers refer into `runs`, which must stay unchanged while they are used. The order is
// kept, so the first entries are the strategy's earliest runs.
std::vector<const BalanceRun*> RunsOf(const std::vector<BalanceRun>& runs, BotStrategy strategy) {
  std::vector<const BalanceRun*> of;
  for (const BalanceRun& r : runs)
    if (r.strategy == strategy) of.push_back(&r);
  return of;
}

template <class F>
std::vector<double> Values(const std::vector<const BalanceRun*>& runs, F value) {
  std::vector<double> v;
  v.reserve(runs.size());
  for (const BalanceRun* r : runs) v.push_back(value(*r));
  return v;
}

// The smallest of 1, 2, 5 × 10^k at least `raw`.
double NiceWidth(double raw) {
  // The power of ten at or below `raw`. It starts at 1, so widths never go below 1, which suits
  // whole scores.
  double step = 1;
  while (step * 10 <= raw) step *= 10;
  // For raw = 35 the step is 10, 20 is too small and 50 is returned; for raw = 70 only the
  // multiplier 10 is enough, giving 100.
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (m * step >= raw) return m * step;
  return 10 * step;
}

// An output file that reports trouble as BalanceError, both when it cannot be opened and when
// anything written to it fails.
class File {
 public:
  File(const std::filesystem::path& path) : path_(path), out_(path) {
    if (!out_) throw BalanceError("cannot write " + path.string());
  }
  // Closing flushes, so a full disk shows up here, and a stream that failed earlier is still
  // marked as failed. Destructors are noexcept by default, hence noexcept(false); the test for
  // uncaught exceptions avoids a second throw during unwinding, which would end the process.
  ~File() noexcept(false) {
    out_.close();
    if (!out_ && std::uncaught_exceptions() == 0) throw BalanceError("cannot write " + path_.string());
  }
  template <class T>
  File& operator<<(const T& value) {
    out_ << value;
    return *this;
  }

 private:
  std::filesystem::path path_;
  std::ofstream out_;
};

// One column per strategy: the share of its runs that fall in each bin of `value`; the last
// bin also takes everything beyond it.
void WriteHistogram(const std::filesystem::path& path, const std::vector<BalanceRun>& runs, double width,
                    int bins, double (*value)(const BalanceRun&), const char* what) {
  File f(path);
  f << "# " << what << " (bin centre: histeps draws each step around its x)";
  for (BotStrategy s : kBotStrategies) f << '\t' << StrategyName(s);
  f << '\n';
  std::map<BotStrategy, std::vector<double>> shares;
  for (BotStrategy s : kBotStrategies) {
    const auto of = RunsOf(runs, s);
    std::vector<double>& bin = shares[s];
    bin.assign(static_cast<std::size_t>(bins), 0.0);
    for (const BalanceRun* r : of) {
      // With a width of 500 a score of 1730 falls in bin 3; the clamp sends anything past the end
      // to the last bin.
      const int b = std::clamp(static_cast<int>(std::floor(value(*r) / width)), 0, bins - 1);
      // Adding 1/n for each of a strategy's n runs makes its column sum to 1, so strategies
      // compare whatever their run counts. With no runs the loop is skipped and the column stays
      // 0.
      bin[static_cast<std::size_t>(b)] += 1.0 / static_cast<double>(of.size());
    }
  }
  for (int b = 0; b < bins; ++b) {
    // The centre of the bin: bin 3 of width 500 is written as 1750.
    f << (b + 0.5) * width;
    for (BotStrategy s : kBotStrategies) f << '\t' << shares[s][static_cast<std::size_t>(b)];
    f << '\n';
  }
}

void WriteSummary(const std::filesystem::path& path, const std::vector<StrategyFigures>& figures,
                  const std::vector<BalanceRun>& runs, const BalanceCost& cost) {
  std::int64_t frames = 0;
  for (const BalanceRun& r : runs) frames += r.frames;
  OrderedJson j;
  j["cut_minutes"] = cost.cutMinutes;
  j["jobs"] = cost.jobs;
  j["frames"] = frames;
  j["wall_seconds"] = cost.wallSeconds;
  // The rate of one worker: 1,200,000 frames in 100 s on 4 jobs give 3000. Zero time or jobs give
  // 0 instead of a division by zero.
  j["frames_per_second_per_job"] = cost.wallSeconds > 0 && cost.jobs > 0
                                       ? static_cast<double>(frames) / cost.wallSeconds / cost.jobs
                                       : 0.0;
  OrderedJson& strategies = j["strategies"];
  // Made an object up front, so that with no figures the file holds {} and not null.
  strategies = OrderedJson::object();
  for (const StrategyFigures& s : figures) {
    strategies[StrategyName(s.strategy)] = {
        {"runs", s.runs},
        {"median_score", s.medianScore},
        {"p90_score", s.p90Score},
        {"median_minutes", s.medianMinutes},
        {"cut", s.cut},
        {"share_1024", s.share1024},
        {"share_2048", s.share2048},
        {"median_drops", s.medianDrops},
    };
  }
  // The temporary is destroyed at the end of this statement, so a failed write throws from here.
  File(path) << j.dump(2) << '\n';
}

void WriteRuns(const std::filesystem::path& path, const std::vector<BalanceRun>& runs) {
  File f(path);
  f << "# strategy\tseed\tscore\thighest_tier\tdrops\tminutes\tcut\n";
  // Fixed notation is switched on for the minutes alone; the other columns are text and integers.
  // Their order must match the heading above.
  for (const BalanceRun& r : runs)
    f << StrategyName(r.strategy) << '\t' << r.seed << '\t' << r.score << '\t' << r.highestTier << '\t'
      << r.drops << '\t' << std::fixed << std::setprecision(3) << r.minutes() << std::defaultfloat << '\t'
      << (r.cut ? 1 : 0) << '\n';
}

void WriteTiers(const std::filesystem::path& path, const std::vector<BalanceRun>& runs) {
  File f(path);
  f << "# highest tier";
  for (BotStrategy s : kBotStrategies) f << '\t' << StrategyName(s);
  f << '\n';
  // Rows come from the tier table, not from the runs, so a tier that no run ended on still gets
  // its row of zeros and its place on the axis.
  for (const Tier& row : kTiers) {
    const int tier = row.number;
    f << tier;
    for (BotStrategy s : kBotStrategies) {
      const auto of = RunsOf(runs, s);
      const auto n =
          std::count_if(of.begin(), of.end(), [&](const BalanceRun* r) { return r->highestTier == tier; });
      // The share is of all the strategy's runs, so a run whose highest tier is not in the table
      // lowers the column's sum below 1.
      f << '\t' << (of.empty() ? 0.0 : static_cast<double>(n) / static_cast<double>(of.size()));
    }
    f << '\n';
  }
}

// The timelines of the first kTimelineRuns runs of each strategy; returns their file names.
std::vector<std::pair<std::string, std::string>> WriteTimelines(const std::filesystem::path& dir,
                                                                const std::vector<BalanceRun>& runs) {
  std::vector<std::pair<std::string, std::string>> files;  // file, title
  for (BotStrategy s : kBotStrategies) {
    int written = 0;
    for (const BalanceRun* r : RunsOf(runs, s)) {
      // Leaves the loop on the fourth run, after three files have been written.
      if (written++ == kTimelineRuns) break;
      const std::string name =
          std::string("timeline_") + StrategyName(s) + "_" + std::to_string(r->seed) + ".tsv";
      File f(dir / name);
      // The first point is the origin, so that each curve starts at score 0.
      f << "# minutes\tscore\n0\t0\n";
      // Entry i is the score after (i + 1) × 10 seconds: entry 5 is written at minute 1.
      for (std::size_t i = 0; i < r->timeline.size(); ++i)
        f << static_cast<double>((i + 1) * Balance::kTimelineSeconds) / 60.0 << '\t' << r->timeline[i]
          << '\n';
      // Adds the end of the run, which may fall between two timeline samples.
      f << r->minutes() << '\t' << r->score << '\n';
      files.emplace_back(name, std::string(StrategyName(s)) + " seed " + std::to_string(r->seed));
    }
  }
  return files;
}

void WritePlots(const std::filesystem::path& path,
                const std::vector<std::pair<std::string, std::string>>& timelines, int cutMinutes) {
  File f(path);
  // The line styles are numbered from 1 by a strategy's place in kBotStrategies, and the plots
  // below rely on that for a strategy to keep its colour; a longer list needs more styles here.
  f << "# Draws the harness's plots: gnuplot plots.gp, in this folder.\n"
       "set terminal pngcairo size 960,600 font 'DejaVu Sans,11'\n"
       "set datafile separator '\\t'\n"
       "set grid\nset key top right\n"
       "set style line 1 lc rgb '#d95f02' lw 2\nset style line 2 lc rgb '#7570b3' lw 2\n"
       "set style line 3 lc rgb '#1b9e77' lw 2\nset style line 4 lc rgb '#e7298a' lw 2\n"
       "set style line 5 lc rgb '#66a61e' lw 2\n";
  // Builds one plot command with a curve per strategy. Column 1 is the x value, so strategies
  // start at column 2 and use style col - 1; after the first curve the empty file name makes
  // gnuplot reuse the same file.
  const auto columns = [&](const char* file) {
    std::ostringstream p;
    int col = 2;
    for (BotStrategy s : kBotStrategies) {
      p << (col == 2 ? std::string("plot '") + file + "'" : std::string(", ''")) << " using 1:" << col
        << " with histeps ls " << col - 1 << " title '" << StrategyName(s) << "'";
      ++col;
    }
    return p.str() + "\n";
  };
  f << "set output 'scores.png'\nset title 'Score per run'\nset xlabel 'final score'\n"
       "set ylabel 'share of runs'\nset format x '%.0s%c'\n"
    << columns("score_hist.tsv");
  f << "set output 'minutes.png'\nset title 'Run length (runs cut at " << cutMinutes
    << " minutes in the last bin)'\nset xlabel 'game time to the loss, minutes'\nset format x '%g'\n"
    << columns("minutes_hist.tsv");
  f << "set output 'tiers.png'\nset title 'Highest tier reached'\nset xlabel 'highest tier'\n"
       "set style data histograms\nset style histogram clustered gap 1\nset style fill solid 0.85 border -1\n"
       "set yrange [0:*]\nset key top left\n";
  // Here column 1 serves as the tick label, so tiers stand at even distances however far apart
  // their numbers are.
  int col = 2;
  for (BotStrategy s : kBotStrategies) {
    f << (col == 2 ? "plot 'tiers.tsv' using 2:xtic(1)" : ", '' using " + std::to_string(col)) << " ls "
      << col - 1 << " title '" << StrategyName(s) << "'";
    ++col;
  }
  // gnuplot keeps settings from one plot to the next, so the histogram style and the fixed y range
  // must be undone before the timelines.
  f << "\nset style data lines\nset autoscale y\n";
  f << "set output 'timeline.png'\nset title 'Score over game time, a few runs'\nset xlabel 'game time, "
       "minutes'\n"
       "set ylabel 'score'\nset format y '%.0s%c'\nset key top left\n";
  for (std::size_t i = 0; i < timelines.size(); ++i) {
    // The files come grouped by strategy: with three for each, index 4 gets style 2, the second
    // strategy's colour, and dash type 2 for its second run.
    const int style = static_cast<int>(i) / kTimelineRuns + 1;
    f << (i == 0 ? "plot " : ", ") << "'" << timelines[i].first << "' using 1:2 with lines ls " << style
      << " dt " << i % kTimelineRuns + 1 << " title '" << timelines[i].second << "'";
  }
  // Unsetting the output makes gnuplot finish and close the last image.
  f << "\nunset output\n";
}

void WriteReport(const std::filesystem::path& path, const std::vector<StrategyFigures>& figures,
                 std::int64_t runsPerStrategy, int cutMinutes) {
  File f(path);
  f << "# Balance report\n\n"
    << runsPerStrategy << " seeded runs per strategy, each from a fresh game; runs still going at "
    << cutMinutes << " minutes of game time are cut there. The figures are also in summary.json, "
    << "each run in runs.tsv.\n\n"
    << "| strategy | runs | median score | p90 score | median minutes | cut | reached 1024 | reached 2048 | "
       "median drops |\n|---|---|---|---|---|---|---|---|---|\n";
  // Stream precision stays set until changed, so the shares print with the one decimal chosen for
  // the minutes (0.125 becomes 12.5 %), and it goes back to 0 for the drops and the next row's
  // scores.
  for (const StrategyFigures& s : figures)
    f << "| " << StrategyName(s.strategy) << " | " << s.runs << " | " << std::fixed << std::setprecision(0)
      << s.medianScore << " | " << s.p90Score << " | " << std::setprecision(1) << s.medianMinutes << " | "
      << s.cut << " | " << 100 * s.share1024 << " % | " << 100 * s.share2048 << " % | "
      << std::setprecision(0) << s.medianDrops << " |\n";
  f << "\n![Score per run](scores.png)\n\n![Run length](minutes.png)\n\n![Highest tier "
       "reached](tiers.png)\n\n"
       "![Score over game time](timeline.png)\n";
}

}  // namespace

// Takes the values by copy because it sorts them. The quantile is interpolated between neighbours:
// for 10, 20, 30, 40 and q = 0.9 the position is 2.7, giving 30 + 10 × 0.7 = 37. No values give 0.
double BalanceReport::Quantile(std::vector<double> values, double q) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const double at = std::clamp(q, 0.0, 1.0) * static_cast<double>(values.size() - 1);
  const std::size_t low = static_cast<std::size_t>(std::floor(at));
  // At q = 1 `low` is already the last index, and the min keeps `high` from passing it.
  const std::size_t high = std::min(low + 1, values.size() - 1);
  return values[low] + (values[high] - values[low]) * (at - static_cast<double>(low));
}

std::vector<StrategyFigures> BalanceReport::Summarise(const std::vector<BalanceRun>& runs) {
  std::vector<StrategyFigures> figures;
  for (BotStrategy s : kBotStrategies) {
    const auto of = RunsOf(runs, s);
    // A strategy without runs gets no figures, which also keeps the divisions below from dividing
    // by zero.
    if (of.empty()) continue;
    StrategyFigures f;
    f.strategy = s;
    f.runs = static_cast<int>(of.size());
    const auto scores = Values(of, [](const BalanceRun& r) { return static_cast<double>(r.score); });
    f.medianScore = Quantile(scores, 0.5);
    f.p90Score = Quantile(scores, 0.9);
    f.medianMinutes = Quantile(Values(of, [](const BalanceRun& r) { return r.minutes(); }), 0.5);
    f.medianDrops =
        Quantile(Values(of, [](const BalanceRun& r) { return static_cast<double>(r.drops); }), 0.5);
    const auto share = [&](auto pred) {
      return static_cast<double>(std::count_if(of.begin(), of.end(), pred)) / static_cast<double>(of.size());
    };
    f.cut = static_cast<int>(std::count_if(of.begin(), of.end(), [](const BalanceRun* r) { return r->cut; }));
    // Counts tiers from 1024 up, so a run that reached 2048 is in both shares.
    f.share1024 = share([](const BalanceRun* r) { return r->highestTier >= 1024; });
    f.share2048 = share([](const BalanceRun* r) { return r->highestTier >= 2048; });
    figures.push_back(f);
  }
  return figures;
}

void BalanceReport::Write(const std::string& dirName, const std::vector<BalanceRun>& runs,
                          const BalanceCost& cost) {
  const std::filesystem::path dir(dirName);
  std::error_code ec;
  // The error_code form lets a failure leave as BalanceError like the file errors; a folder that
  // already exists is not an error.
  std::filesystem::create_directories(dir, ec);
  if (ec) throw BalanceError("cannot create " + dirName + ": " + ec.message());
  const std::vector<StrategyFigures> figures = Summarise(runs);
  WriteSummary(dir / "summary.json", figures, runs, cost);
  WriteRuns(dir / "runs.tsv", runs);

  // Starting from 1 keeps the bin count sensible when there are no runs or every score is 0.
  double maxScore = 1;
  for (const BalanceRun& r : runs) maxScore = std::max(maxScore, static_cast<double>(r.score));
  // For a best score of 9000 the raw width 150 becomes 200, and 9000 / 200 = 45 bins plus one: the
  // best score lies exactly on the edge where bin 45 starts, so that bin must exist.
  WriteHistogram(
      dir / "score_hist.tsv", runs, NiceWidth(maxScore / kScoreBins),
      static_cast<int>(std::ceil(maxScore / NiceWidth(maxScore / kScoreBins))) + 1,
      [](const BalanceRun& r) { return static_cast<double>(r.score); }, "score");
  // One-minute bins: a cut at 30 minutes gives 31, and bin 30 takes the runs that lasted to the
  // cut.
  WriteHistogram(
      dir / "minutes_hist.tsv", runs, 1.0, cost.cutMinutes + 1,
      [](const BalanceRun& r) { return r.minutes(); }, "minutes");
  WriteTiers(dir / "tiers.tsv", runs);
  // The timelines are written while the argument is evaluated, and the plot script then names
  // exactly those files.
  WritePlots(dir / "plots.gp", WriteTimelines(dir, runs), cost.cutMinutes);
  // The run count in the text is the first strategy's, which fits because PlayAll plays the same
  // seeds with every strategy.
  WriteReport(dir / "report.md", figures, figures.empty() ? 0 : figures.front().runs, cost.cutMinutes);
}

}  // namespace zv
