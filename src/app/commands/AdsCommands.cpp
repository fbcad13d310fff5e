// The `ads`, `online`, `focus` and `pause` commands. Every field is read and checked, and the
// action's precondition tested, before anything changes.
#include "app/commands/AdsCommands.h"

#include <memory>
#include <string>

#include "platform/ads/AdServices.h"
#include "platform/ads/AdWorld.h"
#include "platform/ads/AppLifecycle.h"
#include "platform/engine/Engine.h"

namespace zv {
namespace {

// The answer is read back from the services after the action, so a successful call reports the
// unit's state as the action left it. A refused call throws before reaching that point.
void Ads(AdWorld& world, const CommandArgs& args, CommandAnswer& answer, DriverHost& host) {
  const std::string networkKey = args.OneOf("network", {"mediation", "second"});
  const std::string unitKey = args.OneOf("unit", {"banner", "mrec", "interstitial", "rewarded", "appopen"});
  const std::string action =
      args.OneOf("action", {"fill", "nofill", "status", "close", "reward", "display_fail", "revenue"});
  // The parse results are dereferenced without a test because OneOf has already limited the words.
  // A word added to either list above must also be known to its parser.
  const AdNetwork network = *ParseAdNetwork(networkKey);
  const AdFormat format = *ParseAdFormat(unitKey);
  if (!NetworkServes(network, format))
    CommandArgs::OutOfRange("unit",
                            network == AdNetwork::Mediation
                                ? "one of \"banner\", \"mrec\", \"interstitial\", \"rewarded\" "
                                  "for the mediation network"
                                : "one of \"interstitial\", \"appopen\" for the second network",
                            args.request().at("unit"));
  // `value` is read for `revenue` alone, with 0 as its lower bound. The other actions neither need
  // it nor look at it.
  const double revenue = action == "revenue" ? args.Number("value", 0) : 0;

  Engine& engine = host.engine();
  AdServices& ads = engine.System<AdServices>();
  const std::string notOnScreen = "no " + unitKey + " ad of the " + networkKey + " network is on screen";
  const bool userAction = action == "close" || action == "reward" || action == "display_fail";
  // A banner or mrec cannot be closed, rewarded or made to fail its display. `status`, `revenue`
  // and the two fill actions pass this test with every format.
  if (userAction && !IsFullscreen(format))
    throw CommandError("'" + action + "' needs a full-screen ad, not a " + unitKey);
  if (action == "reward" && format != AdFormat::Rewarded)
    throw CommandError("only a rewarded video earns a reward");

  if (action == "fill" || action == "nofill") {
    // Goes to the shared AdWorld instead of `ads`, because the services belong to one engine and
    // the setting has to reach the next one too.
    world.SetFill(engine, network, format, action == "fill" ? FillMode::Fill : FillMode::NoFill);
  } else if (action == "close") {
    // The call is its own precondition test: false is answered as no such ad on screen.
    if (!ads.CloseAd(network, format)) throw CommandError(notOnScreen);
  } else if (action == "display_fail") {
    if (!ads.FailDisplay(network, format)) throw CommandError(notOnScreen);
  } else if (action == "reward") {
    // EarnReward gives one false for its refusals, so the ad is first confirmed to be showing. A
    // false after that is reported as a reward already earned.
    if (!ads.fullscreenAd() || !ads.Status(network, format).showing) throw CommandError(notOnScreen);
    if (!ads.EarnReward(network, format))
      throw CommandError("the reward of the video on screen is already earned");
  } else if (action == "revenue") {
    if (!ads.ReportRevenue(network, format, revenue)) throw CommandError(notOnScreen);
  }
  // `status` matches no branch above and comes straight here, which makes it a pure read.
  const AdServices::UnitStatus status = ads.Status(network, format);
  answer["ready"] = status.ready;
  answer["showing"] = status.showing;
}

}  // namespace

// One AdWorld is shared by the `ads` and `online` handlers and the launch hook. Each holds a
// shared_ptr to it, so it lives as long as the last of them.
void RegisterAdsCommands(CommandRegistry& registry) {
  auto world = std::make_shared<AdWorld>();
  registry.Add("ads", [world](const CommandArgs& args, CommandAnswer& answer, DriverHost& host) {
    Ads(*world, args, answer, host);
  });
  registry.Add("online", [world](const CommandArgs& args, CommandAnswer&, DriverHost& host) {
    world->SetOnline(host.engine(), args.Bool("value"));
  });
  // `focus` and `pause` capture no world: they act on the AppLifecycle of the engine running now,
  // and no hook repeats them for a later engine.
  registry.Add("focus", [](const CommandArgs& args, CommandAnswer&, DriverHost& host) {
    host.engine().System<AppLifecycle>().SetFocus(args.Bool("gained"));
  });
  registry.Add("pause", [](const CommandArgs& args, CommandAnswer&, DriverHost& host) {
    host.engine().System<AppLifecycle>().SetPaused(args.Bool("paused"));
  });
  registry.AddLaunchHook([world](Engine& engine) { world->ApplyTo(engine); });
}

}  // namespace zv
