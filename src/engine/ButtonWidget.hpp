#pragma once

#include <memory>
#include <string>

#include "engine/Font.hpp"
#include "engine/Widget.hpp"

namespace Kite {

class ButtonListener;

// The engine's push button: drawn from up to four state images (or sprite
// rectangles of one sheet), or as a bevelled box in its colour table, with a
// text label; it fades a hover image in and out and reports to its listener
// by id.
class ButtonWidget : public Widget {
 public:
  // Colour table entries.
  enum ColorId : int { ColorLabel, ColorLabelOver, ColorDarkBevel, ColorLightBevel, ColorMediumBevel, ColorBackground };

  ButtonWidget(int id, ButtonListener* listener);
  ~ButtonWidget() override;

  virtual void DrawButtonImage(Graphics* g, Image* image, const Rect& rect, int imageX, int imageY);
  // Keeps a copy of the font.
  virtual void SetFont(Font* newFont);
  virtual bool IsButtonDown() { return isDown && isOver && !disabled; }

  void Update() override;
  void Draw(Graphics* g) override;
  void SetDisabled(bool isDisabled) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void MouseMove(int mouseX, int mouseY) override;
  using Widget::MouseDown;
  using Widget::MouseUp;
  void MouseDown(int mouseX, int mouseY, int button, int clickCount) override;
  void MouseUp(int mouseX, int mouseY, int button, int clickCount) override;

  // A state image is present when its pointer is set or its sprite rectangle has a width.
  bool HasImage(Image* image, const Rect& rect) const { return image != nullptr || rect.width != 0; }
  // The label's position by the font and justification; (0, 0) without a font.
  Point LabelPosition();

  int id;
  std::wstring label;
  int labelJustification = 0;
  std::unique_ptr<Font> font;
  Image* buttonImage = nullptr;
  Image* overImage = nullptr;
  Image* downImage = nullptr;
  Image* disabledImage = nullptr;
  Rect normalRect;
  Rect overRect;
  Rect downRect;
  Rect disabledRect;
  bool inverted = false;
  bool noDraw = false;
  bool frameNoDraw = false;
  ButtonListener* listener;
  double overAlpha = 0;
  double overAlphaSpeed = 0;
  double overAlphaFadeInSpeed = 0;

 protected:
  // The label in colour 1 when the mouse is over the button, else colour 0.
  void DrawLabel(Graphics* g, int labelX, int labelY);
  // The normal face under the hover face at the fade's opacity.
  void DrawFadedOver(Graphics* g, Image* overFace, const Rect& overFaceRect, Image* normalFace,
                     const Rect& normalFaceRect, int faceX, int faceY);

 private:
  void DrawBevelled(Graphics* g, bool down, const Point& labelAt);
  void DrawImages(Graphics* g, bool down, const Point& labelAt);
  // The look changes with hover: a hover image, a hover colour or a pressed state.
  bool HoverChangesLook();
};

}  // namespace Kite
