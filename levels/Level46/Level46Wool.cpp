/*
 * Lets a field visitor reach the tuft's touch count.
 */
#include "levels/Level46/Level46Wool.h"

#include "engine/fields.h"

namespace everyfix {

void Level46Wool::fields(ef::FieldVisitor& v) { v.field("count", count); }

EF_REGISTER_COMPONENT(Level46Wool);

}  // namespace everyfix
