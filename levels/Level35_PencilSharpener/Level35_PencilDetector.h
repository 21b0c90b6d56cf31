// The two trigger areas of the sharpener: the mouth, which takes a blunt pencil in by its tip and
// lets it go once it has been drawn back out sharp, and the blade, which pins the pencil in the
// mouth and starts the sharpening.
#pragma once

#include "engine/component.h"
#include "engine/physics.h"

namespace everyfix {

class Level35_Pencil;
class Level35_PencilSharpener;

class Level35_PencilDetector : public ef::Component {
 public:
  EF_COMPONENT(Level35_PencilDetector)

  Level35_PencilSharpener* levelController = nullptr;
  Level35_Pencil* curPencil = nullptr;  ///< the pencil in the mouth
  ef::Object* curPencilHead = nullptr;  ///< its tip collider, always (never its body)
  bool BackWard = false;      ///< sharpened: watching for the tip to come back past the mouth
  bool CheckBackWard = false; ///< the tip is out: the next step outwards lets the pencil go

  /// The drag reached the mouth on the way out: lets the pencil go once its tip is out.
  void BackWardFunc();
  /// Sets CheckBackWard once the tip is further out (greater x) than the mouth.
  void Check();

  void update() override;
  void onTriggerEnter(ef::Collider& other) override;
  void fields(ef::FieldVisitor& v) override;

 private:
  void letGo();
};

class Level35_PencilDetectorStop : public ef::Component {
 public:
  EF_COMPONENT(Level35_PencilDetectorStop)

  Level35_PencilSharpener* levelController = nullptr;
  Level35_Pencil* curPencil = nullptr;  ///< the pencil pinned at the blade

  /// The sharpening is over: the pencil may move again.
  void DoReleasePencil();

  void onTriggerEnter(ef::Collider& other) override;
  void fields(ef::FieldVisitor& v) override;
};

/// The pencil a collider belongs to (on its object or a parent), or null.
Level35_Pencil* pencilOf(ef::Collider& c);

}  // namespace everyfix
