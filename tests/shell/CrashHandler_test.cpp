#include "engine/CrashHandler.hpp"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <execinfo.h>
#include <filesystem>
#include <string>
#include <vector>

#include "app_services_double.hpp"
#include "engine/string_utilities.hpp"
#include "loopback_server.hpp"
#include "platform/code_address.hpp"
#include "platform/crash_handler.hpp"
#include "platform/message_box.hpp"
#include "support/ProcessLogFolder.hpp"
#include "support/TempFolder.hpp"

extern char** environ;

namespace {

using test_support::read_file;
using test_support::write_file;

// A function of this program, whose place is known to the test and to a crashed copy:
// never inlined nor, where the compiler clones functions (noipa), copied under
// another name. The address comes from memory, so that the compiler cannot see
// the fault coming and drop the call.
#if __has_attribute(noipa)
#define KEPT_IN_PLACE noipa
#else
#define KEPT_IN_PLACE noinline
#endif
__attribute__((KEPT_IN_PLACE, no_sanitize("undefined"))) void CrashHere() {
  volatile std::uintptr_t nowhere = 0;
  *reinterpret_cast<volatile int*>(nowhere) = 1;
}

std::string SectionOffset(const void* address) {
  const platform::CodeLocation where = platform::locate_code_address(address);
  return Kite::FormatString("%04X:%08X", where.section, static_cast<unsigned>(where.offset));
}

// Every message box of a test, answered from a script.
struct BoxJournal {
  struct Box {
    std::string caption;
    std::string text;
    unsigned type;
  };
  explicit BoxJournal(std::vector<int> script = {}) : answers(std::move(script)) {
    previous = platform::set_message_box_hook([this](void*, const char* text, const char* caption, unsigned type) {
      boxes.push_back({caption, text, type});
      if (answers.empty()) return platform::unattended_answer(type);
      const int answer = answers.front();
      answers.erase(answers.begin());
      return answer;
    });
  }
  ~BoxJournal() { platform::set_message_box_hook(previous); }
  std::vector<Box> boxes;
  std::vector<int> answers;
  platform::MessageBoxHook previous;
};

class ScopedSubmitHost {
 public:
  explicit ScopedSubmitHost(const std::string& host) { Kite::CrashHandler::SetSubmitHost(host); }
  ~ScopedSubmitHost() { Kite::CrashHandler::SetSubmitHost(""); }
};

platform::CrashInfo FaultAt(void* address, void* const* frames, int frameCount) {
  platform::CrashInfo crash;
  crash.signal = SIGSEGV;
  crash.address = address;
  crash.frames = frames;
  crash.frame_count = frameCount;
  return crash;
}

TEST(CrashReport, NamesTheExceptionItsPlaceAndTheStack) {
  void* fault = reinterpret_cast<void*>(&CrashHere);
  void* frames[] = {fault, reinterpret_cast<void*>(&std::abort), reinterpret_cast<void*>(0x10)};
  const std::string report = Kite::CrashHandler::BuildReport(FaultAt(fault, frames, 3));

  const std::string fault_hex =
      Kite::FormatString("%08llX", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(fault)));
  const std::string expected_head =
      "Exception: Access Violation (code 0xc0000005) at address " + fault_hex +
      Kite::FormatString(" in thread %X\r\n", static_cast<unsigned>(::gettid())) + "Module: shell_tests\r\n" +
      "Logical Address: " + SectionOffset(fault) + "\r\n\r\n" +
      // The program's own functions have no exported names; a library's have.
      fault_hex + " " + SectionOffset(fault) + " shell_tests\r\n" +
      Kite::FormatString("%08llX abort+0\r\n",
                         static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(&std::abort))) +
      "00000010 0000:00000000 \r\n\r\n" + "System Ver: Linux ";
  EXPECT_EQ(report.substr(0, expected_head.size()), expected_head);
  EXPECT_EQ(report.back(), '\n');
  EXPECT_EQ(Kite::CrashHandler::CrashTitle(), "Exception at " + SectionOffset(fault));
}

TEST(CrashReport, UncaughtExceptionOutsideEveryModule) {
  platform::CrashInfo crash;
  crash.signal = SIGABRT;
  const std::string report = Kite::CrashHandler::BuildReport(crash);
  EXPECT_EQ(report.rfind("Unknown exception: (code 0xe06d7363) at address 00000000 in thread ", 0), 0u) << report;
  EXPECT_NE(report.find("\r\nModule: \r\nLogical Address: 0000:00000000\r\n\r\n"), std::string::npos) << report;
  EXPECT_EQ(report.find("RIP:"), std::string::npos);  // no registers without a fault
  EXPECT_EQ(Kite::CrashHandler::CrashTitle(), "Exception at 0000:00000000");
}

TEST(CrashReport, ApplicationAddsItsStatusAndGetsTheTextOnTheClipboard) {
  shell_test::AppServicesDouble app;
  app.statusText = "Product: Tidewell\r\nVersion: 1.0.0.20\r\n";
  const std::string report = Kite::CrashHandler::BuildReport(FaultAt(nullptr, nullptr, 0));
  const std::string tail = "\r\n\r\nProduct: Tidewell\r\nVersion: 1.0.0.20\r\n";
  EXPECT_EQ(report.substr(report.size() - tail.size()), tail);
  EXPECT_EQ(app.clipboard, report);

  app.clipboard.clear();
  app.playing = true;  // a played demo leaves the clipboard alone
  Kite::CrashHandler::BuildReport(FaultAt(nullptr, nullptr, 0));
  EXPECT_EQ(app.clipboard, "");
}

TEST(CrashDialog, WithoutSubmitHostOneBoxWithTheReport) {
  BoxJournal journal({platform::IDYES});
  Kite::CrashHandler::RunCrashDialog("Exception at 0001:00000010", "the report\r\n");
  ASSERT_EQ(journal.boxes.size(), 1u);
  EXPECT_EQ(journal.boxes[0].caption, "Fatal Error!");
  EXPECT_EQ(journal.boxes[0].text, "An unexpected error has occured!\r\n\r\nthe report\r\n");
  EXPECT_EQ(journal.boxes[0].type, platform::MB_OK | platform::MB_ICONERROR);
}

TEST(CrashDialog, SendReportPostsTheFormToTheSubmitHost) {
  shell_test::AppServicesDouble app;
  shell_test::LoopbackServer server({"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"});
  ScopedSubmitHost host(server.target());
  BoxJournal journal({platform::IDYES});
  Kite::CrashHandler::RunCrashDialog("Exception at 0001:00000010", "the report\r\n");
  ASSERT_EQ(journal.boxes.size(), 1u);
  EXPECT_EQ(journal.boxes[0].type, platform::MB_YESNO | platform::MB_ICONERROR);
  EXPECT_EQ(server.request(), Kite::BuildCrashReportRequest(server.target(), "Exception at 0001:00000010",
                                                            "the report\r\n", "", nullptr));
}

TEST(CrashDialog, FailedUploadOffersRetry) {
  shell_test::AppServicesDouble app;
  ScopedSubmitHost host("127.0.0.1:" + std::to_string(shell_test::LoopbackServer::closed_port()));
  BoxJournal journal({platform::IDYES, platform::IDRETRY, platform::IDCANCEL});
  Kite::CrashHandler::RunCrashDialog("title", "text");
  ASSERT_EQ(journal.boxes.size(), 3u);
  for (int retry : {1, 2}) {
    EXPECT_EQ(journal.boxes[retry].caption, "Connection Failed");
    EXPECT_EQ(journal.boxes[retry].text, "Failed to connect to server.");
    EXPECT_EQ(journal.boxes[retry].type, platform::MB_RETRYCANCEL);
  }
}

TEST(CrashDialog, SendingNeedsTheApplication) {
  ScopedSubmitHost host("127.0.0.1:1");
  BoxJournal journal;
  Kite::CrashHandler::RunCrashDialog("title", "text");
  ASSERT_EQ(journal.boxes.size(), 1u);
  EXPECT_EQ(journal.boxes[0].type, platform::MB_OK | platform::MB_ICONERROR);
}

TEST(CrashReportRequest, IsMultipartFormDataWithTheApplicationsFields) {
  shell_test::AppServicesDouble app;
  app.extraFields = {{"b-field", "2"}, {"a-field", "1"}};
  const std::string demo("DMO\0\x01", 5);
  const std::string boundary = "---------------------------7d3e1f30eec";
  const auto part = [&](const std::string& name, const std::string& value) {
    return "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
  };
  const std::string body = part("a-field", "1") + part("b-field", "2") + part("prod", "Tidewell") +
                           part("version", "1.0.0.20") + part("usertext", "user") + part("errortitle", "title") +
                           part("errortext", "text") + "--" + boundary +
                           "\r\nContent-Disposition: form-data; name=\"demofile\"; filename=\"kite.dmo\"\r\n"
                           "Content-Type: application/octet-stream\r\n\r\n" +
                           demo + "\r\n--" + boundary + "--\r\n";
  EXPECT_EQ(Kite::BuildCrashReportRequest("reports.example:8080", "title", "text", "user", &demo),
            "POST /error_report.php HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=" + boundary +
                "\r\nUser-Agent: Mozilla/4.0 (compatible; kite)\r\nHost: reports.example:8080\r\nContent-Length: " +
                std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
}

// ---- A real crash, in a copy of this program ---------------------------------

constexpr const char* crashFolderVariable = "SHELL_TEST_CRASH_FOLDER";

// The application of the crashing copy: it records a demo, and saving it
// leaves the demo's bytes where the test finds them.
class RecordingApp : public shell_test::AppServicesDouble {
 public:
  explicit RecordingApp(std::string folder) : folder(std::move(folder)) {
    recording = true;
    statusText = "Product: Tidewell\r\n";
  }
  void SaveDemoFile() override {
    write_file(folder + "/saved.dmo", std::string(reinterpret_cast<const char*>(demo.GetDataPtr()),
                                                  static_cast<std::size_t>(demo.GetDataLen())));
  }
  std::string folder;
};

// A copy of this program that the test below starts crashes here, before
// the test framework runs: with an application that records a demo, and a
// message box that leaves its text in the folder.
bool CrashWhenStartedToCrash() {
  const char* folder = std::getenv(crashFolderVariable);
  if (folder == nullptr) return false;
  Kite::CrashHandler::Install();
  static RecordingApp app(folder);
  app.demo.WriteNumBits(0x5, 4);  // an earlier command's bits
  platform::set_message_box_hook([folder](void*, const char* text, const char* caption, unsigned) {
    write_file(std::string(folder) + "/box.txt", std::string(caption) + "\n" + text);
    return platform::IDOK;
  });
  CrashHere();
  return true;
}

[[maybe_unused]] const bool startedToCrash = CrashWhenStartedToCrash();

// Starts a copy of this program, as its own executable inside folder, to
// crash; returns its wait status.
int RunCrashingCopy(const std::string& folder) {
  namespace fs = std::filesystem;
  const fs::path copy = fs::path(folder) / "crashing_app";
  std::error_code linked;
  fs::create_hard_link("/proc/self/exe", copy, linked);
  if (linked) fs::copy_file(fs::read_symlink("/proc/self/exe"), copy);
  const std::string program = copy.string();
  std::vector<std::string> arguments = {program};
  // The crashing copy logs into the test's folder too: it never removes a folder of its own.
  std::vector<std::string> environment = {std::string(crashFolderVariable) + "=" + folder,
                                          "XDG_STATE_HOME=" + folder + "/state", "HOME=" + folder,
                                          std::string(test_support::process_log_folder_variable) + "=" + folder};
  const auto pointers = [](std::vector<std::string>& texts) {
    std::vector<char*> list;
    for (std::string& text : texts) list.push_back(text.data());
    list.push_back(nullptr);
    return list;
  };
  std::vector<char*> argv = pointers(arguments);
  std::vector<char*> envp = pointers(environment);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  pid_t child = 0;
  const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

// The report as the program wrote it, without its carriage returns.
std::string ReportLines(std::string bytes) {
  bytes.erase(std::remove(bytes.begin(), bytes.end(), '\r'), bytes.end());
  return bytes;
}

TEST(CrashHandlerDeathTest, CrashInAChildWritesTheReportBesideTheProgram) {
  test_support::TempFolder folder;
  // A map file in the crashing program's current folder names CrashHere.
  const platform::CodeLocation crash_function = platform::locate_code_address(reinterpret_cast<void*>(&CrashHere));
  write_file(folder.file("crashing_app.map"),
             Kite::FormatString(" %04X:%08X       CrashHere    00401000 f test.obj\r\n", crash_function.section,
                                static_cast<unsigned>(crash_function.offset)));

  const int status = RunCrashingCopy(folder.path());
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);

  const std::string bytes = read_file(folder.file("crash.txt"));
  ASSERT_FALSE(bytes.empty());
  // Text mode: each line feed is written as CR LF, also the one after a CR.
  EXPECT_EQ(bytes.rfind("Exception: Access Violation (code 0xc0000005) at address ", 0), 0u) << bytes;
  EXPECT_NE(bytes.find("\r\r\nModule: crashing_app\r\r\nLogical Address: CrashHere+0x"), std::string::npos) << bytes;
  EXPECT_EQ(bytes.substr(bytes.size() - 13), "Tidewell\r\r\n\r\n");
  const std::string report = ReportLines(bytes);
  // The stack begins at the faulting instruction, named from the map file,
  // and goes on down to the library's program start, named by the library.
  const std::size_t stack_start = report.find("\n\n") + 2;
  const std::size_t stack_end = report.find("\n\nRAX:");
  ASSERT_NE(stack_end, std::string::npos) << report;
  ASSERT_LT(stack_start, stack_end) << report;
  const std::string stack = report.substr(stack_start, stack_end - stack_start);
  EXPECT_LT(stack.find(" CrashHere+0x"), stack.find('\n')) << stack;
  EXPECT_NE(stack.find(" __libc_start_main+"), std::string::npos) << stack;
  EXPECT_NE(report.find("\nRIP:"), std::string::npos);
  EXPECT_NE(report.find("\nSystem Ver: Linux "), std::string::npos);
  EXPECT_NE(report.find("\n\nProduct: Tidewell\n"), std::string::npos);

  // The dialog showed the report; the demo was ended by a filler and saved.
  const std::string box = read_file(folder.file("box.txt"));
  EXPECT_EQ(box.rfind("Fatal Error!\nAn unexpected error has occured!\r\n\r\nException: Access Violation", 0), 0u);
  const std::string demo = read_file(folder.file("saved.dmo"));
  ASSERT_EQ(demo.size(), 2u);
  // Bits from the lowest: the earlier 0101, then delta 0000, flag 0, kind 11111.
  EXPECT_EQ(static_cast<unsigned char>(demo[0]), 0x05);
  EXPECT_EQ(static_cast<unsigned char>(demo[1]), 0x3E);
}

}  // namespace
