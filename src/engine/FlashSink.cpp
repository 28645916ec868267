/*
 * Answers player events by dispatch id, turning a movie command from wide text into ANSI strings
 * for the widget's listener.
 */
#include "engine/FlashSink.hpp"

#include "engine/FlashListener.hpp"
#include "engine/FlashWidget.hpp"
#include "platform/code_page.hpp"

namespace Kite {

namespace {

std::string ToAnsi(const std::wstring& text) { return platform::utf8_to_ansi(platform::wide_to_utf8(text)); }

}  // namespace

std::int32_t FlashSink::Invoke(int dispatchId, const std::vector<FlashEventArgument>& arguments) {
  switch (dispatchId) {
    case ReadyStateChange:
    case Progress:
      return ResultOk;
    case FSCommand:
      // The arguments arrive reversed, so index 1 is the command and index 0 its arguments; a
      // malformed event is dropped yet still answered with ResultOk.
      if (arguments.size() == 2 && arguments[0].isString && arguments[1].isString && widget->listener != nullptr) {
        widget->listener->FlashCommand(widget->id, ToAnsi(arguments[1].text), ToAnsi(arguments[0].text));
      }
      return ResultOk;
    default:
      return ResultMemberNotFound;
  }
}

}  // namespace Kite
