#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "corva/kite/screens/TextSpotProp.hpp"

namespace corva::kite {

class RectanglePropertyHolderBase;

// The developer's in-place editing of one language text. While editing, the
// stored text holds the caret character "_" at the cursor, so that whatever
// shows the text shows the caret; every change is written at once into the
// language text document and shown again. The two characters backslash and
// small n (the documents' line break) count as one for the caret.
class LanguageTextEditing {
 public:
  using Show = std::function<void()>;
  using ShownLength = std::function<std::size_t()>;

  // `show` shows the stored text again; `shown_length` is the length of the
  // text on the screen. With `remember_cursor` the cursor outlives a
  // deselection, and the next selection puts the caret back there.
  LanguageTextEditing(Show show, ShownLength shown_length, bool remember_cursor);

  const std::string& text_id() const { return text_id_; }
  void set_text_id(const std::string& text_id) { text_id_ = text_id; }
  int cursor() const { return cursor_; }
  void set_cursor(int cursor) { cursor_ = cursor; }
  bool is_editing() const { return editing_; }
  void set_editing(bool editing) { editing_ = editing; }
  const std::shared_ptr<TextSpotProp::UndoRedo>& history() const { return history_; }

  void select();
  void deselect();
  void type(int character, bool ctrl);
  void key_down(int key, bool ctrl, bool shift);
  // Takes the caret character out of the stored text and ends editing.
  void stop_editing();

  // When the visual editor runs and "debug/@can_edit_text" is set, registers
  // a listener with it that hands the holder's events to this editing, which
  // must outlive the holder's registration.
  void listen_to(RectanglePropertyHolderBase& holder);

 private:
  std::wstring stored_text() const;
  void store(const std::wstring& text);
  // The stored text without the caret character.
  std::wstring text_without_caret() const;
  void record_history();
  void insert_at_cursor(const std::wstring& text);
  void restore(const std::wstring& text);
  void move_caret(int cursor);
  void erase_before_caret();
  void erase_after_caret();
  void paste();

  Show show_;
  ShownLength shown_length_;
  bool remember_cursor_;
  std::string text_id_;
  int cursor_ = -1;
  bool editing_ = false;
  std::shared_ptr<TextSpotProp::UndoRedo> history_ = std::make_shared<TextSpotProp::UndoRedo>();
};

}  // namespace corva::kite
