// The ball palettes measured from the table itself: every number readable on its ball in
// both palettes (WCAG contrast, over the shading the painters put under the number), and
// in the colour-blind-safe palette every pair of tiers apart under simulated protanopia,
// deuteranopia and tritanopia (Machado, Oliveira and Fernandes 2009 at severity 1.0, on
// linear sRGB; distance CIE76 ΔE*ab in CIELAB, D65). The guide line against the board is
// read from the built scene.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "game/BallController.h"
#include "game/GameFixture.h"
#include "platform/present/BallShading.h"
#include "platform/present/LineRenderer.h"
#include "platform/present/SpriteRenderer.h"
#include "scenes/Palette.h"

namespace zv::testing {
namespace {

using Rgb = std::array<double, 3>;
using Matrix = std::array<Rgb, 3>;

double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
Rgb Linear(Color c) { return {Linear(c.r), Linear(c.g), Linear(c.b)}; }

double Luminance(Color c) {
  const Rgb l = Linear(c);
  return 0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2];
}
double Contrast(Color a, Color b) {
  const double ya = Luminance(a), yb = Luminance(b);
  return (std::max(ya, yb) + 0.05) / (std::min(ya, yb) + 0.05);
}

// Machado et al. 2009, severity 1.0, applied to linear RGB.
constexpr Matrix kProtanopia{
    {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix kDeuteranopia{
    {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kTritanopia{
    {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}};

Rgb Simulate(const Matrix& m, const Rgb& linear) {
  Rgb out{};
  for (int i = 0; i < 3; ++i)
    out[i] = std::clamp(m[i][0] * linear[0] + m[i][1] * linear[1] + m[i][2] * linear[2], 0.0, 1.0);
  return out;
}

Rgb Lab(const Rgb& l) {
  const double x = 0.4124564 * l[0] + 0.3575761 * l[1] + 0.1804375 * l[2];
  const double y = 0.2126729 * l[0] + 0.7151522 * l[1] + 0.0721750 * l[2];
  const double z = 0.0193339 * l[0] + 0.1191920 * l[1] + 0.9503041 * l[2];
  auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
  const double fx = f(x / 0.95047), fy = f(y), fz = f(z / 1.08883);
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

double DeltaE76(const Rgb& a, const Rgb& b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

TEST(PaletteTest, TheSimulationKeepsGreysAndTheDistanceKnowsItsScale) {
  for (const Matrix* m : {&kProtanopia, &kDeuteranopia, &kTritanopia})
    for (double g : {0.0, 0.2, 1.0})
      for (double c : Simulate(*m, {g, g, g})) EXPECT_NEAR(c, g, 2e-3);
  EXPECT_NEAR(Lab({1, 1, 1})[0], 100, 1e-3);
  EXPECT_NEAR(DeltaE76(Lab({1, 1, 1}), Lab({0, 0, 0})), 100, 1e-3);
  // Red and green, plain apart, nearly meet for a deuteranope.
  const Rgb red = Linear(Color{0.8f, 0.3f, 0.1f}), green = Linear(Color{0.45f, 0.5f, 0.1f});
  EXPECT_GT(DeltaE76(Lab(red), Lab(green)), 30);
  EXPECT_LT(DeltaE76(Lab(Simulate(kDeuteranopia, red)), Lab(Simulate(kDeuteranopia, green))), 12);
}

TEST(PaletteTest, EveryPairOfTiersIsApartUnderEachDeficiencyInTheColourBlindSafePalette) {
  const std::pair<const char*, const Matrix*> deficiencies[] = {
      {"protanopia", &kProtanopia}, {"deuteranopia", &kDeuteranopia}, {"tritanopia", &kTritanopia}};
  for (const auto& [name, m] : deficiencies) {
    double closest = 1e9;
    std::string pair;
    for (std::size_t i = 0; i < kTiers.size(); ++i)
      for (std::size_t j = i + 1; j < kTiers.size(); ++j) {
        const auto seen = [&](const Tier& t) {
          return Lab(Simulate(*m, Linear(palette::ColoursOf(t, palette::kColorBlindSafe).face)));
        };
        const double d = DeltaE76(seen(kTiers[i]), seen(kTiers[j]));
        if (d < closest) {
          closest = d;
          pair = std::to_string(kTiers[i].number) + " and " + std::to_string(kTiers[j].number);
        }
      }
    RecordProperty(std::string("closest_") + name, std::to_string(closest) + " (" + pair + ")");
    EXPECT_GE(closest, 20) << name << ": " << pair;
  }
}

TEST(PaletteTest, EveryNumberReadsOnItsBallInBothPalettes) {
  for (const palette::BallPalette p : {palette::kStandard, palette::kColorBlindSafe})
    for (const Tier& tier : kTiers) {
      const palette::BallColours& c = palette::ColoursOf(tier, p);
      // The box the number covers, in radii (the widest, four digits, is about 1.2 wide);
      // the shading there is what the number is read against.
      double worst = Contrast(c.label, c.face);
      for (float dx = -0.62f; dx <= 0.62f; dx += 0.04f)
        for (float dy = -0.32f; dy <= 0.32f; dy += 0.04f)
          worst = std::min(worst, Contrast(c.label, ShadeBall(c.face, dx, dy)));
      EXPECT_GE(worst, 4.5) << "palette " << p << ", tier " << tier.number;
    }
}

class GuideLineTest : public GameFixture {};

TEST_F(GuideLineTest, TheHeldBallsGuideLineStandsOutFromTheBoard) {
  Frames(1);
  const SceneObject* held = player().ballSpawn.get();
  ASSERT_NE(held, nullptr);
  const LineRenderer* line = held->GetComponent<LineRenderer>();
  const SpriteRenderer* board = engine->Find("Board")->GetComponent<SpriteRenderer>();
  ASSERT_TRUE(line && board);
  // What the window shows: the line blended over the board.
  const Color l = line->color, b = board->color;
  const Color seen{l.r * l.a + b.r * (1 - l.a), l.g * l.a + b.g * (1 - l.a), l.b * l.a + b.b * (1 - l.a)};
  EXPECT_GE(Contrast(seen, b), 3.0);
}

}  // namespace
}  // namespace zv::testing
