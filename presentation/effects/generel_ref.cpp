/*
 * Lists the drop target's two values as named fields and registers the component.
 */
#include "presentation/effects/generel_ref.h"

#include "engine/fields.h"

namespace everyfix {

void GenerelRef::fields(ef::FieldVisitor& v) {
  v.field("targetPos", targetPos);
  v.field("isOcupied", isOcupied);
}

EF_REGISTER_COMPONENT(GenerelRef);

}  // namespace everyfix
