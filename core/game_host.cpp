#include "core/game_host.h"

namespace everyfix {

namespace {
// Zero before any constructor runs, so ui/ may install its host during static start-up.
GameHost* installed = nullptr;
}  // namespace

GameHost& GameHost::current() {
  static GameHost none;
  return installed ? *installed : none;
}

GameHost* GameHost::install(GameHost* host) {
  GameHost* previous = installed;
  installed = host;
  return previous;
}

}  // namespace everyfix
