#pragma once

#include <limits>
#include <memory>
#include <string>

#include "engine/ButtonListener.hpp"
#include "engine/Widget.hpp"

namespace Kite {

class DialogButton;
class DialogListener;
class Font;

// A draggable box with a header line, word-wrapped body lines, a footer line
// and zero, one or two buttons; it may be modal. The application creates,
// places, removes and listens to it; its buttons are top-level widgets of the
// manager that enter and leave it with the dialog.
class Dialog : public Widget, public ButtonListener {
 public:
  static constexpr int NoResult = std::numeric_limits<int>::max();
  static constexpr int YesButtonId = 1000;
  static constexpr int NoButtonId = 1001;
  enum ButtonMode : int { ButtonsNone = 0, ButtonsYesNo = 1, ButtonsOkCancel = 2, ButtonsFooter = 3 };
  enum ColorId : int {
    ColorHeader,
    ColorLines,
    ColorFooter,
    ColorButtonLabel,
    ColorButtonLabelOver,
    ColorBackground,
    ColorOutline
  };

  Dialog(Image* componentImage, Image* buttonComponentImage, int dialogId, bool isModal, const std::wstring& header,
         const std::wstring& lines, const std::wstring& footer, int buttonMode);
  ~Dialog() override;

  virtual void SetButtonFont(Font* font);
  virtual void SetHeaderFont(Font* font);
  virtual void SetLinesFont(Font* font);
  virtual int GetPreferredHeight(int forWidth);
  virtual bool IsModal() { return isModal; }
  // Runs application steps until a button ends the dialog, it leaves the
  // manager or the application ends; with autoKill the application then
  // closes it. NoResult when no button was released.
  virtual int WaitForResult(bool autoKill);

  void SetColor(int index, const Color& color) override;
  void Draw(Graphics* g) override;
  void AddedToManager(WidgetManager* newManager) override;
  void RemovedFromManager(WidgetManager* oldManager) override;
  void ZOrderChanged() override;
  using Widget::Resize;
  void Resize(int newX, int newY, int newWidth, int newHeight) override;
  using Widget::MouseDown;
  using Widget::MouseUp;
  void MouseDown(int mouseX, int mouseY, int button, int clickCount) override;
  void MouseDrag(int mouseX, int mouseY) override;
  void MouseUp(int mouseX, int mouseY, int button, int clickCount) override;
  using ButtonListener::ButtonPressed;
  void ButtonPressed(int id) override;
  void ButtonReleased(int id) override;

  DialogListener* dialogListener;
  Image* componentImage;
  std::unique_ptr<DialogButton> yesButton;
  std::unique_ptr<DialogButton> noButton;
  std::wstring header;
  std::wstring footer;
  std::wstring lines;
  int buttonMode;
  std::unique_ptr<Font> headerFont;
  std::unique_ptr<Font> linesFont;
  int linesJustification = 0;
  int lineSpacingOffset = 0;
  int buttonHeight;
  Insets backgroundInsets;
  Insets contentInsets{24, 24, 24, 24};
  int spaceAfterHeader = 10;
  bool dragging = false;
  int dragOffsetX = 0;
  int dragOffsetY = 0;
  int dialogId;
  bool isModal;
  int result = NoResult;
  int buttonSpacing = 8;
  int buttonSideMargin = 0;

 private:
  void EnsureFonts();
  int LinesLineSpacing();
  bool ShowsFooterLine() const { return !footer.empty() && buttonMode != ButtonsFooter; }
  void LayoutButtons();
};

}  // namespace Kite
