/*
 * Supplies the defaults for renderers that have no base point or covered area.
 */
#include "gui/renderers/BasicRenderer.hpp"

#include <climits>

namespace corva::tidewell::gui {

math::Point2<int> BasicRenderer::sort_point() const { return {INT_MAX, INT_MAX}; }

math::Rectangle2<int> BasicRenderer::bounds() const { return {}; }

}  // namespace corva::tidewell::gui
