/*
 * Registers the erase tool's subclass as a component of its own.
 */
#include "presentation/effects/paint_drag.h"

namespace everyfix {

EF_REGISTER_COMPONENT(PaintDrag);

}  // namespace everyfix
