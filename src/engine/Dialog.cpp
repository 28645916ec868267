#include "engine/Dialog.hpp"

namespace Kite {

Dialog::Dialog(MemoryImage*, MemoryImage*, int id, bool modal, const std::wstring& header, const std::wstring& lines,
               const std::wstring& footer, int buttonMode)
    : id(id), modal(modal), header(header), lines(lines), footer(footer), buttonMode(buttonMode) {}

int Dialog::HeightForWidth(int) { return 0; }

void Dialog::Place(int newX, int newY, int newWidth, int newHeight) {
  x = newX;
  y = newY;
  width = newWidth;
  height = newHeight;
}

}  // namespace Kite
