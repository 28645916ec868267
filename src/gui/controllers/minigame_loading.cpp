/*
 * Shared building blocks for mini-games: they load pictures and texts into spots, read counts,
 * time and money from the common properties, and interpret presses. Loaders that create a position
 * holder append it to the caller's list, which has to outlive the use of the spots' tunable
 * settings. The mission time links the rest of a round together: it is read once, counted down on
 * each update, and its remaining share then scales the money result.
 */
#include "gui/controllers/minigame_loading.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/data_paths.hpp"
#include "corva/Exception.hpp"
#include "corva/LogChannel.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/KitePropertyManager.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/properties/PropertyValueUpdater.hpp"
#include "corva/kite/screens/ImageSpot.hpp"
#include "corva/kite/screens/StringSpot.hpp"
#include "corva/kite/screens/events.hpp"
#include "corva/math/random.hpp"
#include "corva/replace_all.hpp"
#include "corva/string_conversions.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/common/gui_utils.hpp"

namespace corva::tidewell::gui {

namespace {

LogChannel channel("Main.MiniGameLoading", log_channel_warning, 0);

// In seconds, which is 24 hours; it limits only the displayed text, not the countdown itself.
constexpr float longest_shown_time = 86400.0f;

kite::Skin& required_skin(kite::Skin* skin) {
  if (!skin) raise_runtime_error(CORVA_HERE, "Mini-games need the skins");
  return *skin;
}

}  // namespace

std::shared_ptr<kite::KitePropertyHolder> minigame_holder(const std::string& name) {
  return std::make_shared<kite::KitePropertyHolder>(name, kite::common_property_manager_id);
}

std::string minigame_position_path(const std::string& base_path, unsigned number) {
  return base_path + "/positions/position." + kite::format_5_digits(static_cast<int>(number));
}

std::shared_ptr<Kite::MemoryImage> minigame_image(const std::string& file) {
  return required_skin(kite::properties_skin()).get_image(core::data_path(file));
}

std::shared_ptr<Kite::MemoryImage> minigame_element_image(const std::string& element_path,
                                                          const MiniGameVariables& variables) {
  std::string file = required_skin(kite::properties_skin()).value(element_path, "path", "");
  // Variables are applied one after another in key order, so a replacement text that contains a
  // later variable's name is itself expanded.
  for (const auto& [name, value] : variables) replace_all(file, name, value);
  return minigame_image(file);
}

void show_minigame_image(kite::ImageSpot& spot, std::shared_ptr<Kite::MemoryImage> image) {
  // The image goes in first because the next line reads the size back from the spot.
  spot.set_image(std::move(image));
  spot.set_dimensions(spot.image_dimensions());
}

void load_minigame_image_spot(kite::ImageSpot& spot, const std::string& element_path,
                              const MiniGameVariables& variables, MiniGameHolders& holders) {
  show_minigame_image(spot, minigame_element_image(element_path, variables));
  holders.push_back(create_spot_position_holder(spot, {0, 0}, element_path, kite::common_property_manager_id));
}

void load_minigame_text_spot(kite::StringSpot& spot, const std::string& element_path, MiniGameHolders& holders) {
  kite::Skin& skin = required_skin(kite::skin());
  // The font has its own child node, while colour and dimensions are read from the element's node
  // itself.
  spot.set_font(skin.font_by_id(element_path + "/font"));
  spot.set_color(skin.color(element_path));
  spot.set_dimensions(skin.dimensions(element_path));
  // The tunable position replaces the language skin's at once, so that is not read.
  holders.push_back(create_spot_position_holder(spot, {0, 0}, element_path, kite::common_property_manager_id));
}

unsigned read_minigame_count(properties::PropertyHolder& holder, const std::string& name, unsigned default_value,
                             unsigned least) {
  const int count = holder.get_int(name, static_cast<int>(default_value));
  // Compared as signed numbers before any cast: a count of -1 would otherwise become a huge
  // unsigned value and be cut to the limit instead of raising.
  if (count < static_cast<int>(least)) {
    const std::string message =
        "Mini-game count '" + holder.name() + "/" + name + "' must be at least " + std::to_string(least);
    raise_runtime_error(CORVA_HERE, message.c_str());
  }
  if (static_cast<unsigned>(count) <= minigame_count_limit) return static_cast<unsigned>(count);
  channel << "Mini-game count '" << holder.name() << "/" << name << "' of " << count << " cut to "
          << minigame_count_limit << std::endl;
  return minigame_count_limit;
}

// Needs a count of at least 1, since the upper bound is count - 1; a count of 3 draws "0", "1" or
// "2".
std::string draw_minigame_variant(unsigned count) {
  return std::to_string(math::random_int(0, static_cast<int>(count) - 1));
}

void MiniGameMissionTime::read(const std::string& base_path, MiniGameHolders& holders) {
  auto holder = minigame_holder(base_path);
  // The updater fills both fields, so the returned value is not used, and an edit during play
  // restarts the countdown from the new total. It captures this, so the object must stay at its
  // address while the holder is in the list.
  holder->get_float("mission_time", 10.0f, properties::make_property_value_updater<float>([this](float seconds) {
                      total = seconds;
                      remaining = seconds;
                    }));
  holders.push_back(std::move(holder));
}

bool MiniGameMissionTime::count_down(float dt, kite::StringSpot& text) {
  // Whole seconds rounded up, as a countdown reads: the last second shows
  // 00:01 and the game ends when it would show 00:00. A day at most, and
  // nothing for a time that is not above 0 (a NaN too).
  const float shown = remaining > 0.0f ? std::ceil(std::min(remaining, longest_shown_time)) : 0.0f;
  text.set_text(widen_string(format_minutes_seconds(static_cast<std::uint64_t>(shown * 1000.0f))));
  // Keeps the end from being reported twice. With 0.3 left and a dt of 0.5, the text shows one
  // second, remaining becomes -0.2 and the call returns true; the next call stops here with false.
  if (remaining <= 0.0f) return false;
  remaining -= dt;
  return remaining <= 0.0f;
}

float MiniGameMissionTime::remaining_share() const {
  // Written as a negated comparison so that a NaN total also counts as no time limit and never
  // reaches the division.
  if (!(total > 0.0f)) return 1.0f;
  // The last countdown step can leave remaining below 0, which the clamp turns into a share of 0.
  return std::clamp(remaining / total, 0.0f, 1.0f);
}

MiniGameMoney MiniGameMoney::read(const std::string& base_path) {
  const auto holder = minigame_holder(base_path + "/results");
  MiniGameMoney money;
  money.min = holder->get_float("money_min", 1.0f);
  money.max = holder->get_float("money_max", 1.0f);
  return money;
}

// Linear between the two bounds: with min 10, max 50 and 30 of 60 seconds left, a hit gives 10 +
// 40 * 0.5 = 30.
float MiniGameMoney::result(bool hit, const MiniGameMissionTime& time) const {
  if (!hit) return min;
  return min + (max - min) * time.remaining_share();
}

// Ignores whether a control has already processed the press, unlike untaken_press_point.
bool is_select_press(kite::events::Event& event) { return dynamic_cast<kite::SelectPressEvent*>(&event) != nullptr; }

// A press at (120, 80) with the origin at (100, 50) gives (20, 30). The point is not checked
// against the game's bounds, so a press left of or above the origin gives negative coordinates.
std::optional<math::Point2<int>> untaken_press_point(kite::events::Event& event, const math::Point2<int>& origin) {
  const auto* press = dynamic_cast<kite::SelectPressEvent*>(&event);
  if (!press || event.processed_by() != nullptr) return std::nullopt;
  return math::Point2<int>{press->position().x - origin.x, press->position().y - origin.y};
}

}  // namespace corva::tidewell::gui
