#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/CriticalLock.hpp"
#include "engine/Rect.hpp"

namespace platform {
struct WindowObject;
}

namespace Kite {

class BaseCursorDrawer;
class MemoryImage;
class PanelCanvas;

// The display back end as the application object uses it: initialisation on
// the main window, presenting, the screen image the widgets draw into, the
// software cursor, display images, and the few DirectDraw services the
// diagnostics and system boxes call. The display itself (DirectDraw or
// Direct3D with the software path) implements it.
class AppDisplay {
 public:
  // Results of Init.
  enum Result : int {
    RESULT_OK = 0,
    RESULT_FAIL = 1,
    RESULT_DD_CREATE_FAIL = 2,
    RESULT_SURFACE_FAIL = 3,
    RESULT_EXCLUSIVE_FAIL = 4,
    RESULT_DISPCHANGE_FAIL = 5,
    RESULT_INVALID_COLORDEPTH = 6,
    RESULT_3D_FAIL = 7,
  };
  // The name of a result code, "RESULT_UNKNOWN" for 7 and any other code.
  static const char* ResultName(int code);

  virtual ~AppDisplay() = default;

  // Initialises on the window, framed or full screen, under the lock; sets
  // the size, the presentation rectangle and the refresh rate and period.
  virtual int Init(platform::WindowObject* window, bool framed) = 0;
  // The error text of the last failed initialisation.
  virtual std::string InitErrorText() = 0;
  // The 3-D test of the last initialisation failed.
  virtual bool Failed3DTest() = 0;
  // Presents the drawn picture; false when the surfaces are lost.
  virtual bool Redraw(const Rect* rect) = 0;
  // The image into which the widgets draw.
  virtual MemoryImage* DrawTarget() = 0;
  // Rebuilds the screen image in video memory (or system memory).
  virtual void PlaceScreenImage(bool videoMemory) = 0;
  // Drops what the display keeps for an image that is being destroyed.
  virtual void ForgetImage(MemoryImage* image) = 0;
  // Installs the software cursor drawer (null: none); false when it is the
  // one already installed.
  virtual bool ReplaceCursorDrawer(std::shared_ptr<BaseCursorDrawer> drawer) = 0;
  // Moves the software cursor now, or only stores the position while a
  // present is under way.
  virtual void MoveSoftCursor(int x, int y) = 0;
  // The DirectDraw object exists.
  virtual bool HasDirectDraw() = 0;
  virtual bool AvailableVideoMemory(std::uint32_t& total, std::uint32_t& free) = 0;
  virtual void FlipToGDISurface() = 0;
  virtual void RestoreDisplayMode() = 0;
  // The screen surface's pixels as 32-bit ARGB, lent for a screenshot; false
  // when there is no screen surface or it cannot be read.
  virtual bool ReadScreenPixels(std::vector<std::uint32_t>& argb, int& width, int& height) = 0;
  // A new, empty display image.
  virtual MemoryImage* NewImage() = 0;
  // The display image of a file: its image link when it has one, else the
  // decoded file (with a separate alpha image) in a new display image whose
  // file path is the name; null when it cannot be read. The caller owns it.
  virtual MemoryImage* LoadImage(const std::string& fileName, bool commitBits) = 0;
  // A new display image holding the rectangle of the source, with its cell
  // layout.
  virtual MemoryImage* CopyImageRect(MemoryImage* source, const Rect& rect) = 0;
  // A panel of the statistics overlay (an opaque, volatile display image with
  // the overlay's font).
  virtual std::unique_ptr<PanelCanvas> NewPanelCanvas() = 0;

  std::int32_t cursorAreaWidth = 0;
  std::int32_t cursorAreaHeight = 0;
  bool is3D = false;
  std::int32_t width = 0;
  std::int32_t height = 0;
  Rect presentationRect;
  std::int32_t refreshRate = 60;
  std::int32_t refreshPeriod = 1000 / 60;
  // Written by the cursor thread, used by the next present.
  std::atomic<std::int32_t> pendingCursorX{0};
  std::atomic<std::int32_t> pendingCursorY{0};
  std::atomic<std::int32_t> drawnCursorX{0};
  std::atomic<std::int32_t> drawnCursorY{0};
  // Guards the surfaces; the application takes it around its image list.
  CriticalLock lock;
};

}  // namespace Kite
