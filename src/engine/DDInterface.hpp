#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "engine/CriticalLock.hpp"
#include "engine/NativeDisplay.hpp"
#include "engine/Ratio.hpp"
#include "engine/Rect.hpp"
#include "platform/direct_draw.hpp"

namespace Kite {

class BaseCursorDrawer;
class DDImage;
class Direct3DPath;
class Image;
class KiteAppBase;
class MemoryImage;

// The text of the last failed Direct3D call; the next present leaves the 3-D
// path while it is not empty.
extern std::string gD3DErrorText;
// The primary surface's masks run blue < green < red (set by every surface creation).
extern std::atomic<bool> gDisplayRedHigh;

// The one check of every Direct3D result: a failure (negative) stores
// "<context>: <name of the result>" in gD3DErrorText and in the application's
// registry value "Test3D\RuntimeError", and answers true.
bool CheckD3DError(platform::HRESULT result, const char* context);

// The engine's display back end on DirectDraw. It owns the primary surface,
// the off-screen draw surface every frame is drawn into (reached through the
// screen image), a secondary surface (the back buffer in full screen, a
// video-memory copy in a window), the two small surfaces under the software
// cursor, and the saturation tables of its pixel format. On the 3-D path it
// makes no DirectDraw object at all and hands the window to the Direct3D
// interface.
//
// The application makes it with its first window and initialises it for
// every window and mode; the main thread draws and presents, the cursor
// thread moves the software cursor between frames. The lock serialises them.
class DDInterface : public NativeDisplay {
 public:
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
  // The name of a result; 7 and unknown codes are "RESULT_UNKNOWN".
  static std::string ResultName(int code);

  explicit DDInterface(KiteAppBase* app);
  ~DDInterface() override;
  DDInterface(const DDInterface&) = delete;
  DDInterface& operator=(const DDInterface&) = delete;

  // Builds the display on the window, in a window or full screen; a result
  // code, with the error string set on failure. Everything made before comes
  // down first.
  int Init(platform::WindowHandle window, bool windowed);
  // Releases every DirectDraw object, surface and image of the display.
  void Cleanup();
  // False for a success; a failure sets the error string to the context and
  // the result's name and answers true.
  bool CheckDXError(platform::HRESULT result, const char* context);
  // A surface in the primary's format; without a DirectDraw object a clean
  // DDERR_NOTINITIALIZED.
  platform::HRESULT CreateSurface(const platform::DDSURFACEDESC2& desc, platform::IDirectDrawSurface** surface);
  // Frames are drawn straight into the video-memory secondary surface, or into
  // the draw surface; makes the screen image anew.
  void SetVideoOnlyDraw(bool videoOnly);
  DDImage* GetScreenImage() const { return mScreenImage.get(); }
  void AddDDImage(DDImage* image);
  void RemoveDDImage(DDImage* image);
  // The 3-D path drops the image's textures.
  void Remove3DData(MemoryImage* image);

  // Presents the frame; true when it reached the screen. On the 3-D path a
  // Direct3D failure makes it leave 3-D mode (the flag clears) and answer false.
  bool Redraw(const Rect* rect);
  // The mouse moved (client coordinates): moves the software cursor on the
  // screen now, or, while a present runs, leaves it to that present.
  void SetCursorPos(int x, int y);
  // Installs the cursor drawer; false when it is the one installed.
  bool SetCursorDrawer(std::shared_ptr<BaseCursorDrawer> drawer);
  // A cursor of one image (null: no software cursor).
  bool SetCursorImage(Image* image);
  // Saves what lies under the cursor's drawn position and draws the cursor there.
  void DrawCursorTo(platform::IDirectDrawSurface* surface, bool screenCoordinates);
  // Puts back what DrawCursorTo saved.
  void RestoreOldCursorArea(platform::IDirectDrawSurface* surface, bool screenCoordinates);
  // Moves the drawn cursor to (x, y) so that the surface never shows no cursor.
  void MoveCursorTo(platform::IDirectDrawSurface* surface, bool screenCoordinates, int x, int y);

  KiteAppBase* mApp;
  Direct3DPath* mD3D;  // the application's, not owned; null without a 3-D path
  bool mIs3D = false;
  CriticalLock mLock;
  std::atomic<bool> mInRedraw{false};
  platform::IDirectDraw* mDD = nullptr;
  platform::IDirectDraw7* mDD7 = nullptr;
  platform::IDirectDrawSurface* mPrimarySurface = nullptr;
  platform::IDirectDrawSurface* mSecondarySurface = nullptr;
  platform::IDirectDrawSurface* mDrawSurface = nullptr;
  std::int32_t mWidth = 0;
  std::int32_t mHeight = 0;
  Ratio mAspect;
  std::int32_t mDesktopWidth = 0;
  std::int32_t mDesktopHeight = 0;
  Ratio mDesktopAspect;
  std::int32_t mDisplayWidth = 0;
  std::int32_t mDisplayHeight = 0;
  Ratio mDisplayAspect;
  Rect mPresentationRect;
  std::int32_t mFullScreenBits = 0;
  std::uint32_t mRefreshRate = 60;
  std::uint32_t mMillisecondsPerFrame = 1000 / 60;
  std::int32_t mScanLineFailCount = 0;
  std::unique_ptr<std::int32_t[]> mRedAddTable;
  std::unique_ptr<std::int32_t[]> mGreenAddTable;
  std::unique_ptr<std::int32_t[]> mBlueAddTable;
  bool mInitialized = false;
  platform::WindowHandle mHWnd = nullptr;
  bool mIsWindowed = false;
  std::unique_ptr<DDImage> mScreenImage;
  std::set<DDImage*> mDDImageSet;
  bool mVideoOnlyDraw = false;
  std::int32_t mCursorWidth = 64;
  std::int32_t mCursorHeight = 64;
  // The latest mouse position (written by the cursor thread) and where the
  // cursor now stands on the screen or in the frame.
  std::atomic<std::int32_t> mCursorX{0};
  std::atomic<std::int32_t> mCursorY{0};
  std::atomic<std::int32_t> mCursorDrawnX{0};
  std::atomic<std::int32_t> mCursorDrawnY{0};
  std::shared_ptr<BaseCursorDrawer> mCursorDrawer;
  bool mHasOldCursorArea = false;  // the old cursor area holds what lies under the drawn cursor
  platform::IDirectDrawSurface* mOldCursorArea = nullptr;
  platform::IDirectDrawSurface* mNewCursorArea = nullptr;
  std::unique_ptr<DDImage> mOldCursorAreaImage;
  std::unique_ptr<DDImage> mNewCursorAreaImage;
  std::string mErrorString;
  // Where the window's client area starts on the screen, as the main thread
  // last saw it (the cursor thread may not ask the windowing).
  std::atomic<std::int32_t> mClientOriginX{0};
  std::atomic<std::int32_t> mClientOriginY{0};

 private:
  // Where a cursor at (x, y) shows inside `limit` (visible, in the surface's
  // coordinates) and which part of a cursor area that is (area).
  struct CursorPlace {
    Rect visible;
    Rect area;
  };

  int InitWindowed(platform::WindowHandle window);
  int InitFullScreen(platform::WindowHandle window);
  // A surface of the size and capabilities.
  platform::HRESULT CreatePlainSurface(int width, int height, std::uint32_t caps,
                                       platform::IDirectDrawSurface** surface);
  int AttachClipper(platform::WindowHandle window, const char* context);
  void ReadRefreshRate();
  int CreateCursorAreas();
  int ReadPixelFormat();
  void BuildSaturationTables();
  void ReadClientOrigin();
  void LogSize(const wchar_t* label, int width, int height, const Ratio& aspect);

  bool TearFreeBlit(const Rect& destination, platform::HRESULT& result);
  CursorPlace PlaceCursor(int x, int y, const Rect& limit, bool screenCoordinates) const;
  // Copies the surface's visible part into a cursor area; when that fails, once
  // more cut to the screen. Answers the last blit's result.
  platform::HRESULT SaveUnderCursor(platform::IDirectDrawSurface* area, CursorPlace& place,
                                    platform::IDirectDrawSurface* surface, const Rect& screen);
  Rect PrimaryRect();
  void DrawCursorAt(DDImage* image, int x, int y);
  // One blit (DDBLT_WAIT); the image over the destination follows the change.
  platform::HRESULT Blit(platform::IDirectDrawSurface* dest, const Rect& destRect, platform::IDirectDrawSurface* src,
                         const Rect& srcRect);
};

}  // namespace Kite
