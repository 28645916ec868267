#include "engine/ImagePanelCanvas.hpp"

#include "engine/Color.hpp"
#include "engine/DDImage.hpp"
#include "engine/DDInterface.hpp"
#include "engine/Graphics.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/SysFont.hpp"
#include "engine/string_utilities.hpp"

namespace Kite {

namespace {

constexpr int ansiCharset = 0;

}  // namespace

ImagePanelCanvas::ImagePanelCanvas(KiteAppBase& app)
    : app(app),
      font(std::make_unique<SysFont>(&app, "Tahoma", 8, ansiCharset, false, false, false)),
      image(std::make_unique<MemoryImage>(&app)) {}

ImagePanelCanvas::~ImagePanelCanvas() = default;

// Written anew every time it is shown: volatile, so that drawing it builds no
// tables that the next frame would throw away.
void ImagePanelCanvas::Create(int width, int height) {
  image->Create(width, height);
  image->NoteVolatile(true);
}

int ImagePanelCanvas::Width() const { return image->GetWidth(); }

int ImagePanelCanvas::Height() const { return image->GetHeight(); }

int ImagePanelCanvas::Ascent() const { return font->GetAscent(); }

int ImagePanelCanvas::LineAdvance() const { return font->GetLineSpacing(); }

// Opaque black everywhere, so that the panel hides what lies under it.
void ImagePanelCanvas::FillBlack() {
  Graphics g(image.get());
  g.SetColor(Color::Black);
  g.FillRect(0, 0, image->GetWidth(), image->GetHeight());
}

void ImagePanelCanvas::WriteWhite(const std::string& text, int x, int y) {
  Graphics g(image.get());
  g.SetFont(font.get());
  g.SetColor(Color::White);
  g.DrawString(WidenBytes(text), x, y);
}

void ImagePanelCanvas::FlagChanged() { image->NoteBitsChanged(); }

void ImagePanelCanvas::DrawOnScreen(int x, int y) {
  DDInterface* display = app.displayInterface.get();
  if (display == nullptr || display->GetScreenImage() == nullptr) return;
  Graphics g(display->GetScreenImage());
  g.DrawImage(image.get(), x, y);
}

}  // namespace Kite
