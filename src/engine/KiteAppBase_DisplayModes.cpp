// Making the main window for the requested mode, initialising the display on
// it with its fall-backs, and switching between window and full screen and
// between the 3-D and the software path.
#include <numeric>

#include "corva/LogChannel.hpp"
#include "corva/string_conversions.hpp"
#include "engine/DDImage.hpp"
#include "engine/DDInterface.hpp"
#include "engine/SoundManager.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/WidgetManager.hpp"
#include "engine/string_utilities.hpp"
#include "platform/Clock.hpp"
#include "platform/desktop.hpp"
#include "platform/registry.hpp"
#include "platform/system_message_box.hpp"
#include "platform/window.hpp"

namespace Kite {

using namespace platform;

namespace {

// Builds the main window for the wanted mode, initialises the display on it and, when that fails,
// retries in the other screen mode or without 3-D. Mode changes set the flags first and then
// rebuild the window, while a change of 3-D alone keeps the window and only initialises the
// display again. The refusal flags remember which screen mode has failed and steer later attempts.
// After a successful set-up the images are bound anew and the widget manager receives the current
// screen image, since both depend on the display that was just initialised.
constexpr std::uint32_t framedStyle = WS_POPUP | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
// Visible from the moment it is created. The framed style lacks WS_VISIBLE, so that window can be
// moved into place before ChangeScreenMode shows it.
constexpr std::uint32_t fullScreenStyle = WS_POPUP | WS_VISIBLE;
constexpr std::uintptr_t mousePollTimer = 100;

corva::LogChannel channel("Kite.Display", corva::log_channel_info, 0);

// Two sizes are in the same ratio when both reduce to the same pair.
bool SameRatio(int width, int height, int ratioWidth, int ratioHeight) {
  // 1920 x 1200 has the divisor 240 and reduces to 8:5, just as 16:10 does with 2. The comparison
  // is exact: 1366 x 768 reduces to 683:384 and does not match 16:9.
  const int divisor = std::gcd(width, height);
  const int ratioDivisor = std::gcd(ratioWidth, ratioHeight);
  // The divisor is 0 only when both numbers of a pair are 0; such a pair has no ratio and must not
  // be divided.
  if (divisor == 0 || ratioDivisor == 0) return false;
  return width / divisor == ratioWidth / ratioDivisor && height / divisor == ratioHeight / ratioDivisor;
}

}  // namespace

bool KiteAppBase::IsNonStandardAspect() { return !SameRatio(logicalWidth, logicalHeight, 4, 3); }

bool KiteAppBase::IsWideDesktop() {
  return SameRatio(desktopWidth, desktopHeight, 16, 10) || SameRatio(desktopWidth, desktopHeight, 15, 9);
}

bool KiteAppBase::Is3DAccelerated() { return displayInterface != nullptr && displayInterface->mIs3D; }

// Can be entered again through ChangeScreenMode when the display refuses the current mode, so the
// window, the sizes and the flags have to be consistent before InitDisplay is called.
void KiteAppBase::MakeWindow() {
  if (mainWindow != nullptr) {
    DestroyOwnWindow(mainWindow);
    // The old screen image belongs to the window that has just gone, so the widget manager must
    // not keep it until a new one is attached.
    widgetManager->screenImage = nullptr;
  }
  // Puts back the size that an earlier ChooseAlternativeSize replaced. Without this the next
  // choice would start from the alternative size and centre the content wrongly.
  if (savedWidth > 0) {
    logicalWidth = savedWidth;
    savedWidth = 0;
  }
  if (savedHeight > 0) {
    logicalHeight = savedHeight;
    savedHeight = 0;
  }
  contentOffset[0] = contentOffset[1] = 0;
  ChooseAlternativeSize();

  if (playingDemo || windowed) {
    CreateFramedWindow();
  } else {
    mainWindow = create_window(WS_EX_TOPMOST, "MainWindow", windowTitle, fullScreenStyle, 0, 0, logicalWidth,
                               logicalHeight);
    framedWindow = false;
    channel << "Full screen: " << full_screen_description(mainWindow) << std::endl;
  }
  set_window_user_data(mainWindow, this);
  connect_system_message_boxes(mainWindow);

  // Made only once and then kept when the window is rebuilt, along with its 3-D setting.
  if (displayInterface == nullptr) {
    displayInterface = std::make_unique<DDInterface>(this);
    displayInterface->mCursorWidth = cursorAreaWidth;
    displayInterface->mCursorHeight = cursorAreaHeight;
    int wish = 0;
    // Only the presence of the value counts here: what was read is not used, and want3D decides.
    // Without the value the interface keeps its own default.
    if (RegistryReadInteger("Is3D", wish)) displayInterface->mIs3D = want3D;
  }

  const int result = InitDisplay();
  // The 3-D path failed its set-up: the next start does not try it again.
  if (result == DDInterface::RESULT_3D_FAIL) DeleteRegistryValue(L"Is3D");

  if (windowed && result == DDInterface::RESULT_INVALID_COLORDEPTH) {
    // Full screen has already failed, so there is no other mode to turn to and the program ends
    // with a message.
    if (fullScreenRefused) {
      const std::wstring text = GetString("PLEASE_SET_COLOR_DEPTH", L"Please set your desktop color depth to 16 bit.");
      EndWithError(corva::narrow_string(text), displayFailedExitCode);
    }
    // From now on ChangeScreenMode turns each request for a window into one for full screen.
    windowedRefused = true;
    ChangeScreenMode(false);
    return;
  }
  if (!windowed && (result == DDInterface::RESULT_EXCLUSIVE_FAIL || result == DDInterface::RESULT_DISPCHANGE_FAIL)) {
    fullScreenRefused = true;
    ChangeScreenMode(true);
  } else if (result == DDInterface::RESULT_3D_FAIL) {
    Switch3D(false, true);
    return;
  } else if (result != DDInterface::RESULT_OK) {
    // Any other failure with 3-D on gets another attempt on the software path before it is treated
    // as final.
    if (Is3DAccelerated()) {
      Switch3D(false, true);
      return;
    }
    FailDisplayInit(result);
  }
  FinishWindow();
}

// Swaps in the alternative size when the logical size is not 4:3 and does not suit the desktop, or
// whenever it is forced. A wide desktop in full screen keeps the original if such a display mode
// exists; a window keeps it if it is narrower than the desktop.
void KiteAppBase::ChooseAlternativeSize() {
  if (altWidth <= 0 || altHeight <= 0) return;
  bool use = false;
  if (IsNonStandardAspect() && !forceAltSize) {
    use = true;
    if (IsWideDesktop() && !windowed) {
      if (has_display_mode(logicalWidth, logicalHeight)) use = false;
    } else if (windowed && logicalWidth < desktopWidth) {
      use = false;
    }
  }
  if (!use && !forceAltSize) return;
  // Half the difference on each side: with 1280 across and an alternative of 800 the offset is
  // 240. It must be worked out before the logical size is overwritten.
  contentOffset[0] = (logicalWidth - altWidth) / 2;
  contentOffset[1] = (logicalHeight - altHeight) / 2;
  savedWidth = logicalWidth;
  savedHeight = logicalHeight;
  logicalWidth = altWidth;
  logicalHeight = altHeight;
}

void KiteAppBase::CreateFramedWindow() {
  const int width = logicalWidth;
  const int height = logicalHeight;
  ScreenRect area;
  if (!work_area(area)) area = ScreenRect{0, 0, desktopWidth, desktopHeight};
  int x = 64;
  int y = 64;
  if (storedWindowX != -1) {
    // Kept 4 pixels inside the work area.
    x = std::max(storedWindowX, area.left + 4);
    y = std::max(storedWindowY, area.top + 4);
    // The right and bottom limits are applied last and so win if the window does not fit. With a
    // work area ending at 1920 and a width of 800, a stored x of 1500 becomes 1920 - 800 - 4 =
    // 1116.
    if (x + width >= area.right - 4) x = area.right - width - 4;
    if (y + height >= area.bottom - 4) y = area.bottom - height - 4;
  }
  mainWindow = create_window(0, "MainWindow", windowTitle, framedStyle, x, y, width, height);
  if (storedWindowX == -1) {
    // Centred across, with 38.2 % of the free height above it.
    x = (area.right - area.left - width) / 2 + area.left;
    // In a work area 1040 high, a window of 600 leaves 440 free, and 168 of that goes above it.
    y = static_cast<int>((area.bottom - area.top - height) * 0.382) + area.top;
    move_window(mainWindow, x, y, width, height);
  }
  framedWindow = true;
}

void KiteAppBase::FailDisplayInit(int result) {
  std::wstring text = GetString("FAILED_INIT_DIRECTDRAW", L"Failed to initialize DirectDraw: ");
  text += WidenBytes(DDInterface::ResultName(result));
  text += L" ";
  if (displayInterface != nullptr) text += WidenBytes(displayInterface->mErrorString);
  EndWithError(corva::narrow_string(text), displayFailedExitCode);
}

// Runs once the display is ready, because attaching the screen image needs an initialised
// interface. A minimised state is undone here, since the new window replaces the minimised one.
void KiteAppBase::FinishWindow() {
  active = active_window() == mainWindow;
  if (minimized) {
    if (muteWhenUnfocused) Unmute(true);
    minimized = false;
    UpdateFocus();
  }
  AttachScreenImage();
  // The timer is tied to the window, so each new window needs its own.
  set_timer(mainWindow, mousePollTimer, static_cast<std::uint32_t>(frameTime));
}

// Everything is marked dirty because the new screen image holds nothing the widgets have drawn.
void KiteAppBase::AttachScreenImage() {
  RebindImages();
  widgetManager->screenImage = displayInterface != nullptr ? displayInterface->GetScreenImage() : nullptr;
  widgetManager->MarkAllDirty();
}

// Surfaces held by images are dropped before the interface is initialised, as they belong to the
// previous set-up. On failure it returns the result code and leaves the mouse rectangles as they
// were.
int KiteAppBase::InitDisplay() {
  OnBeforeDisplayInit();
  DropImageSurfaces();
  const int result = displayInterface != nullptr ? displayInterface->Init(mainWindow, framedWindow)
                                                 : static_cast<int>(DDInterface::RESULT_FAIL);
  // Comes before the result is checked, so a demo also records attempts that failed.
  RecordDisplayCommand();
  if (result != DDInterface::RESULT_OK) return result;
  const DDInterface& display = *displayInterface;
  // Centres the display area within the logical size: 800 against a display width of 640 gives an
  // x of 80. The position is negative when the display is the larger one.
  centringRect = Rect((logicalWidth - display.mWidth) / 2, (logicalHeight - display.mHeight) / 2, display.mWidth,
                      display.mHeight);
  widgetManager->SetMouseRects(centringRect, display.mPresentationRect);
  OnAfterDisplayInit();
  return DDInterface::RESULT_OK;
}

void KiteAppBase::RecordDisplayCommand() {
  if (displayInterface != nullptr) refreshRate = static_cast<std::int32_t>(displayInterface->mRefreshRate);
  if (!recordingDemo) return;
  // Whatever plays a demo back has to read the same sequence: the header, the windowed flag, then
  // the refresh rate cut to one byte.
  WriteDemoCommandHeader(false, DEMO_DISPLAY);
  demoBuffer.WriteBoolean(windowed);
  demoBuffer.WriteByte(static_cast<std::uint8_t>(refreshRate));
}

void KiteAppBase::ChangeScreenMode(bool wantWindowed, bool wish3D, bool force) {
  if (windowedRefused) wantWindowed = false;
  // With the screen mode unchanged, only the 3-D setting can differ, and the existing window is
  // kept.
  if (wantWindowed == windowed && !force) {
    Switch3D(wish3D, true);
    return;
  }
  // The setting is only stored here, because MakeWindow initialises the display anyway and reads
  // the windowed flag set next.
  Switch3D(wish3D, false);
  windowed = wantWindowed;
  MakeWindow();
  if (urlLaunchPending) {
    // The browser keeps the focus.
    show_window(mainWindow, SW_SHOWNOACTIVATE);
  } else {
    show_window(mainWindow, SW_SHOWNORMAL);
    set_foreground_window(mainWindow);
  }
  // The sound manager still refers to the old window and has to be given the new one.
  if (soundManager != nullptr) soundManager->SetCooperativeWindow(mainWindow, windowed);
  lastModeSwitchTick = platform::clock().tick_count();
}

void KiteAppBase::ChangeScreenMode(bool wantWindowed) { ChangeScreenMode(wantWindowed, Is3DAccelerated(), false); }

// Rebuilds the window in the current mode; the force flag gets past the check for an unchanged
// mode.
void KiteAppBase::ChangeScreenMode() { ChangeScreenMode(windowed, Is3DAccelerated(), true); }

// Does nothing without an interface or when the setting is already right, which also ends the
// fall-back from Set3D after one step.
void KiteAppBase::Switch3D(bool on, bool reinitialise) {
  if (displayInterface == nullptr || on == displayInterface->mIs3D) return;
  Set3D(on, reinitialise);
}

void KiteAppBase::Set3D(bool on, bool reinitialise) {
  switched3DThisSession = true;
  displayInterface->mIs3D = on;
  want3D = on;
  if (!reinitialise) return;
  const int result = InitDisplay();
  // If 3-D cannot be started, the software path is tried once. That second call has on == false,
  // so a further failure ends in FailDisplayInit.
  if (on && result != DDInterface::RESULT_OK) {
    Switch3D(false, reinitialise);
    return;
  }
  if (result != DDInterface::RESULT_OK) FailDisplayInit(result);
  AttachScreenImage();
}

void KiteAppBase::SetScreenInVideoMemory(bool videoMemory) {
  if (videoMemory == videoMemoryScreen) return;
  videoMemoryScreen = videoMemory;
  if (displayInterface != nullptr) displayInterface->SetVideoOnlyDraw(videoMemory);
  // Fetched again after the switch, so the widget manager does not go on drawing to an earlier
  // screen image.
  widgetManager->screenImage = displayInterface != nullptr ? displayInterface->GetScreenImage() : nullptr;
  widgetManager->MarkAllDirty();
}

}  // namespace Kite
