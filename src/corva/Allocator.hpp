#pragma once

#include <cstddef>

namespace corva {

// Where the binary object streams get their buffers. Allocators form a
// process-wide stack: the one made last is current; the default allocator,
// made on first use, lies at the bottom. Push and pop happen on one thread,
// in reverse order of construction.
class Allocator {
 public:
  Allocator();
  virtual ~Allocator();
  Allocator(const Allocator&) = delete;
  Allocator& operator=(const Allocator&) = delete;

  // Asks the current allocator; raises "Allocator: Memory allocation failed."
  // when it has no block to give.
  static void* allocate(std::size_t size);
  static void deallocate(void* block);

 protected:
  // The base uses the global operator new and delete.
  virtual void* do_allocate(std::size_t size);
  virtual void do_free(void* block);

 private:
  struct Bottom {};
  explicit Allocator(Bottom);
  static Allocator& default_allocator();

  Allocator* next_;
};

}  // namespace corva
