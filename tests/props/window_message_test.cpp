/*
 * Checks that a copied window message keeps its number and both parameters after the message it
 * was copied from is assigned anew.
 */
#include <gtest/gtest.h>

#include "corva/kite/WindowMessage.hpp"

namespace corva::kite {
namespace {

TEST(WindowMessage, ACopyKeepsItsOwnValues) {
  WindowMessage original(0x0201, 1, 0x00140010);
  WindowMessage copy(original);
  original = WindowMessage(0x0100, 65, 0);
  EXPECT_EQ(copy.message(), 0x0201u);
  EXPECT_EQ(copy.wparam(), 1u);
  EXPECT_EQ(copy.lparam(), 0x00140010u);
  EXPECT_EQ(original.message(), 0x0100u);
}

}  // namespace
}  // namespace corva::kite
