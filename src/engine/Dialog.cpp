/*
 * A modal or plain dialog box with a header, wrapped lines and either a footer line or one or two
 * buttons. The buttons are widgets of their own: the dialog owns them, adds them to and removes
 * them from the manager along with itself, and places them in the manager's coordinates. Their
 * events arrive in ButtonPressed and ButtonReleased; a release stores result, which WaitForResult
 * polls while it runs the application. GetPreferredHeight and Draw add up the same fonts and gaps,
 * so a change to one needs the same change in the other.
 */
#include "engine/Dialog.hpp"

#include <algorithm>

#include "engine/DialogButton.hpp"
#include "engine/DialogListener.hpp"
#include "engine/Font.hpp"
#include "engine/Graphics.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/SystemFontMaker.hpp"
#include "engine/WidgetManager.hpp"

namespace Kite {

namespace {

// Falls back to the global application while the dialog has no manager or its manager has no
// application. The result can still be null.
KiteAppBase* AppOf(WidgetManager* manager) { return manager != nullptr && manager->app != nullptr ? manager->app : gAppBase; }

// These four count a missing font as 0, so layout goes on when no font could be made.
int HeightOf(Font* font) { return font != nullptr ? font->GetHeight() : 0; }
int AscentOf(Font* font) { return font != nullptr ? font->GetAscent() : 0; }
int PaddingOf(Font* font) { return font != nullptr ? font->GetAscentPadding() : 0; }
int LineSpacingOf(Font* font) { return font != nullptr ? font->GetLineSpacing() : 0; }

}  // namespace

Dialog::Dialog(Image* componentImage, Image* buttonComponentImage, int dialogId, bool isModal,
               const std::wstring& header, const std::wstring& lines, const std::wstring& footer, int buttonMode)
    : dialogListener(gAppBase),
      componentImage(componentImage),
      header(header),
      footer(footer),
      lines(lines),
      buttonMode(buttonMode),
      buttonHeight(buttonComponentImage != nullptr ? buttonComponentImage->GetHeight() : 24),
      dialogId(dialogId),
      isModal(isModal) {
  hasTransparencies = true;
  hasAlpha = true;
  priority = 1;
  const auto makeButton = [&](int id, const std::wstring& label) {
    auto button = std::make_unique<DialogButton>(buttonComponentImage, id, this);
    button->label = label;
    return button;
  };
  switch (buttonMode) {
    case ButtonsYesNo:
      yesButton = makeButton(YesButtonId, L"YES");
      noButton = makeButton(NoButtonId, L"NO");
      break;
    case ButtonsOkCancel:
      yesButton = makeButton(YesButtonId, L"OK");
      noButton = makeButton(NoButtonId, L"CANCEL");
      break;
    // The footer text becomes the label of a single button, which answers with YesButtonId.
    case ButtonsFooter: yesButton = makeButton(YesButtonId, footer); break;
    default: break;
  }
  // White labels on a button image, black ones without it.
  const int label = buttonComponentImage != nullptr ? 255 : 0;
  const int dialogColors[][3] = {{255, 255, 255}, {255, 255, 0},   {255, 255, 255},   {label, label, label},
                                 {label, label, label}, {80, 80, 80}, {255, 255, 255}};
  SetColors(dialogColors, 7);
}

Dialog::~Dialog() = default;

void Dialog::SetColor(int index, const Color& color) {
  Widget::SetColor(index, color);
  // The buttons hold their own label colors, so a change to one of these two is passed on under
  // the button's index.
  if (index != ColorButtonLabel && index != ColorButtonLabelOver) return;
  const int buttonIndex = index == ColorButtonLabel ? ButtonWidget::ColorLabel : ButtonWidget::ColorLabelOver;
  if (yesButton != nullptr) yesButton->SetColor(buttonIndex, color);
  if (noButton != nullptr) noButton->SetColor(buttonIndex, color);
}

void Dialog::SetButtonFont(Font* font) {
  if (yesButton != nullptr) yesButton->SetFont(font);
  if (noButton != nullptr) noButton->SetFont(font);
}

// Keeps a duplicate, so the caller's font stays the caller's. Null drops the present font, and
// EnsureFonts makes the default at the next measuring or drawing.
void Dialog::SetHeaderFont(Font* font) { headerFont.reset(font != nullptr ? font->Duplicate() : nullptr); }

void Dialog::SetLinesFont(Font* font) { linesFont.reset(font != nullptr ? font->Duplicate() : nullptr); }

void Dialog::EnsureFonts() {
  KiteAppBase* app = AppOf(manager);
  if (headerFont == nullptr) headerFont.reset(MakeSystemFont(app, "Arial Unicode MS", 14, 0, false, false, false));
  if (linesFont == nullptr) linesFont.reset(MakeSystemFont(app, "Arial Unicode MS", 12, 0, false, false, false));
}

int Dialog::LinesLineSpacing() { return LineSpacingOf(linesFont.get()) + lineSpacingOffset; }

int Dialog::GetPreferredHeight(int forWidth) {
  EnsureFonts();
  const Insets& bg = backgroundInsets;
  const Insets& ct = contentInsets;
  int preferred = ct.top + ct.bottom + bg.top + bg.bottom;
  // Tells whether something already stands above, so that gaps come between parts and not before
  // the first.
  bool some = false;
  if (!header.empty()) {
    preferred += HeightOf(headerFont.get()) - PaddingOf(headerFont.get());
    some = true;
  }
  if (!lines.empty()) {
    if (some) preferred += spaceAfterHeader;
    Graphics measure(nullptr);
    measure.SetFont(linesFont.get());
    // The width must match the one Draw wraps to: the 4 is the 2 pixels it leaves on each side of
    // the text. Otherwise the lines would break differently and the height would be wrong.
    preferred += MeasureWrappedHeight(&measure, forWidth - ct.left - ct.right - bg.left - bg.right - 4, lines,
                                      LinesLineSpacing());
    some = true;
  }
  if (ShowsFooterLine()) {
    if (some) preferred += 8;
    preferred += LineSpacingOf(headerFont.get());
    some = true;
  }
  if (yesButton != nullptr) {
    if (some) preferred += 8;
    // With text above and buttons 24 high, this part adds 8 + 8 + 24 = 40.
    preferred += 8 + buttonHeight;
  }
  return preferred;
}

void Dialog::Draw(Graphics* g) {
  EnsureFonts();
  const Insets& bg = backgroundInsets;
  const Insets& ct = contentInsets;
  const int w = width;
  const int h = height;
  if (componentImage == nullptr) {
    g->SetColor(GetColor(ColorOutline, Color::White));
    g->DrawRect(12, 12, w - 25, h - 25);
    g->SetColor(GetColor(ColorBackground, Color(80, 80, 80)));
    g->FillRect(13, 13, w - 26, h - 26);
    // The half-transparent shadow is two strips that meet without overlapping, since an overlap
    // would look darker. At 200 by 100 the right one covers rows 24 to 87 and the bottom one rows
    // 88 to 99.
    g->SetColor(Color(0, 0, 0, 128));
    g->FillRect(w - 12, 24, 12, h - 36);
    g->FillRect(24, h - 12, w - 24, 12);
  } else {
    g->DrawImageBox(Rect(bg.left, bg.top, w - bg.left - bg.right, h - bg.top - bg.bottom), componentImage);
  }

  // Counted from the dialog's own corner, unlike LayoutButtons, which adds x and y.
  int lineY = ct.top + bg.top;
  if (!header.empty()) {
    lineY += AscentOf(headerFont.get()) - PaddingOf(headerFont.get());
    g->SetFont(headerFont.get());
    g->SetColor(GetColor(ColorHeader));
    DrawCenteredLine(g, lineY, header);
    // From the baseline down past the rest of the header, so that header and gap together take the
    // height that GetPreferredHeight allows.
    lineY += HeightOf(headerFont.get()) - AscentOf(headerFont.get()) + spaceAfterHeader;
  }
  g->SetFont(linesFont.get());
  g->SetColor(GetColor(ColorLines));
  const int used = DrawColoredWrapped(g, Rect(bg.left + 2 + ct.left, lineY, w - ct.left - ct.right - bg.left - bg.right - 4, 0),
                                      lines, LinesLineSpacing(), linesJustification);
  if (ShowsFooterLine()) {
    lineY += used + 8 + LineSpacingOf(headerFont.get());
    g->SetFont(headerFont.get());
    g->SetColor(GetColor(ColorFooter));
    DrawCenteredLine(g, lineY, footer);
  }
}

void Dialog::AddedToManager(WidgetManager* newManager) {
  Widget::AddedToManager(newManager);
  // The manager gets plain pointers while the dialog keeps ownership, so RemovedFromManager has to
  // take the buttons out again.
  if (yesButton != nullptr) newManager->AddWidget(yesButton.get());
  if (noButton != nullptr) newManager->AddWidget(noButton.get());
}

void Dialog::RemovedFromManager(WidgetManager* oldManager) {
  Widget::RemovedFromManager(oldManager);
  if (yesButton != nullptr) oldManager->RemoveWidget(yesButton.get());
  if (noButton != nullptr) oldManager->RemoveWidget(noButton.get());
}

// Puts the buttons back in front of the dialog after a change of order, so that it does not cover
// them.
void Dialog::ZOrderChanged() {
  if (manager == nullptr) return;
  if (yesButton != nullptr) manager->PutInFront(yesButton.get(), this);
  if (noButton != nullptr) manager->PutInFront(noButton.get(), this);
}

void Dialog::Resize(int newX, int newY, int newWidth, int newHeight) {
  // The base call comes first because LayoutButtons reads the new position and size from the
  // fields.
  Widget::Resize(newX, newY, newWidth, newHeight);
  LayoutButtons();
}

void Dialog::LayoutButtons() {
  const Insets& bg = backgroundInsets;
  const Insets& ct = contentInsets;
  const int buttonY = y + height - ct.bottom - bg.bottom - buttonHeight;
  const int inner = width - ct.left - ct.right - bg.left - bg.right;
  if (yesButton != nullptr && noButton != nullptr) {
    // With inner 300, side margins of 10 and spacing 20, each button is (300 - 20 - 20) / 2 = 130
    // wide: from 10 to 140 and from 160 to 290.
    const int buttonWidth = (inner - 2 * buttonSideMargin - buttonSpacing) / 2;
    const int yesX = x + bg.left + ct.left + buttonSideMargin;
    yesButton->Resize(yesX, buttonY, buttonWidth, buttonHeight);
    noButton->Resize(yesX + buttonWidth + buttonSpacing, buttonY, buttonWidth, buttonHeight);
  } else if (yesButton != nullptr) {
    // A single button takes the whole inner width, without side margins.
    yesButton->Resize(x + ct.left + bg.left, buttonY, inner, buttonHeight);
  }
}

void Dialog::MouseDown(int mouseX, int mouseY, int, int clickCount) {
  if (clickCount != 1) return;
  if (KiteAppBase* app = AppOf(manager)) app->SetCursor(2);
  dragging = true;
  // The grabbed point within the dialog, which MouseDrag keeps under the mouse.
  dragOffsetX = mouseX;
  dragOffsetY = mouseY;
}

void Dialog::MouseDrag(int mouseX, int mouseY) {
  if (!dragging || manager == nullptr) return;
  // Lets the dialog overhang the manager by up to 8 pixels on each side: 300 wide in 800, x runs
  // from -8 to 508. The max keeps the upper bound from falling below the lower one, which
  // std::clamp does not allow, when the dialog is wider than the manager.
  const int newX = std::clamp(x + mouseX - dragOffsetX, -8, std::max(-8, manager->width - width + 8));
  const int newY = std::clamp(y + mouseY - dragOffsetY, -8, std::max(-8, manager->height - height + 8));
  // Must precede Move, as it needs the old x. A free move leaves the offset as it was; at an edge
  // it follows the mouse. With x 0, offset 50 and mouse 30, newX stops at -8 and the offset
  // becomes 38. The clamp keeps the grabbed point inside the dialog.
  dragOffsetX = std::clamp(x + mouseX - newX, 8, std::max(8, width - 9));
  dragOffsetY = std::clamp(y + mouseY - newY, 8, std::max(8, height - 9));
  Move(newX, newY);
}

void Dialog::MouseUp(int, int, int, int) {
  if (!dragging) return;
  if (KiteAppBase* app = AppOf(manager)) app->SetCursor(0);
  dragging = false;
}

void Dialog::ButtonPressed(int id) {
  if ((id == YesButtonId || id == NoButtonId) && dialogListener != nullptr)
    dialogListener->DialogButtonPressed(dialogId, id);
}

void Dialog::ButtonReleased(int id) {
  if (id != YesButtonId && id != NoButtonId) return;
  // Stored before the listener is told, so the answer is already in place during that call; a
  // press alone does not set it.
  result = id;
  if (dialogListener != nullptr) dialogListener->DialogButtonReleased(dialogId, id);
}

int Dialog::WaitForResult(bool autoKill) {
  KiteAppBase* app = AppOf(manager);
  if (app == nullptr) return result;
  bool updated = false;
  do {
    if (!app->UpdateAppStep(updated) || app->shutdownRequested) break;
  } while (manager != nullptr && result == NoResult);
  // Copied first, because RemoveDialog may destroy this dialog.
  const int answer = result;
  if (autoKill) app->RemoveDialog(dialogId);
  return answer;
}

}  // namespace Kite
