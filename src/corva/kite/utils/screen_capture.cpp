/*
 * Takes pictures of the running application. capture_screen reads the display's drawing surface
 * when there is one and otherwise has the widgets drawn afresh by render_widgets_image; either
 * result is then drawn into the caller's image. create_screen_image instead draws one screen's
 * control tree into an image of its own. The surface pointer and the control's flags are changed
 * for the moment and put back, so nothing else may use them during a call.
 */
#include "corva/kite/utils/screen_capture.hpp"

#include "corva/Exception.hpp"
#include "corva/ProfileScope.hpp"
#include "corva/kite/screens/BasicScreen.hpp"
#include "corva/kite/screens/ScreenControl.hpp"
#include "engine/DDImage.hpp"
#include "engine/DDInterface.hpp"
#include "engine/Graphics.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/WidgetManager.hpp"

namespace corva::kite {

namespace {

void draw_whole(Kite::Image& target, Kite::MemoryImage& image) {
  if (image.GetBits() == nullptr) return;
  ProfileScope scope("g.DrawImage(&dd_image, 0, 0)");
  Kite::Graphics graphics(&target);
  graphics.DrawImage(&image, 0, 0);
}

// Reads the display's drawing surface through an image of its own; the
// display does not see the surface meanwhile.
void capture_surface(Kite::DDInterface& display, Kite::Image& target) {
  platform::IDirectDrawSurface* surface = display.mDrawSurface;
  display.mDrawSurface = nullptr;
  Kite::DDImage image(&display);
  image.AttachSurface(surface);
  {
    ProfileScope scope("dd_image.GetBits()");
    // Called for its effect while the surface is still attached: draw_whole asks for the bits
    // again after the surface has been released.
    image.GetBits();
  }
  // The surface remains the display's, so the image lets go of it before its own end and the
  // display gets the same pointer back.
  image.ReleaseSurface();
  display.mDrawSurface = surface;
  draw_whole(target, image);
}

}  // namespace

void capture_screen(Kite::Image& target) {
  ProfileScope scope("capture_screen");
  Kite::KiteAppBase* app = Kite::gAppBase;
  // A missing application fails in the same way, so the code below can rely on app.
  if (app == nullptr || target.GetWidth() != app->logicalWidth || target.GetHeight() != app->logicalHeight)
    raise_runtime_error(SourceLocation{"src\\corva\\kite\\utils", __LINE__, "corva::kite::capture_screen"},
                        "Attempt to capture the screen in the invalid size of the image");
  Kite::DDInterface* display = app->displayInterface.get();
  if (display != nullptr && display->mDrawSurface != nullptr) {
    capture_surface(*display, target);
    return;
  }
  const std::shared_ptr<Kite::MemoryImage> widgets = render_widgets_image();
  draw_whole(target, *widgets);
}

std::shared_ptr<Kite::MemoryImage> render_widgets_image() {
  Kite::KiteAppBase* app = Kite::gAppBase;
  auto image = std::make_shared<Kite::MemoryImage>(app);
  // Without an application there is no size to create the image with, but the caller still gets an
  // object, not null.
  if (app == nullptr) return image;
  image->Create(app->logicalWidth, app->logicalHeight);
  if (app->widgetManager != nullptr) {
    Kite::Graphics graphics(image.get());
    app->widgetManager->DrawScreenTo(&graphics);
  }
  return image;
}

std::unique_ptr<Kite::MemoryImage> create_screen_image(BasicScreen& screen) {
  ProfileScope scope("create_screen_image");
  ScreenControl& root = screen.control();
  auto image = std::make_unique<Kite::MemoryImage>(Kite::gAppBase);
  image->Create(root.dimensions().width, root.dimensions().height);
  // Whatever the control does not paint keeps this cleared state.
  image->ClearBits();
  // Only the visibility is remembered; the picture flag simply ends as false, so pictures of one
  // screen must not be nested.
  const bool was_visible = root.is_visible();
  root.set_visible(true);
  root.set_taking_picture(true);
  {
    // The inner block ends the drawing context before the control's flags are put back.
    Kite::Graphics graphics(image.get());
    graphics.SetLinearBlend(false);
    root.draw_into(graphics, 0, 0);
  }
  root.set_taking_picture(false);
  root.set_visible(was_visible);
  return image;
}

}  // namespace corva::kite
