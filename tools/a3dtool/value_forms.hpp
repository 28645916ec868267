/*
 * Turns typed values into the flat list of texts that a description node carries, and back again.
 * The append overloads push a value's parts onto a list, and the take overloads read them from a
 * node by position. Compound types are built from the scalar overloads, so both directions visit
 * the parts in the same order. That order is the text format: changing it in one direction alone
 * would make descriptions read back with their parts swapped.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DescriptionNode.hpp"
#include "animation/RgbaF.hpp"
#include "corva/math/Matrix4.hpp"
#include "corva/math/Quaternion.hpp"
#include "corva/math/Vector3.hpp"

// The values of key tracks and records as description values: each type
// takes a fixed number of values in a fixed order.
namespace a3dtool {

inline void append(std::vector<std::string>& out, float value) { out.push_back(float_text(value)); }
inline void append(std::vector<std::string>& out, std::int32_t value) { out.push_back(int_text(value)); }
inline void append(std::vector<std::string>& out, const std::string& value) { out.push_back(value); }
inline void append(std::vector<std::string>& out, const corva::math::Vector3<float>& value) {
  append(out, value.x), append(out, value.y), append(out, value.z);
}
inline void append(std::vector<std::string>& out, const corva::math::Quaternion<float>& value) {
  append(out, value.x), append(out, value.y), append(out, value.z), append(out, value.w);
}
inline void append(std::vector<std::string>& out, const corva::kite::a3d::RgbaF& value) {
  append(out, value.r), append(out, value.g), append(out, value.b), append(out, value.a);
}
inline void append(std::vector<std::string>& out, const corva::math::Matrix4& value) {
  for (const float element : value.m) append(out, element);
}

// Each reads its values from index on and answers the index after them.
inline std::size_t take(const DescriptionNode& node, std::size_t at, float& value) {
  value = float_value(node, at);
  return at + 1;
}
inline std::size_t take(const DescriptionNode& node, std::size_t at, std::int32_t& value) {
  value = int_value(node, at);
  return at + 1;
}
inline std::size_t take(const DescriptionNode& node, std::size_t at, std::string& value) {
  value = text_value(node, at);
  return at + 1;
}
inline std::size_t take(const DescriptionNode& node, std::size_t at, corva::math::Vector3<float>& value) {
  // The innermost call runs first, so x, y and z are read in that order, each call handing on the
  // next index. Starting at 4, they come from 4, 5 and 6, and the answer is 7.
  return take(node, take(node, take(node, at, value.x), value.y), value.z);
}
inline std::size_t take(const DescriptionNode& node, std::size_t at, corva::math::Quaternion<float>& value) {
  return take(node, take(node, take(node, take(node, at, value.x), value.y), value.z), value.w);
}
inline std::size_t take(const DescriptionNode& node, std::size_t at, corva::kite::a3d::RgbaF& value) {
  return take(node, take(node, take(node, take(node, at, value.r), value.g), value.b), value.a);
}
inline std::size_t take(const DescriptionNode& node, std::size_t at, corva::math::Matrix4& value) {
  // Goes through the elements in storage order, as append does, so a matrix survives the round
  // trip without a layout being named here.
  for (float& element : value.m) at = take(node, at, element);
  return at;
}

// A node of a word and one value.
template <class T>
DescriptionNode& add_value(DescriptionNode& parent, const std::string& word, const T& value) {
  DescriptionNode& node = parent.add(word);
  // T picks the append overload, so a Vector3 leaves three values on the node and a Quaternion
  // four.
  append(node.values, value);
  return node;
}

}  // namespace a3dtool
