#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "corva/kite/screens/BasicStatic.hpp"
#include "corva/math/Dimensions2.hpp"
#include "corva/math/Point2.hpp"
#include "corva/math/Rectangle2.hpp"
#include "corva/math/Vector2.hpp"
#include "gui/renderers/BasicRenderer.hpp"

namespace corva::tidewell::gui {

// Short floating messages over the level: each line of text glides on a
// damped spring from its start point to its end point, stays there for a
// viewing time and goes. Messages never cover one another: a new one whose
// flight would cross one shown waits its turn, a few seconds at most; nor
// do they go under what they are told to keep clear of. The
// motion advances in fixed steps of "app/@dt", so it does not depend on the
// frame rate. Messages are drawn once a frame: by the
// control tree once the control is attached (so they stay, standing still,
// while the game is paused), else by the renderer manager. Main thread only.
class MovableTextRenderer : public BasicRenderer, public kite::BasicStatic {
 public:
  using Point = math::Point2<int>;

  // The skin's "root/game/messages" must give "inertia_k", "accel_k" and
  // "viewing_time"; the constructor raises the skin's error otherwise.
  explicit MovableTextRenderer(kite::Control& parent);
  ~MovableTextRenderer() override;

  // Joins the parent's children; later messages bring it to the front.
  void attach_to_parent();
  // What messages keep clear of, in the parent's coordinates: the hints'
  // balloons, drawn over them, tails and all. A message whose flight would
  // cross one flies, the whole way moved alike, in the nearest clear place
  // of the room given.
  void keep_clear_of(std::function<std::vector<math::Rectangle2<int>>()> boxes,
                     std::function<math::Rectangle2<int>()> room);
  // Every message shown or waiting goes at once.
  void clear();
  // The text of the path from the language skin, floating between the
  // path's "/start" and "/end" positions of that skin.
  void show_message(const std::string& path);
  // A given text in the look of the path.
  void show_text(const std::string& path, const std::wstring& text, const Point& start, const Point& end);

  struct ShownMessage {
    std::string path;
    std::wstring text;
    math::Vector2<float> position;
    math::Vector2<float> target;
    math::Dimensions2<int> dimensions;
    float remaining;
  };
  // The messages shown now, in drawing order.
  std::vector<ShownMessage> messages() const;
  // The messages asked for that wait for room.
  int waiting_count() const;
  // Whether a message with these words shows or waits to show.
  bool says(const std::wstring& text) const;

  bool is_finished() const override;
  void draw(Kite::Graphics& g) override;
  void draw_under(Kite::Graphics& g) override;
  void update(float dt) override;
  bool visible_when_paused() const override;

  void on_draw(Kite::Graphics& g) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
