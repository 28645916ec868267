#pragma once

namespace Kite {

// Hears a list's clicks, highlight changes and its removal, with the list's id.
class ListListener {
 public:
  virtual ~ListListener() = default;
  virtual void ListClicked(int id, int lineIndex, int clickCount) {
    (void)id;
    (void)lineIndex;
    (void)clickCount;
  }
  virtual void ListClosed(int id) { (void)id; }
  virtual void ListHiliteChanged(int id, int oldIndex, int newIndex) {
    (void)id;
    (void)oldIndex;
    (void)newIndex;
  }
};

}  // namespace Kite
