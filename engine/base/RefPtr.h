#pragma once

#include <cstddef>
#include <utility>

namespace engine {

// A strong reference to a Ref-derived object: retains on assignment, releases on reset/destruction.
template <class T>
class RefPtr {
 public:
  RefPtr() = default;
  RefPtr(std::nullptr_t) {}
  RefPtr(T* object) : _object(object) { if (_object) _object->retain(); }
  RefPtr(const RefPtr& other) : RefPtr(other._object) {}
  RefPtr(RefPtr&& other) noexcept : _object(other._object) { other._object = nullptr; }
  template <class U>
  RefPtr(const RefPtr<U>& other) : RefPtr(other.get()) {}
  ~RefPtr() { reset(); }

  // Takes over a reference the caller already owns (count not raised), e.g. from `new T`.
  static RefPtr adopt(T* object) {
    RefPtr p;
    p._object = object;
    return p;
  }

  RefPtr& operator=(const RefPtr& other) { return *this = other._object; }
  // The source is emptied before the old object is released: releasing may free the very
  // RefPtr being moved from (head = std::move(head->next)).
  RefPtr& operator=(RefPtr&& other) noexcept {
    T* incoming = other._object;
    other._object = nullptr;
    T* old = _object;
    _object = incoming;
    if (old) old->release();
    return *this;
  }
  RefPtr& operator=(T* object) {
    if (object) object->retain();  // first, in case object == _object
    T* old = _object;
    _object = object;
    if (old) old->release();
    return *this;
  }

  void reset() {
    T* old = _object;
    _object = nullptr;
    if (old) old->release();
  }

  T* get() const { return _object; }
  T* operator->() const { return _object; }
  T& operator*() const { return *_object; }
  explicit operator bool() const { return _object != nullptr; }
  operator T*() const { return _object; }

 private:
  T* _object = nullptr;
};

}  // namespace engine
