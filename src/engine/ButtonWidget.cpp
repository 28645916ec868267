/*
 * Draws a push button and passes mouse events on to its listener. Draw works out the pressed look
 * and the label position, then takes either the bevelled box or the state images. The mouse
 * handlers and Update move overAlpha, the hover fade between 0 and 1, and DrawImages reads it to
 * blend the hover face over the normal one. isDown and isOver are only read here, and changes of
 * look are repainted through MarkDirty.
 */
#include "engine/ButtonWidget.hpp"

#include <algorithm>

#include "engine/ButtonListener.hpp"
#include "engine/Graphics.hpp"
#include "engine/SystemFontMaker.hpp"
#include "engine/WidgetManager.hpp"

namespace Kite {

namespace {

// One row per ColorId, in the order of that enum, as red, green, blue.
constexpr int buttonColors[][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {255, 255, 255}, {132, 132, 132}, {212, 212, 212}};

KiteAppBase* AppOf(WidgetManager* manager) { return manager != nullptr ? manager->app : nullptr; }

}  // namespace

ButtonWidget::ButtonWidget(int id, ButtonListener* listener) : id(id), listener(listener) {
  hasAlpha = true;
  SetColors(buttonColors, 6);
}

ButtonWidget::~ButtonWidget() = default;

// A rectangle with a width names a sprite on buttonImage, and the image passed in is then ignored;
// a zero width draws that image whole.
void ButtonWidget::DrawButtonImage(Graphics* g, Image* image, const Rect& rect, int imageX, int imageY) {
  if (rect.width == 0) {
    if (image != nullptr) g->DrawImage(image, imageX, imageY);
  } else if (buttonImage != nullptr) {
    g->DrawImage(buttonImage, imageX, imageY, rect);
  }
}

void ButtonWidget::SetFont(Font* newFont) { font.reset(newFont != nullptr ? newFont->Duplicate() : nullptr); }

Point ButtonWidget::LabelPosition() {
  if (font == nullptr) return Point{};
  const int textWidth = font->StringWidth(label);
  // 0 centres the label, 1 sets it to the right, any other value to the left.
  const int labelX = labelJustification == 0 ? (width - textWidth) / 2 : labelJustification == 1 ? width - textWidth : 0;
  const int ascent = font->GetAscent();
  // Centres the text vertically by its ascent less a sixth: height 30 and ascent 12 give (30 + 12
  // - 2 - 1) / 2 = 19.
  return Point{labelX, (height + ascent - ascent / 6 - 1) / 2};
}

void ButtonWidget::DrawLabel(Graphics* g, int labelX, int labelY) {
  g->SetColor(GetColor(isOver ? ColorLabelOver : ColorLabel));
  g->DrawString(label, labelX, labelY);
}

void ButtonWidget::Draw(Graphics* g) {
  if (noDraw) return;
  // A label without a font gets a default one when first drawn; it has to exist before
  // LabelPosition measures the text.
  if (font == nullptr && !label.empty())
    font.reset(MakeSystemFont(AppOf(manager), "Arial Unicode MS", 10, 0, false, false, false));
  bool down = isDown && isOver && !disabled;
  if (inverted) down = !down;
  const Point labelAt = LabelPosition();
  g->SetFont(font.get());
  if (buttonImage == nullptr && downImage == nullptr)
    DrawBevelled(g, down, labelAt);
  else
    DrawImages(g, down, labelAt);
}

void ButtonWidget::DrawBevelled(Graphics* g, bool down, const Point& labelAt) {
  const int w = width;
  const int h = height;
  if (!frameNoDraw) {
    g->SetColor(GetColor(ColorBackground));
    g->FillRect(0, 0, w, h);
    // The light edge lies top-left when raised, bottom-right when sunken.
    g->SetColor(GetColor(down ? ColorDarkBevel : ColorLightBevel));
    g->FillRect(0, 0, w - 1, 1);
    g->FillRect(0, 0, 1, h - 1);
    g->SetColor(GetColor(down ? ColorLightBevel : ColorDarkBevel));
    g->FillRect(0, h - 1, w, 1);
    g->FillRect(w - 1, 0, 1, h);
    g->SetColor(GetColor(ColorMediumBevel));
    if (down) {
      g->FillRect(1, 1, w - 3, 1);
      g->FillRect(1, 1, 1, h - 3);
    } else {
      g->FillRect(1, h - 2, w - 2, 1);
      g->FillRect(w - 2, 1, 1, h - 2);
    }
  }
  const int shift = down ? 1 : 0;
  DrawLabel(g, labelAt.x + shift, labelAt.y + shift);
}

void ButtonWidget::DrawFadedOver(Graphics* g, Image* overFace, const Rect& overFaceRect, Image* normalFace,
                                 const Rect& normalFaceRect, int faceX, int faceY) {
  if (HasImage(normalFace, normalFaceRect) && overAlpha < 1) DrawButtonImage(g, normalFace, normalFaceRect, faceX, faceY);
  g->SetColorizeImages(true);
  // The fade becomes the alpha of a white tint: 0.5 gives 127. Colorizing is switched off
  // afterwards so that later images are drawn untinted.
  g->SetColor(Color(255, 255, 255, static_cast<int>(overAlpha * 255)));
  DrawButtonImage(g, overFace, overFaceRect, faceX, faceY);
  g->SetColorizeImages(false);
}

void ButtonWidget::DrawImages(Graphics* g, bool down, const Point& labelAt) {
  // Without a down image, the hover or normal face moved by one pixel stands for the pressed look.
  if (down) {
    if (HasImage(downImage, downRect))
      DrawButtonImage(g, downImage, downRect, 0, 0);
    else if (HasImage(overImage, overRect))
      DrawButtonImage(g, overImage, overRect, 1, 1);
    else
      DrawButtonImage(g, buttonImage, normalRect, 1, 1);
    g->SetColor(GetColor(ColorLabelOver));
    g->DrawString(label, labelAt.x + 1, labelAt.y + 1);
    return;
  }
  if (disabled && HasImage(disabledImage, disabledRect))
    DrawButtonImage(g, disabledImage, disabledRect, 0, 0);
  else if (overAlpha > 0 && HasImage(overImage, overRect))
    DrawFadedOver(g, overImage, overRect, buttonImage, normalRect, 0, 0);
  else if ((isOver || isDown) && HasImage(overImage, overRect))
    DrawButtonImage(g, overImage, overRect, 0, 0);
  else if (HasImage(buttonImage, normalRect))
    DrawButtonImage(g, buttonImage, normalRect, 0, 0);
  DrawLabel(g, labelAt.x, labelAt.y);
}

void ButtonWidget::Update() {
  Widget::Update();
  if (isDown && isOver && listener != nullptr) listener->ButtonHeld(id);
  // The fade-out waits until the button is neither held nor hovered. From 1 with a speed of 0.25
  // it takes four updates; a speed of 0 clears it at once.
  if (!isDown && !isOver && overAlpha > 0) {
    overAlpha = overAlphaSpeed <= 0 ? 0 : std::max(0.0, overAlpha - overAlphaSpeed);
    MarkDirty();
  } else if (isOver && overAlphaFadeInSpeed > 0 && overAlpha < 1) {
    overAlpha = std::min(1.0, overAlpha + overAlphaFadeInSpeed);
    MarkDirty();
  }
}

void ButtonWidget::SetDisabled(bool isDisabled) {
  Widget::SetDisabled(isDisabled);
  if (HasImage(disabledImage, disabledRect)) MarkDirty();
}

bool ButtonWidget::HoverChangesLook() {
  // A held button switches between pressed and raised as the mouse crosses its edge.
  return isDown || HasImage(overImage, overRect) || !(GetColor(ColorLabelOver) == GetColor(ColorLabel));
}

void ButtonWidget::MouseEnter() {
  // With no fade-in, a leftover fade-out is dropped so that DrawImages shows the hover face in
  // full at once.
  if (overAlphaFadeInSpeed == 0 && overAlpha > 0) overAlpha = 0;
  if (HoverChangesLook()) MarkDirty();
  if (listener != nullptr) listener->ButtonMouseEnter(id);
}

void ButtonWidget::MouseLeave() {
  if (overAlphaSpeed == 0 && overAlpha > 0) overAlpha = 0;
  if (overAlphaSpeed > 0 && overAlpha == 0) overAlpha = 1;  // the fade-out starts from full
  if (HoverChangesLook()) MarkDirty();
  if (listener != nullptr) listener->ButtonMouseLeave(id);
}

void ButtonWidget::MouseMove(int mouseX, int mouseY) {
  if (listener != nullptr) listener->ButtonMouseMove(id, mouseX, mouseY);
}

void ButtonWidget::MouseDown(int, int, int, int clickCount) {
  if (listener != nullptr) listener->ButtonPressed(id, clickCount);
  MarkDirty();
}

void ButtonWidget::MouseUp(int, int, int, int) {
  // Dragging off before letting go cancels the activation. The button is used again after the
  // call, so the listener must not destroy it there.
  if (isOver && manager != nullptr && manager->appHasFocus && listener != nullptr) listener->ButtonReleased(id);
  MarkDirty();
}

}  // namespace Kite
