// A screenshot of every panel, drawn offscreen by the real `zelvora` binary: the panel is
// opened the way a player (or the driver) opens it, the driver confirms it is the one open,
// and the game view is written as a PNG of the window's size. The PNGs stay in the build's
// tests folder ("screens/") for a person to look at. Layout itself (titles and buttons
// inside the safe area, on their cards, reachable) is checked in SafeAreaTest.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/StoreTestSupport.h"

namespace zv::testing {
namespace {
namespace fs = std::filesystem;

struct Shot {
  const char* panel;               // the panel the screenshot shows, as `panels` names it
  std::vector<std::string> steps;  // driver requests after the game is up
};

std::string Spawn(int tier, double x, double y) {
  std::ostringstream s;
  s << R"({"cmd":"spawn","tier":)" << tier << R"(,"x":)" << x << R"(,"y":)" << y << "}";
  return s.str();
}

std::vector<Shot> Shots() {
  std::vector<std::string> congratulation;
  for (double x : {-4.2, -2.8, -1.4, 0.0, 1.4, 2.8, 4.2}) {
    congratulation.push_back(Spawn(32, x, -8.9));
    congratulation.push_back(Spawn(32, x, -7.6));
  }
  congratulation.push_back(R"({"cmd":"frames","n":30})");
  congratulation.push_back(R"({"cmd":"tap","path":"*/PanelNewUnlock/BtnExit"})");
  return {
      {"PanelSetting", {R"({"cmd":"tap","path":"*/BtnSetting"})"}},
      {"PanelTutorial", {R"({"cmd":"tap","path":"*/BtnTutorial"})"}},
      {"PanelGemNext", {R"({"cmd":"tap","path":"*/BtnGemNext"})"}},
      {"PanelRewardConfim", {R"({"cmd":"tap","path":"*/BtnRung"})"}},
      {"PanelNewUnlock", {Spawn(64, -0.7, -8.5), Spawn(64, 0.7, -8.5), R"({"cmd":"frames","n":30})"}},
      {"PanelCongration", congratulation},
      // The loss: a ball dropped straight into the lose trigger; after the loss moment (1.2 s)
      // the rank list, when the scene has one, leads on with its Next button after 1 s.
      {"PanelLose",
       {Spawn(8, 0, 9), R"({"cmd":"seconds","s":2.7})",
        R"({"cmd":"tap","path":"*/PaneLeaderBoard/BtnNext"})"}},
  };
}

// Width and height from a PNG's header, or {0, 0} when the file is not a PNG.
std::pair<std::uint32_t, std::uint32_t> PngSize(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> head(24);
  if (!in.read(reinterpret_cast<char*>(head.data()), 24) || head[1] != 'P' || head[2] != 'N' ||
      head[3] != 'G')
    return {0, 0};
  auto be32 = [&](int at) {
    return (std::uint32_t{head[at]} << 24) | (std::uint32_t{head[at + 1]} << 16) |
           (std::uint32_t{head[at + 2]} << 8) | head[at + 3];
  };
  return {be32(16), be32(20)};
}

class PanelScreenshotTest : public ::testing::TestWithParam<Shot> {};

TEST_P(PanelScreenshotTest, ThePanelIsOpenInItsScreenshot) {
  const Shot& shot = GetParam();
  if (!fs::exists(ZELVORA_BINARY)) GTEST_SKIP() << "the zelvora binary has not been built";
  ScratchFolder scratch;
  const fs::path outDir = fs::current_path() / "screens";
  fs::create_directories(outDir);
  const fs::path png = outDir / (std::string(shot.panel) + ".png");
  fs::remove(png);

  // Ads off for the device, so that no full-screen ad covers the panel.
  std::vector<std::string> script = {
      R"({"cmd":"set_pref","store":"plain","key":"scene.RootManager.isShowAds","type":"bool","value":false})",
      R"({"cmd":"set_pref","store":"plain","key":"scene.RootManager.isShowAoA","type":"bool","value":false})",
      R"({"cmd":"relaunch"})", R"({"cmd":"seconds","s":3.5})"};
  script.insert(script.end(), shot.steps.begin(), shot.steps.end());
  script.push_back(R"({"cmd":"panels"})");
  {
    std::ofstream file(scratch / "script.jsonl");
    for (const std::string& line : script) file << line << "\n";
  }
  fs::create_directories(scratch / "data");
  const std::string command = "TMPDIR='" + scratch.path() + "' XDG_DATA_HOME='" + scratch.path() + "' '" +
                              ZELVORA_BINARY + "' --screenshot '" + png.string() + "' --script '" +
                              (scratch / "script.jsonl") + "' --data-dir '" + (scratch / "data") +
                              "' --frames 1 < /dev/null > '" + (scratch / "out") + "' 2> '" +
                              (scratch / "err") + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << std::ifstream(scratch / "err").rdbuf();

  std::ifstream out(scratch / "out");
  std::string line, last;
  while (std::getline(out, line))
    if (!line.empty()) last = line;
  const nlohmann::json panels = nlohmann::json::parse(last);
  for (const auto& [name, open] : panels.items()) {
    if (name == "ok") continue;
    EXPECT_EQ(open.get<bool>(), name == shot.panel) << name;
  }
  EXPECT_TRUE(panels.value(shot.panel, false)) << last;
  const auto [width, height] = PngSize(png);
  EXPECT_GT(width, 0u);
  EXPECT_EQ(width * 16, height * 9) << "the portrait game view";
}

INSTANTIATE_TEST_SUITE_P(Panels, PanelScreenshotTest, ::testing::ValuesIn(Shots()),
                         [](const ::testing::TestParamInfo<Shot>& info) {
                           return std::string(info.param.panel);
                         });

}  // namespace
}  // namespace zv::testing
