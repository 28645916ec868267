#include "engine/ImageHost.hpp"

namespace Kite {

ImageHost* gImageHost = nullptr;

}  // namespace Kite
