// The pills the cards' text buttons stand on: a turquoise pill with a white
// badge holding the button's icon at its left. The pill is the button's own
// picture (the skin names it under the button), so the button takes the
// pointer over the whole pill; the game draws the label on it, right of the
// badge (the skin places it 54 pixels right of the pill's corner, centred on
// its height), so the pill stays language-free.
#include <string>

#include "Canvas.hpp"
#include "ContentFolder.hpp"
#include "Motifs.hpp"
#include "Writers.hpp"
#include "generators.hpp"

namespace contentgen {

namespace {

constexpr int pill_height = 56;
constexpr int shadow_drop = 3;

struct Pill {
  Icon icon;
  int width;
};

// Every pill a card's button stands on.
constexpr Pill pills[] = {
    {Icon::check, 160},   {Icon::play, 160},    {Icon::play, 150},    {Icon::plus, 220},    {Icon::minus, 180},
    {Icon::check, 196},   {Icon::exit, 196},    {Icon::check, 200},   {Icon::star, 200},    {Icon::play, 208},
    {Icon::plus, 208},    {Icon::exit, 208},    {Icon::check, 210},   {Icon::exit, 210},    {Icon::restart, 210},
    {Icon::check, 240},   {Icon::check, 280},   {Icon::restart, 280}, {Icon::play, 320},    {Icon::options, 320},
    {Icon::restart, 320}, {Icon::exit, 320},
};

const char* name_of(Icon icon) {
  switch (icon) {
    case Icon::play: return "play";
    case Icon::options: return "options";
    case Icon::exit: return "exit";
    case Icon::check: return "check";
    case Icon::plus: return "plus";
    case Icon::minus: return "minus";
    case Icon::star: return "star";
    case Icon::restart: return "restart";
  }
  return "";
}

void write_pill(const ContentFolder& folder, const Pill& pill) {
  Canvas canvas(pill.width, pill_height + shadow_drop);
  const double w = pill.width, h = pill_height, r = h / 2, badge = h - 8;
  canvas.fill_rounded(0, shadow_drop, w, h, r, palette::shadow);
  canvas.fill_rounded(0, 0, w, h, r, palette::sea_deep);
  canvas.fill_rounded(4, 4, w - 8, h - 8, r - 4, palette::sea);
  canvas.fill_rounded(20 + badge, 7, w - 40 - badge, 6, 3, palette::white.with_alpha(0.22));
  canvas.fill_circle(r, r, r - 9, palette::white);
  draw_icon(canvas, pill.icon, r, r, palette::sea_deep);
  write_picture(folder, "data/Gui/Buttons/pill-" + std::string(name_of(pill.icon)) + "-" + std::to_string(pill.width) +
                            ".png",
                canvas);
}

}  // namespace

void generate_card_buttons(const ContentFolder& folder) {
  for (const Pill& pill : pills) write_pill(folder, pill);
}

}  // namespace contentgen
