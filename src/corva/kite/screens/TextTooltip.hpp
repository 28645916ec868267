#pragma once

#include <functional>
#include <memory>
#include <string>

#include "corva/kite/screens/Tooltip.hpp"

namespace corva::kite {

class StaticText;

// A tooltip whose content is a text filled from the skin: the text at the
// skin path + "/text" (or the language text of the given id, or the given
// text itself), its font and colour, wrapped to a maximum width. Its
// properties are the common ones. A click on it calls the click handler.
class TextTooltip : public Tooltip {
 public:
  TextTooltip(const std::string& skin_path, const std::wstring& text);
  ~TextTooltip() override;

  // Every select press is caught; one on the tooltip that no control has
  // processed yet goes to the click handler when there is one.
  EventCatch do_catch_event(events::Event& event) override;
  EventProcessed do_process_event(events::Event& event) override;

  // Shown as given, without a lookup in the skin.
  void set_text(const std::wstring& text);
  const std::wstring& text() const;
  // Added to the paddings.
  void set_margins(int left, int top, int right, int bottom);
  // The width the text wraps at; 0 is a third of the application's width.
  void set_max_width(int width);
  // An empty function removes the handler.
  void set_on_click(std::function<void()> on_click);

  StaticText& text_control() const;

 protected:
  // The text at the paddings plus the margins, the tooltip sized to it
  // alone (never widened to its borders).
  void arrange_content(Control& content) override;

 private:
  class Impl;

  void layout_text();

  std::unique_ptr<Impl> impl_;
};

std::shared_ptr<TextTooltip> make_text_tooltip(const std::string& skin_path, const std::wstring& text);

}  // namespace corva::kite
