// Finds the files of a font family through fontconfig, the way the desktop finds fonts (in
// the browser: among the files the page carries). FontLocator.desktop.cpp, .web.cpp.
#pragma once
#include <optional>
#include <string>

namespace zv {

struct FontFiles {
  std::string regular;
  std::string bold;  // the regular file when the family has no bold face
};

class FontLocator {
 public:
  // The family the interface is drawn in, and the Debian package that ships it.
  static constexpr const char* kFamily = "DejaVu Sans";
  static constexpr const char* kPackage = "fonts-dejavu-core";
  // Where the browser build's page puts the font files (no fontconfig there).
  static constexpr const char* kWebFontFolder = "/fonts";

  // The family's regular and bold files, or nothing when fontconfig knows no font of that
  // family (fontconfig's nearest substitute does not count). Safe to call repeatedly.
  static std::optional<FontFiles> Find(const std::string& family);

  // The game's font; when it is missing, writes one error line naming the package to install
  // and answers nothing (the game then draws no text).
  static std::optional<FontFiles> GameFont();
};

}  // namespace zv
