#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Color.hpp"
#include "engine/Widget.hpp"

namespace Kite {

class ControlSite;
class DDImage;
class FlashListener;
class FlashPlayer;
class FlashSink;

// Plays a Flash movie inside the widget tree through a windowless player: the
// player draws into an off-screen image whenever it asks for a redraw, gets
// the widget's mouse input as window messages, pauses while the application
// lacks the focus, and tells an optional listener when the movie ends and when
// it sends a command. Without a player the widget draws only its background.
class FlashWidget : public Widget {
 public:
  enum State : int { Idle = 0, Playing = 1, Stopped = 2 };

  FlashWidget(int id, FlashListener* listener);
  ~FlashWidget() override;

  virtual void DrawBackground(Graphics* g);

  // False when there is no player or playback cannot start.
  bool StartAnimation(const std::string& fileName);
  void PauseAnimation();
  void ResumeAnimation();
  void RebuildImage();
  void ReleaseImage();
  // Copies the cursor the player set into the application's cursor handling.
  void SyncCursor();

  void Update() override;
  void Draw(Graphics* g) override;
  void DisplayChanged() override;
  using Widget::Resize;
  void Resize(int newX, int newY, int newWidth, int newHeight) override;
  void MouseLeave() override;
  void MouseMove(int mouseX, int mouseY) override;
  using Widget::MouseDown;
  using Widget::MouseUp;
  void MouseDown(int mouseX, int mouseY, int button, int clickCount) override;
  void MouseUp(int mouseX, int mouseY, int button, int clickCount) override;
  void MouseDrag(int mouseX, int mouseY) override;

  State state = Idle;
  int id;
  FlashListener* listener;
  std::unique_ptr<ControlSite> controlSite;
  std::unique_ptr<FlashSink> eventSink;
  std::unique_ptr<FlashPlayer> player;
  std::unique_ptr<DDImage> image;
  // The movie plays only while this is 0.
  int pauseCount = 0;
  // Set only while the pause taken for a focus loss is held.
  bool pausedForFocus = false;
  // In the player's coordinates.
  Rect invalidRect;
  bool invalid = true;
  bool cursorOverride = false;
  bool pauseOnFocusLoss = true;
  Image* backgroundImage = nullptr;  // not owned
  // All zero: the whole background image.
  Rect backgroundSourceRect;
  // Filled under the movie unless its alpha is 0.
  Color backgroundColor{0, 0, 0, 0};

 private:
  void SendMouseMessage(std::uint32_t message, std::uintptr_t keyState, int mouseX, int mouseY);
};

}  // namespace Kite
