#include "core/game_host.h"

namespace everyfix {

namespace {
// Zero before any constructor runs, so ui/ may install its host during static start-up.
GameHost* installedHost = nullptr;
}  // namespace

GameHost& GameHost::current() {
  static GameHost none;
  return installedHost ? *installedHost : none;
}

GameHost* GameHost::install(GameHost* host) {
  GameHost* previous = installedHost;
  installedHost = host;
  return previous;
}

}  // namespace everyfix
