#pragma once

namespace corva::kite::a3d {

// Registers the factories of every class that animation files name by tag
// (27 classes under 38 names: their own and the older spellings that files
// may carry). The animation library's static initialisation calls it, so the
// names are there before the program starts; readers call it too, so that
// every program that reads animations links the factories.
void register_io_factories();

}  // namespace corva::kite::a3d
