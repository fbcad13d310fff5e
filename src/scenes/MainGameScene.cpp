#include "scenes/MainGameScene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "game/BallController.h"
#include "game/BallTiers.h"
#include "game/CaneraEffect.h"
#include "game/Celebration.h"
#include "game/DangerLine.h"
#include "game/Effectgame.h"
#include "game/FieldView.h"
#include "game/FirstDropHint.h"
#include "game/GameController.h"
#include "game/HeldBallFade.h"
#include "game/LossMoment.h"
#include "game/MergeFx.h"
#include "game/PlayerController.h"
#include "game/RunSaver.h"
#include "game/Tier.h"
#include "game/ScreenShake.h"
#include "game/TierSkin.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/present/Animator.h"
#include "platform/present/AudioSource.h"
#include "platform/present/Button.h"
#include "platform/present/Camera.h"
#include "platform/present/CanvasScaler.h"
#include "platform/present/EventSystem.h"
#include "platform/present/Image.h"
#include "platform/present/LineRenderer.h"
#include "platform/present/SpriteRenderer.h"
#include "scenes/FieldLayout.h"
#include "scenes/MainGamePanels.h"
#include "scenes/Palette.h"
#include "scenes/RankPanels.h"
#include "scenes/SceneKit.h"
#include "storage/AudioManager.h"
#include "storage/PlayerSettings.h"
#include "ui/SafeAreaPanel.h"
#include "ui/UprightNotice.h"

namespace zv {
namespace {

constexpr std::size_t kTierCount = kTiers.size();
constexpr int kFxSources = 6;
constexpr float kDropperSpeed = 100;  // world units per second

struct Templates {
  std::array<SceneObject*, kTierCount> balls{};
  std::array<SceneObject*, kTierCount> mergeEffects{};
  SceneObject* spawnEffect = nullptr;
  SceneObject* burst = nullptr;
};

SceneObject& Effect(Engine& e, const std::string& name, Color color, float radius) {
  SceneObject& fx = e.CreateTemplate(name);
  auto& sprite = fx.AddComponent<SpriteRenderer>();
  sprite.color = color;
  sprite.radius = radius;
  sprite.alpha = 0.6f;
  sprite.sortingOrder = 5;
  auto& anim = fx.AddComponent<Animator>();
  anim.AddState(kit::PopIn("burst", 0.3f));
  anim.defaultState = "burst";
  return fx;
}

// What a merge of two balls of `tier` shows where they met: particles in the tier's colour
// behind the new ball, and the points won rising over it. Its object lives for the tier's
// effect lifetime; the motion is over well before.
SceneObject& MergeEffect(Engine& e, const Tier& tier) {
  constexpr int kParticles = 10;
  // The ball that pops up in the middle: the particles start at its rim, the points above it.
  const Tier* next = NextTier(tier);
  const float product = next ? next->radius : tier.radius;
  SceneObject& fx = e.CreateTemplate("EffectMerge" + std::to_string(tier.number));
  auto& motion = fx.AddComponent<MergeFx>();
  motion.ringFrom = product;
  motion.ringReach = 0.4f + product * 0.5f;
  motion.riseFrom = product + 0.3f;
  TierSkin& skin = kit::Skin(fx, tier);
  for (int i = 0; i < kParticles; ++i) {
    auto& dot = e.CreateTemplate("Particle" + std::to_string(i + 1), &fx).AddComponent<SpriteRenderer>();
    dot.radius = 0.16f + tier.radius * 0.1f;
    dot.color = palette::ColoursOf(tier).face;
    dot.shaded = true;
    dot.sortingOrder = 4;  // over the balls (1), outside the new one
    motion.particles.push_back(&dot);
    skin.sprites.push_back(&dot);
  }
  if (tier.points > 0) {
    auto& points = e.CreateTemplate("Points", &fx).AddComponent<SpriteRenderer>();
    points.shape = SpriteRenderer::Shape::None;
    points.label = "+" + std::to_string(tier.points);
    points.labelColor = palette::kInk;
    points.labelSize = 0.75f;
    points.uprightLabel = true;
    points.sortingOrder = 6;
    motion.points = &points;
  }
  return fx;
}

constexpr float kBallMass = 3.14159265f;

SceneObject& BallTemplate(Engine& e, const Tier& tier, const ObjectRef& mergeEffect) {
  const std::string number = std::to_string(tier.number);
  SceneObject& ball = e.CreateTemplate(std::string(tier.tag));
  ball.SetTag(std::string(tier.tag));
  auto& rb = ball.AddComponent<Rigidbody2D>();
  // A ball falls briskly, towards 9.8 units a second (gravity scale 2 against damping 2), from
  // the dropper to the empty floor in 1.6 s, and stops where it lands: it neither bounces nor
  // rolls on along the pile, and sticks where it touches (friction 3). Every tier weighs the
  // same, π kg (a disc of radius 1 at density 1, which the first-contact kick is sized for), so
  // a large ball landing on small ones does not shove them aside. Together these make an aimed
  // drop pay and a careless one stay where it fell (docs/balance.md).
  rb.SetGravityScale(2.0f);
  rb.SetMass(kBallMass);
  rb.SetLinearDamping(2.0f);
  rb.SetAngularDamping(100.0f);
  auto& col = ball.AddComponent<CircleCollider2D>();
  col.SetRadius(tier.radius);
  col.SetFriction(3.0f);
  col.SetBounciness(0.0f);
  auto& line = ball.AddComponent<LineRenderer>();
  line.width = 0.05f;
  line.color = palette::kGuideLine;
  line.SetEnabled(false);
  auto& land = ball.AddComponent<AudioSource>();
  land.clip = AudioClip("land", 0.12f);
  land.volume = 0.6f;

  // The picture is a child, so that the appear animation scales what is seen, not the body.
  SceneObject& picture = e.CreateTemplate("Sprite", &ball);
  auto& sprite = picture.AddComponent<SpriteRenderer>();
  sprite.radius = tier.radius;
  sprite.shaded = true;
  sprite.color = palette::ColoursOf(tier).face;
  sprite.label = number;
  sprite.labelColor = palette::ColoursOf(tier).label;
  kit::Skin(picture, tier).sprites.push_back(&sprite);
  sprite.uprightLabel = true;
  // Never under 0.44 world units: 12.6 CSS px on a 360-px-wide phone, where the field's 10.8 units span it.
  constexpr float kLeastLabel = 0.44f;
  sprite.labelSize = std::max(kLeastLabel, tier.radius * tier.labelScale);
  sprite.sortingOrder = 1;
  auto& appear = picture.AddComponent<Animator>();
  appear.AddState(kit::PopIn("appear"));
  appear.defaultState = "appear";
  appear.SetEnabled(false);

  auto& body = ball.AddComponent<BallController>();
  body.rb = &rb;
  body.line = &line;
  body.isLine = true;

  BallBase& tierComponent = AddTierComponent(ball, tier);
  tierComponent.effectMerge = mergeEffect;
  if (tier.Has(kAppears)) tierComponent.anim = &appear;
  if (auto* t = dynamic_cast<BallTierBase*>(&tierComponent)) t->audio = &land;
  return ball;
}

Templates MakeTemplates(Engine& e) {
  Templates t;
  t.spawnEffect = &Effect(e, "EffectSpawn", {1, 0.95f, 0.6f, 1}, 0.8f);
  t.burst = &Effect(e, "EffectBurst", {1, 0.6f, 0.4f, 1}, 0.7f);
  for (std::size_t i = 0; i < kTierCount; ++i) {
    t.mergeEffects[i] = &MergeEffect(e, kTiers[i]);
    t.balls[i] = &BallTemplate(e, kTiers[i], t.mergeEffects[i]->ref());
  }
  for (std::size_t i = 0; i < kTierCount; ++i)
    if (const Tier* next = NextTier(kTiers[i]))
      if (auto* tier = t.balls[i]->GetComponent<BallTierBase>())
        tier->ballPrefab = t.balls[IndexOf(*next)]->ref();
  return t;
}

ObjectRef BallOf(const Templates& t, const Tier& tier) { return t.balls[IndexOf(tier)]->ref(); }

FieldView& MakeCamera(Engine& e) {
  SceneObject& cam = e.CreateObject("Main Camera");
  cam.SetTag(Camera::kMainTag);
  cam.transform().SetPosition({0, 0, -10});
  auto& camera = cam.AddComponent<Camera>();
  camera.orthographic = true;
  camera.orthographicSize = field::kCameraSize;
  camera.backgroundColor = palette::kFieldBackground;
  // Before the walls: they are fitted to the camera's rectangle when created.
  auto& view = cam.AddComponent<FieldView>();
  view.aspect = field::kAspect;
  view.bottomBand = field::kBannerBand;
  view.topBand = field::kTopBand;
  view.reach = (field::kClearY + field::kCameraSize) / (2 * field::kCameraSize);
  return view;
}

Ref<Animator> MakeBoard(Engine& e) {
  SceneObject& board = e.CreateObject("Board");
  auto& sprite = board.AddComponent<SpriteRenderer>();
  sprite.shape = SpriteRenderer::Shape::Box;
  sprite.size = {2 * field::kHalfWidth, field::kLoseLineY + field::kCameraSize};
  sprite.color = palette::kBoard;
  sprite.sortingOrder = -10;
  board.transform().SetPosition({0, (field::kLoseLineY - field::kCameraSize) / 2, 0});
  auto& anim = board.AddComponent<Animator>();
  anim.AddState(kit::Bounce("Bound"));
  anim.speed = 0;
  return &anim;
}

void MakeWalls(Engine& e) {
  SceneObject& walls = e.CreateObject("Walls");
  auto& fit = walls.AddComponent<CaneraEffect>();
  fit.isDown = fit.isLeft = fit.isRight = true;
  for (auto [name, slot] : {std::pair{"WallDown", &fit.colDown}, std::pair{"WallLeft", &fit.colLeft},
                            std::pair{"WallRight", &fit.colRight}}) {
    auto& edge = e.CreateObject(name, &walls).AddComponent<EdgeCollider2D>();
    // A ball dropped against a wall stays there instead of sliding down into the pile's gaps.
    edge.SetFriction(2.0f);
    *slot = &edge;
  }
}

ObjectRef MakeLoseTrigger(Engine& e) {
  SceneObject& lose = e.CreateObject("objLose");
  lose.SetTag("Lose");
  const float height = field::kLoseTop - field::kLoseLineY;
  lose.transform().SetPosition({0, field::kLoseLineY + height / 2, 0});
  auto& box = lose.AddComponent<BoxCollider2D>();
  box.SetSize({2 * field::kHalfWidth, height});
  box.SetTrigger(true);
  SceneObject& line = e.CreateObject("LoseLine", &lose);
  line.transform().SetPosition({0, field::kLoseLineY, 0});
  auto& sprite = line.AddComponent<SpriteRenderer>();
  sprite.shape = SpriteRenderer::Shape::Box;
  sprite.size = {2 * field::kHalfWidth, 0.05f};
  sprite.color = field::kLoseLineColor;
  sprite.sortingOrder = -5;
  auto& warning = line.AddComponent<DangerLine>();
  warning.line = &sprite;
  warning.lineY = field::kLoseLineY;
  warning.margin = 2 * kTiers[kDroppableTiers - 1].radius;  // the largest ball the dropper holds
  warning.restColor = field::kLoseLineColor;
  warning.restHeight = sprite.size.y;
  return lose.ref();
}

// The end of a run as the field shows it: a dim over the field and a pulsing ring for the
// ball that crossed the line. Not under the game controller, whose children are all balls.
LossMoment& MakeLossMoment(Engine& e) {
  SceneObject& holder = e.CreateObject("LossMoment");
  auto& moment = holder.AddComponent<LossMoment>();
  SceneObject& dim = e.CreateObject("FieldDim", &holder);
  auto& shade = dim.AddComponent<SpriteRenderer>();
  shade.shape = SpriteRenderer::Shape::Box;
  // The field only, floor to lose line, as the board lies: the score band stays readable.
  shade.size = {2 * field::kHalfWidth, field::kLoseLineY + field::kCameraSize};
  shade.color = {0.08f, 0.06f, 0.1f, 0.5f};
  dim.transform().SetPosition({0, (field::kLoseLineY - field::kCameraSize) / 2, 0});
  dim.SetActive(false);
  moment.dim = dim.ref();

  SceneObject& ring = e.CreateTemplate("LoseRing");
  auto& disc = ring.AddComponent<SpriteRenderer>();
  disc.color = {0.9f, 0.15f, 0.15f, 1};
  auto& pulse = ring.AddComponent<Animator>();
  AnimationState beat;
  beat.name = "pulse";
  beat.length = 0.6f;
  beat.loop = true;
  beat.sample = [](float t, const AnimationPose& initial) {
    const float k = 1 + 0.08f * std::sin((t - std::floor(t)) * 6.2831853f);
    AnimationPose p = initial;
    p.scale = {initial.scale.x * k, initial.scale.y * k, initial.scale.z};
    return p;
  };
  pulse.AddState(std::move(beat));
  pulse.defaultState = "pulse";
  moment.ring = ring.ref();
  return moment;
}

PlayerController& MakeDropper(Engine& e, const Templates& t) {
  SceneObject& dropper = e.CreateObject("PlayerController");
  dropper.transform().SetPosition({0, field::kDropperY, 0});
  // The dropper's mark sits just above the largest held ball, so it never hides a number.
  SceneObject& markObject = e.CreateObject("Mark", &dropper);
  markObject.transform().SetLocalPosition({0, 0.85f, 0});
  auto& mark = markObject.AddComponent<SpriteRenderer>();
  mark.shape = SpriteRenderer::Shape::Box;
  mark.size = {0.7f, 0.14f};
  mark.color = field::kDropperColor;
  mark.sortingOrder = 2;
  SceneObject& spawn = e.CreateObject("posSpawn", &dropper);
  auto& player = dropper.AddComponent<PlayerController>();
  // Fast enough that a 100 ms tap drops under the finger even from wall to wall (9.4 units
  // in 6 frames), while a drag still shows the dropper gliding over a frame or two.
  player.speed = kDropperSpeed;
  player.posSpawn = spawn.ref();
  for (const Tier& tier : kTiers)
    if (tier.Has(kDroppable)) player.balls[tier] = BallOf(t, tier);
  player.effectSpawn = t.spawnEffect->ref();
  dropper.AddComponent<HeldBallFade>().player = &player;
  return player;
}

AudioManager& MakeAudio(Engine& e) {
  SceneObject& o = e.CreateObject("AudioManager");
  auto& audio = o.AddComponent<AudioManager>();
  auto& music = e.CreateObject("Music", &o).AddComponent<AudioSource>();
  music.loop = true;
  audio.musicSources_Home = &music;
  for (int i = 0; i < kFxSources; ++i)
    audio.listFxSound.push_back(
        &e.CreateObject("Fx" + std::to_string(i + 1), &o).AddComponent<AudioSource>());
  audio.bg = AudioClip("bg", 16.0f);
  audio.btn = AudioClip("btn", 0.08f);
  audio.congra = AudioClip("congra", 0.9f);
  audio.hit = AudioClip("hit", 0.15f);
  audio.lose = AudioClip("lose", 1.2f);
  audio.best = AudioClip("best", 1.4f);
  for (std::size_t i = 0; i < 10; ++i) audio.mix.emplace_back("mix" + std::to_string(i), 0.35f);
  return audio;
}

// A first launch's how-to-play, in the middle of the empty field: a fingertip dragging over the
// words, drawn under the balls and over the board.
void MakeHint(Engine& e) {
  SceneObject& hint = e.CreateObject("HowToPlay");
  hint.transform().SetPosition({0, 0.5f, 0});
  hint.AddComponent<FirstDropHint>();
  SceneObject& words = e.CreateObject("Caption", &hint);
  words.transform().SetLocalPosition({0, -1.1f, 0});
  auto& caption = words.AddComponent<SpriteRenderer>();
  caption.shape = SpriteRenderer::Shape::None;
  caption.label = "Drag to aim, lift to drop";
  caption.labelColor = palette::kInk;
  caption.labelSize = 0.62f;
  caption.uprightLabel = true;
  caption.sortingOrder = 0;
  SceneObject& tip = e.CreateObject("Finger", &hint);
  auto& finger = tip.AddComponent<SpriteRenderer>();
  finger.radius = 0.42f;
  finger.color = {0.35f, 0.3f, 0.4f, 1};
  finger.alpha = 0.8f;
  finger.sortingOrder = 0;
  hint.GetComponent<FirstDropHint>()->finger = &finger;
}

// "Turn your phone upright to play" across the middle of the screen, over everything the game
// draws, while the field is too narrow; it dims a band and takes no touch.
void MakeUprightNotice(Engine& e) {
  SceneObject& canvas = kit::Canvas(e, "UprightCanvas", 40);
  auto& upright = canvas.AddComponent<UprightNotice>();
  SceneObject& band = kit::Element(e, canvas, "Notice", {0.5f, 0.5f}, {0, 0}, {1080, 520});
  kit::Picture(band, "dim", {0.08f, 0.06f, 0.1f, 0.82f});
  kit::Label(kit::Fill(e, band, "Text"), "Turn your phone\nupright to play", 110, palette::kOnText,
             Text::Alignment::MiddleCenter, true);
  band.SetActive(false);
  upright.notice = band.ref();
}

// The game's name in the height a tall screen leaves above the score band (FieldView fits it).
void MakeTitle(Engine& e, SceneObject& canvas, FieldView& view) {
  SceneObject& root = kit::Fill(e, canvas, "Title");
  root.AddComponent<SafeAreaPanel>();
  kit::Label(kit::Fill(e, root, "Name"), "Zelvora", 120, palette::kInk, Text::Alignment::MiddleCenter, true);
  view.spareRoots.push_back(root.GetComponent<RectTransform>());
  view.spareMinHeight = 180;
}

// The score and the next-ball preview in the score band, above the field.
void MakeHud(Engine& e, SceneObject& canvas, GameControllerScene& scene) {
  SceneObject& score = kit::Element(e, canvas, "Score", {0, 1}, {48, -22}, {620, 100});
  scene.txtScore =
      &kit::Label(score, "Score: 0", 64, {0.25f, 0.2f, 0.3f, 1}, Text::Alignment::MiddleLeft, true);
  SceneObject& best = kit::Element(e, canvas, "Best", {0, 1}, {48, -118}, {620, 48});
  // Darker than the muted captions: small text on the band, still above 4.5:1.
  scene.txtBest = &kit::Label(best, GameController::BestText(0), kit::kSmallestFont, {0.36f, 0.31f, 0.41f, 1},
                              Text::Alignment::MiddleLeft);

  SceneObject& next = kit::Element(e, canvas, "Next", {1, 1}, {-48, -40}, {300, 110});
  kit::Label(kit::Element(e, next, "Caption", {0, 0.5f}, {0, 0}, {150, 100}), "Next", 48,
             {0.35f, 0.3f, 0.4f, 1}, Text::Alignment::MiddleLeft);
  for (std::size_t i = 0; i < kDroppableTiers; ++i) {
    const Tier& tier = kTiers[i];
    const std::string number = std::to_string(tier.number);
    SceneObject& img = kit::Element(e, next, "img" + number, {1, 0.5f}, {0, 0}, {100, 100});
    TierSkin& skin = kit::Skin(img, tier);
    skin.image = &kit::Picture(img, "ball" + number, palette::ColoursOf(tier).face);
    skin.text = &kit::Label(kit::Fill(e, img, "Number"), number, 44, palette::ColoursOf(tier).label,
                            Text::Alignment::MiddleCenter, true);
    auto& anim = img.AddComponent<Animator>();
    anim.AddState(kit::PopIn(std::string(tier.previewState)));
    img.SetActive(false);
    scene.SetPreview(tier.number, img.ref(), &anim);
  }
}

// The moment of the top tier: gold sparks and a flash in the world, "2048!" across the field.
void MakeCelebration(Engine& e, SceneObject& canvas) {
  const std::string cheer = std::to_string(kTiers.back().number) + "!";
  auto& party = e.CreateObject("Celebration").AddComponent<Celebration>();
  SceneObject& spark = e.CreateTemplate("EffectSpark");
  auto& dot = spark.AddComponent<SpriteRenderer>();
  dot.color = {0.98f, 0.55f, 0.1f, 1};
  dot.radius = 0.24f;
  dot.sortingOrder = 6;
  party.spark = spark.ref();
  party.altColor = {0.9f, 0.2f, 0.45f, 1};
  SceneObject& flash = Effect(e, "EffectCelebrate", {1, 0.92f, 0.5f, 1}, 2.0f);
  party.flash = flash.ref();
  SceneObject& banner = kit::Element(e, canvas, "Banner2048", {0.5f, 0.5f}, {0, 260}, {1000, 300});
  // A dark copy a little lower and to the right reads as a shadow on any part of the field.
  kit::Label(kit::Element(e, banner, "Shadow", {0.5f, 0.5f}, {8, -8}, {1000, 300}), cheer, 220,
             {0.35f, 0.15f, 0.05f, 0.85f}, Text::Alignment::MiddleCenter, true);
  kit::Label(kit::Element(e, banner, "Text", {0.5f, 0.5f}, {0, 0}, {1000, 300}), cheer, 220,
             {1.0f, 0.7f, 0.1f, 1}, Text::Alignment::MiddleCenter, true);
  auto& pop = banner.AddComponent<Animator>();
  pop.AddState(kit::PopIn("banner", 0.35f));
  pop.defaultState = "banner";
  party.banner = banner.ref();
  party.bannerPop = &pop;
  party.fanfare = AudioClip("fanfare", 1.4f);
  banner.SetActive(false);
}

}  // namespace

void BuildMainGameScene(Engine& e) {
  PlayerSettings::ApplyMotion();
  FieldView& view = MakeCamera(e);
  const Ref<Animator> board = MakeBoard(e);
  MakeWalls(e);
  const ObjectRef lose = MakeLoseTrigger(e);
  const Templates t = MakeTemplates(e);
  MakeAudio(e);

  SceneObject& controller = e.CreateObject("GameController");
  // What the controller works through, filled as each part of the scene is made.
  GameControllerScene& scene = controller.AddComponent<GameController>().scene;
  scene.saver = &controller.AddComponent<RunSaver>();
  PlayerController& player = MakeDropper(e, t);
  SceneObject& reward = e.CreateObject("posReward");
  reward.transform().SetPosition({0, field::kRewardY, 0});

  SceneObject& shakeObject = e.CreateObject("ScreenShake");
  auto& shake = shakeObject.AddComponent<ScreenShake>();
  shake.duration = 0.5f;
  shake.magnitude = 0.3f;
  // The pile jumps about a unit and lands within a second, well before the lose trigger
  // returns at 1.7 s.
  shake.throwUp = 7.0f;
  shake.throwSide = 1.0f;

  scene.player = &player;
  scene.anim = board;
  scene.shake = &shake;
  scene.objLose = lose;
  scene.pos = reward.ref();
  for (const Tier& tier : kTiers) scene.balls[tier] = BallOf(t, tier);
  scene.lossMoment = &MakeLossMoment(e);
  MakeHint(e);

  SceneObject& canvas = kit::Canvas(e, "Canvas", 0);
  // The banner's band in this canvas's units: it scales as the ads' canvas does.
  view.scaler = canvas.GetComponent<CanvasScaler>();
  MakeHud(e, canvas, scene);
  MakeTitle(e, canvas, view);
  MakeCelebration(e, canvas);
  // Drawn in this order: the controls (score band, button row, rank button), the result list,
  // the panels; each overlay's backdrop dims and covers every control.
  PanelGameplay& menu = BuildGameplayBar(e, canvas);
  const RankPanels rank = BuildRankPanels(e, canvas);
  BuildMainGamePanels(e, canvas, scene, menu);
  OpenRankListAfterLoss(scene, rank, canvas);
  for (const char* root : {"Hud", "PanelGameplay", "RankMenu"})
    if (SceneObject* o = canvas.FindChild(root))
      view.topBandRoots.push_back(o->GetComponent<RectTransform>());
  MakeUprightNotice(e);
  e.CreateObject("EventSystem").AddComponent<EventSystem>();
}

}  // namespace zv
