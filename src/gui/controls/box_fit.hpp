#pragma once

namespace corva::tidewell::gui {

// The largest factor that fits a box into width × height keeping its
// proportions. An axis on which the box is flat (an animation with nothing
// drawn) does not limit it, so a degenerate box never gives an infinite or
// undefined scale; a box flat on both axes gets 1.
float fit_factor(int width, int height, float box_width, float box_height);

}  // namespace corva::tidewell::gui
