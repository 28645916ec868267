#pragma once

#include <string>

#include "corva/math/Dimensions2.hpp"
#include "corva/math/Vector2.hpp"

// Small helpers of the application layer: file path pieces, a random value
// between two bounds, fitting one size into another, the version texts.
namespace corva::kite {

// The path up to and including its last "\" or "/" (empty when it has none).
std::string path_folder(const std::string& path);
// The text after the last "\" or "/"; the whole path when there is none.
std::string path_file_name(const std::string& path);
// The file name without the text from its last ".".
std::string path_base_name(const std::string& path);

// When b > a one of the 101 values a + (b − a) × k / 100, k from 0 to 100;
// otherwise a. Draws from the runtime's generator.
float random_between(float a, float b);

// Scales the item by the largest factor that keeps it inside the box, rounded
// to whole pixels, and centres it: offset receives the space left on each
// side. An empty item has no factor and keeps its size.
void fit_size(const math::Dimensions2<int>& box, math::Dimensions2<int>& item, math::Vector2<int>& offset);
void fit_size_f(const math::Dimensions2<float>& box, math::Dimensions2<float>& item, math::Vector2<float>& offset);

const char* product_version();
const char* build_version();
// The revision the build wrote into the program file, or the placeholder
// "corvalen07_revision____________" when it was not stamped.
const char* revision_stamp();

}  // namespace corva::kite
