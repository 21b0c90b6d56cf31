// Field declarations. A component lists its scene-settable fields once:
//
//   void fields(FieldVisitor& v) override {
//     v.field("DragSpeed", DragSpeed);
//     v.field("detector", detector);        // Level35_PencilDetector*  (a component reference)
//     v.field("Pencils", Pencils);          // std::vector<Level35_Pencil*>
//     v.field("sharpPosition", sharpPosition);  // Object*
//   }
//
// That one list serves the scene loader (values and references set from scene files), the test
// driver (`expect field PATH Type.name == VALUE`) and the debug inspector. Visitors see typed
// slots; enums go through `enumField`; other value types (sprites, clips) through `custom`, coded
// as text. A visitor that overrides the virtual `field` overloads must say
// `using FieldVisitor::field;` so the template overloads stay visible.
#pragma once

#include <concepts>
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/math.h"
#include "engine/ref.h"

namespace ef {

class Object;
class Component;

/// A reference to a component of some type, type-erased for visitors.
struct ComponentSlot {
  const std::type_info* type;
  std::function<Component*()> get;
  /// Stores `c` (null clears); false when `c` is not of the slot's type.
  std::function<bool(Component* c)> set;
  /// Finds the slot's type on an object (first match), for references given by object path.
  std::function<Component*(Object& o)> findOn;
};

/// A list field: its size, resizing, and a way to visit one element as a nameless field.
struct ListSlot {
  std::function<size_t()> size;
  std::function<void(size_t)> resize;
  std::function<void(class FieldVisitor&, size_t index)> visitElement;
};

/// A value coded as text (asset paths, clip names...). `set` returns false with `error` filled.
struct CustomSlot {
  std::function<std::string()> get;
  std::function<bool(const std::string& text, std::string& error)> set;
};

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;

  virtual void field(const char* name, bool& v) = 0;
  virtual void field(const char* name, int& v) = 0;
  virtual void field(const char* name, float& v) = 0;
  virtual void field(const char* name, std::string& v) = 0;
  virtual void field(const char* name, Vec2& v) = 0;
  virtual void field(const char* name, Color& v) = 0;
  virtual void field(const char* name, Object*& v) = 0;
  virtual void componentField(const char* name, const ComponentSlot& slot) = 0;
  virtual void listField(const char* name, const ListSlot& slot) = 0;
  virtual void custom(const char* name, const CustomSlot& slot) = 0;
  /// Enumerations, by value; `names` (optional) lists the value names from 0 upwards.
  virtual void enumField(const char* name, int& v, const std::vector<const char*>& names) = 0;

  void field(const char* name, double& v) {
    float f = static_cast<float>(v);
    field(name, f);
    v = f;
  }
  void field(const char* name, Ref<Object>& r) {
    Object* p = r.get();
    field(name, p);
    r = p;
  }
  template <class T>
    requires std::derived_from<T, Component>
  void field(const char* name, T*& p) {
    componentField(name, slotFor(p));
  }
  template <class T>
    requires std::derived_from<T, Component>
  void field(const char* name, Ref<T>& r) {
    T* p = r.get();
    componentField(name, slotFor(p));
    r = p;
  }
  template <class T>
    requires std::is_enum_v<T>
  void field(const char* name, T& e, const std::vector<const char*>& names = {}) {
    int v = static_cast<int>(e);
    enumField(name, v, names);
    e = static_cast<T>(v);
  }
  template <class T>
  void field(const char* name, std::vector<T>& list) {
    listField(name, ListSlot{
        [&list] { return list.size(); },
        [&list](size_t n) { list.resize(n); },
        [&list](FieldVisitor& v, size_t i) { v.element(list[i]); },
    });
  }

 private:
  template <class T>
  void element(T& item) { field("", item); }
  void element(std::vector<bool>::reference item) {
    bool b = item;
    field("", b);
    item = b;
  }
  template <class T>
  static ComponentSlot slotFor(T*& p) {
    return ComponentSlot{
        &typeid(T),
        [&p] { return static_cast<Component*>(p); },
        [&p](Component* c) {
          if (!c) { p = nullptr; return true; }
          T* t = dynamic_cast<T*>(c);
          if (!t) return false;
          p = t;
          return true;
        },
        [](Object& o) -> Component* { return findComponentOf<T>(o); },
    };
  }
  template <class T>
  static Component* findComponentOf(Object& o);
};

}  // namespace ef

#include "engine/scene.h"

namespace ef {
template <class T>
Component* FieldVisitor::findComponentOf(Object& o) {
  return o.getComponent<T>();
}
}  // namespace ef
