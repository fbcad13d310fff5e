// Each panel is an object directly under the canvas, named after its component, fitted to
// the safe area; under it a backdrop that dims the whole screen (and takes every touch), a
// card, a title, the panel's pictures and its buttons, each button named after its handler.
#include "scenes/MainGamePanels.h"

#include <string>
#include <vector>

#include "game/GameController.h"
#include "game/PlayerController.h"
#include "platform/engine/Engine.h"
#include "platform/present/Animator.h"
#include "platform/present/Button.h"
#include "platform/present/CanvasScaler.h"
#include "platform/present/Image.h"
#include "platform/present/RectTransform.h"
#include "platform/present/Text.h"
#include "scenes/FieldLayout.h"
#include "scenes/Palette.h"
#include "scenes/SceneKit.h"
#include "ui/OffUI.h"
#include "ui/PanelCongration.h"
#include "ui/PanelGameplay.h"
#include "ui/PanelGemNext.h"
#include "ui/PanelLose.h"
#include "ui/PanelNewUnlock.h"
#include "ui/PanelRewardConfim.h"
#include "ui/PanelSetting.h"
#include "ui/PanelTutorial.h"
#include "ui/SafeArea.h"
#include "ui/SafeAreaPanel.h"
#include "ui/UIController.h"
#include "ui/UIMeage.h"

namespace zv {
namespace {

using namespace palette;

// Buttons keep a finger's size (FieldLayout's kMinTarget) with room for a caption of kSmallestFont.
constexpr Vec2 kWideButton{760, 144};
constexpr Vec2 kButton{520, 144};
constexpr int kCaption = kit::kSmallestFont;
// How far the backdrop reaches past the safe area, canvas units: beyond any screen edge.
constexpr float kBackdropOverscan = 4000;

// A full-screen object under the canvas whose rectangle follows the safe area.
SceneObject& SafeRoot(Engine& e, SceneObject& canvas, std::string name) {
  SceneObject& root = kit::Fill(e, canvas, std::move(name));
  root.AddComponent<SafeAreaPanel>();
  return root;
}

SceneObject& Caption(Engine& e, SceneObject& parent, std::string name, std::string text, Vec2 offset,
                     Vec2 size, int fontSize, Color color = kInk, bool bold = false) {
  SceneObject& o = kit::Element(e, parent, std::move(name), kCentre, offset, size);
  kit::Label(o, std::move(text), fontSize, color, Text::Alignment::MiddleCenter, bold);
  return o;
}

// A hidden panel: safe-area root, dimming backdrop, card of `cardHeight` and a title at its top.
// The root ends above the MRec's band, which a panel shows while open, so the card (centred
// in the root) and its buttons are never under the MRec.
SceneObject& PanelCard(Engine& e, SceneObject& canvas, std::string name, std::string title,
                       float cardHeight) {
  SceneObject& panel = SafeRoot(e, canvas, std::move(name));
  panel.GetComponent<RectTransform>()->SetOffsets({0, field::kMRecBand}, {0, 0});
  SceneObject& backdrop = kit::Fill(e, panel, "Dim");
  backdrop.GetComponent<RectTransform>()->SetOffsets({-kBackdropOverscan, -kBackdropOverscan},
                                                     {kBackdropOverscan, kBackdropOverscan});
  kit::Picture(backdrop, "dim", kBackdrop, true);
  kit::Picture(kit::Element(e, panel, "Card", kCentre, {0, 0}, {880, cardHeight}), "card", kCardFace, true);
  Caption(e, panel, "Title", std::move(title), {0, cardHeight / 2 - 90}, {820, 110}, 72, kInk, true);
  panel.SetActive(false);
  return panel;
}

// A button named after its handler, wired to `handler` of `target`.
template <class T>
SceneObject& Action(Engine& e, SceneObject& parent, std::string name, std::string caption, Vec2 offset,
                    Vec2 size, Color face, T& target, void (T::*handler)(), int fontSize = 52) {
  SceneObject& o = kit::Element(e, parent, std::move(name), kCentre, offset, size);
  kit::ButtonWith(o, std::move(caption), face, kOnText, fontSize).Wire(Ref<T>(&target), handler);
  return o;
}

// ---------------------------------------------------------------- menu row

void MakeMenu(Engine& e, PanelGameplay& menu) {
  SceneObject& row = menu.object();
  // The two rows of side buttons under the score band, clear of the field; slot 0 is the rank button's.
  int slot = 1;
  auto place = [&](std::string name, std::string caption, Color face) -> SceneObject& {
    SceneObject& o = kit::Element(e, row, std::move(name), {0, 1},
                                  {field::SideButtonLeft(slot), -field::SideButtonTop(slot)},
                                  {field::kSideButtonWidth, field::kButtonRowHeight});
    ++slot;
    kit::ButtonWith(o, std::move(caption), face, kOnText, kCaption);
    return o;
  };
  SceneObject& hide = place("BtnOffUI", "Menu", kMuted);
  OffUI* toggle = &hide.AddComponent<OffUI>();
  hide.GetComponent<Button>()->Wire(Ref<OffUI>(toggle), &OffUI::BtnOffUI);
  struct Entry {
    const char* name;
    const char* caption;
    Color face;
    void (PanelGameplay::*handler)();
  };
  const Entry entries[] = {{"BtnSetting", "Settings", kPrimary, &PanelGameplay::BtnSetting},
                           {"BtnTutorial", "Tutorial", kPrimary, &PanelGameplay::BtnTutorial},
                           {"BtnGemNext", "Swap", kVideo, &PanelGameplay::BtnGemNext},
                           {"BtnRung", "Shake", kVideo, &PanelGameplay::BtnRung}};
  for (const Entry& entry : entries) {
    SceneObject& o = place(entry.name, entry.caption, entry.face);
    o.GetComponent<Button>()->Wire(Ref<PanelGameplay>(&menu), entry.handler);
    toggle->objOff.push_back(o.ref());
  }
}

// ---------------------------------------------------------------- settings and tutorial

// Above the settings card, apart from its rows: shown only while the saved values cannot be
// opened (PanelSetting::InitSetting decides).
// In the row the settings card keeps free: saved progress that cannot be opened, and the way
// out. Shown only while the store refuses its saves.
void MakeStoreNotice(Engine& e, SceneObject& panel, PanelSetting& settings, float y, float rowHeight) {
  SceneObject& notice = kit::Element(e, panel, "StoreNotice", kCentre, {0, y}, {880, rowHeight});
  Caption(e, notice, "Text", "Saved progress\ncan't be opened", {-195, 0}, {450, rowHeight}, 44, kInk);
  Action(e, notice, "BtnStartOver", "Start over", {225, 0}, {360, field::kMinTarget}, kDecline, settings,
         &PanelSetting::BtnStartOver, 44);
  notice.SetActive(false);
  settings.storeNotice = notice.ref();
}

void MakeSettings(Engine& e, SceneObject& canvas, PanelGameplay& menu) {
  // Five rows, a free row kept for a sixth control, and Close, all above the MRec that an open
  // panel shows at the bottom. The rows are a finger's height and a gap apart.
  constexpr float kStep = field::kMinTarget + field::kMinGap, kSwitchX = 250;
  constexpr float kCard = 1280, kTop = kCard / 2 - 225;
  SceneObject& panel = PanelCard(e, canvas, "PanelSetting", "Settings", kCard);
  auto& settings = panel.AddComponent<PanelSetting>();
  settings.switchOn = kVideo;
  settings.switchOff = kDecline;
  int slot = 0;
  auto rowLabel = [&](const char* text) {
    const float y = kTop - kStep * static_cast<float>(slot);
    SceneObject& label =
        kit::Element(e, panel, std::string(text) + "Label", kCentre, {-180, y}, {460, kStep});
    kit::Label(label, text, 52, kInk, Text::Alignment::MiddleLeft, true);
    return y;
  };
  constexpr Vec2 kSwitch{260, field::kMinTarget};
  struct Pair {
    const char* label;
    const char *onName, *offName;
    void (PanelSetting::*onHandler)();
    void (PanelSetting::*offHandler)();
    ObjectRef PanelSetting::*onFace;
    ObjectRef PanelSetting::*offFace;
  };
  const Pair pairs[] = {
      {"Music", "BtnMusicOn", "BtnMusicOff", &PanelSetting::BtnMusicOn, &PanelSetting::BtnMusicOff,
       &PanelSetting::musicOn, &PanelSetting::musicOff},
      {"Sound", "BtnSoundOn", "BtnSoundOff", &PanelSetting::BtnSoundOn, &PanelSetting::BtnSoundOff,
       &PanelSetting::soundOn, &PanelSetting::soundOff},
  };
  for (const Pair& r : pairs) {
    const float y = rowLabel(r.label);
    // The two faces of the switch share one place; the shown one says the state.
    SceneObject& on =
        Action(e, panel, r.onName, "ON", {kSwitchX, y}, kSwitch, kVideo, settings, r.onHandler, 52);
    SceneObject& off =
        Action(e, panel, r.offName, "OFF", {kSwitchX, y}, kSwitch, kDecline, settings, r.offHandler, 52);
    off.SetActive(false);
    settings.*r.onFace = on.ref();
    settings.*r.offFace = off.ref();
    ++slot;
  }
  struct Single {
    const char* label;
    const char* name;
    void (PanelSetting::*handler)();
    ObjectRef PanelSetting::*button;
  };
  const Single singles[] = {
      {"Colour-blind", "BtnColorBlind", &PanelSetting::BtnColorBlind, &PanelSetting::colorBlind},
      {"Reduced motion", "BtnReducedMotion", &PanelSetting::BtnReducedMotion, &PanelSetting::reducedMotion},
      {"Haptics", "BtnHaptics", &PanelSetting::BtnHaptics, &PanelSetting::haptics},
  };
  for (const Single& r : singles) {
    const float y = rowLabel(r.label);
    // One button; its face colour and its caption ("On" or "Off" child) say the state.
    SceneObject& button = Action(e, panel, r.name, "", {kSwitchX, y}, kSwitch, kDecline, settings, r.handler);
    for (const char* caption : {"On", "Off"}) {
      SceneObject& text = kit::Fill(e, button, caption);
      kit::Label(text, caption == std::string("On") ? "ON" : "OFF", 52, kOnText,
                 Text::Alignment::MiddleCenter, true);
    }
    settings.*r.button = button.ref();
    ++slot;
  }
  // Row `slot` is left free (for a sixth control); Close sits under it.
  Action(e, panel, "BtnExit", "Close", {0, kTop - kStep * static_cast<float>(slot + 1) - 12}, kButton,
         kPrimary, settings, &PanelSetting::BtnExit);
  MakeStoreNotice(e, panel, settings, kTop - kStep * static_cast<float>(slot), kStep);
  menu.panelSetting = panel.ref();
}

// One step of the tutorial: a row at height `y` with pictures on the left and text on the right,
// both inside the card's padding.
constexpr float kTutorialPadding = 40;
SceneObject& TutorialStep(Engine& e, SceneObject& panel, int number, float y, std::string text) {
  SceneObject& step = kit::Element(e, panel, "Step" + std::to_string(number), kCentre, {0, y}, {880, 300});
  SceneObject& words = kit::Element(e, step, "Text", {0.5f, 0.5f}, {220 - kTutorialPadding / 2, 0},
                                    {440 - kTutorialPadding, 280});
  kit::Label(words, std::move(text), kCaption, kInk, Text::Alignment::MiddleLeft);
  return step;
}

void MakeTutorial(Engine& e, SceneObject& canvas, PanelGameplay& menu) {
  // The tallest card: it fits above the MRec's band on a 9:16 screen.
  SceneObject& panel = PanelCard(e, canvas, "PanelTutorial", "How to play", 1340);
  auto& tutorial = panel.AddComponent<PanelTutorial>();
  constexpr Vec2 kLeft{0.5f, 0.5f};

  SceneObject& aim =
      TutorialStep(e, panel, 1, 345, "1. Drag to aim\nthe ball. Lift\nyour finger to\ndrop it.");
  kit::Picture(kit::Element(e, aim, "Dropper", kLeft, {-230, 70}, {140, 24}), "dropper",
               field::kDropperColor);
  kit::BallPicture(e, aim, "Ball", 2, kLeft, {-230, -20}, 110);

  SceneObject& merge =
      TutorialStep(e, panel, 2, 15, "2. Two balls of\none number\nmerge into the\nnext one.");
  // From the card's padding on the left: 2 + 2 = 4, the balls large enough for their numbers to read.
  kit::BallPicture(e, merge, "BallA", 2, kLeft, {-440 + kTutorialPadding + 50, 0}, 100);
  Caption(e, merge, "Plus", "+", {-265, 0}, {40, 90}, 56, kInk, true);
  kit::BallPicture(e, merge, "BallB", 2, kLeft, {-195, 0}, 100);
  Caption(e, merge, "Equals", "=", {-125, 0}, {40, 90}, 56, kInk, true);
  kit::BallPicture(e, merge, "BallC", 4, kLeft, {-55, 0}, 100);

  SceneObject& lose =
      TutorialStep(e, panel, 3, -315, "3. Keep the balls\nbelow the red\nline, or the game\nis over.");
  kit::Picture(kit::Element(e, lose, "Line", kLeft, {-230, 60}, {340, 12}), "line", field::kLoseLineColor);
  kit::BallPicture(e, lose, "BallA", 8, kLeft, {-300, -40}, 110);
  kit::BallPicture(e, lose, "BallB", 16, kLeft, {-170, -40}, 120);

  Action(e, panel, "BtnExit", "Got it", {0, -570}, kButton, kPrimary, tutorial, &PanelTutorial::BtnExit);
  menu.panelTutorial = panel.ref();
}

// ---------------------------------------------------------------- reward offers

// A menu offer's card `name`: its title, what the video buys, the video button and a cancel.
template <class Offer>
Offer& MenuOfferCard(Engine& e, SceneObject& canvas, const char* name, const char* title, const char* text,
                     const char* confirm) {
  SceneObject& panel = PanelCard(e, canvas, name, title, 760);
  auto& offer = panel.AddComponent<Offer>();
  MenuOffer& card = offer;
  Caption(e, panel, "Text", text, {0, 130}, {820, 160}, kCaption, kMuted);
  Action(e, panel, "BtnConfirm", confirm, {0, -70}, kWideButton, kVideo, card, &MenuOffer::BtnConfirm);
  Action(e, panel, "BtnCancel", "Cancel", {0, -250}, kButton, kDecline, card, &MenuOffer::BtnCancel);
  return offer;
}

void MakeShakeOffer(Engine& e, SceneObject& canvas, PanelGameplay& menu) {
  auto& offer = MenuOfferCard<PanelRewardConfim>(
      e, canvas, "PanelRewardConfim", "Shake the field?",
      "Watch a video to bounce the board\nand shake the balls loose.", "Watch video: shake");
  menu.panelConfirm = offer.object().ref();
}

void MakeSwapOffer(Engine& e, SceneObject& canvas, PanelGameplay& menu, const GameControllerScene& scene) {
  auto& offer = MenuOfferCard<PanelGemNext>(
      e, canvas, "PanelGemNext", "Swap your ball?",
      "Watch a video to swap the ball you hold\nfor the next ball shown.", "Watch video: swap");
  offer.player = scene.player;
  menu.panelGemNext = offer.object().ref();
}

// ---------------------------------------------------------------- milestones

void MakeCongratulation(Engine& e, SceneObject& canvas, GameControllerScene& scene) {
  SceneObject& panel = PanelCard(e, canvas, "PanelCongration", "Congratulations!", 980);
  auto& congra = panel.AddComponent<PanelCongration>();
  Caption(e, panel, "Text", "Watch a video to drop\nthis bonus ball:", {0, 250}, {820, 140}, 44, kMuted);
  for (const Tier& tier : kTiers) {
    if (!tier.existed) continue;  // the tiers a reward may be
    SceneObject& pic =
        kit::BallPicture(e, panel, "m" + std::to_string(tier.number), tier.number, kCentre, {0, 40}, 240);
    pic.SetActive(false);
    congra.pictures[tier] = pic.ref();
  }
  Action(e, panel, "WatchAds", "Watch video: get the ball", {0, -180}, kWideButton, kVideo, congra,
         &PanelCongration::WatchAds, 44);
  Action(e, panel, "BtnExit", "No thanks", {0, -360}, kButton, kDecline, congra, &PanelCongration::BtnExit);
  scene.panelCongration = panel.ref();
}

void MakeNewUnlock(Engine& e, SceneObject& canvas, GameControllerScene& scene) {
  SceneObject& panel = PanelCard(e, canvas, "PanelNewUnlock", "New ball unlocked!", 900);
  auto& unlock = panel.AddComponent<PanelNewUnlock>();
  for (const Tier& row : kTiers) {
    const Tier* reached = NextTier(row);
    if (!row.milestone || !reached) continue;
    const std::string number = std::to_string(reached->number);
    SceneObject& effect =
        kit::Element(e, panel, std::string(row.milestonePicture), kCentre, {0, 40}, {820, 480});
    kit::Picture(kit::Element(e, effect, "Glow", kCentre, {0, 40}, {380, 380}), "glow",
                 {1, 0.9f, 0.5f, 0.45f});
    kit::BallPicture(e, effect, "Ball", reached->number, kCentre, {0, 40}, 300);
    Caption(e, effect, "Text", "You made your first " + number + "!", {0, -200}, {820, 80}, 44, kMuted);
    effect.SetActive(false);
    unlock.effects[row] = effect.ref();
    scene.milestonePictures[row] = effect.ref();
  }
  Action(e, panel, "BtnExit", "Close", {0, -330}, kButton, kPrimary, unlock, &PanelNewUnlock::BtnExit);
  scene.panelNewUnlock = panel.ref();
}

// ---------------------------------------------------------------- the loss

// The new-best moment on the lose panel: a gold "New best!" ribbon in a halo, with a spark
// on either side, popping in.
SceneObject& MakeNewBest(Engine& e, SceneObject& panel) {
  SceneObject& badge = kit::Element(e, panel, "NewBest", kCentre, {0, 110}, {460, 88});
  kit::Picture(kit::Element(e, badge, "Halo", kCentre, {0, 0}, {520, 120}), "bar_halo",
               {1, 0.84f, 0.3f, 0.35f});
  kit::Picture(kit::Element(e, badge, "Ribbon", kCentre, {0, 0}, {460, 88}), "bar_ribbon",
               {1, 0.8f, 0.25f, 1});
  for (const float x : {-300.0f, 300.0f})
    kit::Picture(kit::Element(e, badge, x < 0 ? "SparkLeft" : "SparkRight", kCentre, {x, 0}, {56, 56}),
                 "glow_spark", {1, 0.75f, 0.2f, 0.9f});
  kit::Label(kit::Fill(e, badge, "Text"), "New best!", 56, kInk, Text::Alignment::MiddleCenter, true);
  auto& pop = badge.AddComponent<Animator>();
  pop.AddState(kit::PopIn("newbest", 0.45f));
  pop.defaultState = "newbest";
  badge.SetActive(false);
  return badge;
}

// "Game over", the run's final score and the best kept, then the two ways on. The field's
// loss moment has already shown what crossed the line.
SceneObject& MakeLose(Engine& e, SceneObject& canvas) {
  SceneObject& panel = PanelCard(e, canvas, "PanelLose", "Game over", 900);
  auto& lose = panel.AddComponent<PanelLose>();
  if (SceneObject* burst = e.Find("EffectBurst"); burst && burst->isTemplate()) lose.effect = burst->ref();
  lose.txtScore =
      Caption(e, panel, "FinalScore", PanelLose::ScoreText(0), {0, 268}, {820, 90}, 64, kInk, true)
          .GetComponent<Text>();
  lose.txtBest = Caption(e, panel, "BestScore", GameController::BestText(0), {0, 194}, {820, 60}, 44, kMuted)
                     .GetComponent<Text>();
  lose.newBest = MakeNewBest(e, panel).ref();
  // The "New best!" badge (halo and sparks included) ends above Continue with a gap of more than kMinGap.
  Action(e, panel, "BtnContinue", "Watch video to continue", {0, -50}, kWideButton, kVideo, lose,
         &PanelLose::BtnContinue, 44);
  Caption(e, panel, "ContinueHint", "Clears some balls, keeps your score", {0, -160}, {820, 60}, kCaption,
          kMuted);
  Action(e, panel, "BtnReplay", "Replay", {0, -290}, kButton, kPrimary, lose, &PanelLose::BtnReplay);
  return panel;
}

// The score and next-ball preview move into a safe-area root too, clear of a notch.
void FitHud(Engine& e, SceneObject& canvas) {
  std::vector<SceneObject*> hud;
  for (const char* name : {"Score", "Best", "Next"})
    if (SceneObject* o = canvas.FindChild(name)) hud.push_back(o);
  SceneObject& root = SafeRoot(e, canvas, "Hud");
  for (SceneObject* o : hud) o->SetParent(&root, false);
}

}  // namespace

PanelGameplay& BuildGameplayBar(Engine& e, SceneObject& canvas) {
  canvas.AddComponent<SafeArea>();
  canvas.AddComponent<UIController>();
  auto& scaling = canvas.AddComponent<UIMeage>();
  scaling.can = canvas.GetComponent<CanvasScaler>();
  // By the screen's shape, not the camera's: the camera keeps the field's shape whatever the
  // screen, and the ads' canvas decides the same way (see AdsObjects).
  FitHud(e, canvas);

  // The button row hangs from the top of the safe area, under the score band.
  SceneObject& row = SafeRoot(e, canvas, "PanelGameplay");
  auto& menu = row.AddComponent<PanelGameplay>();
  MakeMenu(e, menu);
  return menu;
}

void BuildMainGamePanels(Engine& e, SceneObject& canvas, GameControllerScene& scene, PanelGameplay& menu) {
  MakeSettings(e, canvas, menu);
  MakeTutorial(e, canvas, menu);
  MakeSwapOffer(e, canvas, menu, scene);
  MakeShakeOffer(e, canvas, menu);
  // A merge may open both: the announcement is drawn over the offer.
  MakeCongratulation(e, canvas, scene);
  MakeNewUnlock(e, canvas, scene);
  SceneObject& lose = MakeLose(e, canvas);
  scene.panelLose = lose.ref();  // a loss opens the lose panel, unless a rank list is put first
}

}  // namespace zv
