/*
 * Answers two driver requests against whatever scene the engine has loaded: one reads the running
 * game out as plain values, the other puts a new ball into it. Each handler looks the
 * GameController up afresh and keeps nothing between calls, so a scene change between two requests
 * needs no care here. The reader treats a scene without a game as a normal answer, while the
 * spawner refuses it with a CommandError. The serial that a spawn returns as `id` is the one the
 * reader lists for that ball.
 */
#include "app/commands/MergeCommands.h"

#include <algorithm>
#include <string>

#include "game/BallBase.h"
#include "game/GameController.h"
#include "game/PlayerController.h"
#include "platform/engine/Engine.h"
#include "platform/host/CommandRegistry.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/present/Text.h"
#include "storage/GameData.h"

namespace zv {
namespace {

// The number of a ball's tier, or 0 for an object that is no ball.
int TierNumber(const SceneObject& o) {
  const Tier* tier = BallBase::TierOf(o);
  return tier ? tier->number : 0;
}

CommandAnswer Point(Vec3 p) { return {{"x", AnswerNumber(p.x)}, {"y", AnswerNumber(p.y)}}; }

void StateCommand(const CommandArgs&, CommandAnswer& answer, DriverHost& host) {
  Engine& engine = host.engine();
  answer["scene"] = engine.sceneName();
  answer["best"] = GameData::BestScore();  // kept on the device, whatever the scene
  // Looked up, not GameController::Instance(): asking must not create a controller.
  GameController* game = engine.FindFirst<GameController>();
  // Without a game the same keys are still answered, as null, an empty list or false, so a script
  // can read them in any scene.
  if (!game) {
    for (const char* f :
         {"score", "scoreText", "isPlay", "achieve", "numberBall", "count", "preview", "held", "dropper"})
      answer[f] = nullptr;
    answer["balls"] = CommandAnswer::array();
    answer["resumed"] = false;
    return;
  }
  answer["score"] = game->run.scorce;
  const Text* label = game->scene.txtScore.get();
  answer["scoreText"] = label ? CommandAnswer(label->text) : CommandAnswer(nullptr);
  answer["isPlay"] = game->isPlay;
  answer["achieve"] = game->run.achieve;
  answer["numberBall"] = game->run.numberBall;
  answer["count"] = game->run.count;
  answer["preview"] = nullptr;
  // There is no early exit, so if several preview images are active the one latest in kTiers is
  // reported.
  for (std::size_t i = 0; i < kDroppableTiers; ++i)
    if (const SceneObject* img = game->PreviewImage(kTiers[i].number).get(); img && img->activeInHierarchy())
      answer["preview"] = kTiers[i].number;
  const PlayerController* player = game->scene.player.get();
  const SceneObject* held = player ? player->ballSpawn.get() : nullptr;
  if (held) {
    CommandAnswer h = {{"tier", TierNumber(*held)}};
    // Adds x and y beside `tier` in the same object.
    h.update(Point(held->transform().position()));
    answer["held"] = h;
  } else {
    answer["held"] = nullptr;
  }
  answer["dropper"] = player ? Point(player->transform().position()) : CommandAnswer(nullptr);

  // The list may hold empty references, balls about to be destroyed and the held ball, which is
  // answered on its own above; all of these are left out.
  std::vector<const SceneObject*> balls;
  for (const ObjectRef& ref : game->listObject)
    if (const SceneObject* b = ref.get(); b && b != held && !b->destroyPending() && TierNumber(*b) != 0)
      balls.push_back(b);
  // Sorting by serial gives a stable order and brings repeats together, which std::unique needs:
  // serials 7, 3, 7 become 3, 7, 7 and then 3, 7.
  std::sort(balls.begin(), balls.end(), [](auto* a, auto* b) { return a->serial() < b->serial(); });
  balls.erase(std::unique(balls.begin(), balls.end()), balls.end());
  CommandAnswer list = CommandAnswer::array();
  for (const SceneObject* b : balls) {
    const Vec3 p = b->transform().position();
    const auto* rb = b->GetComponent<Rigidbody2D>();
    const Vec2 v = rb ? rb->velocity() : Vec2{};
    list.push_back({{"id", b->serial()},
                    {"tier", TierNumber(*b)},
                    {"x", AnswerNumber(p.x)},
                    {"y", AnswerNumber(p.y)},
                    {"vx", AnswerNumber(v.x)},
                    {"vy", AnswerNumber(v.y)}});
  }
  answer["balls"] = list;
  answer["resumed"] = game->resumed;
}

// What a tier may be, as an error names it: "one of 2, 4, 8, … 2048".
std::string TierChoices() {
  std::string text = "one of ";
  for (std::size_t i = 0; i < 3; ++i) text.append(std::to_string(kTiers[i].number)).append(", ");
  return text.append("… ").append(std::to_string(kTiers.back().number));
}

void SpawnCommand(const CommandArgs& args, CommandAnswer& answer, DriverHost& host) {
  const std::int64_t number = args.Int("tier");
  // The cast is compared with the full value first, so that with a 32-bit int 4294967298 is
  // refused instead of wrapping round to tier 2.
  const Tier* tier = number == static_cast<int>(number) ? FindTier(static_cast<int>(number)) : nullptr;
  // The arguments are checked before the game is looked up, so a bad tier is reported even in a
  // scene without one.
  if (!tier) CommandArgs::OutOfRange("tier", TierChoices(), args.request()["tier"]);
  const double x = args.Number("x", -CommandArgs::kWorldLimit, CommandArgs::kWorldLimit);
  const double y = args.Number("y", -CommandArgs::kWorldLimit, CommandArgs::kWorldLimit);
  Engine& engine = host.engine();
  GameController* game = engine.FindFirst<GameController>();
  if (!game) throw CommandError("no game in the loaded scene (load \"MainGame\" first)");
  SceneObject* tmpl = engine.Find(tier->tag);
  // An object found under the tag that is not a template is refused too, so a ball in play is
  // never used as the source.
  if (!tmpl || !tmpl->isTemplate())
    throw CommandError("the loaded scene has no template for tier " + std::to_string(tier->number));
  SceneObject* ball = game->SpawnProduct(tmpl->ref(), {static_cast<float>(x), static_cast<float>(y), 0});
  answer["id"] = ball->serial();
}

}  // namespace

void RegisterMergeCommands(CommandRegistry& registry) {
  registry.Add("state", &StateCommand);
  registry.Add("spawn", &SpawnCommand);
}

}  // namespace zv
