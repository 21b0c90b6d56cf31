/*
 * Registers the level under its class; no other logic lives here.
 */
#include "levels/Level29/Level29.h"

#include "core/level_registry.h"

namespace everyfix {

EF_REGISTER_LEVEL(Level29);

}  // namespace everyfix
