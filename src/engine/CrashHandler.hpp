#pragma once

#include <string>

namespace platform {
struct CrashInfo;
}

namespace Kite {

// Turns a crash of any thread (a fault, or an exception that nothing caught)
// into a readable report: what happened and where, the call stack, the
// registers, the system and the application's status text. The report is
// copied to the clipboard, written to "crash.txt" (beside the executable when
// that folder is writable, else in the user's own folders) and shown in a
// message box before the process ends as the crash would have ended it.
//
// Sending the report as an HTTP POST of multipart form data to
// "/error_report.php" is offered only when a submit host is set, and nothing
// in the system sets one.
class CrashHandler {
 public:
  // Joins the process's one crash handler; done before the entry function runs.
  static void Install();
  // Leaves it again; registered to run at exit.
  static void Uninstall();
  // The crash writer: reports the crash and returns, so that the process ends.
  static void Filter(const platform::CrashInfo& crash);

  // Host name, optionally ":" and a port, that receives reports; empty: none.
  static void SetSubmitHost(const std::string& host);

  // The report of a crash, section:offset addresses annotated from a map
  // file in the current folder when there is one; also sets the crash title
  // and text that the dialog and the upload use.
  static std::string BuildReport(const platform::CrashInfo& crash);
  // Writes the report in text mode, followed by a line end; false when no
  // place would take it.
  static bool SaveCrashText(const std::string& text);
  // The message box; with a submit host it offers to send the report.
  static void RunCrashDialog(const std::string& title, const std::string& text);

  // "Exception at %04X:%08X" of the last crash.
  static std::string CrashTitle();

 private:
  static void HandleCrash(const platform::CrashInfo& crash);
  static std::string ExceptionLine(const platform::CrashInfo& crash, const void* address);
  static std::string WalkStack(const platform::CrashInfo& crash, const void* faultAddress);
  static std::string RegisterLines(const platform::CrashInfo& crash);
  static std::string SystemSummary();
  static std::string AnnotateFromMapFile(const std::string& text);
  static void SaveCrashDemo();
  static void SubmitWithProgress();
};

// Sends the last crash's report (with the user's text and the crash demo, when
// one is attached) to the submit host through the crash handler's upload.
void SubmitCrashReport();

// The request that SubmitCrashReport sends.
std::string BuildCrashReportRequest(const std::string& submitHost, const std::string& title, const std::string& text,
                                    const std::string& userText, const std::string* demoBytes);

}  // namespace Kite
