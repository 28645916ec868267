#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/Buffer.hpp"
#include "engine/ButtonListener.hpp"
#include "engine/CriticalLock.hpp"
#include "engine/DialogListener.hpp"
#include "engine/ImageHost.hpp"
#include "engine/ImageLinkRegistry.hpp"
#include "engine/Ratio.hpp"
#include "engine/Rect.hpp"
#include "engine/SharedImage.hpp"
#include "engine/screen_saver_filter.hpp"
#include "platform/window_messages.hpp"

namespace platform {
struct WindowObject;
struct CursorObject;
struct InstanceMutexObject;
enum class RegistryRoot;
}  // namespace platform

namespace Kite {

class SoundManager;
class BaseCursorDrawer;
class DDInterface;
class Dialog;
class Direct3DPath;
class MemoryImage;
class MusicInterface;
class PanelCanvas;
class ResourceManager;
class StatsOverlay;
class Widget;
class WidgetManager;

using WindowHandle = platform::WindowObject*;
using CursorHandle = platform::CursorObject*;

// A named point of a played demo.
struct DemoMarker {
  std::string name;
  std::int32_t updateCount = 0;
};

// A window message waiting for ProcessDeferredMessages.
struct DeferredMessage {
  WindowHandle window = nullptr;
  std::uint32_t message = 0;
  platform::WPARAM wparam = 0;
  platform::LPARAM lparam = 0;
};

// What one draw cost the display; the display adds to the current figures.
struct DrawCounters {
  std::int32_t triangles = 0;
  double texels = 0;
  double pixels = 0;
  std::int32_t drawCalls = 0;
};

// Demo command kinds (mouse flag 0); the mouse commands are 0 (relative move)
// and 1 (button) with the mouse flag set.
enum DemoCommand : int {
  DEMO_MOUSE_ABSOLUTE = 0,
  DEMO_ACTIVATE = 1,
  DEMO_MINIMIZE = 2,
  DEMO_KEY_DOWN = 3,
  DEMO_KEY_UP = 4,
  DEMO_CHARACTER = 5,
  DEMO_CLOSE = 6,
  DEMO_MOUSE_ENTER = 7,
  DEMO_MOUSE_EXIT = 8,
  DEMO_LOADING_DONE = 9,
  DEMO_REGISTRY_READ = 11,
  DEMO_REGISTRY_WRITE = 12,
  DEMO_FILE_READ = 15,
  DEMO_HTTP_RESULT = 17,
  DEMO_SYNC_BUFFER = 18,
  DEMO_MOUSE_WHEEL = 21,
  DEMO_DISPLAY = 23,
  DEMO_FILLER = 31,
};
enum DemoMouseCommand : int { DEMO_MOUSE_MOVE = 0, DEMO_MOUSE_BUTTON = 1 };

// The engine's application object: one per process, made by the entry
// function as the most derived class, initialised once, started once and
// destroyed after its main loop. It owns the windows, the display and sound
// interfaces, the widget manager, the registry settings and the demo recorder
// and player. The application layer and the game override single steps
// through its virtual operations, and read and set its fields directly.
//
// Everything runs on the main thread except RequestShutdown (any thread), the
// cursor thread and the loading thread; the fields those threads share are
// atomic.
class KiteAppBase : public ButtonListener, public DialogListener, public ImageHost {
 public:
  KiteAppBase();
  ~KiteAppBase() override;
  KiteAppBase(const KiteAppBase&) = delete;
  KiteAppBase& operator=(const KiteAppBase&) = delete;

  // ---- Main loop and frame timing --------------------------------------
  virtual bool Process(bool allowSleep);
  virtual bool ProcessUnfixed();
  virtual void UpdateFrames();
  virtual bool DoUpdateFrames();
  virtual void UpdateFractionalFrame(float fraction);

  // ---- Window creation, cursors, image registry ------------------------
  virtual void MakeWindow();
  virtual void ApplyCursor();
  virtual void RebindImages();
  virtual void DropImageSurfaces();
  virtual void PurgeImageData();
  virtual void OnLoadingHandover() {}

  // ---- Life cycle hooks -----------------------------------------------
  virtual MusicInterface* CreateMusicInterface(WindowHandle window);
  virtual void OnInitDone() {}
  virtual void OnShutdown() {}
  virtual void OnLoopEnded() {}
  virtual void LoadingThreadProc() {}
  virtual void WriteToRegistry();
  virtual void ReadFromRegistry();
  virtual Dialog* NewDialog(int id, bool modal, const std::wstring& header, const std::wstring& lines,
                            const std::wstring& footer, int buttonMode);
  virtual void OnCursorsCreated() {}

  // ---- Message boxes, dialogs, URL launch, system information ----------
  virtual void EnterSystemDialog();
  virtual void LeaveSystemDialog();
  virtual int ShowMessageBox(const std::wstring& text, const std::wstring& caption, unsigned flags);
  virtual int ShowMessageBox(const std::string& text, const std::string& caption, unsigned flags);
  virtual void ShowErrorBox(const std::wstring& text);
  virtual void ShowErrorBox(const std::string& text);
  virtual void LogScreenSaverError(const std::string& text);
  virtual void QueueWidgetDeletion(Widget* widget);
  virtual void UrlLaunchFailed(const std::string& url);
  virtual void UrlLaunchConfirmed(const std::string& url);
  virtual bool LaunchUrl(const std::string& url, bool shutdownAfterwards);
  virtual std::string ReadFileVersion(const std::string& path);
  virtual void HideMainWindow();
  virtual std::string BuildSystemInfoText();
  // Extra form fields of an uploaded crash report; none in the engine.
  virtual void AddCrashReportFields(std::map<std::string, std::string>& fields) { (void)fields; }

  // ---- Shut-down, command line, start and initialisation ---------------
  virtual void RequestShutdown();
  virtual void ReadCommandLine();
  virtual void SplitCommandLine(const std::string& text);
  virtual void ParseCommandLine(const std::string& name, const std::string& value);
  // "-playnum": the demo recorded `back` numbered demos before the newest
  // one and it (1: the newest), or when fewer are kept, the words that say
  // so (demoNumberMissing).
  void ChooseNumberedDemo(const std::string& option, int back);
  // A switch the program does not take, or a value it refuses: `allowed`
  // says in words what the switch takes (empty for a switch not known at
  // all). The start ends once the whole command line has been read, so that
  // every switch has had its say in whether anyone is there to answer.
  void RefuseCommandLineParameter(const std::string& name, const std::string& value,
                                  const std::string& allowed = std::string());
  // Ends the start when a switch was refused (EndWithError, with
  // refusedCommandLineExitCode), naming each refusal.
  void EndIfCommandLineRefused();
  // Ends the process after an error that leaves it nothing to do: the text
  // is written on standard error and in the log, and shown in the error box
  // unless the run is unattended; then the process ends with the code.
  [[noreturn]] void EndWithError(const std::string& text, int exitCode);
  // True when nobody may be there to answer a box: no display to show one
  // on. An application adds its own unattended runs.
  virtual bool IsUnattendedRun();
  virtual void HandleNotifyMessage(platform::WPARAM wparam, platform::LPARAM lparam);
  virtual void HandleSecondInstance();
  virtual void Start();
  virtual void Init();
  virtual void OnBeforeDisplayInit() {}
  virtual void OnAfterDisplayInit() {}
  // False lets Init make the folder current.
  virtual bool ChangeDirectoryHook(const std::string& folder) {
    (void)folder;
    return false;
  }

  // ---- Sound volumes ---------------------------------------------------
  virtual void PlaySampleAt(int soundId, int pan);
  virtual void PlaySample(int soundId);
  virtual double GetMasterVolume();
  virtual double GetMusicVolume();
  virtual double GetSfxVolume();
  virtual bool IsMuted();
  virtual void SetMasterVolume(double volume);
  virtual void SetMusicVolume(double volume);
  virtual void SetSfxVolume(double volume);
  virtual void Mute(bool automatic);
  virtual void Unmute(bool automatic);
  virtual double GetLoadingProgress();

  // ---- Images ------------------------------------------------------------
  // The image of a file, owned by the caller; null when it cannot be read.
  virtual MemoryImage* GetImage(const std::string& fileName, bool commitBits);
  virtual SharedImageHandle AcquireSharedImage(const std::string& fileName, const std::string& variant,
                                               bool* created);

  // ---- Display modes -----------------------------------------------------
  virtual void ChangeScreenMode(bool windowed, bool want3D, bool force);
  virtual void ChangeScreenMode(bool windowed);
  virtual void ChangeScreenMode();
  virtual void SetScreenInVideoMemory(bool videoMemory);

  // ---- The engine's dialogs ------------------------------------------------
  virtual Dialog* ShowDialog(int id, bool modal, const std::wstring& header, const std::wstring& lines,
                             const std::wstring& footer, int buttonMode);
  virtual Dialog* FindDialog(int id);
  virtual void AddDialog(Dialog* dialog);
  virtual void AddDialog(int id, Dialog* dialog);
  virtual bool RemoveDialog(Dialog* dialog);
  virtual bool RemoveDialog(int id);
  virtual bool RemoveDialog(int id, bool removeWidget, bool deleteWidget);
  virtual int GetDialogCount();
  virtual void OnDialogAdded() {}
  virtual void OnModalDialogRemoved() {}

  // ---- Focus and keys ----------------------------------------------------
  virtual void GotFocus() {}
  virtual void LostFocus() {}
  virtual bool IsSysCharHandled(int character);
  virtual bool DebugKeyDown(int virtualKey);
  // True swallows the key before anything else sees it.
  virtual bool PreviewKeyDown(int virtualKey, bool ctrl, bool alt) {
    (void)virtualKey;
    (void)ctrl;
    (void)alt;
    return false;
  }
  virtual void OnCloseRequest() {}
  // A played demo's input command as the window message it was recorded
  // from (the mouse in window coordinates, as the window gives it), for the
  // layers above that take the window's input besides the widgets: while a
  // demo plays they take it from here and ignore the window's own.
  virtual void OnDemoInput(std::uint32_t message, platform::WPARAM wparam, platform::LPARAM lparam) {
    (void)message;
    (void)wparam;
    (void)lparam;
  }
  // A demo file that a crash report attaches instead of the one being recorded.
  virtual std::string GetCrashDemoFile() { return {}; }

  // ---- Drawing and the loop's steps ----------------------------------------
  virtual bool DrawDirtyStuff();
  virtual void Redraw(const Rect* rect);
  virtual void OnInitStarted() {}
  virtual void MainLoop();
  virtual bool UpdateAppStep(bool& updated);
  virtual bool UpdateApp();
  virtual bool CanRestoreWindow() { return !windowDisabled; }

  // ---- DialogListener ----------------------------------------------------
  void DialogButtonPressed(int dialogId, int buttonId) override;
  void DialogButtonReleased(int dialogId, int buttonId) override;

  // ---- Non-virtual operations ------------------------------------------------
  // Window and input.
  static platform::LRESULT WindowProc(WindowHandle window, std::uint32_t message, platform::WPARAM wparam,
                                      platform::LPARAM lparam);
  void ProcessDeferredMessages();
  void UpdateFocus();
  void ClearKeyStates();
  // Display modes.
  int InitDisplay();
  void RecordDisplayCommand();
  void Switch3D(bool on, bool reinitialise);
  bool Is3DAccelerated() override;
  bool Is3DAvailable() { return true; }
  bool IsNonStandardAspect();
  bool IsWideDesktop();
  std::int32_t* GetContentOffset() { return contentOffset; }
  // Cursors and worker threads.
  void SetCursor(int kind);
  int GetCursor() { return cursorKind; }
  // How many times the cursor has been set: lets one who set it tell
  // whether anyone has set it since.
  std::uint32_t GetCursorSetCount() const { return cursorSetCount; }
  void EnableCustomCursors(bool enabled);
  void SetCursorImage(int kind, std::shared_ptr<BaseCursorDrawer> drawer);
  void StartCursorThread();
  void StartLoadingThread();
  void WaitForLoadingThread();
  // While the game waits for loads on other threads (a level, from its
  // making through the change of screens and its loading screen to its
  // start), frames are drawn as during the start-up loading, some 20 a
  // second, and those held back are not drawn at all.
  // Ending the wait lets the next frame be drawn at once.
  void SetWaitingForLoads(bool waiting);
  // Loop helpers.
  void ResetFrameClock();
  void AccumulateElapsed();
  void ProcessSafeDeleteList();
  // Texts.
  std::wstring GetString(const std::string& key, const std::wstring& defaultText);
  void SetString(const std::string& key, const std::wstring& text);
  // Image registry and shared images (what images need of the application).
  void AddMemoryImage(MemoryImage* image) override;
  void RemoveMemoryImage(MemoryImage* image) override;
  void ForgetLeftoverImages();
  void Remove3DData(MemoryImage* image) override;
  const NativeDisplay* GetNativeDisplay() override;
  bool ReadBackImageBits(MemoryImage* image) override;
  void ReleaseImageLink(Image* texture) override;
  void NoteUnusedSharedImages() override { sharedImagesReleased = true; }
  MemoryImage* CopyImage(MemoryImage* source);
  MemoryImage* CopyImageRect(MemoryImage* source, const Rect& rect);
  void CleanSharedImages();
  // The lock of the image list and the shared images: the display's once it
  // exists, the application's own before.
  CriticalLock& ImageListLock();
  // Clipboard.
  void CopyToClipboard(const std::string& text);
  std::string GetClipboard();
  // Registry settings.
  bool WriteRegistryValue(const std::string& name, std::uint32_t type, const void* data, std::uint32_t size);
  bool RegistryWriteString(const std::string& name, const std::string& text);
  bool RegistryWriteInteger(const std::string& name, int value);
  bool RegistryWriteBoolean(const std::string& name, bool value);
  bool ReadRegistryValue(const std::string& name, std::uint32_t& type, std::uint8_t* data, std::uint32_t& size,
                         platform::RegistryRoot root);
  bool RegistryRead(const std::string& name, std::uint32_t& type, std::uint8_t* data, std::uint32_t& size);
  bool RegistryReadInteger(const std::string& name, int& value);
  bool RegistryReadBoolean(const std::string& name, bool& value);
  void DeleteRegistryValue(const std::wstring& name);
  // The registry alone, neither recorded nor played back.
  bool RegistryWriteDirect(const std::string& name, std::uint32_t type, const void* data, std::uint32_t size);
  bool RegistryReadDirect(const std::string& name, std::uint32_t& type, std::uint8_t* data, std::uint32_t& size,
                          platform::RegistryRoot root);
  // Demo recording and playback. A transfer or a crash report that joins the
  // command stream writes its command with WriteDemoCommandHeader and its
  // payload into demoBuffer; a reader checks the pending command with
  // ReadDemoHeader and PendingDemoCommandIs, reads its payload from demoBuffer
  // and then takes it with TakeDemoCommand.
  bool OpenDemoForPlayback(std::string& errorText);
  void SaveDemoFile();
  void WriteDemoDelta();
  void WriteDemoCommandHeader(bool mouse, int kind);
  bool ReadDemoHeader();
  // Too few bits are left for another command: the played demo is over.
  bool DemoStreamAtEnd() const;
  bool PendingDemoCommandIs(bool mouse, int kind) const { return commandIsMouse == mouse && commandKind == kind; }
  void TakeDemoCommand() { needHeader = true; }
  void ProcessDemoCommands();
  void PassBufferThroughDemo(Buffer& buffer);
  void DemoSyncString(std::string& text);
  bool ReadBufferFromFile(const std::string& fileName, Buffer* buffer, bool noDemo);
  // Recording is live: a demo is recorded and no shut-down is under way.
  bool RecordingInput() const { return recordingDemo && !shutdownRequested; }
  // A name with a drive or a root of its own as it stands, any other in the
  // user data folder.
  static std::string UserFolderPath(const std::string& name);
  // Diagnostics.
  void TakeScreenshot();
  void DumpImages();
  void ShowVideoStats();
  void CheckIdle(std::uint32_t now);
  // The developer overlay, made at its first use.
  StatsOverlay& Overlay();
  // A panel of the overlay: an opaque, volatile display image.
  virtual std::unique_ptr<PanelCanvas> NewPanelCanvas();

  // Ends the process with the code through the standard exit: static objects
  // are destroyed, the application object is not.
  [[noreturn]] static void TerminateApplication(int code);
  // The statuses of a start that cannot go on, told apart from every result
  // of a run (the codes of sysexits): a refused switch (EX_USAGE); a demo to
  // play that is not there or cannot be played (EX_NOINPUT); no display to
  // show the window on (EX_UNAVAILABLE).
  static constexpr int refusedCommandLineExitCode = 64;
  static constexpr int demoNotPlayableExitCode = 66;
  static constexpr int noDisplayExitCode = 69;
  // A display that cannot be set up in any mode ends the process as one lost
  // while it runs does.
  static constexpr int displayFailedExitCode = 1;

  // ---- Identity and folders ------------------------------------------------
  std::string companyName;
  std::string productName = "Product";
  std::wstring windowTitle = L"KiteApp";
  std::string executableFolder;
  std::string productVersion;
  std::uint32_t randomSeed = 0;
  std::uint32_t startTick = 0;
  std::uint32_t mainThreadId = 0;
  std::string registryKey;
  bool lastShutdownClean = true;
  std::string demoFilePrefix = "kiteapp";
  std::string demoFileName;
  // Why no demo file answers "-playnum" (more asked back than are kept);
  // empty when demoFileName names the demo to play.
  std::string demoNumberMissing;
  std::vector<DemoMarker> demoMarkers;

  // ---- Window and display ----------------------------------------------------
  std::int32_t logicalWidth = 640;
  std::int32_t logicalHeight = 480;
  std::int32_t altWidth = 0;
  std::int32_t altHeight = 0;
  std::int32_t savedWidth = 0;
  std::int32_t savedHeight = 0;
  std::int32_t contentOffset[2] = {0, 0};
  bool forceAltSize = false;
  std::int32_t desktopWidth = 0;
  std::int32_t desktopHeight = 0;
  std::int32_t colorDepth = 32;
  bool windowed = true;
  bool framedWindow = true;
  bool windowedRefused = false;
  bool fullScreenRefused = false;
  std::int32_t storedWindowX = -1;
  std::int32_t storedWindowY = -1;
  WindowHandle mainWindow = nullptr;
  WindowHandle invisibleWindow = nullptr;
  std::uint32_t notifyMessage = 0;
  platform::InstanceMutexObject* instanceMutex = nullptr;
  bool singleInstance = true;
  bool screensaverMode = false;
  bool allowMonitorOff = true;
  bool presentOption = true;
  bool tabletPC = false;
  bool useWideWindows = true;
  std::unique_ptr<DDInterface> displayInterface;
  // The display's 3-D path, the Direct3D interface made with the application.
  std::unique_ptr<Direct3DPath> d3dInterface;
  // Printed by the display as it sets up.
  Ratio hackAspect{4, 3};
  std::int32_t refreshRate = 100;
  bool videoMemoryScreen = false;
  bool want3D = true;
  bool switched3DThisSession = false;
  std::int32_t cursorAreaWidth = 64;
  std::int32_t cursorAreaHeight = 64;
  bool noSound = false;
  bool useFmod = false;
  // Where the display centres the logical picture (InitDisplay).
  Rect centringRect;

  // ---- State of the run --------------------------------------------------------
  bool initialized = false;
  bool loopRunning = false;
  std::atomic<bool> shutdownRequested{false};
  bool stepAbort = false;
  std::atomic<bool> crossThreadShutdown{false};
  bool closedByWindow = false;
  bool active = true;
  bool minimized = false;
  bool hasFocus = true;
  bool windowDisabled = false;
  bool windowHidden = false;
  bool inputBlocked = false;
  bool mouseInWindow = false;
  bool muteWhenUnfocused = true;
  std::int32_t muteCount = 0;
  std::int32_t autoMuteCount = 0;
  double musicVolume = 0.85;
  double sfxVolume = 0.85;
  double demoMusicVolume = 0.0;
  double demoSfxVolume = 0.0;
  bool ctrlDown = false;
  bool altDown = false;
  bool debugKeysEnabled = false;
  bool registryLoaded = false;
  bool commandLineParsed = false;
  // What the box and the log say of each refused switch, in the order given.
  std::vector<std::string> refusedCommandLine;
  std::uint32_t lastModeSwitchTick = 0;
  // Set and cleared by the idle check: while set nothing is updated, drawn or presented.
  static inline std::atomic<bool> idleSuspended{false};
  // When the monitor was last told to switch off (the screen saver's grace time).
  static inline std::uint32_t lastMonitorPowerTick = 0;
  ScreenSaverFilterState screenSaverFilter;
  bool screenSaverQueried = false;
  std::uint32_t screenSaverQueryTick = 0;
  std::uint32_t screenSaverTimeoutMs = 0;
  bool screenSaverActive = false;

  // ---- Loading thread, cursors, URL launch ------------------------------------
  bool autoStartLoadingThread = true;
  std::atomic<bool> loadingThreadStarted{false};
  std::atomic<bool> loadingThreadDone{false};
  bool loadingHandedOver = false;
  std::atomic<std::int32_t> loadingTotal{0};
  std::atomic<std::int32_t> loadingProgress{0};
  bool extraSleep = false;
  bool waitingForLoads = false;
  std::atomic<bool> cursorThreadRunning{false};
  std::int32_t cursorKind = 0;
  std::uint32_t cursorSetCount = 0;
  std::shared_ptr<BaseCursorDrawer> cursorDrawers[13];
  bool customCursorsEnabled = false;
  CursorHandle overrideCursor = nullptr;
  CursorHandle handCursor = nullptr;
  CursorHandle dragCursor = nullptr;
  // The mouse over the logical picture, as the last message pass saw it; the
  // cursor thread follows it.
  std::atomic<std::int32_t> mappedCursorX{0};
  std::atomic<std::int32_t> mappedCursorY{0};
  bool urlLaunchPending = false;
  bool shutdownAfterUrl = false;
  std::string pendingUrl;
  std::uint32_t urlLaunchTick = 0;

  // ---- Main loop timing ------------------------------------------------------------
  std::int32_t frameTime = 10;
  std::int32_t updateLength = 0;
  double updateMultiplier = 1.0;
  bool unfixedUpdates = false;
  double timeDebt = 0;
  std::uint32_t lastTimerTick = 0;
  double updateFraction = 0;
  std::int32_t updateState = 0;
  std::int32_t updatesWithoutDraw = 0;
  bool hasPendingDraw = true;
  bool drawing = false;
  bool lastDrawSkipped = false;
  bool forceDraw = false;
  bool paused = false;
  std::int32_t stepMode = 0;
  std::int32_t updateDepth = 0;
  std::int32_t updateCount = 0;
  std::atomic<std::int32_t> drawCount{0};
  std::int32_t sleepCount = 0;
  std::int32_t presentCount = 0;
  std::int32_t changedUpdateCount = 0;
  std::int32_t drawTimeTotal = 0;
  std::int32_t lastPresentTime = 0;
  std::uint32_t lastDrawStart = 0;
  std::atomic<std::uint32_t> nextDrawAllowed{0};
  bool waitForVSync = false;
  bool windowedVSync = false;
  bool vsyncBroken = false;
  std::int32_t vsyncCheckUpdates = 0;
  std::int32_t vsyncFastCount = 0;
  std::uint32_t vsyncCheckTick = 0;
  // A pass with nothing due may wait in the message pump for the next event
  // or the due time, so that an idle game leaves the processor alone. Tests
  // that drive time with a manual clock switch it off.
  bool waitWhenIdle = true;
  // How long the last pass found nothing due, in milliseconds; the next
  // message pass may wait that long.
  std::int32_t idleWaitMs = 0;
  // The last time DrawDirtyStuff ran the idle check.
  std::uint32_t lastIdleCheckTick = 0;
  // The per-draw graphics counters of the display and their largest values.
  DrawCounters drawCounters;
  DrawCounters drawCountersMax;
  std::int32_t drawCountersDraws = 0;

  // ---- Window input --------------------------------------------------------------
  std::list<DeferredMessage> deferredMessages;
  std::uint32_t lastTimerPollTick = 0;
  std::uint32_t activityStart = 0;
  std::uint32_t lastInputTick = 0;
  bool wireframe = false;

  // ---- Demo recording and playback -------------------------------------------------
  std::atomic<bool> recordingDemo{false};
  std::atomic<bool> playingDemo{false};
  Buffer demoBuffer;
  std::int32_t demoLength = 0;
  std::int32_t nextCommandUpdate = 0;
  bool needHeader = true;
  bool commandIsMouse = false;
  std::int32_t commandKind = 0;
  std::int32_t commandCount = 0;
  std::int32_t commandBitPosition = 0;
  std::atomic<std::int32_t> demoMouseX{0};
  std::atomic<std::int32_t> demoMouseY{0};
  bool demoLoadingDone = false;
  std::int32_t demoJumpTarget = 0;
  bool demoFastForward = false;
  bool demoStepOnce = false;
  bool demoMutedForJump = false;
  std::uint32_t demoJumpDrawTick = 0;
  bool demoJumpDrawTickSet = false;

  // ---- Statistics overlay ----------------------------------------------------------
  bool statsOverlayOn = false;
  std::int32_t statsOverlayMode = 0;
  std::unique_ptr<StatsOverlay> statsOverlay;

  // ---- Owned objects -------------------------------------------------------------
  std::unique_ptr<WidgetManager> widgetManager;
  std::unique_ptr<SoundManager> soundManager;
  std::unique_ptr<MusicInterface> musicInterface;
  // The resources of the resource lists; an application layer installs its own.
  std::unique_ptr<ResourceManager> resourceManager;
  std::map<std::string, std::wstring> texts;
  std::set<MemoryImage*> imageList;
  std::map<std::pair<std::string, std::string>, SharedImageEntry> sharedImages;
  std::unique_ptr<ImageLinkRegistry> imageLinks = std::make_unique<ImageLinkRegistry>();
  std::atomic<bool> sharedImagesReleased{false};
  std::map<int, Dialog*> dialogMap;
  std::list<Dialog*> dialogList;
  std::list<std::pair<std::int32_t, Widget*>> safeDeleteList;

 protected:
  // The sound manager for Init; null plays nothing.
  virtual std::unique_ptr<SoundManager> CreateSoundManager(WindowHandle window, bool fmod);

 private:
  // Main loop.
  void PumpMessages();
  void RunFractionalUpdates(double fraction, bool countWithoutDraw);
  bool RunDemoJump(double fraction);
  void RunVSyncCheck(std::uint32_t start);
  // Window messages.
  platform::LRESULT HandleWindowMessage(WindowHandle window, std::uint32_t message, platform::WPARAM wparam,
                                        platform::LPARAM lparam);
  platform::LRESULT DefaultProcessing(WindowHandle window, std::uint32_t message, platform::WPARAM wparam,
                                      platform::LPARAM lparam);
  platform::LRESULT QueueWindowMessage(WindowHandle window, std::uint32_t message, platform::WPARAM wparam,
                                       platform::LPARAM lparam);
  void HandleDeferredMessage(const DeferredMessage& entry);
  void HandleKeyDown(std::uint32_t message, int key);
  void HandleTimerPoll(WindowHandle window);
  void HandleMouseMessage(const DeferredMessage& entry);
  void SetMinimized(bool nowMinimized);
  void ApplyActivation();
  // Display modes.
  void ChooseAlternativeSize();
  void CreateFramedWindow();
  void FinishWindow();
  void AttachScreenImage();
  // Sets the 3-D path on or off and, when asked, initialises the display again.
  void Set3D(bool on, bool reinitialise);
  [[noreturn]] void FailDisplayInit(int result);
  void DestroyOwnWindow(WindowHandle& window);
  // Cursors and threads.
  CursorHandle SystemCursorOf(int kind);
  // The mouse relative to the main window's client area.
  void ClientCursorPosition(int& x, int& y);
  void PublishCursorPosition();
  void CursorThreadProc();
  void PerformLoadingHandover();
  // Demos.
  void RecordInputMessage(const DeferredMessage& entry);
  void RecordMouseMessage(const DeferredMessage& entry);
  void RecordDemoCommand(bool mouse, int kind);
  void ApplyDemoCommand();
  // A played mouse command handed to the layers above at the demo's pointer.
  void PassDemoMouseToLogic(std::uint32_t message, platform::WPARAM wparam = 0);
  void ReadDemoDisplayCommand();
  bool DemoCommandDue();
  bool TakeDemoResult(int kind);
  void SkipDemoBytes(std::uint32_t count);
  void ReadDemoBytesInto(Buffer& buffer);
  void WriteDemoBytes(const Buffer& buffer);

  CriticalLock ownImageLock;
};

// The process's application object while one exists.
extern KiteAppBase* gAppBase;

}  // namespace Kite
