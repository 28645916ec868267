#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/EditWidget.hpp"

namespace corva::kite {

namespace impl {
class EBListener;
}

// A one-line text field of the engine dressed from the skin: place, size,
// font, background image and the five colours of the edit widget (set later
// through the engine's SetColor by ColorId). It is an engine widget, not a
// Control: it lives in the engine widget container it was given, from
// construction to destruction. The change callback is polled: it runs in the
// update after the text changed. Characters it refuses (typed or pasted)
// are reported once the key that brought them has been handled, so that the
// player can be told why nothing appeared.
class EditBox : public Kite::EditWidget {
 public:
  EditBox(Kite::WidgetContainer& parent, const std::string& skin_path);
  // Without a skin: the engine's look.
  explicit EditBox(Kite::WidgetContainer& parent);
  ~EditBox() override;

  void Update() override;
  // The background image first, then the edit widget's text, caret and selection.
  void Draw(Kite::Graphics* g) override;
  // Characters are 16-bit units, as the window messages carry them. A typed
  // character the box refuses goes no further: the edit widget would drop a
  // character its font cannot show (an emoji's halves) before asking.
  void KeyChar(wchar_t character) override;

  // Vetoes of the edit widget's keys, characters and texts. A box allows
  // every key and text, and every character that the ANSI code page holds:
  // its text is narrowed there, and a character it lacks would come out as
  // "?" (an emoji, a half of a surrogate pair).
  virtual bool allow_key(int key);
  virtual bool allow_char(wchar_t character);
  virtual bool allow_text(const std::wstring& text);

  std::wstring text() const { return Kite::EditWidget::text; }
  // -1: no limit.
  void set_max_chars(int count) { maxChars = count; }
  void set_on_change(std::function<void()> handler);
  void set_on_refused(std::function<void()> handler);
  void set_focus();
  // Not owned; null draws none.
  void set_background(Kite::Image* image);

 private:
  friend class impl::EBListener;
  struct Impl;
  void apply_skin(const std::string& skin_path);
  // allow_char, a refusal noted for the key being handled.
  bool accepts(wchar_t character);

  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::kite
