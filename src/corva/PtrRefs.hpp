#pragma once

namespace corva {

// Deletes an object of a complete type (a deleter that refuses incomplete ones).
template <class T>
struct CheckedDeleter {
  void operator()(T* object) const {
    static_assert(sizeof(T) > 0, "cannot delete an incomplete type");
    delete object;
  }
};

// The two counts of a shared object: uses keep the object, blocks keep the
// control block. Plain integers: a shared object stays on one thread.
struct PtrRefsData {
  long use_count = 1;
  long block_count = 1;
};

// The control block of a shared object, made with its first reference.
class PtrRefs : public PtrRefsData {
 public:
  PtrRefs() = default;
  PtrRefs(const PtrRefs&) = delete;
  PtrRefs& operator=(const PtrRefs&) = delete;

  virtual void dispose() = 0;  // ends the object
  virtual void destroy() { delete this; }  // ends the block
  virtual ~PtrRefs() = default;

  void add_ref() {
    ++use_count;
    ++block_count;
  }

  // Drops one reference: the object goes with its last use, the block with its
  // last block reference.
  void release() {
    if (--use_count == 0) dispose();
    if (--block_count == 0) destroy();
  }
};

// The block that owns its object through a deleter.
template <class T, class Deleter = CheckedDeleter<T>>
class PtrRefsImpl : public PtrRefs {
 public:
  explicit PtrRefsImpl(T* object, Deleter deleter = Deleter()) : object_(object), deleter_(deleter) {}
  void dispose() override { deleter_(object_); }

 private:
  T* object_;
  Deleter deleter_;
};

}  // namespace corva
