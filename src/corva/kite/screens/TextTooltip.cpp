/*
 * Builds a tooltip around a single text control and sizes it to that text. The constructor and the
 * setters of text, margins and width end in layout_text, which wraps the text and sets it as the
 * content. arrange_content then works out the position and the outer size from paddings, margins
 * and the fitted text. Clicks take a separate path through do_process_event.
 */
#include "corva/kite/screens/TextTooltip.hpp"

#include <utility>

#include "corva/string_conversions.hpp"
#include "corva/kite/screens/StaticText.hpp"
#include "corva/kite/screens/ToolkitHost.hpp"
#include "corva/kite/screens/events.hpp"
#include "engine/Font.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/SystemFontMaker.hpp"

namespace corva::kite {

namespace {

// The font of a skin without one for the tooltip.
constexpr const char* fallback_face = "SansSerif";
constexpr int fallback_points = 14;
constexpr int ansi_charset = 0;

// The skin's text for an empty text or a language text id; any other text as it is.
std::wstring skin_text(const std::string& skin_path, const std::wstring& text) {
  ToolkitSkin& skin = toolkit_skin();
  if (text.empty()) return skin.text(skin_path + "/text");
  // The narrowed copy serves the lookup alone; an unknown id returns the wide original, so the
  // conversion cannot damage a literal text.
  const std::string id = narrow_string(text);
  return skin.has_text(id) ? skin.text(id) : text;
}

}  // namespace

class TextTooltip::Impl {
 public:
  std::shared_ptr<StaticText> text = std::make_shared<StaticText>();
  // Stays null when the skin has a font. The control takes a bare pointer, so the font made here
  // needs an owner.
  std::unique_ptr<Kite::Font> fallback_font;
  int margin_left = 0;
  int margin_top = 0;
  int margin_right = 0;
  int margin_bottom = 0;
  int max_width = 0;
  std::function<void()> on_click;
};

TextTooltip::TextTooltip(const std::string& skin_path, const std::wstring& text)
    : Tooltip(skin_path, "common_property_manager_id"), impl_(std::make_unique<Impl>()) {
  StaticText& control = *impl_->text;
  control.set_position({padding_left(), padding_top()});
  control.set_text(skin_text(skin_path, text));
  Kite::Font* font = nullptr;
  // font() raises an error for a missing resource instead of returning null, so the fallback is
  // chosen in the handler.
  try {
    font = toolkit_skin().font(skin_path + "/font");
  } catch (...) {
    impl_->fallback_font.reset(Kite::MakeSystemFont(Kite::gAppBase, fallback_face, fallback_points, ansi_charset,
                                                    false, false, false));
    font = impl_->fallback_font.get();
  }
  control.set_font(font);
  control.set_color(toolkit_skin().color(skin_path + "/text"));
  // Comes last because fitting measures the text with its font.
  layout_text();
}

TextTooltip::~TextTooltip() = default;

EventCatch TextTooltip::do_catch_event(events::Event& event) {
  return dynamic_cast<SelectPressEvent*>(&event) != nullptr;
}

EventProcessed TextTooltip::do_process_event(events::Event& event) {
  auto* press = dynamic_cast<SelectPressEvent*>(&event);
  // A press that was already processed, lies outside the tooltip or finds no handler gives false;
  // true means the handler ran.
  if (press == nullptr || press->processed_by() != nullptr || !impl_->on_click) return false;
  if (!hit_test(press->position())) return false;
  impl_->on_click();
  return true;
}

void TextTooltip::set_text(const std::wstring& text) {
  impl_->text->set_text(text);
  layout_text();
}

const std::wstring& TextTooltip::text() const { return impl_->text->text(); }

void TextTooltip::set_margins(int left, int top, int right, int bottom) {
  impl_->margin_left = left;
  impl_->margin_top = top;
  impl_->margin_right = right;
  impl_->margin_bottom = bottom;
  layout_text();
}

void TextTooltip::set_max_width(int width) {
  impl_->max_width = width;
  layout_text();
}

void TextTooltip::set_on_click(std::function<void()> on_click) { impl_->on_click = std::move(on_click); }

StaticText& TextTooltip::text_control() const { return *impl_->text; }

// Wraps the text at the maximum width and makes it the content again.
void TextTooltip::layout_text() {
  StaticText& control = *impl_->text;
  // Integer division: a screen 1024 wide gives 341.
  const int width = impl_->max_width != 0 ? impl_->max_width : toolkit_host().screen_size().width / 3;
  // The width must be in place before fitting, as it decides the line breaks; the height of 0 is a
  // placeholder that fitting replaces.
  control.set_dimensions({width, 0});
  control.fit_to_text();
  set_content(impl_->text);
}

void TextTooltip::arrange_content(Control& content) {
  const int x = padding_left() + impl_->margin_left;
  const int y = padding_top() + impl_->margin_top;
  const int r = padding_right() + impl_->margin_right;
  const int b = padding_bottom() + impl_->margin_bottom;
  content.set_position({x, y});
  const Dimensions size = content.dimensions();
  // x and y already contain the left and top borders, so adding r and b completes the size. With
  // paddings of 4 and margins of 2 on all sides, a 100 by 20 text sits at 6, 6 in a tooltip of 112
  // by 32.
  set_dimensions({size.width + x + r, size.height + y + b});
}

std::shared_ptr<TextTooltip> make_text_tooltip(const std::string& skin_path, const std::wstring& text) {
  return std::make_shared<TextTooltip>(skin_path, text);
}

}  // namespace corva::kite
