// fontconfig lookups: a pattern for the family and weight, the best match, and a check that
// the match really is that family.
#include "platform/sdl/FontLocator.h"

#include <fontconfig/fontconfig.h>

#include <memory>

#include "platform/engine/Log.h"

namespace zv {

namespace {

// Resolves a family name to a regular and a bold font file. Find loads its own configuration on
// each call and runs Match on it once per weight; the regular face is required, the bold one
// optional. GameFont runs Find for the fixed family and logs when nothing comes back. Owning
// pointers free fontconfig's objects on every early return.
struct ConfigDeleter {
  void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};
struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using ConfigPtr = std::unique_ptr<FcConfig, ConfigDeleter>;
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

const FcChar8* Fc(const std::string& s) { return reinterpret_cast<const FcChar8*>(s.c_str()); }

// The file of `family` at `weight`, and whether the face found has that weight.
std::optional<std::string> Match(FcConfig* config, const std::string& family, int weight, bool& exactWeight) {
  PatternPtr pattern(FcPatternCreate());
  if (!pattern) return std::nullopt;
  FcPatternAddString(pattern.get(), FC_FAMILY, Fc(family));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, weight);
  FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
  // Both substitutions must come before FcFontMatch, which expects a pattern already completed by
  // them.
  FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  PatternPtr match(FcFontMatch(config, pattern.get(), &result));
  if (!match || result != FcResultMatch) return std::nullopt;
  FcChar8* found = nullptr;
  FcChar8* file = nullptr;
  if (FcPatternGetString(match.get(), FC_FAMILY, 0, &found) != FcResultMatch ||
      FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch)
    return std::nullopt;
  // An unknown family still gets the nearest font as its match, so the name, ignoring case,
  // decides.
  if (FcStrCmpIgnoreCase(found, Fc(family)) != 0) return std::nullopt;
  // Stays -1 when the face has no plain integer weight, which then counts as inexact.
  int matchedWeight = -1;
  FcPatternGetInteger(match.get(), FC_WEIGHT, 0, &matchedWeight);
  exactWeight = matchedWeight == weight;
  // Copied, since `file` points into `match`, which is freed on return.
  return std::string(reinterpret_cast<const char*>(file));
}

}  // namespace

std::optional<FontFiles> FontLocator::Find(const std::string& family) {
  ConfigPtr config(FcInitLoadConfigAndFonts());
  if (!config) return std::nullopt;
  bool exact = false;
  auto regular = Match(config.get(), family, FC_WEIGHT_REGULAR, exact);
  if (!regular) return std::nullopt;
  auto bold = Match(config.get(), family, FC_WEIGHT_BOLD, exact);
  // A family with only a regular face matches that face for bold too: 80 is not 200, so `exact` is
  // false and both names are the regular file.
  return FontFiles{*regular, bold && exact ? *bold : *regular};
}

std::optional<FontFiles> FontLocator::GameFont() {
  auto files = Find(kFamily);
  if (!files)
    Log::Error(std::string("no font: fontconfig finds no \"") + kFamily +
               "\", so no text is drawn; install it with " + "'apt-get install " + kPackage + "'");
  return files;
}

}  // namespace zv
