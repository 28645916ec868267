/*
 * Starts particle effects described by skin nodes and keeps them running. An emit either starts
 * one emitter at the given position or picks a point in each of the node's rectangles, starting
 * those copies at once or queueing them. Each update may start one queued copy, then advances the
 * particle manager, then stops endless emitters that have grown too old. Node settings are cached
 * by path, and the code that creates or advances particles runs inside a scope of the renderer's
 * own random sequence.
 */
#include "gui/renderers/ParticlesRenderer.hpp"

#include <charconv>
#include <deque>
#include <map>
#include <vector>

#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/particles/ParticleManager.hpp"
#include "corva/kite/screens/KiteScreenSystem.hpp"
#include "corva/kite/screens/particle_emitters.hpp"
#include "corva/kite/sound/sound_loader.hpp"
#include "corva/math/Rectangle2.hpp"
#include "corva/math/random.hpp"
#include "gui/renderers/OwnRandomSequence.hpp"

namespace corva::tidewell::gui {

namespace {

using Rect = math::Rectangle2<int>;

// An emitter whose settings emit for ever is stopped after this long, so
// that no effect of the level runs on to its end.
constexpr float longest_endless_effect = 10.0f;

// One integer filling the whole text, spaces around it allowed.
bool parse_int(std::string_view text, int& value) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must reach the end of the trimmed text, so "12px" is refused, as is a value too
  // large for an int.
  return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// "left;top;right;bottom"; all zero unless the text holds exactly four integers.
Rect parse_rect(const std::string& text) {
  int values[4] = {};
  std::size_t from = 0;
  for (int i = 0; i < 4; ++i) {
    const std::size_t separator = text.find(';', from);
    const bool last = i == 3;
    // The first three fields need a separator after them and the fourth must have none: "1;2;3"
    // fails at i = 2 and "1;2;3;4;5" at i = 3.
    if (last != (separator == std::string::npos)) return {};
    const std::size_t to = last ? text.size() : separator;
    if (!parse_int(std::string_view(text).substr(from, to - from), values[i])) return {};
    from = to + 1;
  }
  return {values[0], values[1], values[2], values[3]};
}

}  // namespace

struct ParticlesRenderer::Impl {
  // What an effect's node says besides its emitter, read once.
  struct Effect {
    bool spread = false;
    float delay = 0;
    // Only rectangles with a positive width and height; when there are none, the effect starts at
    // the position passed to emit.
    std::vector<Rect> rects;
    std::string sound;
  };

  // A copy waiting in the queue. Its delay counts from the last reset of the timer, not from the
  // moment it was queued.
  struct Pending {
    std::string path;
    int x;
    int y;
    float delay;
  };

  struct Endless {
    // Not owned: the manager may delete the emitter, so the entry is checked against it before
    // use.
    kite::ParticleEmitter* emitter;
    float age;
  };

  Impl(ParticlesRenderer& renderer, kite::Control& parent_control, kite::ScreenSystem& screen_system)
      : owner(renderer), parent(parent_control), screens(screen_system) {}

  // References into a std::map survive later insertions, so emit can hold one while start looks up
  // effects again.
  const Effect& effect(const std::string& path) {
    const auto known = effects.find(path);
    if (known != effects.end()) return known->second;
    return effects.emplace(path, read_effect(path)).first->second;
  }

  static Effect read_effect(const std::string& path) {
    kite::Skin& skin = *kite::properties_skin();
    Effect effect;
    const std::string rects = path + "/rects";
    if (skin.attribute_exist(rects, "delay")) {
      effect.spread = true;
      effect.delay = skin.float_variator(rects, "delay");
      // Rectangles are numbered from rect0 and the first missing number ends the list; an
      // unreadable or empty one is skipped without ending it.
      for (int k = 0; skin.attribute_exist(rects, "rect" + std::to_string(k)); ++k) {
        const Rect rect = parse_rect(skin.value(rects, "rect" + std::to_string(k), ""));
        if (rect.right - rect.left > 0 && rect.bottom - rect.top > 0) effect.rects.push_back(rect);
      }
    }
    if (!skin.value(path + "/sound", "path", "").empty()) effect.sound = skin.path(path + "/sound");
    return effect;
  }

  void emit(const std::string& path, const math::Point2<int>& position) {
    if (!screens.is_3d()) return;
    // The first queued copy waits its full delay from here. Copies still queued from an earlier
    // emit have their wait restarted too.
    timer = 0;
    const Effect& spread = effect(path);
    if (spread.rects.empty()) {
      start(path, position.x, position.y);
    } else {
      // With three rectangles and a delay of 0.5 the copies start about 0.5, 1.0 and 1.5 seconds
      // later, unless another emit resets the timer.
      for (const math::Point2<int>& point : points_in(spread.rects)) {
        if (spread.delay > 0)
          pending.push_back({path, point.x, point.y, spread.delay});
        else
          start(path, point.x, point.y);
      }
    }
    parent.add_child(owner);
  }

  std::vector<math::Point2<int>> points_in(const std::vector<Rect>& rects) {
    const auto own = sequence.enter();
    std::vector<math::Point2<int>> points;
    // Braced values are evaluated left to right, so x is drawn before y and the sequence gives the
    // same points for the same state.
    for (const Rect& rect : rects)
      points.push_back({math::random_int(rect.left, rect.right), math::random_int(rect.top, rect.bottom)});
    return points;
  }

  void start(const std::string& path, int x, int y) {
    const auto own = sequence.enter();
    kite::ParticleEmitter* emitter =
        kite::make_particle_emitter(particles, path, {static_cast<float>(x), static_cast<float>(y)});
    if (emitter != nullptr && emitter->clock() == kite::ParticleEmitter::endless) endless.push_back({emitter, 0});
    // The sound does not depend on the emitter: it plays even when none was made.
    const std::string& sound = effect(path).sound;
    if (!sound.empty()) kite::play_sound(sound, false, false);
  }

  void update(float dt) {
    if (!pending.empty()) {
      timer += dt;
      // At most one copy starts per update, in queue order, and the time beyond its delay is
      // dropped; after a long frame the rest still wait their turn.
      if (pending.front().delay <= timer) {
        timer = 0;
        // Copied out first, because pop_front destroys the element whose path start needs.
        const Pending next = pending.front();
        pending.pop_front();
        start(next.path, next.x, next.y);
      }
    }
    {
      const auto own = sequence.enter();
      particles.update(dt);
    }
    end_endless_effects(dt);
  }

  // Right after the manager's update, so that an emitter it deleted is
  // forgotten before a new one can take its place in memory.
  void end_endless_effects(float dt) {
    std::erase_if(endless, [this](const Endless& entry) { return !particles.contains(entry.emitter); });
    for (Endless& entry : endless) {
      entry.age += dt;
      // The entry is removed just below, so an emitter is told to stop only once.
      if (entry.age >= longest_endless_effect) entry.emitter->stop(false);
    }
    std::erase_if(endless, [](const Endless& entry) { return entry.age >= longest_endless_effect; });
  }

  ParticlesRenderer& owner;
  kite::Control& parent;
  kite::ScreenSystem& screens;
  kite::ParticleManager particles;
  std::deque<Pending> pending;
  float timer = 0;
  std::map<std::string, Effect> effects;
  std::vector<Endless> endless;
  OwnRandomSequence sequence;
};

ParticlesRenderer::ParticlesRenderer(kite::Control& parent, kite::ScreenSystem& screens)
    : BasicRenderer(overlay_layer), impl_(std::make_unique<Impl>(*this, parent, screens)) {
  parent.add_child(*this);
  set_input_transparent(true);
}

ParticlesRenderer::~ParticlesRenderer() = default;

void ParticlesRenderer::emit(const std::string& path, const math::Point2<int>& position) {
  impl_->emit(path, position);
}

void ParticlesRenderer::emit_at_skin_position(const std::string& path) {
  emit(path, kite::properties_skin()->position(path));
}

void ParticlesRenderer::prepare(const std::string& path) { impl_->effect(path); }

int ParticlesRenderer::pending_count() const { return static_cast<int>(impl_->pending.size()); }
const kite::ParticleManager& ParticlesRenderer::particles() const { return impl_->particles; }

bool ParticlesRenderer::is_finished() const { return false; }
// The particles are painted by on_draw as part of the control tree, so the renderer passes have
// nothing to draw.
void ParticlesRenderer::draw(Kite::Graphics&) {}
void ParticlesRenderer::draw_under(Kite::Graphics&) {}
void ParticlesRenderer::update(float dt) { impl_->update(dt); }
bool ParticlesRenderer::visible_when_paused() const { return false; }
void ParticlesRenderer::on_draw(Kite::Graphics& g) { impl_->particles.draw(&g); }

}  // namespace corva::tidewell::gui
