#pragma once

#include <string>

namespace corva::tidewell::gui {

// The zones of the zone-click game; -1 stands for no zone yet.
enum class MiniGameZoneClickId : int { bad = 0, so_so = 1, good = 2 };
constexpr MiniGameZoneClickId enum_end(MiniGameZoneClickId) { return static_cast<MiniGameZoneClickId>(3); }

// "bad", "so-so" or "good"; any other id raises.
std::string name_of(MiniGameZoneClickId id);

}  // namespace corva::tidewell::gui
