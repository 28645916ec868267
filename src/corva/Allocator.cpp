/*
 * Serves the static allocate and deallocate calls from whichever allocator is on top of a stack
 * linked through next_. A block goes back to the allocator current at that moment, so it must be
 * freed under the same one that gave it.
 */
#include "corva/Allocator.hpp"

#include <new>

#include "corva/Exception.hpp"

namespace corva {

namespace {
Allocator* current_allocator = nullptr;
}

Allocator::Allocator(Bottom) : next_(nullptr) { current_allocator = this; }

Allocator& Allocator::default_allocator() {
  static Allocator bottom{Bottom{}};
  return bottom;
}

Allocator::Allocator() {
  // The bottom must exist first: made later, it would put itself on top of this allocator.
  default_allocator();
  next_ = current_allocator;
  current_allocator = this;
}

Allocator::~Allocator() {
  if (next_ == nullptr) return;  // the default allocator, at exit
  default_allocator();
  current_allocator = next_;
}

void* Allocator::allocate(std::size_t size) {
  // Ensures current_allocator is not null.
  default_allocator();
  void* block = current_allocator->do_allocate(size);
  if (block == nullptr) {
    raise_exception({"..\\src\\corva\\Allocator", 25, "corva::Allocator::allocate"},
                    "Allocator: Memory allocation failed.");
  }
  return block;
}

void Allocator::deallocate(void* block) {
  default_allocator();
  current_allocator->do_free(block);
}

// A failed allocation answers null, so that allocate() raises the allocator's
// own error.
void* Allocator::do_allocate(std::size_t size) { return ::operator new(size, std::nothrow); }

void Allocator::do_free(void* block) { ::operator delete(block); }

}  // namespace corva
