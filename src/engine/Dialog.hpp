#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "engine/Widget.hpp"

namespace Kite {

class MemoryImage;

// A dialog widget with a header, lines of text, a footer and buttons. Its
// result stays at the largest int32 until one of its buttons sets it.
class Dialog : public Widget {
 public:
  static constexpr std::int32_t NoResult = std::numeric_limits<std::int32_t>::max();

  Dialog(MemoryImage* componentImage, MemoryImage* buttonComponentImage, int id, bool modal,
         const std::wstring& header, const std::wstring& lines, const std::wstring& footer, int buttonMode);

  // The height the dialog needs at that width; the layout of its text and
  // buttons decides it.
  virtual int HeightForWidth(int width);
  void Place(int x, int y, int width, int height);
  bool QueryModal() const { return modal; }

  std::int32_t id;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;  // 0 until the dialog is placed
  std::int32_t height = 0;
  std::int32_t result = NoResult;
  bool modal;
  std::wstring header;
  std::wstring lines;
  std::wstring footer;
  std::int32_t buttonMode;
};

}  // namespace Kite
