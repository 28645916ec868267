/*
 * Fills an animation from a stream, then checks the result and raises an error with the problem's
 * text if it cannot be used.
 */
#include "animation/Animation.hpp"
#include "animation/a3d_records.hpp"
#include "animation/animation_checks.hpp"
#include "animation/animation_factories.hpp"
#include "animation/file_reading.hpp"
#include "corva/Exception.hpp"

namespace corva::kite::a3d {

void Animation::read(io::IStream& stream, Animation& animation) {
  // Comes before the read, whose records name their controllers by class.
  register_io_factories();
  read_whole_file(stream, "animation", [&] { read_animation_record(stream, animation); });
  const std::string problem = animation_problem(animation);
  if (!problem.empty()) raise_runtime_error(CORVA_HERE, ("Cannot read animation: " + problem).c_str());
}

}  // namespace corva::kite::a3d
