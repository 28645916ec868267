#pragma once

#include <string>

namespace Kite {

// Hears an edit field's Return and may veto its keys, characters and texts.
class EditListener {
 public:
  virtual ~EditListener() = default;
  virtual void EditTextEntered(int id, const std::wstring& text) {
    (void)id;
    (void)text;
  }
  virtual bool AllowKey(int id, int key) { return (void)id, (void)key, true; }
  virtual bool AllowChar(int id, wchar_t character) { return (void)id, (void)character, true; }
  // False undoes the key that produced the text.
  virtual bool AllowText(int id, const std::wstring& text) { return (void)id, (void)text, true; }
};

}  // namespace Kite
