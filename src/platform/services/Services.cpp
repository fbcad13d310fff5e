// Member order matters: the event log outlives the services writing to it, and the remote
// configuration's worker stops before anything it may touch goes away.
#include "platform/services/Services.h"

namespace zv {

Services::Services(Engine& engine)
    : eventLog_(engine.application().dataDir()),
      localAnalytics_(eventLog_),
      localAttribution_(eventLog_),
      localRemote_(engine),
      localNotifications_(engine) {
  Rewire();
}

Services::~Services() { localRemote_.Shutdown(); }

void Services::Rewire() {
  analytics_ = analyticsOverride_ ? analyticsOverride_.get() : &localAnalytics_;
  attribution_ = attributionOverride_ ? attributionOverride_.get() : &localAttribution_;
  remoteConfig_ = remoteOverride_ ? remoteOverride_.get() : &localRemote_;
  notifications_ = notificationsOverride_ ? notificationsOverride_.get() : &localNotifications_;
}

void Services::EndFrame() {
  localRemote_.EndFrame();
  localNotifications_.Flush();
}

void Services::OnClear() {
  localRemote_.Shutdown();
  localNotifications_.Flush();
}

}  // namespace zv
