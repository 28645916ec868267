// Talking to the user outside the game's screens: system message boxes, the
// error box, the screen saver's error file, the engine's own dialogs, opening
// a web page, and the system information text of crash reports.
#include <cstdio>
#include <ctime>

#include "corva/LogChannel.hpp"
#include "corva/string_conversions.hpp"
#include "engine/DDInterface.hpp"
#include "engine/Dialog.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/WidgetManager.hpp"
#include "engine/string_utilities.hpp"
#include "platform/Clock.hpp"
#include "platform/debugger.hpp"
#include "platform/file_system.hpp"
#include "platform/message_box.hpp"
#include "platform/shell_open.hpp"
#include "platform/window.hpp"

namespace Kite {

namespace {

// Puts messages in front of the user by whichever route the current mode allows, and keeps the
// register of the engine's own dialogs. System boxes are bracketed by an enter and a leave step
// that hand the screen and the input over and back; in screen saver mode the text goes to a file
// instead and no box opens. Engine dialogs live in a map by id, in a list and in the widget
// manager, and adding or removing one has to update all three. Opening a web page leaves a pending
// state that a later confirmation or failure clears.
corva::LogChannel errorChannel("Kite.App", corva::log_channel_error, 0);

std::uint32_t Now() { return platform::clock().tick_count(); }

// The first line of a run replaces the file's earlier content.
bool screenSaverErrorWritten = false;

}  // namespace

// Only full screen needs this. The GDI surface is brought to the front because a system box is
// drawn there and would otherwise stay hidden behind the flipped surfaces.
void KiteAppBase::EnterSystemDialog() {
  if (framedWindow || displayInterface == nullptr || displayInterface->mDD == nullptr) return;
  displayInterface->mDD->FlipToGDISurface();
  inputBlocked = true;
}

// Must follow every EnterSystemDialog, as input stays blocked in full screen until then. The calls
// after the first line are needed in a window as well.
void KiteAppBase::LeaveSystemDialog() {
  if (!framedWindow) inputBlocked = false;
  ResetFrameClock();
  // A key released while the box had the focus may never be reported to the main window, and would
  // seem to be held down.
  ClearKeyStates();
  // The same goes for mouse buttons: those still marked as down are released, and the capture with
  // them.
  if (widgetManager->actualDownButtons != 0) {
    widgetManager->ReleaseHeldButtons();
    platform::release_capture();
  }
}

int KiteAppBase::ShowMessageBox(const std::wstring& text, const std::wstring& caption, unsigned flags) {
  return ShowMessageBox(corva::narrow_string(text), corva::narrow_string(caption), flags);
}

int KiteAppBase::ShowMessageBox(const std::string& text, const std::string& caption, unsigned flags) {
  // No one can answer a box here, so the caller gets IDOK whatever buttons the flags ask for.
  if (screensaverMode) {
    LogScreenSaverError(text);
    return platform::IDOK;
  }
  EnterSystemDialog();
  const int answer = platform::message_box(mainWindow, text.c_str(), caption.c_str(), flags);
  LeaveSystemDialog();
  return answer;
}

void KiteAppBase::ShowErrorBox(const std::wstring& text) { ShowErrorBox(corva::narrow_string(text)); }

void KiteAppBase::ShowErrorBox(const std::string& text) {
  if (screensaverMode) {
    LogScreenSaverError(text);
    return;
  }
  EnterSystemDialog();
  // Once shutdown has been requested no box opens, but the enter and leave steps still run as a
  // pair.
  if (!shutdownRequested) {
    const std::string caption = corva::narrow_string(GetString("FATAL_ERROR", L"FATAL ERROR"));
    platform::message_box(mainWindow, text.c_str(), caption.c_str(), platform::MB_ICONERROR);
  }
  LeaveSystemDialog();
}

// The text is logged and sent to the debug output before the box opens, so it is on record even if
// the box is never answered. An unattended run goes straight to the termination.
void KiteAppBase::EndWithError(const std::string& text, int exitCode) {
  errorChannel << text << std::endl;
  // Whoever started the program from a terminal or a script reads it there,
  // whether or not a box can be answered.
  platform::output_debug_string((text + "\n").c_str());
  if (!IsUnattendedRun()) ShowErrorBox(text);
  TerminateApplication(exitCode);
}

void KiteAppBase::LogScreenSaverError(const std::string& text) {
  // The flag is set only after a successful open, so if the first attempt fails, the next one
  // still starts the file anew.
  std::FILE* file = std::fopen(platform::disk_path("ScrError.txt").c_str(), screenSaverErrorWritten ? "a+" : "w");
  if (file == nullptr) return;
  screenSaverErrorWritten = true;
  const std::time_t now = std::time(nullptr);
  char clockText[16] = {};
  std::strftime(clockText, sizeof clockText, "%H:%M:%S", std::localtime(&now));
  // The text, the local time and the tick count, as in "Text 14:05:09 81234".
  std::fprintf(file, "%s %s %u\n", text.c_str(), clockText, Now());
  std::fclose(file);
}

Dialog* KiteAppBase::NewDialog(int id, bool modal, const std::wstring& header, const std::wstring& lines,
                               const std::wstring& footer, int buttonMode) {
  return new Dialog(nullptr, nullptr, id, modal, header, lines, footer, buttonMode);
}

// A dialog already shown under this id is removed before the new one is made, so an id stands for
// one dialog at a time.
Dialog* KiteAppBase::ShowDialog(int id, bool modal, const std::wstring& header, const std::wstring& lines,
                                const std::wstring& footer, int buttonMode) {
  RemoveDialog(id);
  Dialog* dialog = NewDialog(id, modal, header, lines, footer, buttonMode);
  AddDialog(id, dialog);
  return dialog;
}

// Gives null when no dialog has this id. The dialog stays owned by the application.
Dialog* KiteAppBase::FindDialog(int id) {
  const auto found = dialogMap.find(id);
  return found != dialogMap.end() ? found->second : nullptr;
}

void KiteAppBase::AddDialog(Dialog* dialog) { AddDialog(dialog->dialogId, dialog); }

// The dialog is registered before OnDialogAdded runs, so that hook can already find it. Only modal
// dialogs trigger the hook.
void KiteAppBase::AddDialog(int id, Dialog* dialog) {
  RemoveDialog(id);
  // A width of 0 means that no one has placed the dialog yet. On an 800 x 600 screen it becomes
  // 400 wide, at x = 200 and y = 120, with the height it asks for at that width.
  if (dialog->width == 0) {
    const int width = logicalWidth / 2;
    dialog->Resize((logicalWidth - width) / 2, logicalHeight / 5, width, dialog->GetPreferredHeight(width));
  }
  dialogMap[id] = dialog;
  dialogList.push_back(dialog);
  widgetManager->AddWidget(dialog);
  if (dialog->IsModal()) {
    widgetManager->AddBaseModal(dialog);
    OnDialogAdded();
  }
}

// Goes by the dialog's own id, so it finds the dialog only if it was added under that id.
bool KiteAppBase::RemoveDialog(Dialog* dialog) { return RemoveDialog(dialog->dialogId, true, true); }

bool KiteAppBase::RemoveDialog(int id) { return RemoveDialog(id, true, true); }

// Asking for deletion also takes the widget out of the widget manager, even when removeWidget is
// false, so no queued dialog remains in the widget tree. Returns false, and changes nothing, for
// an unknown id.
bool KiteAppBase::RemoveDialog(int id, bool removeWidget, bool deleteWidget) {
  const auto found = dialogMap.find(id);
  if (found == dialogMap.end()) return false;
  Dialog* dialog = found->second;
  // A dialog that still has no result gets 0, so -1 does not survive its removal.
  if (dialog->result == -1) dialog->result = 0;
  dialogList.remove(dialog);
  dialogMap.erase(found);
  if (removeWidget || deleteWidget) widgetManager->RemoveWidget(dialog);
  if (dialog->IsModal()) {
    OnModalDialogRemoved();
    widgetManager->RemoveBaseModal(dialog);
  }
  // The deletion is queued and not done here, because the call may come from the dialog's own
  // button handler.
  if (deleteWidget) QueueWidgetDeletion(dialog);
  return true;
}

int KiteAppBase::GetDialogCount() { return static_cast<int>(dialogMap.size()); }

bool KiteAppBase::LaunchUrl(const std::string& url, bool shutdownAfterwards) {
  // A repeated request for the page that is already being opened counts as a success and does not
  // open it twice. The earlier choice about shutting down then stays in force.
  if (urlLaunchPending && pendingUrl == url) return true;
  shutdownAfterUrl = shutdownAfterwards;
  urlLaunchPending = true;
  pendingUrl = url;
  urlLaunchTick = Now();
  // The pending state is set before this call, so a failure can clear it again and a confirmation
  // finds the shutdown choice in place.
  if (!platform::open_url(url)) {
    UrlLaunchFailed(url);
    return false;
  }
  return true;
}

void KiteAppBase::UrlLaunchFailed(const std::string&) { urlLaunchPending = false; }

void KiteAppBase::UrlLaunchConfirmed(const std::string&) {
  urlLaunchPending = false;
  // The shutdown waits for the confirmation, so a page that fails to open does not end the
  // program.
  if (shutdownAfterUrl) RequestShutdown();
}

std::string KiteAppBase::ReadFileVersion(const std::string&) {
  // Executables here carry no version block: the application sets its version.
  return {};
}

void KiteAppBase::HideMainWindow() {
  SetMusicVolume(0);
  platform::show_window(mainWindow, platform::SW_HIDE);
  windowHidden = true;
  ApplyCursor();
}

std::string KiteAppBase::BuildSystemInfoText() {
  // Whole seconds since the start. 3725 seconds print as 01:02:05: 3725 / 3600 = 1, 62 % 60 = 2
  // and 3725 % 60 = 5.
  const int seconds = static_cast<int>((Now() - startTick) / 1000);
  std::string text = "Product: " + productName + "\r\n";
  text += "Version: " + productVersion + "\r\n";
  text += "Time Loaded: " + FormatString("%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
  text += std::string("\r\nFullscreen: ") + (windowed ? "No" : "Yes");
  text += FormatString("\r\nPrimary ThreadId: %X\r\n", mainThreadId);
  return text;
}

}  // namespace Kite
