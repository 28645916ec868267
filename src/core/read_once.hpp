#pragma once

#include <string>

namespace corva::properties {
class PropertyHolder;
}

namespace corva::tidewell::core {

// Values that a level reads once (wave sizes, mission parameters): read with
// the holder's read of one type, so that a missing property is written and
// shown as that type, and converted as an updater of the stored type converts
// the text ("-1" read as an int and stored unsigned gives 4294967295).
unsigned read_int_as_unsigned(properties::PropertyHolder& holder, const std::string& name, int default_value);
unsigned read_float_as_unsigned(properties::PropertyHolder& holder, const std::string& name, float default_value);
int read_float_as_int(properties::PropertyHolder& holder, const std::string& name, float default_value);

}  // namespace corva::tidewell::core
