/*
 * Takes the application object from construction to teardown: it prepares platform services,
 * windows, sound and music, runs the main loop, then dismantles what was built. The constructor
 * handles what needs no window, Init builds the rest once settings and command line are read,
 * Start blocks until the loop ends, and the destructor releases what remains. The flag
 * shutdownRequested links these stages: RequestShutdown sets it, and Init and Start return at once
 * if they find it set. A start that cannot go on ends the process rather than returning to its
 * caller.
 */
#include "engine/KiteAppBase.hpp"

#include <cstdlib>

#include "corva/LogChannel.hpp"
#include "corva/string_conversions.hpp"
#include "engine/BaseCursorDrawer.hpp"
#include "engine/DDInterface.hpp"
#include "engine/DSoundManager.hpp"
#include "engine/ImageLib.hpp"
#include "engine/Dialog.hpp"
#include "engine/D3DInterface.hpp"
#include "engine/Direct3DPath.hpp"
#include "engine/KiteAppServices.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/MusicInterface.hpp"
#include "engine/PakInterface.hpp"
#include "engine/RandomGenerator.hpp"
#include "engine/ResourceManager.hpp"
#include "engine/StatsOverlay.hpp"
#include "engine/WidgetManager.hpp"
#include "engine/path_utilities.hpp"
#include "engine/rasteriser/Rasteriser.hpp"
#include "engine/shell_cursors.hpp"
#include "engine/string_utilities.hpp"
#include "platform/Clock.hpp"
#include "platform/crt_random.hpp"
#include "platform/cursor.hpp"
#include "platform/debugger.hpp"
#include "platform/desktop.hpp"
#include "platform/file_system.hpp"
#include "platform/instance_mutex.hpp"
#include "platform/message_box.hpp"
#include "platform/process.hpp"
#include "platform/system_message_box.hpp"
#include "platform/thread.hpp"
#include "platform/window.hpp"

namespace Kite {

// Does not own the object. The constructor sets it early and the destructor clears it late, so
// objects released in between can still reach the application.
KiteAppBase* gAppBase = nullptr;

namespace {

corva::LogChannel channel("Kite.App", corva::log_channel_info, 0);

// The count is 32 bits wide and wraps, so compare ticks by unsigned subtraction: from 0xFFFFFFF0
// to 0x10 is 32 ms.
std::uint32_t Now() { return platform::clock().tick_count(); }

}  // namespace

KiteAppBase::KiteAppBase() {
  texts = {
      {"DIALOG_BUTTON_OK", L"OK"},
      {"DIALOG_BUTTON_CANCEL", L"CANCEL"},
      {"UPDATE_CHECK_TITLE", L"Update Check"},
      {"UPDATE_CHECK_BODY", L"Checking if there are any updates available for this product ..."},
      {"UP_TO_DATE_TITLE", L"Up to Date"},
      {"UP_TO_DATE_BODY", L"There are no updates available for this product at this time."},
      {"NEW_VERSION_TITLE", L"New Version"},
      {"NEW_VERSION_BODY",
       L"There is an update available for this product.  Would you like to visit the web site to download it?"},
  };
  gAppBase = this;
  gImageHost = this;
  d3dInterface = std::make_unique<D3DInterface>();

  const std::string executable = platform::executable_path();
  // A virtual call made during construction runs this class's version, not an override in a
  // derived class.
  productVersion = ReadFileVersion(executable);
  executableFolder = PathFolder(executable, false);

  startTick = Now();
  int width = 0;
  int height = 0;
  if (platform::screen_size(width, height)) {
    desktopWidth = width;
    desktopHeight = height;
  }
  lastDrawStart = Now();
  nextDrawAllowed = Now();

  ImageLib::LoadJPEG2000Codec();
  // Derived constructors have not run yet, so the prefix still has its default and the name is
  // kiteapp.dmo. A class that changes demoFilePrefix later must set demoFileName as well.
  demoFileName = demoFilePrefix + ".dmo";
  widgetManager = std::make_unique<WidgetManager>(this);
  resourceManager = std::make_unique<ResourceManager>(this);
  // From here on a crash is reported with the application's status and demo.
  ConnectAppServices(this);
}

KiteAppBase::~KiteAppBase() {
  ConnectAppServices(nullptr);
  for (auto& drawer : cursorDrawers) drawer.reset();
  // Does nothing if shut-down was already carried out. Otherwise the hooks it calls resolve to
  // this class, because the derived part is already gone.
  RequestShutdown();
  // Written only after a switch in this session, so otherwise the stored choice stays untouched.
  if (switched3DThisSession) RegistryWriteBoolean("Is3D", Is3DAccelerated());

  for (Dialog* dialog : dialogList) {
    // The widget manager must let go of the dialog before it is deleted, or it would keep a
    // dangling pointer. Deletion goes through dialogList alone; dialogMap is merely cleared, which
    // avoids a double delete.
    widgetManager->RemoveWidget(dialog);
    delete dialog;
  }
  dialogMap.clear();
  dialogList.clear();

  DestroyOwnWindow(invisibleWindow);
  // Resources hold images, fonts and sounds of the application.
  resourceManager.reset();
  widgetManager.reset();
  statsOverlay.reset();
  // The map owns these images through plain pointers, so clearing it would not free them.
  for (auto& [key, entry] : sharedImages) delete entry.image;
  sharedImages.clear();
  imageLinks.reset();
  displayInterface.reset();
  musicInterface.reset();
  soundManager.reset();
  // Goes after the sound manager, which Init created with this window.
  DestroyOwnWindow(mainWindow);

  WaitForLoadingThread();
  platform::destroy_cursor(handCursor);
  platform::destroy_cursor(dragCursor);
  ForgetLeftoverImages();
  gAppBase = nullptr;
  // Another object may have become the image host since construction; its registration must
  // survive.
  if (gImageHost == this) gImageHost = nullptr;
  ImageLib::FreeJPEG2000Codec();

  SaveDemoFile();

  platform::close_instance_mutex(instanceMutex);
  delete gPakInterface;
  gPakInterface = nullptr;

  // Widgets still queued for deletion go with the application.
  for (auto& [depth, widget] : safeDeleteList) delete widget;
}

void KiteAppBase::Init() {
  // Until this is set, RequestShutdown treats every calling thread as the main one.
  mainThreadId = platform::current_thread_id();
  if (shutdownRequested) return;

  // The display and the events come from SDL; without them nothing can run.
  if (!platform::start_windowing()) {
    std::string text =
        corva::narrow_string(GetString("APP_REQUIRES_DIRECTX", L"This program needs a display to show its window"));
    text += ": " + platform::windowing_problem() + ".";
    const std::string advice = corva::narrow_string(GetString("NO_DISPLAY_ADVICE", L""));
    if (!advice.empty()) text += "\n" + advice;
    EndWithError(text, noDisplayExitCode);
  }

  OnInitStarted();
  ReadFromRegistry();

  const std::string dataFolder = platform::special_folder_path(platform::csidl_common_appdata);
  if (!dataFolder.empty()) {
    // The trailing separator matters, because UserFolderPath appends names directly. With a data
    // folder of C:\Data, company A and product B, the demo kiteapp.dmo becomes
    // C:\Data\A\B\kiteapp.dmo.
    SetUserDataFolder(StripTrailingSeparator(dataFolder) + "\\" + companyName + "\\" + productName + "\\");
    demoFileName = UserFolderPath(demoFileName);
  }

  if (!commandLineParsed) ReadCommandLine();
  // Must precede the instance check below: with the flag cleared, HandleSecondInstance returns and
  // the screen saver runs beside the other instance.
  if (screensaverMode) singleInstance = false;
  if (!ChangeDirectoryHook(executableFolder)) platform::set_current_directory(executableFolder.c_str());
  // Follows the change of folder, since the pak is named without a path.
  if (gPakInterface != nullptr) gPakInterface->AddPakFile("main.pak");

  // HandleSecondInstance builds the same message and mutex names from productName. Change both
  // places together, or a second start can no longer reach the first.
  notifyMessage = platform::register_window_message(L"Notify" + WidenBytes(productName));
  bool alreadyRunning = false;
  instanceMutex = platform::create_instance_mutex(WidenBytes(productName) + L"Mutex", alreadyRunning);
  if (alreadyRunning) HandleSecondInstance();

  randomSeed = Now();
  SeedRandom(randomSeed);
  if (playingDemo) {
    std::string error;
    if (!OpenDemoForPlayback(error)) {
      playingDemo = false;
      EndWithError(error, demoNotPlayableExitCode);
    }
  }
  // The C library's sequence (the game's own draws) follows the same seed,
  // so that a played demo draws what its recording drew.
  platform::crt_srand(randomSeed);

  platform::register_window_class("MainWindow", platform::CS_DBLCLKS, WindowProc);
  platform::register_window_class("InvisWindow", 0, WindowProc);
  // A window of zero size, needed before the music interface is created on it below.
  invisibleWindow = platform::create_window(0, "InvisWindow", windowTitle, 0, 0, 0, 0, 0);
  // WindowProc is static and shared by both window classes, so a window carries its application in
  // its user data.
  platform::set_window_user_data(invisibleWindow, this);

  handCursor = CreateHandCursor();
  dragCursor = CreateDragCursor();
  OnCursorsCreated();

  widgetManager->SetMouseRects(Rect(0, 0, logicalWidth, logicalHeight), Rect(0, 0, logicalWidth, logicalHeight));
  // Software triangles are drawn from here on.
  InitRasterTable();
  MakeWindow();

  if (playingDemo) ReadDemoDisplayCommand();

  // A manager installed earlier by a derived class is kept. With noSound one is still requested,
  // but with a null window.
  if (soundManager == nullptr) soundManager = CreateSoundManager(noSound ? nullptr : mainWindow, useFmod);
  // The volume fields were filled before any manager existed, so each is applied again once its
  // manager has been made.
  SetSfxVolume(sfxVolume);
  musicInterface.reset(CreateMusicInterface(invisibleWindow));
  SetMusicVolume(musicVolume);

  if (screensaverMode) SetCursor(11);
  OnInitDone();
  initialized = true;
}

// Returns only when several instances are allowed; otherwise the process ends here, after waiting
// up to about three seconds for an answer.
void KiteAppBase::HandleSecondInstance() {
  if (!singleInstance) return;
  // The running instance answers once its message pump has the notice and
  // raises its window; one that cannot be reached or does not answer (it
  // hangs, or is still starting) cannot be raised, so the player is told.
  constexpr int answerMilliseconds = 3000;
  const bool answered =
      notifyMessage != 0 && platform::notify_instance_holder(WidenBytes(productName) + L"Mutex",
                                                             L"Notify" + WidenBytes(productName), 0, 0,
                                                             answerMilliseconds);
  // What this start found is in its own log: the running one's is its own.
  channel << productName << " is already running: "
          << (answered ? "its window is brought to the front" : "it does not answer, and the player is told")
          << "; this start ends" << std::endl;
  if (!answered) {
    const std::wstring text = GetString("ALREADY_RUNNING", WidenBytes(productName) + L" is already running.");
    platform::connect_system_message_boxes(nullptr);
    platform::message_box(nullptr, corva::narrow_string(text).c_str(), productName.c_str(), platform::MB_ICONWARNING);
  }
  TerminateApplication(0);
}

void KiteAppBase::Start() {
  if (shutdownRequested) return;
  StartCursorThread();
  if (autoStartLoadingThread) StartLoadingThread();

  platform::show_window(mainWindow, platform::SW_SHOW);
  platform::set_focus(mainWindow);

  loopRunning = true;
  // Starting these at the present keeps the time spent in Init from counting as elapsed since the
  // last input, mode switch or poll.
  lastInputTick = lastModeSwitchTick = lastTimerPollTick = Now();
  MainLoop();

  // Deletes widgets still queued when the loop ended.
  ProcessSafeDeleteList();
  loopRunning = false;
  WaitForLoadingThread();

  const std::uint32_t runTime = Now() - startTick;
  std::string statistics = FormatString("Seconds       = %g\r\n", runTime / 1000.0);
  statistics += FormatString("Sleep Count   = %d\r\n", sleepCount);
  statistics += FormatString("Update Count  = %d\r\n", updateCount);
  statistics += FormatString("Draw Count    = %d\r\n", drawCount.load());
  statistics += FormatString("Draw Time     = %d\r\n", drawTimeTotal);
  statistics += FormatString("Screen Blt    = %d\r\n", lastPresentTime);
  // Guards the division. The rate covers time spent drawing and presenting, not the whole run: 600
  // draws in 9000 + 1000 ms give 60.
  if (drawTimeTotal + lastPresentTime > 0)
    statistics += FormatString("Avg FPS       = %d\r\n", drawCount * 1000 / (drawTimeTotal + lastPresentTime));
  platform::output_debug_string(statistics.c_str());

  OnLoopEnded();
  WriteToRegistry();
}

// From another thread this only raises crossThreadShutdown and leaves the work to the main thread.
// On the main thread it runs once; later calls return early.
void KiteAppBase::RequestShutdown() {
  if (mainThreadId != 0 && platform::current_thread_id() != mainThreadId) {
    crossThreadShutdown = true;
    return;
  }
  if (shutdownRequested) return;
  stepAbort = true;
  // Set before OnShutdown, so a hook that requests shut-down again does not recurse.
  shutdownRequested = true;
  OnShutdown();
  if (playingDemo) {
    // Done before the registry write below, so the settings are saved with these volumes in place.
    SetMusicVolume(demoMusicVolume);
    SetSfxVolume(demoSfxVolume);
  }
  while (cursorThreadRunning) platform::sleep_ms(10);
  if (musicInterface != nullptr) musicInterface->StopAllMusic();
  // Only a full-screen window has a display mode to give back, and a start that ended early may
  // have no display at all.
  if (mainWindow != nullptr && !framedWindow && displayInterface != nullptr && displayInterface->mDD != nullptr)
    displayInterface->mDD->RestoreDisplayMode();
  platform::show_window(mainWindow, platform::SW_HIDE);
  // Without this check, a shut-down before the settings were read could overwrite the stored ones
  // with defaults.
  if (registryLoaded) WriteToRegistry();
}

// The handover decides first, whatever the counters say. A total of zero yields 0, which also
// avoids dividing by it. Progress 30 of 120 gives 0.25, and 130 of 120 is capped at 1.
double KiteAppBase::GetLoadingProgress() {
  if (loadingHandedOver) return 1.0;
  if (!loadingThreadStarted || loadingTotal == 0) return 0.0;
  return std::min(1.0, static_cast<double>(loadingProgress) / loadingTotal);
}

// Folds dialog and button into one id for ButtonPressed: dialog 5 gives 2005 for button 1000 and
// 3005 for button 1001; other buttons are ignored. Dialog ids 1000 apart collide, as dialog 1005
// with button 1000 also gives 3005.
void KiteAppBase::DialogButtonPressed(int dialogId, int buttonId) {
  if (buttonId == 1000) ButtonPressed(dialogId + 2000);
  if (buttonId == 1001) ButtonPressed(dialogId + 3000);
}

// Must use the same offsets as DialogButtonPressed, so that a press and its release carry one id.
void KiteAppBase::DialogButtonReleased(int dialogId, int buttonId) {
  if (buttonId == 1000) ButtonReleased(dialogId + 2000);
  if (buttonId == 1001) ButtonReleased(dialogId + 3000);
}

std::string KiteAppBase::UserFolderPath(const std::string& name) {
  // A name with a drive or a root of its own stays as it is.
  const bool absolute = (name.size() >= 2 && name[1] == ':') || (name.size() >= 3 && name[2] == '\\') ||
                        (!name.empty() && name[0] == '/');
  return absolute ? name : UserDataFolder() + name;
}

// Takes the handle by reference and nulls it, so a repeated call does nothing.
void KiteAppBase::DestroyOwnWindow(WindowHandle& window) {
  if (window == nullptr) return;
  // The window no longer reaches the application while it goes.
  platform::set_window_user_data(window, nullptr);
  platform::destroy_window(window);
  window = nullptr;
}

std::unique_ptr<SoundManager> KiteAppBase::CreateSoundManager(WindowHandle window, bool fmod) {
  return std::make_unique<DSoundManager>(window, fmod);
}

// The application's destructor does not run on this path, so its steps, such as SaveDemoFile, are
// not performed.
void KiteAppBase::TerminateApplication(int code) { std::exit(code); }

}  // namespace Kite
