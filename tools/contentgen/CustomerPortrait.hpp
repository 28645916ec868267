#pragma once

#include <memory>
#include <string>

namespace contentgen {

class Canvas;

// A customer kind from the chest up, facing the viewer in its swimsuit, in a
// square picture of the size given: the mission icons' faces. Raises
// std::logic_error for a name that is no customer kind.
std::unique_ptr<Canvas> draw_customer_portrait(const std::string& kind, int size);

}  // namespace contentgen
