#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Kite {

class FlashWidget;

// One argument of a player event: a string or some other value.
struct FlashEventArgument {
  bool isString = false;
  std::wstring text;
};

// Receives the events of a Flash player by dispatch id and passes the movie's
// commands to the widget's listener.
class FlashSink {
 public:
  static constexpr int ReadyStateChange = -609;
  static constexpr int FSCommand = 150;
  static constexpr int Progress = 1958;
  static constexpr std::int32_t ResultOk = 0;
  static constexpr std::int32_t ResultMemberNotFound = static_cast<std::int32_t>(0x80020003u);

  explicit FlashSink(FlashWidget* widget) : widget(widget) {}

  // The arguments come last first, as a dispatch array holds them.
  std::int32_t Invoke(int dispatchId, const std::vector<FlashEventArgument>& arguments);

  FlashWidget* widget;
};

}  // namespace Kite
