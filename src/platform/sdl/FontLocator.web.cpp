// The page's fonts: the browser has no fontconfig, so the family's files are looked for among
// those the page carries.
#include "platform/sdl/FontLocator.h"

#include <sys/stat.h>

#include "platform/engine/Log.h"

namespace zv {

// The browser has no fontconfig: the page carries the family's files in kWebFontFolder, named
// as Debian names them ("DejaVu Sans" → DejaVuSans.ttf, DejaVuSans-Bold.ttf).
std::optional<FontFiles> FontLocator::Find(const std::string& family) {
  std::string base;
  for (char c : family)
    if (c != ' ') base += c;
  const std::string regular = std::string(kWebFontFolder) + "/" + base + ".ttf";
  const std::string bold = std::string(kWebFontFolder) + "/" + base + "-Bold.ttf";
  struct stat st {};
  if (::stat(regular.c_str(), &st) != 0) return std::nullopt;
  return FontFiles{regular, ::stat(bold.c_str(), &st) == 0 ? bold : regular};
}

std::optional<FontFiles> FontLocator::GameFont() {
  auto files = Find(kFamily);
  if (!files)
    Log::Error(std::string("no font: the page carries no \"") + kFamily + "\" in " + kWebFontFolder +
               ", so no text is drawn");
  return files;
}

}  // namespace zv
