// The rank board's objects, laid out in canvas units (reference 1080 × 1920). The result
// list and the popup both scroll a column of rows in a viewport; the player's own rows are
// drawn in the highlight colour, and a floating player row sits over the middle of the list
// while it scrolls.
#include "scenes/RankPanels.h"

#include <memory>
#include <string>

#include "game/GameController.h"
#include "platform/engine/Engine.h"
#include "platform/present/Button.h"
#include "platform/present/Canvas.h"
#include "platform/present/CanvasScaler.h"
#include "platform/present/Image.h"
#include "platform/present/RectTransform.h"
#include "platform/present/ScrollRect.h"
#include "platform/services/RankBoardConfig.h"
#include "rank/Counter_Custom.h"
#include "rank/Demo_Custom.h"
#include "rank/Item_Cus2.h"
#include "rank/Item_Custom.h"
#include "rank/LeaderBoardData_Custom.h"
#include "rank/Leaderboard_Custom.h"
#include "rank/PaneLeaderBoard.h"
#include "rank/Popup_Custom.h"
#include "rank/Popup_cus2.h"
#include "scenes/FieldLayout.h"
#include "scenes/Palette.h"
#include "scenes/SceneKit.h"
#include "ui/SafeAreaPanel.h"

namespace zv {
namespace {

using namespace palette;

constexpr Color kRowFace{0.96f, 0.93f, 0.88f, 1};
constexpr Color kHighlight{0.9f, 0.5f, 0.08f, 1};   // the player's rows
constexpr Color kRival{0.72f, 0.72f, 0.8f, 1};      // rival rows' marks
constexpr Color kFloatingFace{1, 0.86f, 0.45f, 1};  // the floating player row
constexpr float kBackdropOverscan = 4000;           // past any screen edge

// Tuning of the popup's rank step (see Popup_Custom::GetRankPlayer): with a score base of
// 400 and a player score of 405, the first show climbs Sort + 6 places, later ones Sort + 8.
constexpr int kStepFirstArgument = 0;   // i
constexpr int kStepBase = 1;            // Sort
constexpr int kPopupPlayerScore = 405;  // valuePlayer
constexpr int kPopupScoreBase = 400;    // the template's X

SceneObject& Caption(Engine& e, SceneObject& parent, std::string name, std::string text, Vec2 anchor,
                     Vec2 offset, Vec2 size, int fontSize, Color color, Text::Alignment alignment,
                     bool bold = false) {
  SceneObject& o = kit::Element(e, parent, std::move(name), anchor, offset, size);
  kit::Label(o, std::move(text), fontSize, color, alignment, bold);
  return o;
}

// A full-screen dimming backdrop that takes every touch behind it.
void Backdrop(Engine& e, SceneObject& parent) {
  SceneObject& dim = kit::Fill(e, parent, "Dim");
  dim.GetComponent<RectTransform>()->SetOffsets({-kBackdropOverscan, -kBackdropOverscan},
                                                {kBackdropOverscan, kBackdropOverscan});
  kit::Picture(dim, "dim", kBackdrop, true);
}

// A scroll view of `rows` rows of `rowHeight`, `size` large: the viewport is the scroll view's
// own rectangle and the content a column anchored at its top.
struct Column {
  ScrollRect* scroll;
  RectTransform* content;
};
Column ScrollColumn(Engine& e, SceneObject& view, int rows, float rowHeight) {
  auto& scroll = view.AddComponent<ScrollRect>();
  scroll.horizontal = false;
  SceneObject& content = e.CreateObject("Content", &view);
  auto& rt = content.AddComponent<RectTransform>();
  rt.anchorMin = {0, 1};
  rt.anchorMax = {1, 1};
  rt.pivot = {0.5f, 1};
  rt.sizeDelta = {0, static_cast<float>(rows) * rowHeight};
  scroll.content = &rt;
  return {&scroll, &rt};
}

// ---------------------------------------------------------------- result rank list

constexpr float kResultRowHeight = 100;
constexpr float kResultRowWidth = 800;

Item_Cus2& ResultRow(Engine& e, SceneObject& content, int k,
                     const std::shared_ptr<const std::string>& names) {
  SceneObject& row =
      kit::Element(e, content, "Item" + std::to_string(k), {0.5f, 1},
                   {0, -static_cast<float>(k) * kResultRowHeight}, {kResultRowWidth, kResultRowHeight - 10});
  kit::Picture(kit::Fill(e, row, "Back"), "row", kRowFace);
  auto& item = row.AddComponent<Item_Cus2>();
  item.color = kHighlight;
  item.color2 = kRival;
  item.usernamesText = names;
  item.sprite = &kit::Picture(kit::Element(e, row, "Stripe", {0, 0.5f}, {0, 0}, {22, kResultRowHeight - 10}),
                              "stripe", kRival);
  item.sprite2 = &kit::Picture(kit::Element(e, row, "Underline", {0.5f, 0}, {0, 0}, {kResultRowWidth, 6}),
                               "underline", kRival);
  item.rankname = &kit::Label(kit::Element(e, row, "Rank", {0, 0.5f}, {44, 0}, {170, 90}), "", 46, kInk,
                              Text::Alignment::MiddleLeft, true);
  item.username = &kit::Label(kit::Element(e, row, "Name", {0, 0.5f}, {220, 0}, {360, 90}), "",
                              kit::kSmallestFont, kInk, Text::Alignment::MiddleLeft);
  item.valuename = &kit::Label(kit::Element(e, row, "Score", {1, 0.5f}, {-30, 0}, {200, 90}), "",
                               kit::kSmallestFont, kInk, Text::Alignment::MiddleRight, true);
  return item;
}

Ref<PaneLeaderBoard> MakeResultList(Engine& e, SceneObject& canvas, const RankBoardConfig& config) {
  SceneObject& panel = kit::Fill(e, canvas, "PaneLeaderBoard");
  panel.AddComponent<SafeAreaPanel>();
  // Shown with the banner: the card stays above the banner's band.
  panel.GetComponent<RectTransform>()->SetOffsets({0, field::kBannerBand}, {0, 0});
  auto& pane = panel.AddComponent<PaneLeaderBoard>();
  Backdrop(e, panel);
  // No clipping: the rows the viewport cannot hold are drawn on the card, clear of the title
  // and of Next at every scroll position.
  kit::Picture(kit::Element(e, panel, "Card", kCentre, {0, 0}, {900, 1600}), "card", kCardFace, true);
  Caption(e, panel, "Title", "Ranking", kCentre, {0, 680}, {820, 110}, 72, kInk,
          Text::Alignment::MiddleCenter, true);
  Caption(e, panel, "Text", "You climbed the world ranking!", kCentre, {0, 590}, {820, 70},
          kit::kSmallestFont, kMuted, Text::Alignment::MiddleCenter);

  SceneObject& view = kit::Element(e, panel, "Popup_cus2", kCentre, {0, 10}, {kResultRowWidth + 20, 860});
  const Column column = ScrollColumn(e, view, kResultRows, kResultRowHeight);
  auto& list = view.AddComponent<Popup_cus2>();
  list.scrollView = column.scroll;
  list.contentRect = column.content;
  for (int k = 0; k < kResultRows; ++k)
    list.items.push_back(&ResultRow(e, column.content->object(), k, config.usernamesText));

  // Drawn after the content, so over it; it stays put while the content scrolls.
  SceneObject& floating =
      kit::Element(e, view, "PlayerItemContainer", kCentre, {0, 0}, {kResultRowWidth + 20, kResultRowHeight});
  kit::Picture(floating, "row", kFloatingFace);
  list.rankname = &kit::Label(kit::Element(e, floating, "Rank", {0, 0.5f}, {54, 0}, {170, 90}), "", 50, kInk,
                              Text::Alignment::MiddleLeft, true);
  list.username = &kit::Label(kit::Element(e, floating, "Name", {0, 0.5f}, {230, 0}, {360, 90}), "YOU", 46,
                              kInk, Text::Alignment::MiddleLeft, true);
  list.valuename = &kit::Label(kit::Element(e, floating, "Score", {1, 0.5f}, {-40, 0}, {200, 90}), "", 46,
                               kInk, Text::Alignment::MiddleRight, true);
  floating.SetActive(false);
  list.playerItemContainer = floating.ref();

  SceneObject& next = kit::Element(e, panel, "BtnNext", kCentre, {0, -680}, {520, field::kMinTarget + 12});
  kit::ButtonWith(next, "Next", kPrimary, kOnText, 52)
      .Wire(Ref<PaneLeaderBoard>(&pane), &PaneLeaderBoard::BtnNext);
  pane.btnNext = next.ref();
  panel.SetActive(false);
  return &pane;
}

// ---------------------------------------------------------------- rank popup

constexpr float kPopupRowHeight = 120;
constexpr float kPopupRowWidth = 780;

// A popup row: the row object carries Item_Custom and its Counter_Custom; `Content` holds
// everything it shows, the player's mark behind the labels. The rank label reads "#<rank>".
Item_Custom& PopupRow(Engine& e, SceneObject& row, Color face) {
  SceneObject& content = kit::Fill(e, row, "Content");
  kit::Picture(content, "row", face);
  SceneObject& mark = kit::Fill(e, content, "Highlight");
  kit::Picture(mark, "row", kFloatingFace);
  mark.SetActive(false);
  auto& counter = row.AddComponent<Counter_Custom>();
  counter.format = "#{0}";
  counter.label = &kit::Label(kit::Element(e, content, "Rank", {0, 0.5f}, {30, 0}, {180, 96}), "", 46, kInk,
                              Text::Alignment::MiddleLeft, true);
  counter.valueBone = &kit::Label(kit::Element(e, content, "Score", {1, 0.5f}, {-30, 0}, {180, 96}), "",
                                  kit::kSmallestFont, kMuted, Text::Alignment::MiddleRight);
  auto& item = row.AddComponent<Item_Custom>();
  item.content = content.ref();
  item.highlight = mark.ref();
  item.placeCounter = &counter;
  item.username = &kit::Label(kit::Element(e, content, "Name", {0, 0.5f}, {220, 0}, {360, 96}), "",
                              kit::kSmallestFont, kInk, Text::Alignment::MiddleLeft);
  return item;
}

// The popup template: a screen overlay of its own, so that each copy is drawn over the game
// wherever it is created.
Popup_Custom& MakePopupTemplate(Engine& e, const std::shared_ptr<LeaderBoardData_Custom>& data) {
  SceneObject& root = e.CreateTemplate("Popup_Custom");
  root.AddComponent<Canvas>().SetSortingOrder(30);
  auto& scaler = root.AddComponent<CanvasScaler>();
  scaler.referenceResolution = kit::kReference;
  root.AddComponent<RectTransform>();
  auto& popup = root.AddComponent<Popup_Custom>();
  popup.data = data;
  popup.valuePlayer = kPopupPlayerScore;
  popup.X = kPopupScoreBase;
  Backdrop(e, root);

  SceneObject& panel = kit::Element(e, root, "Panel", kCentre, {0, 0}, {900, 1560});
  kit::Picture(panel, "card", kCardFace, true);
  popup.popup = panel.ref();
  Caption(e, panel, "Title", "Leaderboard", kCentre, {0, 660}, {820, 110}, 72, kInk,
          Text::Alignment::MiddleCenter, true);

  // As in the result list, rows outside the viewport stay clear of the title and Close.
  SceneObject& view = kit::Element(e, panel, "ScrollView", kCentre, {0, 0}, {kPopupRowWidth + 20, 800});
  const Column column = ScrollColumn(e, view, kPopupRows, kPopupRowHeight);
  popup.scrollView = column.scroll;
  popup.contentRect = column.content;
  for (int k = 0; k < kPopupRows; ++k) {
    SceneObject& row =
        kit::Element(e, column.content->object(), "Item" + std::to_string(k), {0.5f, 1},
                     {0, -static_cast<float>(k) * kPopupRowHeight}, {kPopupRowWidth, kPopupRowHeight - 10});
    popup.allLeaders.push_back(&PopupRow(e, row, kRowFace));
  }

  SceneObject& holder =
      kit::Element(e, view, "PlayerItemContainer", kCentre, {0, 0}, {kPopupRowWidth + 20, kPopupRowHeight});
  SceneObject& player = kit::Fill(e, holder, "PlayerItem");
  Item_Custom& playerItem = PopupRow(e, player, kFloatingFace);
  popup.playerItem = &playerItem;
  popup.playerRankCounter = playerItem.placeCounter;
  popup.playerItemContainer = holder.ref();
  holder.SetActive(false);

  // The close button hides the popup through a trigger of its own, kept disabled so that it
  // never starts (a started trigger would show another popup).
  SceneObject& close = kit::Element(e, panel, "BtnClose", kCentre, {0, -660}, {520, field::kMinTarget + 12});
  auto& closer = close.AddComponent<Demo_Custom>();
  closer.SetEnabled(false);
  kit::ButtonWith(close, "Close", kPrimary, kOnText, 52)
      .Wire(Ref<Demo_Custom>(&closer), &Demo_Custom::OnClickHide);
  return popup;
}

// The rank button, first of the side buttons under the score band, in a safe-area
// root of its own.
ObjectRef MakeRankButton(Engine& e, SceneObject& canvas) {
  SceneObject& area = kit::Fill(e, canvas, "RankMenu");
  area.AddComponent<SafeAreaPanel>();
  SceneObject& button =
      kit::Element(e, area, "BtnRank", {0, 1}, {field::SideButtonLeft(0), -field::SideButtonTop(0)},
                   {field::kSideButtonWidth, field::kButtonRowHeight});
  // Shows the popup when pressed; disabled, so that it does not also show it when the scene starts.
  auto& trigger = button.AddComponent<Demo_Custom>();
  trigger.SetEnabled(false);
  kit::ButtonWith(button, "Rank", kHighlight, kOnText, kit::kSmallestFont)
      .Wire(Ref<Demo_Custom>(&trigger), &Demo_Custom::OnClickShow);
  return button.ref();
}

std::shared_ptr<LeaderBoardData_Custom> MakeData(const RankBoardConfig& config) {
  auto data = std::make_shared<LeaderBoardData_Custom>();
  data->playerName = config.playerName;
  data->usernamesText = config.usernamesText;
  data->rankCounterAnimationDuration = config.rankCounterAnimationDuration;
  data->popupAppearDuration = config.popupAppearDuration;
  data->popupDisappearDuration = config.popupDisappearDuration;
  data->minInitialRankPosition = config.minInitialRankPosition;
  data->maxInitialRankPosition = config.maxInitialRankPosition;
  return data;
}

}  // namespace

RankPanels BuildRankPanels(Engine& e, SceneObject& canvas) {
  const RankBoardConfig config =
      RankBoardConfig::Load(e.application().configDir(), e.application().dataDir());
  const std::shared_ptr<LeaderBoardData_Custom> data = MakeData(config);

  RankPanels rank;
  // The button first: the result list is drawn over it.
  rank.rankButton = MakeRankButton(e, canvas);
  rank.leaderBoard = MakeResultList(e, canvas, config);
  Popup_Custom& popup = MakePopupTemplate(e, data);
  rank.popupTemplate = popup.object().ref();

  auto& service = e.CreateObject("Leaderboard_Custom").AddComponent<Leaderboard_Custom>();
  service.data = data;
  service.leaderBoardPopup = &popup;
  service.i = kStepFirstArgument;
  service.Sort = kStepBase;
  rank.service = &service;
  return rank;
}

void OpenRankListAfterLoss(GameControllerScene& scene, const RankPanels& rank, SceneObject& canvas) {
  PaneLeaderBoard* pane = rank.leaderBoard.get();
  if (!pane) return;
  pane->panelLose = scene.panelLose;
  if (SceneObject* gem = canvas.FindChild("PanelGemNext")) pane->panelRewardGem = gem->ref();
  scene.panelLose = pane->object().ref();
}

}  // namespace zv
