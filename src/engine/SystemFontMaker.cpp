/*
 * Holds one program-wide callable, built on first use so that it can be set even during static
 * initialisation, and passes font requests on to it.
 */
#include "engine/SystemFontMaker.hpp"

#include <utility>

namespace Kite {

namespace {

SystemFontMaker& Maker() {
  static SystemFontMaker maker;
  return maker;
}

}  // namespace

void SetSystemFontMaker(SystemFontMaker maker) { Maker() = std::move(maker); }

Font* MakeSystemFont(KiteAppBase* app, const std::string& face, int points, int charset, bool bold, bool italic,
                     bool underline) {
  return Maker() ? Maker()(app, face, points, charset, bold, italic, underline) : nullptr;
}

}  // namespace Kite
