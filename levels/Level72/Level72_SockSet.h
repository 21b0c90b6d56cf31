// One clip on the washing line: it holds a left and a right sock (its children named "leftSock"
// and "rightSock") under its peg picture (children named "clip", drawn over the socks). Its box
// collider, tagged "Basket", is the trigger a dragged sock is dropped into; the level switches it
// on only while a sock is in the finger.
#pragma once

#include "engine/component.h"

namespace everyfix {

class Level72;
class Level72_SockDrag;

class Level72_SockSet : public ef::Component {
 public:
  EF_COMPONENT(Level72_SockSet)
  static constexpr const char* kTag = "Basket";

  Level72* _script = nullptr;
  int setID = 0;
  Level72_SockDrag* leftSock = nullptr;
  Level72_SockDrag* rightSock = nullptr;

  /// The two socks are a pair (same `sockID`).
  bool IsRightSocksPlaced() const;
  /// Takes the children named "leftSock" and "rightSock" as the clip's socks and puts every child
  /// named "clip" last, over them.
  void UpdateReferences();
  void setTriggerEnabled(bool on);

  void fields(ef::FieldVisitor& v) override;
};

}  // namespace everyfix
