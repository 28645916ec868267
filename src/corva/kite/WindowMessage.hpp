#pragma once

#include <cstdint>
#include <memory>

namespace corva::kite {

// One window message as the application's window procedure received it,
// queued until the application's update handles it.
class WindowMessage {
 public:
  WindowMessage(std::uint32_t message, std::uint32_t wparam, std::uint32_t lparam);
  WindowMessage(const WindowMessage& other);
  WindowMessage& operator=(const WindowMessage& other);
  ~WindowMessage();

  std::uint32_t message() const;
  std::uint32_t wparam() const;
  std::uint32_t lparam() const;

 private:
  struct Values;
  std::unique_ptr<Values> values_;
};

}  // namespace corva::kite
