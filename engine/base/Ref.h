#pragma once

namespace engine {

// Intrusive reference counting for everything that lives in the scene graph or is shared.
//
// Ownership rules of the whole engine:
// - `T::create(...)` constructs, runs `init...()`, and on success returns an *autoreleased* object:
//   its count is 1 and the current AutoreleasePool drops that reference at the end of the frame.
//   On failure it deletes the object and returns null.
// - A parent node retains each child; removing the child releases it. The action manager retains
//   running actions and their targets; the scheduler retains nothing but is cleared with its owner.
// - A field that keeps an object past the current frame is a `RefPtr<T>`: it retains on assignment
//   and releases when reset or destroyed, so ownership is visible in the type.
// - `new T` without create() gives a count of 1 owned by the caller, who calls release() (or hands it
//   to RefPtr<T>::adopt).
class Ref {
 public:
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;

  void retain();
  // Deletes the object when the count reaches 0.
  void release();
  // Hands one reference to the current autorelease pool; returns this for chaining.
  Ref* autorelease();
  unsigned referenceCount() const { return _referenceCount; }

  // Number of Ref objects alive in the process; tests use it to prove a scene leaves nothing behind.
  static long liveCount();

 protected:
  Ref();
  virtual ~Ref();

 private:
  unsigned _referenceCount = 1;
};

// The second half of two-phase creation: keeps `object` (autoreleased) when `initialised`,
// deletes it and answers null otherwise. Typical use:
//   auto* s = new Sprite(); return autoreleaseIfInit(s, s->initWithFile(path));
template <class T>
T* autoreleaseIfInit(T* object, bool initialised) {
  if (!initialised) {
    delete object;
    return nullptr;
  }
  object->autorelease();
  return object;
}

}  // namespace engine
