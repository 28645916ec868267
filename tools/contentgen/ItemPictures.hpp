#pragma once

#include <string>
#include <vector>

namespace contentgen {

class Canvas;

// The kinds of items a building offers, in the game's own names.
const std::vector<std::string>& item_kinds();
// The things hidden in the night's scene, found or left where they lie.
const std::vector<std::string>& search_items();
// The picture of an item (an offered item or a hidden one of the search
// level) in a 64 x 64 box at the canvas's current transformation: opaque
// shapes on a clear ground, so that only the item itself can be picked.
void draw_item(Canvas& canvas, const std::string& name);
// The names of the numbered goods of the souvenir or toy shop ("souvenir_00"...).
std::vector<std::string> shop_goods(const std::string& kind);
// One of them, in the same box as draw_item.
void draw_shop_good(Canvas& canvas, const std::string& name);

}  // namespace contentgen
