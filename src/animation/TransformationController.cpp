/*
 * Reads and writes the linear controller's record, leaving tracks and values to the base class and
 * handling the format tag in between.
 */
#include "animation/TransformationController.hpp"

#include "animation/DiscreteTransformationController.hpp"
#include "animation/record_io.hpp"
#include "corva/io/IStream.hpp"
#include "corva/io/OStream.hpp"
#include "corva/io/counted_references.hpp"

namespace corva::g {

namespace {

constexpr std::uint32_t oldest_tag = 0xFFFFFF00;
// The tag of records that carry three discrete tracks after the linear ones.
constexpr std::uint32_t tag_with_discrete_tracks = 0xFFFFFF01;

}  // namespace

void TransformationController::save(io::OStream& stream) const {
  Controller::save(stream);
  stream << format_tag;
  write_tracks(stream);
  write_values(stream);
}

void TransformationController::load(io::IStream& stream) {
  Controller::load(stream);
  std::uint32_t tag = 0;
  if (!io::read_uint32(stream, tag)) return;
  // Any other value means an untagged record: these four bytes already belong to the tracks, so
  // they are given back.
  if (tag < oldest_tag || tag > format_tag) step_back(stream, 4);
  read_tracks(stream);
  // Read only to move the stream on to the values behind them.
  if (tag == tag_with_discrete_tracks) {
    RefPtr<DiscreteVector3Track> position;
    RefPtr<DiscreteRotationTrack> rotation;
    RefPtr<DiscreteVector3Track> scale;
    stream >> position >> rotation >> scale;
  }
  read_values(stream);
}

}  // namespace corva::g
