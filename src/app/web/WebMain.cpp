// zelvora's entry point in a browser page: the page's URL options as the command line, then
// the game, which runs on after main returns (the browser owns the loop).
#include <emscripten.h>

#include <iostream>
#include <string>

#include "app/CommandLine.h"
#include "app/web/WebGame.h"

namespace {

// The page's one game, for the page's script to reach: set once in main, never destroyed
// (a page ends with its tab).
zv::WebGame* page = nullptr;

}  // namespace

extern "C" {

// Called by the page's script once the data folder has been loaded from the browser's storage.
EMSCRIPTEN_KEEPALIVE void zv_web_start() { page->Start(); }

// The page's visibility changed (1: now hidden).
EMSCRIPTEN_KEEPALIVE void zv_web_visibility(int hidden) { page->PageVisible(hidden == 0); }

// Another tab of the game takes the saves: this one saves and stops (TabLock).
EMSCRIPTEN_KEEPALIVE void zv_web_let_go() { page->LetGo(); }

// One driver request (a JSON line); the answer stays valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* zv_web_request(const char* line) {
  static std::string answer;
  answer = page->Request(line ? line : "");
  return answer.c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
  zv::LaunchOptions options;
  try {
    options = zv::CommandLine::Parse(argc, argv);
  } catch (const zv::UsageError& e) {
    std::cerr << "zelvora: " << e.what() << "; playing with the defaults\n";
  }
  options.mode = zv::LaunchOptions::Mode::Play;
  static zv::WebGame game(options);
  page = &game;
  game.Open();
  return 0;
}
