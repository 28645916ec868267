/*
 * Moves an animation spot along a list of path points and turns each point into scene coordinates.
 * The constructor picks the direction by chance and starts the mover and the animation, so update
 * only has to advance both and put the frame around the current point. Everything hangs on whether
 * there is a mover: without one update does nothing and the renderer counts as finished from the
 * start.
 */
#include "gui/renderers/TrajectorySpotRenderer.hpp"

#include "corva/kite/PathMover.hpp"
#include "corva/kite/PositionsPath.hpp"
#include "corva/kite/screens/AnimationSpot.hpp"
#include "corva/math/random.hpp"

namespace corva::tidewell::gui {

struct TrajectorySpotRenderer::Impl {
  std::shared_ptr<const kite::PositionsPath> path;
  math::Point2<int> offset;
  std::unique_ptr<kite::PathMover> mover;  // none for an empty path
  std::function<void()> on_arrival;
  std::shared_ptr<kite::AnimationSpot> spot;
  math::Point2<int> fixed_sort_point;
  math::Point2<int> place = no_sort_point;
  bool backwards = false;
};

TrajectorySpotRenderer::TrajectorySpotRenderer(const std::shared_ptr<kite::AnimationSpot>& spot,
                                               std::shared_ptr<const kite::PositionsPath> path,
                                               const math::Point2<int>& offset, const math::Point2<int>& sort_point)
    : BasicRenderer(scene_layer), impl_(std::make_unique<Impl>()) {
  // Impl shares ownership of the path and declares it before the mover built from it, so the path
  // goes away after the mover.
  impl_->path = std::move(path);
  impl_->offset = offset;
  impl_->spot = spot;
  impl_->fixed_sort_point = sort_point;
  // One draw settles both the end the mover starts from and the mirroring, so the picture faces
  // the way it travels.
  impl_->backwards = math::random_int(0, 1) == 0;
  if (impl_->path && !impl_->path->empty()) {
    impl_->mover = std::make_unique<kite::PathMover>(*impl_->path);
    impl_->mover->start(impl_->backwards);
  }
  spot->set_mirrored(impl_->backwards);
  spot->play();
}

TrajectorySpotRenderer::~TrajectorySpotRenderer() = default;

void TrajectorySpotRenderer::set_speed(float speed) {
  if (impl_->mover) impl_->mover->set_speed(speed);
}

bool TrajectorySpotRenderer::is_backwards() const { return impl_->backwards; }

void TrajectorySpotRenderer::set_on_arrival(std::function<void()> on_arrival) {
  impl_->on_arrival = std::move(on_arrival);
}

bool TrajectorySpotRenderer::is_finished() const { return !impl_->mover || impl_->mover->is_finished(); }

void TrajectorySpotRenderer::draw(Kite::Graphics& g) { impl_->spot->draw(&g); }

void TrajectorySpotRenderer::update(float dt) {
  if (!impl_->mover) return;
  impl_->mover->update(dt);
  const math::Point2<int> p = math::round_to_point2(impl_->mover->position());
  // A path point (110, 95) with offset (10, 15) gives the place (100, 80). A 40 by 30 frame
  // centred there is then positioned at (80, 65).
  impl_->place = {p.x - impl_->offset.x, p.y - impl_->offset.y};
  // Without frames the spot has no size and stands on its place.
  const math::Point2<int> frame = impl_->spot->box_size();
  impl_->spot->set_position({impl_->place.x - frame.x / 2, impl_->place.y - frame.y / 2});
  impl_->spot->update(dt);
  // A copy: the callback may drop this renderer's last owner.
  if (impl_->mover->is_finished() && impl_->on_arrival) std::function<void()>(impl_->on_arrival)();
}

math::Point2<int> TrajectorySpotRenderer::sort_point() const {
  // Before the first update with a mover, place still holds no_sort_point, so that extreme value
  // is what comes back when no fixed point was given.
  return impl_->fixed_sort_point == no_sort_point ? impl_->place : impl_->fixed_sort_point;
}

math::Rectangle2<int> TrajectorySpotRenderer::bounds() const {
  const math::Rectangle2<float> box = impl_->spot->bounds();
  return {static_cast<int>(box.left), static_cast<int>(box.top), static_cast<int>(box.right),
          static_cast<int>(box.bottom)};
}

}  // namespace corva::tidewell::gui
