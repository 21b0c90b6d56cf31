// Comparing a declared field with an expected value written as in scene files.
#include "engine/component.h"
#include "engine/fields.h"
#include "engine/scene_file/field_io.h"
#include "engine/scene_file/refs.h"

namespace ef::sf {

namespace {

// Compares one field of a component, or one list element, with expected_. Each overload hands
// check a lambda, which runs only when the field is the one asked for, so toBool, toFloat and the
// rest never see an expected value meant for a field of another type. The results are left in
// found, equal and why. expected_ and find_ are references, so both must outlive the visitor.
class CompareVisitor final : public FieldVisitor {
 public:
  using FieldVisitor::field;
  CompareVisitor(std::string_view name, const json& expected, const FindObject& find, float tol)
      : name_(name), expected_(expected), find_(find), tol_(tol) {}

  void field(const char* n, bool& v) override {
    check(n, [&] { return v == toBool(expected_); });
  }
  void field(const char* n, int& v) override {
    // An int field compared with 2.0 or 1.9999 still means 2; the tolerance covers both.
    check(n, [&] { return nearlyEqual(static_cast<float>(v), toFloat(expected_), tol_); });
  }
  void field(const char* n, float& v) override {
    check(n, [&] { return nearlyEqual(v, toFloat(expected_), tol_); });
  }
  void field(const char* n, std::string& v) override {
    check(n, [&] { return v == toText(expected_); });
  }
  void field(const char* n, Vec2& v) override {
    check(n, [&] {
      Vec2 e = toVec2(expected_);
      return nearlyEqual(v.x, e.x, tol_) && nearlyEqual(v.y, e.y, tol_);
    });
  }
  void field(const char* n, Color& v) override {
    check(n, [&] {
      Color e = toColor(expected_);
      return nearlyEqual(v.r, e.r, tol_) && nearlyEqual(v.g, e.g, tol_) && nearlyEqual(v.b, e.b, tol_) &&
             nearlyEqual(v.a, e.a, tol_);
    });
  }
  void field(const char* n, Object*& v) override {
    // Identity of the resolved pointers decides, so two spellings of a path to one object are
    // equal, and JSON null equals an unset reference. A path that finds nothing throws and ends up
    // in why.
    check(n, [&] { return v == resolveObject(expected_, find_); });
  }
  void componentField(const char* n, const ComponentSlot& slot) override {
    check(n, [&] { return slot.get() == resolveComponent(slot, expected_, find_); });
  }
  void listField(const char* n, const ListSlot& slot) override {
    check(n, [&] {
      if (!expected_.is_array()) throw ValueError("", "expected value is not a list");
      if (expected_.size() != slot.size()) {
        // The sizes are settled first because the loop below indexes expected_ with the slot's
        // positions.
        why = "list has " + std::to_string(slot.size()) + " entries, expected " +
              std::to_string(expected_.size());
        return false;
      }
      for (size_t i = 0; i < slot.size(); ++i) {
        // Each element gets a visitor of its own, with element_ set so that check ignores the
        // name. The first difference ends the loop: a plain mismatch at index 2 gives "[2]
        // differs", while an unusable expected value gives "[2]: " and the problem.
        CompareVisitor ev({}, expected_[i], find_, tol_);
        ev.element_ = true;
        slot.visitElement(ev, i);
        if (!ev.equal) {
          why = "[" + std::to_string(i) + "]" + (ev.why.empty() ? " differs" : ": " + ev.why);
          return false;
        }
      }
      return true;
    });
  }
  void custom(const char* n, const CustomSlot& slot) override {
    check(n, [&] { return slot.get() == toText(expected_); });
  }
  void enumField(const char* n, int& v, const std::vector<const char*>& names) override {
    check(n, [&] { return v == toEnum(expected_, names); });
  }

  bool found = false;
  bool equal = false;
  std::string why;

 private:
  template <class F>
  void check(const char* n, F&& f) {
    if (!element_ && name_ != n) return;
    if (found && !element_) return;  // a name declared twice: the first declaration counts
    found = true;
    // A ValueError means the expected value cannot be used for this field. It becomes an unequal
    // result with a reason; other exceptions pass through to the caller.
    try {
      equal = f();
    } catch (const ValueError& e) {
      equal = false;
      why = e.problem();
    }
  }

  std::string_view name_;
  const json& expected_;
  const FindObject& find_;
  float tol_;
  bool element_ = false;
};

}  // namespace

FieldComparison compareField(Component& c, std::string_view name, const json& expected,
                             const FindObject& find, float tolerance) {
  FieldComparison out;
  CompareVisitor v(name, expected, find, tolerance);
  c.fields(v);
  out.found = v.found;
  out.equal = v.equal;
  out.why = v.why;
  // The actual value comes from a second walk over the fields, through readField. It stays null
  // when the component does not declare the name.
  if (auto actual = readField(c, name)) out.actual = *actual;
  return out;
}

}  // namespace ef::sf
