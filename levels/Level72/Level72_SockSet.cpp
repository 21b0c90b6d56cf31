/*
 * Keeps a clip's two sock pointers in step with its child objects, which it finds by name, so that
 * the pair check reads only the pointers.
 */
#include "levels/Level72/Level72_SockSet.h"

#include <vector>

#include "engine/fields.h"
#include "engine/physics.h"
#include "levels/Level72/Level72.h"
#include "levels/Level72/Level72_SockDrag.h"

namespace everyfix {

// A clip missing either sock is no pair; IDs 1 and 1 match, 1 and 2 do not.
bool Level72_SockSet::IsRightSocksPlaced() const {
  return leftSock && rightSock && leftSock->sockID == rightSock->sockID;
}

void Level72_SockSet::UpdateReferences() {
  // A copy: moving the pegs reorders the list being walked.
  const std::vector<ef::Object*> kids = object().children();
  // A side without a matching child keeps its old pointer; of two children with the same name the
  // later wins.
  for (ef::Object* c : kids) {
    if (c->destroying()) continue;
    if (c->name() == "leftSock") leftSock = c->getComponent<Level72_SockDrag>();
    else if (c->name() == "rightSock") rightSock = c->getComponent<Level72_SockDrag>();
  }
  for (ef::Object* c : kids)
    if (c->name() == "clip") c->setAsLastSibling();
}

void Level72_SockSet::setTriggerEnabled(bool on) {
  if (auto* box = object().getComponent<ef::BoxCollider>()) box->setEnabled(on);
}

void Level72_SockSet::fields(ef::FieldVisitor& v) {
  v.field("_script", _script);
  v.field("setID", setID);
  v.field("leftSock", leftSock);
  v.field("rightSock", rightSock);
}

EF_REGISTER_COMPONENT(Level72_SockSet);

}  // namespace everyfix
