/*
 * Hosts a windowless movie player in a widget, with an off-screen image between the player and the
 * screen. StartAnimation sets the movie, Update follows the focus and notices the movie's end, and
 * Draw refreshes the image only while the invalid flag is set. Pauses are counted, so a focus loss
 * and a caller's own pause can overlap, and each PauseAnimation needs its own ResumeAnimation.
 * Draw shows nothing until Resize or RebuildImage has made the image.
 */
#include "engine/FlashWidget.hpp"

#include "engine/ControlSite.hpp"
#include "engine/DDImage.hpp"
#include "engine/FlashListener.hpp"
#include "engine/FlashPlayer.hpp"
#include "engine/FlashSink.hpp"
#include "engine/Graphics.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/WidgetManager.hpp"
#include "engine/path_utilities.hpp"
#include "platform/window_messages.hpp"

namespace Kite {

namespace {

constexpr int PointerCursor = 0;
constexpr int HandCursor = 1;

bool AppHasFocus() { return gAppBase == nullptr || gAppBase->hasFocus; }

}  // namespace

FlashWidget::FlashWidget(int id, FlashListener* listener) : id(id), listener(listener) {
  // Built while the application lacks the focus: the movie starts paused,
  // and the pause is really held, so that the regain of the focus releases
  // exactly it.
  if (pauseOnFocusLoss && !AppHasFocus()) {
    // No player exists yet, so this only raises the count; StartAnimation then sets the movie
    // without calling Play.
    PauseAnimation();
    pausedForFocus = true;
  }
  controlSite = std::make_unique<ControlSite>(this);
  player = MakeFlashPlayer();
  if (player == nullptr) return;
  player->SetClientSite(controlSite.get());
  player->SetWindowMode("Transparent");
  eventSink = std::make_unique<FlashSink>(this);
  // A refused sink is dropped, so a non-null eventSink means a live connection, which is how the
  // destructor knows whether to call Unadvise.
  if (!player->Advise(eventSink.get())) eventSink.reset();
}

FlashWidget::~FlashWidget() {
  ReleaseImage();
  if (player != nullptr) {
    if (eventSink != nullptr) player->Unadvise();
    player->SetClientSite(nullptr);
    player->Close();
  }
  // The player goes first because it was handed raw pointers to the sink and the site.
  player.reset();
  eventSink.reset();
  controlSite.reset();
}

void FlashWidget::DrawBackground(Graphics* g) {
  if (backgroundColor.alpha != 0) {
    g->SetColor(backgroundColor);
    g->FillRect(0, 0, width, height);
  }
  if (backgroundImage == nullptr) return;
  if (backgroundSourceRect.width != 0 && backgroundSourceRect.height != 0) {
    g->DrawImage(backgroundImage, 0, 0, backgroundSourceRect);
  } else {
    g->DrawImage(backgroundImage, 0, 0);
  }
}

bool FlashWidget::StartAnimation(const std::string& fileName) {
  if (player == nullptr) return false;
  player->SetMovie(AbsolutePath(fileName));
  if (pauseCount == 0 && !player->Play()) return false;
  // If the pointer already rests on the widget, the player hears of it at once instead of at the
  // next real movement. The position is made relative to the widget: pointer 130 over a widget at
  // 100 gives 30.
  if (manager != nullptr && manager->overWidget == this) {
    const Point position = GetAbsPos();
    MouseMove(manager->lastMouseX - position.x, manager->lastMouseY - position.y);
  }
  state = Playing;
  return true;
}

void FlashWidget::PauseAnimation() {
  ++pauseCount;
  if (state != Stopped) state = Idle;
  // Only the step from 0 to 1 stops the player; further pauses just add to the count.
  if (pauseCount == 1 && player != nullptr && state != Stopped) player->StopPlay();
}

void FlashWidget::ResumeAnimation() {
  --pauseCount;
  // With a focus pause and a caller's pause both held the count is 2, so the first resume leaves 1
  // and the movie stays still until the second.
  if (pauseCount == 0 && player != nullptr && state != Stopped) {
    state = Playing;
    player->Play();
  }
}

void FlashWidget::RebuildImage() {
  ReleaseImage();
  image = std::make_unique<DDImage>();
  image->Create(width, height);
  // The movie covers the image: no pixel of it is transparent.
  image->mForced = true;
  image->mHasTrans = false;
  image->mHasAlpha = false;
}

void FlashWidget::ReleaseImage() { image.reset(); }

void FlashWidget::SyncCursor() {
  if (player == nullptr || gAppBase == nullptr) return;
  const FlashCursor cursor = player->CurrentCursor();
  if (cursor.isArrow) {
    cursorOverride = false;
    gAppBase->overrideCursor = nullptr;
    gAppBase->SetCursor(PointerCursor);
  } else if (cursor.handle != nullptr) {
    gAppBase->overrideCursor = cursor.handle;
    cursorOverride = true;
    gAppBase->SetCursor(HandCursor);
  }
}

void FlashWidget::Update() {
  if (pauseOnFocusLoss) {
    if (!AppHasFocus()) {
      // The flag keeps a long focus loss to a single pause, however many updates pass meanwhile.
      // Returning early also puts off the check for the movie's end.
      if (!pausedForFocus) PauseAnimation();
      pausedForFocus = true;
      return;
    }
    if (pausedForFocus) {
      ResumeAnimation();
      pausedForFocus = false;
    }
  }
  // A movie stopped by PauseAnimation has state Idle, so its silence is not mistaken for the end.
  // Leaving Playing here makes the listener hear of an end once.
  if (state == Playing && player != nullptr && !player->IsPlaying()) {
    state = Stopped;
    if (listener != nullptr && pauseCount == 0) listener->FlashMovieEnded(id);
  }
  if (invalid) MarkDirty();
}

void FlashWidget::Draw(Graphics* g) {
  if (image == nullptr) return;
  if (invalid) {
    Graphics imageGraphics(image.get());
    DrawBackground(&imageGraphics);
    // Without pixels to draw into the frame is skipped; the area stays invalid.
    if (image->GetBits() == nullptr) return;
    if (player != nullptr) {
      const Point position = GetAbsPos();
      imageGraphics.ClipRect(invalidRect.x - position.x, invalidRect.y - position.y, invalidRect.width,
                             invalidRect.height);
      player->Draw(&imageGraphics, Rect(0, 0, width, height));
    }
    invalid = false;
  }
  g->DrawImage(image.get(), 0, 0);
}

void FlashWidget::DisplayChanged() {
  invalid = true;
  invalidRect = GetRect();
  MarkDirty();
}

void FlashWidget::Resize(int newX, int newY, int newWidth, int newHeight) {
  // The base call comes first, since RebuildImage and GetRect below rely on the widget's new size.
  Widget::Resize(newX, newY, newWidth, newHeight);
  invalidRect = Rect(newX, newY, newWidth, newHeight);
  RebuildImage();
  if (player != nullptr) player->SetObjectRects(GetRect(), GetRect());
}

void FlashWidget::MouseLeave() {
  Widget::MouseLeave();
  // A position just outside the top left corner lets the player see that the pointer has left.
  MouseMove(-1, -1);
  if (gAppBase == nullptr) return;
  gAppBase->overrideCursor = nullptr;
  gAppBase->SetCursor(PointerCursor);
}

void FlashWidget::SendMouseMessage(std::uint32_t message, std::uintptr_t keyState, int mouseX, int mouseY) {
  if (player == nullptr) return;
  const Point position = GetAbsPos();
  // The widget's absolute position is added back: 30 inside a widget at 100 is sent as 130.
  player->OnWindowMessage(message, keyState, platform::make_lparam(mouseX + position.x, mouseY + position.y));
}

void FlashWidget::MouseMove(int mouseX, int mouseY) {
  SendMouseMessage(platform::WM_MOUSEMOVE, 0, mouseX, mouseY);
  if (isOver) SyncCursor();
}

void FlashWidget::MouseDown(int mouseX, int mouseY, int button, int clickCount) {
  (void)clickCount;
  if (button != 0) return;
  SendMouseMessage(platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, mouseX, mouseY);
  SyncCursor();
}

void FlashWidget::MouseUp(int mouseX, int mouseY, int button, int clickCount) {
  (void)clickCount;
  if (button != 0) return;
  SendMouseMessage(platform::WM_LBUTTONUP, 0, mouseX, mouseY);
  SyncCursor();
}

void FlashWidget::MouseDrag(int mouseX, int mouseY) {
  // Drags with other buttons are ignored, because the message sent claims that the left one is
  // held.
  if (manager == nullptr || !manager->IsLeftButtonDown()) return;
  SendMouseMessage(platform::WM_MOUSEMOVE, platform::MK_LBUTTON, mouseX, mouseY);
  SyncCursor();
}

}  // namespace Kite
