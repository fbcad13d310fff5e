// The automation driver in-process: requests as strings, answers parsed back, on the real
// headless host and the app's command table.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "app/commands/Commands.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/headless/Driver.h"
#include "platform/headless/EngineCommands.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/present/Text.h"
#include "scenes/Scenes.h"
#include "support/AppFixture.h"

namespace zv {
namespace {

// Drives a headless app through JSON requests and compares each answer with the engine state or
// with exact text. The fixture wires a scratch folder, a command registry, a host and a driver
// together; requests go in singly through Send or as a stream through Script, and act on the same
// engine that the tests also read directly. Frame counts therefore build up within a test, and the
// order of its requests matters. The later tests leave the fixture out: they check the argument
// readers, the registry and the number conversion alone, and a throwing handler on a small stub
// host.
struct Marker : Component {};

// Canvas (at 1,2) / Menu / {BtnReplay, Score, Off}, and a hidden Canvas / Panel / {BtnReplay, Hint};
// the labels: BtnReplay "Replay", Score "128", Off (disabled), Hint "hidden".
void BuildBoard(Engine& engine) {
  SceneObject& canvas = engine.CreateObject("Canvas");
  canvas.transform().SetLocalPosition({1, 2, 0});
  canvas.SetTag("UI");
  // Panel is made before Menu, so the hidden BtnReplay exists before the visible one. A search
  // that forgot to skip hidden objects would meet the wrong button first.
  SceneObject& panel = engine.CreateObject("Panel", &canvas);
  // The tag tells the two buttons of the same name apart; the visible one keeps the default tag.
  engine.CreateObject("BtnReplay", &panel).SetTag("hidden");
  panel.SetActive(false);
  SceneObject& menu = engine.CreateObject("Menu", &canvas);
  SceneObject& button = engine.CreateObject("BtnReplay", &menu);
  button.transform().SetLocalPosition({0.1f, -0.5f, 0});
  button.AddComponent<Marker>();
  button.AddComponent<Text>().text = "Replay";
  engine.CreateObject("Score", &menu).AddComponent<Text>().text = "128";
  // Here the component is disabled and its object stays active, a different case from Hint, whose
  // own label is enabled under an inactive parent.
  engine.CreateObject("Off", &menu).AddComponent<Text>().SetEnabled(false);
  engine.CreateObject("Hint", &panel).AddComponent<Text>().text = "hidden";
}

class DriverTest : public ::testing::Test {
 protected:
  // Launcher() runs while host_ is being initialised, so it may touch only members declared above
  // host_.
  explicit DriverTest(double frameDuration = 1.0 / 60.0)
      : host_(Launcher(), frameDuration), driver_(registry_, host_) {}

  static void SetUpTestSuite() { Log::SetEcho(false); }

  // The app's commands, and a launch like the app's with a fixed clock and one more scene.
  AppLauncher Launcher() {
    RegisterDriverCommands(registry_);
    // The hook runs through RunLaunchHooks in the launch function below, so launches_ counts the
    // first launch as well as later relaunches.
    registry_.AddLaunchHook([this](Engine&) { ++launches_; });
    LaunchOptions options;
    options.seed = 7;
    options.clock = LocalDateTime::Parse("2024-02-28T23:59:59");
    // Both lambdas reach back into the fixture through this, so the launcher must not outlive it.
    // The scenes are registered before LoadScene asks for one by name.
    return {testing::AppEngineMaker(folder_.path(), options), [this](Engine& e) {
              registry_.RunLaunchHooks(e);
              RegisterScenes(e);
              e.RegisterScene("Board", &BuildBoard);
              e.LoadScene(kStartScene);
            }};
  }

  // Checks the one-line rule before parsing, because a line break inside an answer would split it
  // in two for a reader of the stream. Text that is not JSON makes parse throw, which fails the
  // test.
  CommandAnswer Send(std::string_view request) {
    const std::string line = driver_.Answer(request);
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    return CommandAnswer::parse(line);
  }

  // Runs a whole script through the stream loop; one answer per non-blank request.
  std::vector<CommandAnswer> Script(const std::string& text, int* exitCode = nullptr) {
    std::istringstream in(text);
    std::ostringstream out;
    const int code = driver_.Run(in, out);
    if (exitCode) *exitCode = code;
    std::vector<CommandAnswer> answers;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) answers.push_back(CommandAnswer::parse(line));
    return answers;
  }

  // The declaration order matters. The folder, the registry and the counter must be ready before
  // host_ is built from them, and launches_ must be set to 0 before a launch can raise it.
  // Destruction runs in reverse, so driver_ and host_ go before the things they use.
  testing::ScratchFolder folder_;
  CommandRegistry registry_;
  int launches_ = 0;
  HeadlessHost host_;
  Driver driver_;
};

TEST_F(DriverTest, EachBadRequestGetsOneErrorNamingItAndChangesNothing) {
  struct Case {
    const char* request;
    const char* error;  // the start of the expected error
  };
  const Case cases[] = {
      {R"({"cmd": "frames", "n": 1)", "bad JSON: "},
      {R"(frames 3)", "bad JSON: "},
      {R"([{"cmd": "frames", "n": 1}])", "bad JSON: a request must be a JSON object"},
      {R"({"n": 1})", "missing field 'cmd'"},
      {R"({"cmd": 5})", "field 'cmd' must be a string"},
      {R"({"cmd": "fly"})", "unknown command: fly"},
      {R"({"cmd": "frames"})", "missing field 'n'"},
      {R"({"cmd": "frames", "n": "ten"})", "field 'n' must be an integer between 0 and 10000000"},
      {R"({"cmd": "frames", "n": 1.5})", "field 'n' must be an integer between 0 and 10000000"},
      {R"({"cmd": "frames", "n": -1})",
       "value out of range: field 'n' must be an integer between 0 and 10000000, got -1"},
      {R"({"cmd": "frames", "n": 99999999999999999999})", "value out of range: field 'n'"},
      {R"({"cmd": "seconds", "s": -0.5})",
       "value out of range: field 's' must be a number between 0 and 86400, got -0.5"},
      {R"({"cmd": "seconds", "s": 1e300})", "value out of range: field 's'"},
      {R"({"cmd": "seconds", "s": true})", "field 's' must be a number between 0 and 86400"},
      {R"({"cmd": "object", "path": "Canvas/Nope"})", "unknown object path: Canvas/Nope"},
      {R"({"cmd": "object"})", "missing field 'path'"},
      {R"({"cmd": "load_scene", "name": "Nowhere"})", "unknown scene: Nowhere"},
      {R"({"cmd": "log", "since": -2})", "value out of range: field 'since'"},
  };
  // Starts from frame 2, so that both an unwanted step and an unwanted restart would show up in
  // the checks below.
  Send(R"({"cmd": "frames", "n": 2})");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    const CommandAnswer answer = Send(c.request);
    EXPECT_EQ(answer["ok"], false);
    // The empty default turns a missing error field into a failed prefix check instead of an
    // exception.
    const std::string error = answer.value("error", "");
    // rfind with position 0 can match only at the start, so this is a prefix test; the cases can
    // leave out parser wording and long numbers.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    // Two fields, ok and error: a failed request must not leave a half-filled answer behind.
    EXPECT_EQ(answer.size(), 2u);
    EXPECT_EQ(host_.engine().frameCount(), 2);
    EXPECT_EQ(host_.engine().sceneName(), "Loading");
  }
  // The driver goes on: the same loop, as a script.
  const auto answers = Script("{\"cmd\":\"fly\"}\n{bad\n{\"cmd\":\"frames\",\"n\":1}\n");
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[0]["ok"], false);
  EXPECT_EQ(answers[1]["ok"], false);
  EXPECT_EQ(answers[2]["ok"], true);
  // Frame 2 from before the cases plus the one good request; the two bad lines before it added
  // nothing.
  EXPECT_EQ(answers[2]["frame"], 3);
}

TEST_F(DriverTest, FramesAndSecondsAdvanceWholeFrames) {
  EXPECT_EQ(Send(R"({"cmd": "frames", "n": 0})")["frame"], 0);
  CommandAnswer a = Send(R"({"cmd": "frames", "n": 6})");
  EXPECT_EQ(a.begin().key(), "ok") << "answers keep the documented field order";
  EXPECT_EQ(a["frame"], 6);
  // Six frames of 1/60 s make 0.1 s.
  EXPECT_NEAR(a["time"].get<double>(), 0.1, 1e-6);
  // One second at 1/60 s is exactly 60 frames despite rounding; a sliver more is one more frame.
  EXPECT_EQ(Send(R"({"cmd": "seconds", "s": 1})")["frame"], 66);
  // 0.0001 s is far less than a frame, yet it costs a whole one, while 0 s costs none.
  EXPECT_EQ(Send(R"({"cmd": "seconds", "s": 0.0001})")["frame"], 67);
  EXPECT_EQ(Send(R"({"cmd": "seconds", "s": 0})")["frame"], 67);
  // `time` is scaled, `seconds` counts unscaled time; whole floats count as integers. (On a scene
  // of its own: the loading scene's app-open ad would hold the game's time while it shows.)
  Send(R"({"cmd": "load_scene", "name": "Board"})");
  host_.engine().SetTimeScale(0.5);
  const double before = host_.engine().time();
  a = Send(R"({"cmd": "seconds", "s": 2})");
  // Loading the scene took no frame and did not reset the count: 67 + 2 s × 60 = 187. At half
  // speed those 120 frames add 1 s to the scaled time.
  EXPECT_EQ(a["frame"], 187);
  EXPECT_NEAR(a["time"].get<double>() - before, 1.0, 1e-6);
  EXPECT_EQ(Send(R"({"cmd": "frames", "n": 3.0})")["frame"], 190);
}

TEST_F(DriverTest, ObjectDescribesTheObjectAtAPath) {
  Send(R"({"cmd": "load_scene", "name": "Board"})");
  const CommandAnswer canvas = Send(R"({"cmd": "object", "path": "Canvas"})");
  // Comparing the dumped text pins the field order too. Children include the inactive Panel, but
  // texts leave out Off, whose label is disabled, and Hint, which sits under Panel.
  EXPECT_EQ(canvas.dump(),
            R"({"ok":true,"active":true,"self_active":true,"tag":"UI","position":[1.0,2.0,0.0],)"
            R"("children":["Panel","Menu"],"components":[],"texts":["Replay","128"]})");

  const CommandAnswer button = Send(R"({"cmd": "object", "path": "Canvas/Menu/BtnReplay"})");
  // Canvas (1, 2) plus the local (0.1, -0.5). A float 1.1 merely widened to double would be about
  // 1.10000002 and would not equal the parsed 1.1.
  EXPECT_EQ(button["position"], CommandAnswer::parse("[1.1, 1.5, 0]")) << "world position, shortest floats";
  EXPECT_EQ(button["components"], CommandAnswer::parse(R"(["Marker","Text"])"));
  EXPECT_EQ(button["text"], "Replay");
  EXPECT_EQ(Send(R"({"cmd": "object", "path": "Canvas/Panel/Hint"})")["text"], "hidden")
      << "a hidden object still tells its own label";
  // An object without a label leaves the field out altogether.
  EXPECT_FALSE(Send(R"({"cmd": "object", "path": "Canvas/Panel"})").contains("text"));

  const CommandAnswer hidden = Send(R"({"cmd": "object", "path": "Canvas/Panel/BtnReplay"})");
  EXPECT_EQ(hidden["active"], false);
  EXPECT_EQ(hidden["self_active"], true);
  EXPECT_EQ(hidden["tag"], "hidden");
  EXPECT_EQ(Send(R"({"cmd": "object", "path": "Canvas/Panel"})")["self_active"], false);

  // "*/" skips hidden objects: the visible button is found, and a path only a hidden one has is unknown.
  EXPECT_EQ(Send(R"({"cmd": "object", "path": "*/BtnReplay"})")["tag"], "Untagged");
  EXPECT_EQ(Send(R"({"cmd": "object", "path": "*/Menu/BtnReplay"})")["tag"], "Untagged");
  EXPECT_EQ(Send(R"({"cmd": "object", "path": "*/Panel/BtnReplay"})")["error"],
            "unknown object path: */Panel/BtnReplay");
}

TEST_F(DriverTest, SceneAndLoadScene) {
  EXPECT_EQ(Send(R"({"cmd": "scene"})")["name"], "Loading");
  EXPECT_EQ(Send(R"({"cmd": "load_scene", "name": "Board"})").dump(), R"({"ok":true})");
  const CommandAnswer board = Send(R"({"cmd": "scene"})");
  EXPECT_EQ(board["name"], "Board");
  const std::int64_t objects = board["objects"];
  EXPECT_EQ(objects, static_cast<std::int64_t>(host_.engine().liveObjectCount()));
  // A refused load must leave the current scene standing; the next request checks this by name and
  // object count.
  EXPECT_EQ(Send(R"({"cmd": "load_scene", "name": "Elsewhere"})")["ok"], false);
  EXPECT_EQ(Send(R"({"cmd": "scene"})").dump(),
            R"({"ok":true,"name":"Board","objects":)" + std::to_string(objects) +
                R"(,"screen":[1080,1920],"clicks":0,"clicked":null,"field":null})");
}

TEST_F(DriverTest, LogReadsLinesSinceAndTellsWhereToGoOn) {
  // The log is shared by the whole process and may already hold lines, so the expected numbers are
  // counted from here and not from 0.
  const std::int64_t base = Log::Next();
  Log::Info("ready: True");
  Log::Error("no fill");
  const std::string since = R"({"cmd": "log", "since": )" + std::to_string(base) + "}";
  // since is inclusive: the line numbered base comes back too. next is one past the last line, so
  // passing it as the next since repeats nothing and skips nothing.
  const CommandAnswer a = Send(since);
  EXPECT_EQ(a["lines"],
            CommandAnswer::parse(R"([{"n": )" + std::to_string(base) +
                                 R"(, "level": "info", "text": "ready: True"}, {"n": )" +
                                 std::to_string(base + 1) + R"(, "level": "error", "text": "no fill"}])"));
  EXPECT_EQ(a["next"], base + 2);
  const CommandAnswer later = Send(R"({"cmd": "log", "since": )" + std::to_string(base + 2) + "}");
  EXPECT_EQ(later["lines"].size(), 0u);
  EXPECT_EQ(later["next"], base + 2);
  EXPECT_GE(Send(R"({"cmd": "log"})")["lines"].size(), 2u) << "since defaults to 0";
}

TEST_F(DriverTest, QuitAndEndOfInputEndTheLoopWithCodeZero) {
  // Starts at -1 so that the 0 checked below must have come from Run.
  int code = -1;
  auto answers = Script(
      "{\"cmd\":\"frames\",\"n\":1}\n\n   \r\n  # a comment {\"cmd\":\"frames\"}\n"
      "{\"cmd\":\"quit\"}\n{\"cmd\":\"frames\",\"n\":1}\n",
      &code);
  EXPECT_EQ(code, 0);
  ASSERT_EQ(answers.size(), 2u) << "blank and comment lines get no answer; nothing after quit runs";
  EXPECT_EQ(answers[1].dump(), R"({"ok":true})");
  EXPECT_TRUE(driver_.quitRequested());
  // Still 1: the frames request inside the comment and the one after quit did not run.
  EXPECT_EQ(host_.engine().frameCount(), 1);

  // driver_ has already been told to quit, so plain end of input is tried with a new driver on the
  // same host. It must accept a carriage return before the line break and answer a last line that
  // has no break.
  Driver fresh(registry_, host_);
  std::istringstream in("{\"cmd\":\"frames\",\"n\":1}\r\n{\"cmd\":\"scene\"}");  // no final line break
  std::ostringstream out;
  EXPECT_EQ(fresh.Run(in, out), 0);
  const std::string text = out.str();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
}

TEST_F(DriverTest, RelaunchStartsOverWithTheClockGoingOn) {
  Send(R"({"cmd": "load_scene", "name": "Board"})");
  Send(R"({"cmd": "seconds", "s": 1.5})");
  // The handle is checked as valid first; otherwise its being empty after the relaunch would prove
  // nothing.
  const ObjectRef stale = host_.engine().Find("Canvas");
  ASSERT_TRUE(stale);
  host_.Relaunch();
  EXPECT_EQ(launches_, 2);
  EXPECT_EQ(&Engine::Current(), &host_.engine());
  EXPECT_EQ(host_.engine().sceneName(), "Loading");
  EXPECT_EQ(host_.engine().frameCount(), 0);
  EXPECT_FALSE(stale) << "handles from before the relaunch read as empty";
  // 23:59:59 + 1.5 s: half a second into the next day, kept across the relaunch.
  host_.StepFrames(20);
  // 20 frames add 0.33 s to 00:00:00.5, giving 00:00:00.83. A clock started afresh would still
  // read 23:59:59.
  EXPECT_EQ(host_.engine().clock().At(host_.engine().unscaledTime()).ToIso(), "2024-02-29T00:00:00");
  host_.StepFrames(20);
  // 40 frames add 0.67 s to the half second and reach 00:00:01.17. Had the relaunch dropped the
  // half second, this would still read 00:00:00.
  EXPECT_EQ(host_.engine().clock().At(host_.engine().unscaledTime()).ToIso(), "2024-02-29T00:00:01");
}

class SlowFrameDriverTest : public DriverTest {
 protected:
  // A quarter second is exact in binary, so the summed time can be compared as text.
  SlowFrameDriverTest() : DriverTest(0.25) {}
};

TEST_F(SlowFrameDriverTest, SecondsRoundsUpToWholeFrames) {
  // 0.6 / 0.25 = 2.4, which rounds up to 3 frames, or 0.75 s.
  EXPECT_EQ(Send(R"({"cmd": "seconds", "s": 0.6})").dump(), R"({"ok":true,"frame":3,"time":0.75})");
}

// The field readers word every error the same way for every command.
TEST(CommandArgsTest, ReadersCheckTypeAndRange) {
  // The value of big is 2^64 - 1, the largest unsigned 64-bit number, which does not fit a signed
  // one.
  const CommandAnswer request = CommandAnswer::parse(
      R"({"i": 4, "f": 2.5, "s": "down", "b": true, "o": {"k": "v"}, "nul": null, "big": 18446744073709551615})");
  const CommandArgs args(request);
  EXPECT_EQ(args.Int("i", 2, 2048), 4);
  EXPECT_EQ(args.OptionalInt("nul", 9), 9) << "null reads as absent";
  EXPECT_EQ(args.OptionalInt("absent", 9), 9);
  // A whole number is accepted where a number is wanted; the reverse, 2.5 read as an integer, is
  // refused below.
  EXPECT_EQ(args.Number("i"), 4.0);
  EXPECT_EQ(args.OneOf("s", {"down", "move", "up"}), "down");
  EXPECT_EQ(args.OptionalOneOf("absent", "world", {"world", "screen"}), "world");
  EXPECT_TRUE(args.Bool("b"));
  EXPECT_EQ(args.Object("o")["k"], "v");

  // Turns the outcome of a read into text. Catching CommandError alone means that any other
  // exception type escapes and fails the test.
  auto error = [](auto read) -> std::string {
    try {
      read();
    } catch (const CommandError& e) {
      return e.what();
    }
    return "(no error)";
  };
  // A wrong type gets the bare rule; a right type with a bad value gets the "value out of range"
  // prefix and the value it got.
  EXPECT_EQ(error([&] { args.Int("f"); }), "field 'f' must be an integer");
  EXPECT_EQ(error([&] { args.Int("i", 8, 16); }),
            "value out of range: field 'i' must be an integer between 8 and 16, got 4");
  // With one side open, the message names just the bound that exists.
  EXPECT_EQ(error([&] { args.Int("i", CommandArgs::kNoMin, 3); }),
            "value out of range: field 'i' must be an integer ≤ 3, got 4");
  // No bounds were asked for, yet the value is refused and not wrapped round to -1.
  EXPECT_EQ(error([&] { args.Int("big"); }),
            "value out of range: field 'big' must be an integer, got 18446744073709551615");
  EXPECT_EQ(error([&] { args.Number("f", 0, 1); }),
            "value out of range: field 'f' must be a number between 0 and 1, got 2.5");
  EXPECT_EQ(error([&] { args.Number("f", 0.1); }), "(no error)");
  EXPECT_EQ(error([&] { args.Number("f", 3.1); }),
            "value out of range: field 'f' must be a number ≥ 3.1, got 2.5");
  EXPECT_EQ(error([&] {
              args.OneOf("s", {"world", "screen"});
            }),
            R"(value out of range: field 's' must be one of "world", "screen", got "down")");
  EXPECT_EQ(error([&] {
              args.OneOf("i", {"world", "screen"});
            }),
            R"(field 'i' must be one of "world", "screen")");
  EXPECT_EQ(error([&] { args.Bool("s"); }), "field 's' must be true or false");
  // For a required field, null counts as missing, in line with the optional readers above.
  EXPECT_EQ(error([&] { args.String("nul"); }), "missing field 'nul'");
  EXPECT_EQ(error([&] { args.Object("s"); }), "field 's' must be an object");
}

TEST(CommandRegistryTest, AddingANameTwiceIsRefused) {
  CommandRegistry registry;
  registry.Add("state", [](const CommandArgs&, CommandAnswer&, DriverHost&) {});
  // Refusing the second handler keeps one module from silently replacing another's command.
  EXPECT_THROW(registry.Add("state", [](const CommandArgs&, CommandAnswer&, DriverHost&) {}),
               std::logic_error);
  EXPECT_TRUE(registry.Has("state"));
  EXPECT_FALSE(registry.Has("spawn"));
}

// A fault inside a handler is still one answer, and the driver goes on.
TEST(DriverFaultTest, AnExceptionFromAHandlerIsAnInternalError) {
  // A bare engine without the app's launch or scenes. Half-second frames keep the expected time
  // exact.
  struct StubHost : DriverHost {
    Engine engine_;
    Engine& engine() override { return engine_; }
    double frameDuration() const override { return 0.5; }
    void StepFrames(std::int64_t count) override {
      for (std::int64_t i = 0; i < count; ++i) engine_.Step(frameDuration());
    }
    void Relaunch() override {}
  } host;
  CommandRegistry registry;
  RegisterEngineCommands(registry);
  registry.Add("boom",
               [](const CommandArgs&, CommandAnswer&, DriverHost&) { throw std::runtime_error("bad\nday"); });
  Driver driver(registry, host);
  // The line break in the exception text comes out as a space, which keeps the answer on one line.
  EXPECT_EQ(driver.Answer(R"({"cmd": "boom"})"), R"({"ok":false,"error":"internal error: bad day"})");
  // Frame 2 at 2 × 0.5 s: the failed command advanced nothing and did not stop the driver.
  EXPECT_EQ(driver.Answer(R"({"cmd": "frames", "n": 2})"), R"({"ok":true,"frame":2,"time":1.0})");
}

TEST(AnswerNumberTest, FloatsAnswerAsTheirShortestDecimal) {
  // Plain widening of 0.1f gives about 0.100000001, which is not the double 0.1.
  EXPECT_EQ(AnswerNumber(0.1f), 0.1);
  EXPECT_EQ(AnswerNumber(-3.75f), -3.75);
  // Eight digits are enough to name this float among its neighbours, so no more are given.
  EXPECT_EQ(AnswerNumber(1.0f / 3.0f), 0.33333334);
  // Checks the way back: even a very small value must return to the same float.
  EXPECT_EQ(static_cast<float>(AnswerNumber(1e-30f)), 1e-30f);
}

}  // namespace
}  // namespace zv
