#pragma once

#include <functional>
#include <string>

namespace Kite {

class Font;
class KiteAppBase;

// Makes the system fonts that widgets create for themselves when they were
// given none. Until a maker is installed there are no system fonts: such a
// widget keeps drawing without text.
using SystemFontMaker = std::function<Font*(KiteAppBase* app, const std::string& face, int points, int charset,
                                            bool bold, bool italic, bool underline)>;

void SetSystemFontMaker(SystemFontMaker maker);
// A new font owned by the caller, or null without a maker.
Font* MakeSystemFont(KiteAppBase* app, const std::string& face, int points, int charset, bool bold, bool italic,
                     bool underline);

}  // namespace Kite
