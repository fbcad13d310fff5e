// `pointer` and `tap`: the driver's finger. Both go through the primary pointer, so the game
// sees exactly what a touch would give it (the pointer-over-interface test included).
#include "app/commands/PresentCommands.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/host/CommandRegistry.h"
#include "platform/present/Button.h"
#include "platform/present/Camera.h"
#include "platform/present/InterfaceSystem.h"
#include "platform/present/Pointer.h"
#include "platform/present/RectTransform.h"
#include "platform/present/Screen.h"

namespace zv {
namespace {

// Every word other than "down" and "move" becomes Up, so callers must have limited the words
// first, as PointerCommand does with OneOf.
PointerPhase PhaseOf(const std::string& phase) {
  if (phase == "down") return PointerPhase::Down;
  if (phase == "move") return PointerPhase::Move;
  return PointerPhase::Up;
}

void PointerCommand(const CommandArgs& args, CommandAnswer&, DriverHost& host) {
  const PointerPhase phase = PhaseOf(args.OneOf("phase", {"down", "move", "up"}));
  const std::string space = args.OptionalOneOf("space", "world", {"world", "screen"});
  Engine& engine = host.engine();
  const Screen& size = engine.System<Screen>();
  // World limits are fixed, but screen limits grow with the screen: x may lie up to kScreenLimit
  // screen widths either side of 0, and y the same number of heights.
  const double xLimit =
      space == "world" ? CommandArgs::kWorldLimit : CommandArgs::kScreenLimit * size.width();
  const double yLimit =
      space == "world" ? CommandArgs::kWorldLimit : CommandArgs::kScreenLimit * size.height();
  const double x = args.Number("x", -xLimit, xLimit), y = args.Number("y", -yLimit, yLimit);
  Vec2 screen{static_cast<float>(x), static_cast<float>(y)};
  if (space == "world") {
    // The pointer works in screen coordinates, so a world point is projected from the z = 0 plane.
    // Screen input needs no camera and works in a scene without one.
    const Camera* camera = Camera::Main();
    if (!camera) throw CommandError("no main camera to convert world coordinates");
    const Vec3 p = camera->WorldToScreenPoint({screen.x, screen.y, 0});
    screen = {p.x, p.y};
  }
  // Sets the pointer without stepping a frame, so the driver has to step for the game to see it.
  engine.System<Pointer>().SetRaw(phase, screen);
}

// Unlike `pointer`, this runs two frames itself, so game time moves on during the command.
void TapCommand(const CommandArgs& args, CommandAnswer& answer, DriverHost& host) {
  const std::string path = args.String("path");
  Engine& engine = host.engine();
  SceneObject& object = ActiveObjectAt(engine, path);
  Button* button = object.GetComponent<Button>();
  if (!button) throw CommandError("not a button: " + Excerpt(path));
  if (!button->interactable || !button->shown())
    throw CommandError("button not interactable: " + Excerpt(path));
  const RectTransform* rect = object.GetComponent<RectTransform>();
  if (!rect || !rect->canvas()) throw CommandError("button not on a canvas: " + Excerpt(path));

  // The centre, id and click count are copied before any frame runs, since a frame runs game code
  // that may move or destroy the button. The object, button and rect are not touched after the
  // first step, and the engine is asked for again each time.
  const Vec2 centre = rect->ScreenRect().center();
  const ObjectId id = object.id();
  const std::uint64_t clicksBefore = engine.System<InterfaceSystem>().clickCount();
  engine.System<Pointer>().SetRaw(PointerPhase::Down, centre);
  // Press and release need a frame each. Without this step the Up would replace the Down before a
  // frame had seen it.
  host.StepFrames(1);
  host.engine().System<Pointer>().SetRaw(PointerPhase::Up, centre);
  host.StepFrames(1);
  // Whether the press reached this button: something in front of it takes the touch instead.
  const InterfaceSystem& ui = host.engine().System<InterfaceSystem>();
  // Both tests are needed. The count alone would accept a click on another button, and lastClicked
  // alone could still hold this button from an earlier tap.
  answer["clicked"] = ui.clickCount() != clicksBefore && ui.lastClicked() == id;
}

}  // namespace

void RegisterPresentCommands(CommandRegistry& registry) {
  registry.Add("pointer", PointerCommand);
  registry.Add("tap", TapCommand);
}

}  // namespace zv
