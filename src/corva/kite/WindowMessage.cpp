/*
 * Holds a window message's three numbers in a heap-allocated struct that the header only declares,
 * so copies never share them.
 */
#include "corva/kite/WindowMessage.hpp"

namespace corva::kite {

struct WindowMessage::Values {
  std::uint32_t message;
  std::uint32_t wparam;
  std::uint32_t lparam;
};

WindowMessage::WindowMessage(std::uint32_t message, std::uint32_t wparam, std::uint32_t lparam)
    : values_(std::make_unique<Values>(Values{message, wparam, lparam})) {}

// With no move constructor declared, moving a message copies it, so values_ is never left null.
WindowMessage::WindowMessage(const WindowMessage& other) : values_(std::make_unique<Values>(*other.values_)) {}

WindowMessage& WindowMessage::operator=(const WindowMessage& other) {
  if (this != &other) *values_ = *other.values_;
  return *this;
}

// Defined here because deleting Values needs its complete type.
WindowMessage::~WindowMessage() = default;

std::uint32_t WindowMessage::message() const { return values_->message; }
std::uint32_t WindowMessage::wparam() const { return values_->wparam; }
std::uint32_t WindowMessage::lparam() const { return values_->lparam; }

}  // namespace corva::kite
