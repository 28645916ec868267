/*
 * Evaluates five channels at a local time into one texture matrix and hands it to the owning map.
 * update() does nothing while disabled, and its unchecked cast relies on the owner being a Map,
 * which problem_with() tests. Loading also derives the time range from the channel tracks.
 */
#include "animation/TextureTransformationControllerBase.hpp"

#include <cmath>

#include "animation/DiscreteInterpolator.hpp"
#include "animation/LinearInterpolator.hpp"
#include "animation/Map.hpp"
#include "corva/io/IStream.hpp"
#include "corva/io/OStream.hpp"

namespace corva::kite::a3d {

namespace {

// The centre of the texture, about which it turns and scales.
constexpr float centre = 0.5f;

}  // namespace

template <class Track>
void TextureTransformationControllerBase<Track>::update(float time) {
  if (!enabled()) return;
  matrix_ = evaluate(local_time(time));
  static_cast<Map*>(owner())->set_texture_matrix(matrix_);
}

template <class Track>
std::string TextureTransformationControllerBase<Track>::problem_with(const g::ControlledObj& owner) const {
  return owner_problem<Map>(owner);
}

template <class Track>
math::Matrix4 TextureTransformationControllerBase<Track>::evaluate(float s) const {
  float c[channel_count];
  for (int i = 0; i < channel_count; ++i) c[i] = channels_[i].key_count() > 0 ? channels_[i].value(s) : defaults_[i];
  math::Matrix4 m = math::Matrix4::identity();
  // Row 2 holds the translation. With an offset_u of 0.25 and no turn or scale, this entry is
  // −0.75 here and −0.25 once the centre is added back.
  m.set(2, 0, -c[offset_u] - centre);
  m.set(2, 1, -c[offset_v] - centre);
  if (c[angle] != 0.0f) {
    const float a = -c[angle];
    const float ca = std::cos(a);
    const float sa = std::sin(a);
    // Turns the first two columns of every row, so the translation already in row 2 turns too.
    // Both old values are read before either is overwritten.
    for (int row = 0; row < 4; ++row) {
      const float x = m.at(row, 0);
      const float y = m.at(row, 1);
      m.set(row, 0, ca * x - sa * y);
      m.set(row, 1, sa * x + ca * y);
    }
  }
  if (c[scale_u] != 1.0f || c[scale_v] != 1.0f) m.scale(c[scale_u], c[scale_v], 1.0f, 1.0f);
  m.set(2, 0, m.at(2, 0) + centre);
  m.set(2, 1, m.at(2, 1) + centre);
  return m;
}

template <class Track>
void TextureTransformationControllerBase<Track>::save(io::OStream& stream) const {
  Controller::save(stream);
  for (const Track& track : channels_) track.save(stream);
  for (const float value : defaults_) stream << value;
}

template <class Track>
void TextureTransformationControllerBase<Track>::load(io::IStream& stream) {
  Controller::load(stream);
  for (Track& track : channels_) track.load(stream);
  for (float& value : defaults_) stream >> value;
  // Must follow the track loads above, because the range is taken from their keys.
  g::KeyRange range{g::KeyRange::transformation_start};
  for (const Track& track : channels_)
    if (track.key_count() > 0 || empty_channels_count()) range.take(track);
  key_first_ = range.first;
  key_last_ = range.last;
  set_range(range);
}

template class TextureTransformationControllerBase<g::LinearInterpolator<g::LinearKey<float>>>;
template class TextureTransformationControllerBase<g::DiscreteInterpolator<g::DiscreteKey<float>>>;

}  // namespace corva::kite::a3d
