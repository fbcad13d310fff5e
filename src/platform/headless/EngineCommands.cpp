// The generic driver commands. Time only moves through `frames` and `seconds`, both of which
// hand the stepping to the host.
#include "platform/headless/EngineCommands.h"

#include <cmath>
#include <typeinfo>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeName.h"
#include "platform/headless/Labels.h"
#include "platform/present/InterfaceSystem.h"
#include "platform/present/RectTransform.h"
#include "platform/present/Screen.h"

namespace zv {
namespace {

// Per request, so that every request answers in bounded time (10,000,000 frames are about
// two days of game time at 60 Hz) and the driver gets back to its input.
constexpr std::int64_t kMaxFramesPerCall = 10'000'000;
constexpr double kMaxSecondsPerCall = 86'400;

// The object's path from its scene root, as `object` takes it.
std::string PathOf(const SceneObject& o) {
  std::string path = o.name();
  for (const SceneObject* p = o.parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

void AnswerClock(CommandAnswer& answer, Engine& engine) {
  answer["frame"] = engine.frameCount();
  answer["time"] = engine.time();
}

void FramesCommand(const CommandArgs& args, CommandAnswer& answer, DriverHost& host) {
  host.StepFrames(args.Int("n", 0, kMaxFramesPerCall));
  AnswerClock(answer, host.engine());
}

void SecondsCommand(const CommandArgs& args, CommandAnswer& answer, DriverHost& host) {
  const double s = args.Number("s", 0, kMaxSecondsPerCall);
  // Whole frames until at least s has passed; the tolerance keeps 1 s at 1/60 s per frame
  // at 60 frames despite rounding in s / dt.
  const double frames = std::ceil(s / host.frameDuration() - 1e-9);
  if (frames > static_cast<double>(kMaxFramesPerCall))
    CommandArgs::OutOfRange(
        "s", "at most " + std::to_string(kMaxFramesPerCall) + " frames long at this frame duration",
        args.request().at("s"));
  host.StepFrames(frames > 0 ? static_cast<std::int64_t>(frames) : 0);
  AnswerClock(answer, host.engine());
}

void ObjectCommand(const CommandArgs& args, CommandAnswer& answer, DriverHost& host) {
  const std::string path = args.String("path");
  const SceneObject& o = ObjectAt(host.engine(), path);
  answer["active"] = o.activeInHierarchy();
  answer["self_active"] = o.activeSelf();
  answer["tag"] = o.tag();
  const Vec3 p = o.transform().position();
  answer["position"] = {AnswerNumber(p.x), AnswerNumber(p.y), AnswerNumber(p.z)};
  CommandAnswer children = CommandAnswer::array();
  for (const ObjectRef& child : o.children())
    if (const SceneObject* c = child.get()) children.push_back(c->name());
  answer["children"] = std::move(children);
  CommandAnswer components = CommandAnswer::array();
  for (const auto& c : o.components())
    if (const Component* component = c.get()) components.push_back(TypeName(typeid(*component)));
  answer["components"] = std::move(components);
  if (auto text = LabelText(o)) answer["text"] = *text;
  if (auto px = LabelFontPx(o)) answer["font_px"] = AnswerNumber(*px);
  answer["texts"] = LabelTexts(o);
  // An interface element under a canvas: where it is drawn (the rectangle the ray cast hits).
  if (const auto* rect = o.GetComponent<RectTransform>(); rect && rect->canvas()) {
    const Rect r = rect->ScreenRect();
    answer["rect"] = {AnswerNumber(r.x), AnswerNumber(r.y), AnswerNumber(r.width), AnswerNumber(r.height)};
  }
}

void SceneCommand(const CommandArgs&, CommandAnswer& answer, DriverHost& host) {
  answer["name"] = host.engine().sceneName();
  answer["objects"] = host.engine().liveObjectCount();
  const Screen& screen = host.engine().System<Screen>();
  answer["screen"] = {screen.width(), screen.height()};
  // Which button the latest press reached, for tools that press by real input (a touch in a
  // browser) rather than by `tap`.
  const InterfaceSystem& ui = host.engine().System<InterfaceSystem>();
  answer["clicks"] = ui.clickCount();
  const SceneObject* last = host.engine().Resolve(ui.lastClicked());
  answer["clicked"] = last ? CommandAnswer(PathOf(*last)) : CommandAnswer(nullptr);
}

void LoadSceneCommand(const CommandArgs& args, CommandAnswer&, DriverHost& host) {
  const std::string name = args.String("name");
  if (!host.engine().HasScene(name)) throw CommandError("unknown scene: " + Excerpt(name));
  host.engine().LoadScene(name);
}

void LogCommand(const CommandArgs& args, CommandAnswer& answer, DriverHost&) {
  const std::int64_t since = args.OptionalInt("since", 0, 0);
  const std::vector<LogLine> lines = Log::Since(since);
  CommandAnswer out = CommandAnswer::array();
  for (const LogLine& l : lines)
    out.push_back({{"n", l.n}, {"level", l.level == LogLevel::Error ? "error" : "info"}, {"text", l.text}});
  answer["lines"] = std::move(out);
  // From the lines themselves, not Log::Next(): a line another thread adds meanwhile is not skipped.
  answer["next"] = lines.empty() ? since : lines.back().n + 1;
}

}  // namespace

void RegisterEngineCommands(CommandRegistry& registry) {
  registry.Add("frames", &FramesCommand);
  registry.Add("seconds", &SecondsCommand);
  registry.Add("object", &ObjectCommand);
  registry.Add("scene", &SceneCommand);
  registry.Add("load_scene", &LoadSceneCommand);
  registry.Add("log", &LogCommand);
}

}  // namespace zv
