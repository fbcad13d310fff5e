// The app-wide holder of the advertising switches and version facts. Created in the
// loading scene, it survives scene loads; a copy met in a later scene removes itself.
#pragma once
#include <string>

#include "game/Singleton.h"

namespace zv {

class RootManager : public Singleton<RootManager> {
 public:
  // ---- scene values and flags, in the order the design lists them ----
  bool UnlockLevel = false;     // declared only
  bool isShowAds = true;        // master switch for advertising
  bool isCapInter = true;       // an interstitial may be shown now
  bool isShowAoA = true;        // an app-open ad may be shown
  bool isTestNotifile = false;  // test mode for the local notifications
  std::string version = "0.1";  // the app version without its dots, from start on
  bool InNewVersion = false;

  void OnCreate() override { CreateSurviving(); }
  void OnStart() override;

  // The app version with every "." removed ("2.10.3" gives "2103").
  static std::string VersionDigits(const std::string& appVersion);
  // Sets isCapInter on the registered instance, if any.
  static void SetCapInter(bool open);
};

}  // namespace zv
