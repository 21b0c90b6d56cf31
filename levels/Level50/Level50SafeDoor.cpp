/*
 * Registers the door marker, which adds nothing to the base component.
 */
#include "levels/Level50/Level50SafeDoor.h"

namespace everyfix {

EF_REGISTER_COMPONENT(Level50SafeDoor);

}  // namespace everyfix
