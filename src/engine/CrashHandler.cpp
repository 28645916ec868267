/*
 * Turns a crash into a text report, saves it along with a demo if there is one, shows it and, if
 * the user agrees, posts it to the submit host. Filter is registered as a crash writer during
 * static initialisation and starts the chain: BuildReport, SaveCrashText, SaveCrashDemo,
 * RunCrashDialog. Title, text and demo name pass from these steps to the upload through the one
 * CrashState, so their order matters. The application object may be absent; the steps that need it
 * then leave their part out.
 */
#include "engine/CrashHandler.hpp"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>

#include "corva/File.hpp"
#include "corva/log_file.hpp"
#include "engine/AppServices.hpp"
#include "engine/Buffer.hpp"
#include "engine/CrashMapFile.hpp"
#include "engine/HTTPTransfer.hpp"
#include "engine/path_utilities.hpp"
#include "engine/string_utilities.hpp"
#include "platform/code_address.hpp"
#include "platform/crash_handler.hpp"
#include "platform/find_files.hpp"
#include "platform/message_box.hpp"
#include "platform/thread.hpp"

namespace Kite {

namespace {

const char* const headerText = "An unexpected error has occured!";
const char* const connectionFailureText = "Failed to connect to server.";
const char* const crashTextFile = "crash.txt";
// Separates the parts of the form; it must not turn up inside a value, since the receiver would
// end the part there.
const char* const formBoundary = "---------------------------7d3e1f30eec";
constexpr int demoCommandFiller = 31;
constexpr auto uploadPollInterval = std::chrono::milliseconds(20);

struct ExceptionName {
  std::uint32_t code;
  const char* name;
};

const ExceptionName exceptionNames[] = {
    {0x40000005, "Segment Notification"},
    {0x80000003, "Breakpoint"},
    {0x80000004, "Single step"},
    {0x00000000, "Wait 0"},
    {0x00000080, "Abandoned Wait 0"},
    {0x000000C0, "User APC"},
    {0x00000102, "Timeout"},
    {0x00000103, "Pending"},
    {0x80000001, "Guard Page Violation"},
    {0x80000002, "Data Type Misalignment"},
    {0xC0000005, "Access Violation"},
    {0xC0000006, "In Page Error"},
    {0xC0000017, "No Memory"},
    {0xC000001D, "Illegal Instruction"},
    {0xC0000025, "Noncontinuable Exception"},
    {0xC0000026, "Invalid Disposition"},
    {0xC000008C, "Array Bounds Exceeded"},
    {0xC000008D, "Float Denormal Operand"},
    {0xC000008E, "Divide by Zero"},
    {0xC000008F, "Float Inexact Result"},
    {0xC0000090, "Float Invalid Operation"},
    {0xC0000091, "Float Overflow"},
    {0xC0000092, "Float Stack Check"},
    {0xC0000093, "Float Underflow"},
    {0xC0000094, "Integer Divide by Zero"},
    {0xC0000095, "Integer Overflow"},
    {0xC0000096, "Privileged Instruction"},
    {0xC00000FD, "Stack Overflow"},
    {0xC000013A, "Ctrl+C Exit"},
};

const char* NameOfException(std::uint32_t code) {
  for (const ExceptionName& entry : exceptionNames) {
    if (entry.code == code) return entry.name;
  }
  return nullptr;
}

// What one crash leaves for the dialog and the upload. Never destroyed: a
// crash may come while static objects are being destroyed at exit.
struct CrashState {
  // Guards submitHost only; the other members are used without a lock.
  std::mutex hostLock;
  std::string submitHost;
  std::string title;
  std::string text;
  std::string userText;
  std::string demoFile;
  bool demoAttached = false;
  HTTPTransfer upload;
};

CrashState& State() {
  static CrashState* state = new CrashState;
  return *state;
}

// Returns a copy made under the lock, so the caller can use it after the lock is released.
std::string SubmitHost() {
  CrashState& state = State();
  std::lock_guard<std::mutex> lock(state.hostLock);
  return state.submitHost;
}

std::uint64_t AddressValue(const void* address) { return reinterpret_cast<std::uintptr_t>(address); }

// One text field in multipart form: boundary line, disposition header, blank line, value.
std::string FormPart(const std::string& name, const std::string& value) {
  return std::string("--") + formBoundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" +
         value + "\r\n";
}

// Initialising this constant calls Install, which puts the handler in place during static
// initialisation; the comma operator drops the call's void result and yields true.
[[maybe_unused]] const bool installedBeforeEntry = (CrashHandler::Install(), true);

}  // namespace

void CrashHandler::Install() {
  static std::once_flag once;
  // Install is run by the constant above and may be called again; only the first call registers
  // the writer and the exit hook.
  std::call_once(once, [] {
    platform::install_crash_handler();
    platform::add_crash_writer(Filter);
    std::atexit(Uninstall);
  });
}

void CrashHandler::Uninstall() { platform::remove_crash_writer(Filter); }

void CrashHandler::SetSubmitHost(const std::string& host) {
  CrashState& state = State();
  std::lock_guard<std::mutex> lock(state.hostLock);
  state.submitHost = host;
}

std::string CrashHandler::CrashTitle() { return State().title; }

void CrashHandler::Filter(const platform::CrashInfo& crash) {
  if (AppServices* app = GetAppServices()) app->HideMainWindow();
  HandleCrash(crash);
}

void CrashHandler::HandleCrash(const platform::CrashInfo& crash) {
  const std::string text = BuildReport(crash);
  // The text goes to disk first, so it is kept even if saving the demo or showing the dialog
  // fails. BuildReport has already set the title passed on below.
  SaveCrashText(text);
  SaveCrashDemo();
  RunCrashDialog(State().title, text);
}

std::string CrashHandler::BuildReport(const platform::CrashInfo& crash) {
  const platform::CrashRegisters registers = platform::crash_registers(crash);
  // Where the faulting instruction lies; a crash without registers names the
  // address it has.
  const void* address = registers.known ? reinterpret_cast<const void*>(registers.rip) : crash.address;
  std::string text = ExceptionLine(crash, address);

  const platform::CodeLocation where = platform::locate_code_address(address);
  const unsigned offset = static_cast<unsigned>(where.offset);
  text += "Module: " + PathLeaf(where.module, false) + "\r\n";
  text += FormatString("Logical Address: %04X:%08X\r\n", where.section, offset) + "\r\n";
  // Section 1 and offset 0x2A3C give "Exception at 0001:00002A3C", which the upload sends as
  // errortitle.
  State().title = FormatString("Exception at %04X:%08X", where.section, offset);

  text += WalkStack(crash, address) + "\r\n";
  text += RegisterLines(crash);
  text += SystemSummary();
  if (AppServices* app = GetAppServices()) {
    if (const std::string status = app->BuildSystemInfoText(); !status.empty()) text += "\r\n" + status;
    // The clipboard gets the text before the map file is applied to it; nothing is copied while a
    // demo plays.
    if (!app->IsPlayingDemo()) app->CopyToClipboard(text);
  }
  text = AnnotateFromMapFile(text);
  State().text = text;
  return text;
}

std::string CrashHandler::ExceptionLine(const platform::CrashInfo& crash, const void* address) {
  const std::uint32_t code = platform::crash_exception_code(crash);
  const unsigned thread = platform::current_thread_id();
  // A code outside the table still gives a line, with the number alone.
  if (const char* name = NameOfException(code)) {
    return FormatString("Exception: %s (code 0x%x) at address %08llX in thread %X\r\n", name, code,
                        static_cast<unsigned long long>(AddressValue(address)), thread);
  }
  return FormatString("Unknown exception: (code 0x%x) at address %08llX in thread %X\r\n", code,
                      static_cast<unsigned long long>(AddressValue(address)), thread);
}

std::string CrashHandler::WalkStack(const platform::CrashInfo& crash, const void* faultAddress) {
  // The first frames are the crash handler's own; the stack of interest
  // begins at the faulting instruction when the frames hold it.
  int first = 0;
  for (int i = 0; i < crash.frame_count; ++i) {
    // If no frame matches, first stays 0 and the whole stack is listed, the handler's own frames
    // included.
    if (crash.frames[i] == faultAddress) {
      first = i;
      break;
    }
  }
  std::string trace;
  for (int i = first; i < crash.frame_count; ++i) {
    const void* frame = crash.frames[i];
    const unsigned long long value = AddressValue(frame);
    const platform::CodeLocation where = platform::locate_code_address(frame);
    // A known symbol is printed with the distance into it; otherwise the section and offset, with
    // the module's file name, let the place be looked up.
    if (!where.symbol.empty()) {
      trace += FormatString("%08llX %s+%llX\r\n", value, where.symbol.c_str(),
                            static_cast<unsigned long long>(where.displacement));
    } else {
      trace += FormatString("%08llX %04X:%08X %s\r\n", value, where.section, static_cast<unsigned>(where.offset),
                            PathLeaf(where.module, false).c_str());
    }
  }
  return trace;
}

std::string CrashHandler::RegisterLines(const platform::CrashInfo& crash) {
  const platform::CrashRegisters r = platform::crash_registers(crash);
  if (!r.known) return {};
  using Word = unsigned long long;
  return FormatString("RAX:%016llX RBX:%016llX RCX:%016llX RDX:%016llX RSI:%016llX RDI:%016llX\r\n", Word(r.rax),
                      Word(r.rbx), Word(r.rcx), Word(r.rdx), Word(r.rsi), Word(r.rdi)) +
         FormatString("RIP:%016llX RSP:%016llX  RBP:%016llX\r\n", Word(r.rip), Word(r.rsp), Word(r.rbp)) +
         FormatString("CS:%04X SS:%04X FS:%04X GS:%04X\r\n", r.cs, r.ss, r.fs, r.gs) +
         FormatString("Flags:%08X\r\n", static_cast<unsigned>(r.flags)) + "\r\n";
}

std::string CrashHandler::SystemSummary() { return "System Ver: " + platform::system_version_text() + "\r\n"; }

std::string CrashHandler::AnnotateFromMapFile(const std::string& text) {
  platform::FindData found;
  platform::FileSearch* search = platform::find_first("*.map", found);
  if (!search) return text;
  // Only the first match in the current directory is tried. found still holds its name after the
  // search is closed.
  platform::find_close(search);
  CrashMapFile map;
  if (!map.Read(found.name)) return text;
  return map.Annotate(text);
}

bool CrashHandler::SaveCrashText(const std::string& text) {
  const std::string bytes = TextModeLineEnds(text + "\n");
  corva::File file;
  if (!corva::open_with_fallbacks(file, crashTextFile, corva::file_mode::out | corva::file_mode::trunc)) return false;
  const bool written = file.write(bytes.data(), static_cast<int>(bytes.size())) == static_cast<int>(bytes.size());
  // close comes first in the test so that the file is closed even after a short write, and its own
  // failure counts too.
  return file.close() && written;
}

void CrashHandler::SaveCrashDemo() {
  AppServices* app = GetAppServices();
  if (!app) return;
  CrashState& state = State();
  const bool recording = app->IsRecordingDemo();
  if (recording) {
    app->WriteDemoCommandHeader(false, demoCommandFiller);
    app->SaveDemoFile();
    state.demoFile = app->DemoFileName();
  }
  state.demoAttached = recording;
  // A crash demo named by the application takes the place of the one just recorded.
  if (const std::string demo = app->GetCrashDemoFile(); !demo.empty()) {
    state.demoFile = demo;
    state.demoAttached = true;
  }
  app->StopDemo();
}

void CrashHandler::RunCrashDialog(const std::string& title, const std::string& text) {
  CrashState& state = State();
  // SubmitCrashReport reads the title and text from the state, not from these arguments.
  state.title = title;
  state.text = text;
  const std::string message = std::string(headerText) + "\r\n\r\n" + text;
  // Sending needs the application: it reads the demo and names the product.
  if (SubmitHost().empty() || !GetAppServices()) {
    platform::message_box(nullptr, message.c_str(), "Fatal Error!", platform::MB_OK | platform::MB_ICONERROR);
    return;
  }
  const std::string offer = message + "\r\n\r\nSend Report?";
  if (platform::message_box(nullptr, offer.c_str(), "Fatal Error!", platform::MB_YESNO | platform::MB_ICONERROR) ==
      platform::IDYES) {
    SubmitWithProgress();
  }
}

void CrashHandler::SubmitWithProgress() {
  HTTPTransfer& upload = State().upload;
  // Each pass sends a fresh request and waits for it on this thread by polling. Complete and
  // Cancelled end the loop; any other final status offers a retry.
  for (;;) {
    SubmitCrashReport();
    int result = upload.Status();
    while (result == HTTPTransfer::Running) {
      std::this_thread::sleep_for(uploadPollInterval);
      result = upload.Status();
    }
    if (result == HTTPTransfer::Complete || result == HTTPTransfer::Cancelled) return;
    // Resets the failed transfer before the next pass begins it again.
    upload.Clear();
    if (platform::message_box(nullptr, connectionFailureText, "Connection Failed", platform::MB_RETRYCANCEL) !=
        platform::IDRETRY) {
      return;
    }
  }
}

// Builds the whole HTTP request as one string, the body first because Content-Length needs its
// size. The application's own fields lead, sorted by name since they come from a map, and the
// fixed ones follow. Without an application, product and version are sent empty.
std::string BuildCrashReportRequest(const std::string& submitHost, const std::string& title, const std::string& text,
                                    const std::string& userText, const std::string* demoBytes) {
  std::map<std::string, std::string> fields;
  std::string product;
  std::string version;
  if (AppServices* app = GetAppServices()) {
    app->AddCrashReportFields(fields);
    product = app->ProductName();
    version = app->ProductVersion();
  }
  std::string body;
  for (const auto& [name, value] : fields) body += FormPart(name, value);
  body += FormPart("prod", product);
  body += FormPart("version", version);
  body += FormPart("usertext", userText);
  body += FormPart("errortitle", title);
  body += FormPart("errortext", text);
  // Null leaves the demo part out; an empty string still sends the part, with no content.
  if (demoBytes) {
    // The demo goes in unencoded: std::string keeps zero bytes and the length comes from size, so
    // binary data arrives unchanged in the body.
    body += std::string("--") + formBoundary +
            "\r\nContent-Disposition: form-data; name=\"demofile\"; filename=\"kite.dmo\"\r\n"
            "Content-Type: application/octet-stream\r\n\r\n" +
            *demoBytes + "\r\n";
  }
  // The two dashes after the boundary mark the end of the last part.
  body += std::string("--") + formBoundary + "--\r\n";
  return std::string("POST /error_report.php HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=") + formBoundary +
         "\r\nUser-Agent: Mozilla/4.0 (compatible; kite)\r\n" + "Host: " + submitHost + "\r\n" +
         FormatString("Content-Length: %d\r\n", static_cast<int>(body.size())) + "Connection: close\r\n\r\n" + body;
}

// Rebuilds the request from the state on each call, so a retry reads the demo file again. It only
// starts the transfer; SubmitWithProgress waits for the result.
void SubmitCrashReport() {
  CrashState& state = State();
  std::string demoBytes;
  if (state.demoAttached) {
    Buffer demo;
    AppServices* app = GetAppServices();
    if (app && app->ReadBufferFromFile(state.demoFile, &demo) && demo.GetDataLen() > 0) {
      // GetDataLen rounds the bits up to whole bytes: 17 bits of demo are copied as 3 bytes.
      demoBytes.assign(reinterpret_cast<const char*>(demo.GetDataPtr()), static_cast<std::size_t>(demo.GetDataLen()));
    }
  }
  // One copy of the host serves both the connection and the Host header, so the two agree even if
  // SetSubmitHost runs meanwhile.
  const std::string host = SubmitHost();
  state.upload.Begin(host, BuildCrashReportRequest(host, state.title, state.text, state.userText,
                                                   state.demoAttached ? &demoBytes : nullptr));
}

}  // namespace Kite
