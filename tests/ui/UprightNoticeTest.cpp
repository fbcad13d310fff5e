// A phone on its side: the game keeps its portrait view, and asks for the phone to be turned
// upright when the field would be narrower than 300 CSS px; an upright phone never sees it.
#include <gtest/gtest.h>

#include <string>

#include "platform/present/Screen.h"
#include "support/DriverFixture.h"

namespace zv::testing {
namespace {

struct View {
  const char* what;
  int width, height;  // the view the window or page hands the game, pixels
  float ratio;        // pixels per CSS px
  bool notice;
};

class UprightNoticeTest : public DriverFixture, public ::testing::WithParamInterface<View> {
 protected:
  UprightNoticeTest() : DriverFixture(OnScreen(GetParam().width, GetParam().height)) {
    host_->engine().System<Screen>().SetPixelsPerPoint(GetParam().ratio);
    Send(R"({"cmd":"seconds","s":4})");
  }
};

TEST_P(UprightNoticeTest, TheNoticeShowsOnlyWhileTheFieldIsTooNarrow) {
  ASSERT_EQ(Send(R"({"cmd":"scene"})")["name"], "MainGame");
  const float fieldCss = Send(R"({"cmd":"scene"})")["field"][2].get<float>() / GetParam().ratio;
  EXPECT_EQ(Active("UprightCanvas/Notice"), GetParam().notice) << "field " << fieldCss << " CSS px";
  if (GetParam().notice) {
    EXPECT_EQ(Send(R"({"cmd":"object","path":"UprightCanvas/Notice"})")["texts"][0],
              "Turn your phone\nupright to play");
    // It takes no touch: a drop under it still drops.
    Send(R"({"cmd":"ads","network":"second","unit":"appopen","action":"close"})");
    Send(R"({"cmd":"pointer","phase":"down","x":0,"y":0})");
    Send(R"({"cmd":"frames","n":3})");
    Send(R"({"cmd":"pointer","phase":"up","x":0,"y":0})");
    Send(R"({"cmd":"frames","n":2})");
    EXPECT_TRUE(Send(R"({"cmd":"scene"})")["clicked"].is_null());
  }
}

INSTANTIATE_TEST_SUITE_P(Views, UprightNoticeTest,
                         ::testing::Values(View{"phone360at2x", 720, 1280, 2, false},
                                           View{"phone360at3x", 1080, 2340, 3, false},
                                           View{"desktopWindow", 540, 960, 1, false},
                                           // 640 × 360 on its side: a 9:16 view 360 high.
                                           View{"phone360OnItsSide", 405, 720, 2, true},
                                           // 844 × 390 on its side.
                                           View{"phone390OnItsSide", 658, 1170, 3, true}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace zv::testing
