#pragma once

#include <functional>
#include <memory>
#include <stack>
#include <string>

namespace Kite {
class Font;
}

namespace corva::properties {
class PropertyValueSelecter;
}

namespace corva::kite {

class Control;
class KitePropertyHolder;
class RectanglePropertyHolderBase;
class TextSpot;

// A text spot whose text is the language text at its id and whose font,
// colour, alignments and gradual appearance are tunable properties of its
// holder name; its rectangle is a rectangle property the visual editor can
// move. With the editor running and "debug/@can_edit_text" set, the text can
// be edited in place: every change goes at once into the language text
// document. Its owner updates it each frame and draws its spot.
class TextSpotProp {
 public:
  // Turns the "font" property's value into a font; null when it cannot.
  class FontLoader {
   public:
    virtual ~FontLoader() = default;
    virtual Kite::Font* load(const std::string& name) = 0;
  };

  // The texts an in-place edit can go back and forth between.
  class UndoRedo {
   public:
    // Also starts the redo stack again with the same text, so that redo right
    // after an edit brings back the text as it was before it.
    void push(const std::wstring& text);
    // Each moves the top of its stack onto the other; callers ask can_undo or
    // can_redo first (an empty stack gives the last restored text).
    std::wstring undo();
    std::wstring redo();
    bool can_undo() const { return !undo_.empty(); }
    bool can_redo() const { return !redo_.empty(); }

   private:
    std::stack<std::wstring> undo_;
    std::stack<std::wstring> redo_;
    std::wstring last_restored_;
  };

  // The rectangle's properties live in the manager of `rect_manager_id`, the
  // look's in that of `property_manager_id`, both under the holder name.
  TextSpotProp(Control* parent, const std::string& holder_name, const std::string& text_id,
               const std::string& rect_manager_id, const std::string& property_manager_id);
  TextSpotProp(Control* parent, const std::string& holder_name, std::shared_ptr<FontLoader> font_loader,
               const std::string& text_id, const std::string& rect_manager_id, const std::string& property_manager_id);
  // Takes the caret out of the language document while editing.
  ~TextSpotProp();
  TextSpotProp(const TextSpotProp&) = delete;
  TextSpotProp& operator=(const TextSpotProp&) = delete;

  TextSpot& spot() const;
  const std::string& text_id() const;
  // Ends an edit of the old text first; restarts the appearance.
  void set_text_id(const std::string& text_id);
  // Shows the text at the id, creating an empty entry when the document has none.
  void refresh_text();

  // A step time of 0 shows the whole text at once.
  void set_appearance(int chars_per_step, float step_time);
  void restart_appearance();
  // Every step time the next characters per step become fully visible while
  // those after them fade in.
  void update(float dt);
  bool is_complete() const;
  int shown_count() const;
  int chars_per_time() const;
  float time_appear() const;
  void set_on_text_changed(std::function<void()> callback);

  RectanglePropertyHolderBase& rect_holder() const;
  KitePropertyHolder& property_holder() const;

  // The in-place editing state.
  const std::shared_ptr<UndoRedo>& history() const;
  int cursor() const;
  void set_cursor(int cursor);
  bool is_editing() const;
  void set_editing(bool editing);
  // Key and character events of the visual editor, as its listener hands them on.
  void on_selected();
  void on_deselected();
  void on_char(int character, bool ctrl);
  void on_key_down(int key, bool ctrl, bool shift);

  // A chooser of font names that TextSpotProps made from now on offer for
  // their "font" property; null removes it.
  static void set_font_chooser(std::shared_ptr<properties::PropertyValueSelecter> chooser);

 private:
  void read_properties();

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::kite
