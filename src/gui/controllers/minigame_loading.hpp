#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "corva/math/Point2.hpp"

namespace Kite {
class MemoryImage;
}
namespace corva::properties {
class PropertyHolder;
}
namespace corva::kite {
class KitePropertyHolder;
}
namespace corva::kite {
class ImageSpot;
class StringSpot;
namespace events {
class Event;
}
}  // namespace corva::kite

// What every mini-game kind does alike: building itself from its base path
// (its pictures and texts, their tunable positions, the picture variant drawn
// for a board, the mission time and the money result) and taking its presses.
namespace corva::tidewell::gui {

// Variable name ("%spot_n%") to the text that replaces it in a picture path.
using MiniGameVariables = std::map<std::string, std::string>;
// Holders whose callbacks must live as long as the game.
using MiniGameHolders = std::vector<std::shared_ptr<properties::PropertyHolder>>;

// A holder of the common properties; the games read all their settings there.
std::shared_ptr<kite::KitePropertyHolder> minigame_holder(const std::string& name);
// "<base>/positions/position.0000N": where the N-th spot of a board stands.
std::string minigame_position_path(const std::string& base_path, unsigned number);

// The picture file, relative to the data folder, through the common skin;
// empty when it does not load.
std::shared_ptr<Kite::MemoryImage> minigame_image(const std::string& file);
// The picture named by the element's "path" in the common skin, with the
// variables replaced; empty when the file does not load.
std::shared_ptr<Kite::MemoryImage> minigame_element_image(const std::string& element_path,
                                                          const MiniGameVariables& variables);
// The spot shows the image at its own size.
void show_minigame_image(kite::ImageSpot& spot, std::shared_ptr<Kite::MemoryImage> image);
// The element's picture in the spot, moved by the element's tunable "position".
void load_minigame_image_spot(kite::ImageSpot& spot, const std::string& element_path,
                              const MiniGameVariables& variables, MiniGameHolders& holders);
// Font, colour and size from the language skin; the tunable "position" moves it.
void load_minigame_text_spot(kite::StringSpot& spot, const std::string& element_path, MiniGameHolders& holders);

// The largest board and the most picture variants a game accepts: counts
// come from tunable data and each costs a picture and a holder.
inline constexpr unsigned minigame_count_limit = 64;

// The unsigned count property, from `least` (1 unless given) to the limit:
// one below `least` raises (a board without spots or pictures cannot be
// played), a larger one is cut to the limit with a log record.
unsigned read_minigame_count(properties::PropertyHolder& holder, const std::string& name, unsigned default_value,
                             unsigned least = 1);
// The decimal text of a variant drawn from 0 to count − 1.
std::string draw_minigame_variant(unsigned count);

// The countdown of a game's mission time, set by the tunable "mission_time"
// of the base path (also after every edit).
struct MiniGameMissionTime {
  float total = 0.0f;
  float remaining = 0.0f;

  void read(const std::string& base_path, MiniGameHolders& holders);
  // Shows the remaining time, then counts it down while above 0; true in the
  // update in which it runs out. A time of 0 or less never runs out.
  bool count_down(float dt, kite::StringSpot& text);
  // The share of the mission time still left, 0 to 1; 1 for a game without a
  // time limit, where nothing has run down.
  float remaining_share() const;
};

// The result range of "<base>/results": money_min without a hit, up to
// money_max for a hit at the very start.
struct MiniGameMoney {
  float min = 1.0f;
  float max = 1.0f;

  static MiniGameMoney read(const std::string& base_path);
  float result(bool hit, const MiniGameMissionTime& time) const;
};

// Whether the event is a left press: the only input the games catch.
bool is_select_press(kite::events::Event& event);
// The point of a left press that no control has taken yet, in the
// coordinates of the game whose top-left corner is at `origin`; none for any
// other event.
std::optional<math::Point2<int>> untaken_press_point(kite::events::Event& event, const math::Point2<int>& origin);

}  // namespace corva::tidewell::gui
