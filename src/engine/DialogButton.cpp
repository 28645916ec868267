/*
 * Draws a dialog's button either through the base button, when there is no component image, or
 * from that image stretched over the widget's box with the label centred on it. Draw picks the
 * route and creates a font if a label needs one, while DrawFace chooses the rectangle for the
 * disabled, pressed, fading or idle state.
 */
#include "engine/DialogButton.hpp"

#include "engine/Graphics.hpp"
#include "engine/SystemFontMaker.hpp"
#include "engine/WidgetManager.hpp"

namespace Kite {

namespace {

constexpr int dialogButtonColors[][3] = {{255, 255, 255}, {255, 255, 255}, {0, 0, 0},
                                         {255, 255, 255}, {132, 132, 132}, {212, 212, 212}};

}  // namespace

DialogButton::DialogButton(Image* componentImage, int id, ButtonListener* listener)
    : ButtonWidget(id, listener), componentImage(componentImage) {
  showsHandCursor = true;
  SetColors(dialogButtonColors, 6);
}

void DialogButton::DrawFace(Graphics* g, bool pressed) {
  const Rect box(0, 0, width, height);
  if (disabled && disabledRect.width >= 1 && disabledRect.height >= 1) {
    g->DrawImageBox(disabledRect, box, componentImage);
  } else if (pressed) {
    g->DrawImageBox(downRect, box, componentImage);
  } else if (overAlpha > 0) {
    // During a fade the normal face is the base and the over face is blended on it: overAlpha 0.5
    // gives alpha 127. At 1 the normal face is skipped.
    if (overAlpha < 1) g->DrawImageBox(normalRect, box, componentImage);
    g->SetColorizeImages(true);
    g->SetColor(Color(255, 255, 255, static_cast<int>(overAlpha * 255)));
    g->DrawImageBox(overRect, box, componentImage);
    g->SetColorizeImages(false);
  } else {
    g->DrawImageBox(isOver ? overRect : normalRect, box, componentImage);
  }
}

void DialogButton::Draw(Graphics* g) {
  if (noDraw) return;
  if (componentImage == nullptr) {
    ButtonWidget::Draw(g);
    return;
  }
  if (font == nullptr && !label.empty())
    font.reset(MakeSystemFont(manager != nullptr ? manager->app : nullptr, "Arial Unicode MS", 12, 1, false, false,
                              false));
  const bool pressed = IsButtonDown();
  if (normalRect.width == 0) {
    if (pressed) g->Translate(pressOffsetX, pressOffsetY);
    g->DrawImageBox(Rect(0, 0, width, height), componentImage);
  } else {
    DrawFace(g, pressed);
    // The sprite face is already drawn, so only the label shifts here; the whole-image branch
    // shifts first and moves both.
    if (pressed) g->Translate(pressOffsetX, pressOffsetY);
  }
  if (font != nullptr) {
    g->SetFont(font.get());
    g->SetColor(GetColor(isOver ? ColorLabelOver : ColorLabel));
    const int ascent = font->GetAscent();
    const int labelX = (width - font->StringWidth(label)) / 2;
    const int labelY = (height + ascent - font->GetAscentPadding() - ascent / 6 - 1) / 2;
    g->DrawString(label, labelX + labelOffsetX, labelY + labelOffsetY);
  }
  // Takes the shift back so that the caller's origin is unchanged.
  if (pressed) g->Translate(-pressOffsetX, -pressOffsetY);
}

}  // namespace Kite
