/*
 * Edits a language text in place: while editing runs, the stored text itself carries a caret
 * character at the cursor, and a change is stored and shown at once. Selecting puts the caret in
 * and deselecting takes it out; in between, key and character events change the text around it.
 * The cursor index, the editing flag and the caret must agree, because the caret is found by its
 * index, not by its character. Edits first push the text without the caret to the history, from
 * which undo and redo restore it.
 */
#include "corva/kite/screens/LanguageTextEditing.hpp"

#include <algorithm>
#include <utility>

#include "corva/kite/KiteVisualHoldersEventListener.hpp"
#include "corva/kite/KiteVisualHoldersManager.hpp"
#include "corva/kite/config_keys.hpp"
#include "corva/kite/screens/ToolkitHost.hpp"
#include "platform/clipboard.hpp"

namespace corva::kite {

namespace {

constexpr wchar_t caret = L'_';
constexpr int key_backspace = 0x08;
constexpr int key_enter = 0x0D;
constexpr int key_end = 0x23;
constexpr int key_home = 0x24;
constexpr int key_left = 0x25;
constexpr int key_right = 0x27;
constexpr int key_delete = 0x2E;

// The virtual-key code of the letter, in either case.
bool is_letter_key(int key, char upper) { return key == upper || key == upper + 0x20; }

// Whether the documents' line break, backslash and small n, starts at `at`.
bool line_break_at(const std::wstring& text, int at) {
  // Negative positions give false, so callers may pass cursor - 2 near the start of the text.
  return at >= 0 && static_cast<std::size_t>(at) + 1 < text.size() && text[at] == L'\\' && text[at + 1] == L'n';
}

int length_of(const std::wstring& text) { return static_cast<int>(text.size()); }

// Hands the visual editor's events for one holder, with its modifier flags,
// to the editing.
class EditingListener : public KiteVisualHoldersEventListener {
 public:
  explicit EditingListener(LanguageTextEditing& editing) : editing_(editing) {}

  void key_down(RectanglePropertyHolderBase*, int key_code) override {
    editing_.key_down(key_code, ctrl_down, shift_down);
  }
  void key_char(RectanglePropertyHolderBase*, wchar_t character) override { editing_.type(character, ctrl_down); }
  void on_select(RectanglePropertyHolderBase*) override { editing_.select(); }
  void on_deselect(RectanglePropertyHolderBase*) override { editing_.deselect(); }

 private:
  LanguageTextEditing& editing_;
};

}  // namespace

LanguageTextEditing::LanguageTextEditing(Show show, ShownLength shown_length, bool remember_cursor)
    : show_(std::move(show)), shown_length_(std::move(shown_length)), remember_cursor_(remember_cursor) {}

void LanguageTextEditing::select() {
  // A cursor of -1 means no remembered place: editing starts at the end of the text, and without a
  // text id it does not start.
  if (cursor_ == -1 && !text_id_.empty()) cursor_ = length_of(stored_text());
  if (cursor_ < 0 || editing_) return;
  std::wstring text = stored_text();
  // A remembered cursor beyond what the screen shows goes to the end; the clamp below covers a
  // text that has become shorter since.
  if (static_cast<std::size_t>(cursor_) > shown_length_()) cursor_ = length_of(text);
  cursor_ = std::min(cursor_, length_of(text));
  text.insert(static_cast<std::size_t>(cursor_), 1, caret);
  // Set before store, so that the show callback finds is_editing true when the caret is in the
  // text.
  editing_ = true;
  store(text);
}

// Without a caret in the text there is nothing to take out: a second
// deselection must not remove a character of the text itself.
void LanguageTextEditing::deselect() {
  if (cursor_ < 0 || !editing_) return;
  // Read first: text_without_caret takes the caret out only while editing_ is set and cursor_
  // still points at it.
  const std::wstring text = text_without_caret();
  if (!remember_cursor_) cursor_ = -1;
  editing_ = false;
  store(text);
}

// Edits at the caret need the caret in the text: a button remembers its
// cursor after a deselection, with no caret in its label.
void LanguageTextEditing::type(int character, bool ctrl) {
  if (cursor_ < 0 || !editing_ || character == key_backspace || ctrl) return;
  record_history();
  insert_at_cursor(std::wstring(1, static_cast<wchar_t>(character)));
}

void LanguageTextEditing::key_down(int key, bool ctrl, bool shift) {
  if (ctrl && is_letter_key(key, 'V')) {
    if (editing_) paste();
    return;
  }
  // Redo is tested ahead of the guard below, which drops keys pressed with Shift.
  if (ctrl && shift && is_letter_key(key, 'Z')) {
    if (history_->can_redo()) restore(history_->redo());
    return;
  }
  if (cursor_ < 0 || !editing_ || shift) return;
  if (ctrl && is_letter_key(key, 'Z')) {
    if (history_->can_undo()) restore(history_->undo());
    return;
  }
  switch (key) {
    case key_backspace:
      if (cursor_ > 0) erase_before_caret();
      break;
    case key_home:
      move_caret(0);
      break;
    case key_end:
      move_caret(length_of(text_without_caret()));
      break;
    case key_delete:
      erase_after_caret();
      break;
    case key_left:
      // Steps over a line break as a whole: after ab, a backslash and n the cursor is at 4, finds
      // the break at 2 and goes there.
      if (cursor_ > 0) move_caret(cursor_ - (line_break_at(text_without_caret(), cursor_ - 2) ? 2 : 1));
      break;
    case key_right:
      // The caret makes the stored text one longer: "ab_" with the cursor at 2 has length 3, so 2
      // + 1 < 3 fails and the caret stays at the end.
      if (cursor_ + 1 < length_of(stored_text())) {
        move_caret(cursor_ + (line_break_at(text_without_caret(), cursor_) ? 2 : 1));
      }
      break;
    case key_enter:
      record_history();
      insert_at_cursor(L"\n");
      break;
    default:
      break;
  }
}

void LanguageTextEditing::stop_editing() {
  if (!editing_) return;
  const std::wstring text = text_without_caret();
  editing_ = false;
  store(text);
}

void LanguageTextEditing::listen_to(RectanglePropertyHolderBase& holder) {
  KiteVisualHoldersManager* editor = KiteVisualHoldersManager::instance();
  if (editor == nullptr || !config_keys::debug_can_edit_text.value()) return;
  editor->add_listener(&holder, std::make_shared<EditingListener>(*this));
}

std::wstring LanguageTextEditing::stored_text() const { return toolkit_skin().text(text_id_); }

void LanguageTextEditing::store(const std::wstring& text) {
  toolkit_skin().set_text(text_id_, text);
  show_();
}

std::wstring LanguageTextEditing::text_without_caret() const {
  std::wstring text = stored_text();
  if (editing_ && cursor_ >= 0 && cursor_ < length_of(text)) text.erase(static_cast<std::size_t>(cursor_), 1);
  return text;
}

void LanguageTextEditing::record_history() { history_->push(text_without_caret()); }

void LanguageTextEditing::insert_at_cursor(const std::wstring& inserted) {
  std::wstring text = stored_text();
  cursor_ = std::min(cursor_, length_of(text));
  // Inserting at the caret's index pushes the caret right, and the cursor follows: typing c into
  // "ab_" at 2 gives "abc_" with the cursor at 3.
  text.insert(static_cast<std::size_t>(cursor_), inserted);
  cursor_ += length_of(inserted);
  store(text);
}

void LanguageTextEditing::restore(const std::wstring& text) {
  cursor_ = length_of(text);
  editing_ = true;
  store(text + caret);
}

// The position counts in the text without the caret, so the caret comes out before the clamp and
// goes back in after it.
void LanguageTextEditing::move_caret(int cursor) {
  std::wstring text = text_without_caret();
  cursor_ = std::clamp(cursor, 0, length_of(text));
  text.insert(static_cast<std::size_t>(cursor_), 1, caret);
  store(text);
}

void LanguageTextEditing::erase_before_caret() {
  record_history();
  std::wstring text = stored_text();
  const int count = length_of(text) >= 3 && line_break_at(text, cursor_ - 2) ? 2 : 1;
  cursor_ = std::min(cursor_, length_of(text));
  text.erase(static_cast<std::size_t>(cursor_ - count), static_cast<std::size_t>(count));
  cursor_ -= count;
  store(text);
}

void LanguageTextEditing::erase_after_caret() {
  std::wstring text = stored_text();
  // The caret sits at cursor_, so the character to erase is at cursor_ + 1; at the end there is
  // none, and no history entry is made.
  if (cursor_ + 1 >= length_of(text)) return;
  record_history();
  text.erase(static_cast<std::size_t>(cursor_ + 1), line_break_at(text, cursor_ + 1) ? 2 : 1);
  store(text);
}

void LanguageTextEditing::paste() {
  std::wstring pasted;
  if (!platform::clipboard_unicode_text(pasted) || pasted.empty()) return;
  record_history();
  insert_at_cursor(pasted);
}

}  // namespace corva::kite
