#include "main/game_main.hpp"

#include <exception>
#include <memory>
#include <string>

#include "core/data_paths.hpp"
#include "corva/Exception.hpp"
#include "corva/FixedPath.hpp"
#include "corva/LogChannel.hpp"
#include "corva/LogStream.hpp"
#include "corva/ProfileScope.hpp"
#include "corva/crash_dump.hpp"
#include "corva/kite/ConfigDocument.hpp"
#include "corva/paths.hpp"
#include "engine/PakInterface.hpp"
#include "engine/command_line.hpp"
#include "engine/path_utilities.hpp"
#include "gui/characters/worker_threads.hpp"
#include "gui/screens/version_string.hpp"
#include "main/GameApp.hpp"
#include "main/fatal_error_text.hpp"
#include "platform/code_page.hpp"
#include "platform/debugger.hpp"
#include "platform/file_system.hpp"
#include "platform/locale.hpp"
#include "platform/message_box.hpp"
#include "platform/process.hpp"
#include "platform/system_message_box.hpp"
#include "platform/termination.hpp"

namespace corva::tidewell {

static LogChannel error_channel("Main", log_channel_error, 0);

namespace {

// The program's own folder is the current one: every content path is relative to it.
void enter_program_folder() {
  FixedPath executable;
  if (module_file_path(executable) == 0) return;
  const std::string folder(split_path(executable.c_str()).folder);
  if (!folder.empty()) platform::set_current_directory(folder.c_str());
}

// The log's full path: the player may have to find it.
std::string log_file_path() {
  const std::string name = default_log_file_name();
  if (name.empty() || name.front() == '/') return name;
  return platform::current_directory() + "/" + name;
}

// The error that ends the game is told in the player's words, on standard
// error (whoever started the game from a terminal or a script reads it there)
// and in a box where a person may answer one; the log keeps the error (its
// first record opens the log) and the words.
void report(const std::exception& error) {
  const std::string type_name = readable_type_name(typeid(error));
  error_channel << "The game ends after an error (" << type_name << "): " << error.what() << std::endl;
  const std::string text = fatal_error_text(error.what(), type_name, log_file_path());
  platform::output_debug_string((text + "\n").c_str());
  if (!platform::can_show_system_message_box()) {
    error_channel << "Nobody attends the run to answer a box; standard error says:\n" << text << std::endl;
    return;
  }
  error_channel << "The error box says:\n" << text << std::endl;
  platform::message_box(nullptr, text.c_str(), "Coralvane",
                        platform::MB_OK | platform::MB_ICONERROR | platform::MB_TOPMOST | platform::MB_SETFOREGROUND);
}

// The automatic player's run is known before the application reads its
// command line: from the archives on, nobody attends it.
bool automatic_play_asked() {
  bool asked = false;
  Kite::ForEachCommandLineSwitch(Kite::CommandLineSwitches(),
                                 [&asked](const std::string& name, const std::string&) { asked |= name == "-autoplay"; });
  return asked;
}

// A background load still running (the game closed while a level loads)
// reads the application's images and skins: it ends before the application
// begins to go; one that never ends is left to the exit.
void end_background_loads() { gui::wait_for_workers(30000); }

// The first line is for the player; the archive's own problem follows for
// whoever reads the log.
[[noreturn]] void report_unusable_archive(const std::string& name, const Kite::PakMountResult& mount) {
  const std::string shown = Kite::SystemPath(name);
  const char* state = mount.kind == Kite::PakMountResult::missing ? "missing" : "damaged";
  const std::string text = std::string("The game's files are ") + state + ": " + shown +
                           ". Please reinstall the game.\n" + shown + ": " + mount.problem;
  raise_runtime_error(CORVA_HERE, text.c_str());
}

void mount_whole_archive(const std::string& name) {
  const Kite::PakMountResult mount = Kite::gPakInterface->MountPakFile(name);
  if (mount.kind != Kite::PakMountResult::mounted) report_unusable_archive(name, mount);
}

}  // namespace

void mount_archives() {
  // The language code is read from a document of the first archive.
  mount_whole_archive("packages\\xml.pak");
  const std::string language = core::language_code();
  for (const std::string& name : {"packages\\xml-" + language + ".pak", std::string("packages\\data.pak"),
                                   "packages\\data-" + language + ".pak", std::string("packages\\data-logo.pak")})
    mount_whole_archive(name);
}

int game_main() {
  platform::use_one_heap_for_all_threads();
  set_minidump_suffix(std::string("-").append(version_string()));
  ProfileScope scope("Main");
  enter_program_folder();
  platform::catch_termination_signals();
  if (automatic_play_asked()) platform::set_unattended_run();
  // An error before the window exists still reaches the player in a box.
  platform::connect_system_message_boxes(nullptr);
  std::unique_ptr<GameApp> app;
  try {
    mount_archives();
    // Narrow text (players' names among it) is in the code page of the
    // game's language, as on a system of that language.
    platform::use_ansi_code_page(platform::language_code_page(core::language_code()));
    // A settings file that cannot be read is reported like any other failure.
    app = std::make_unique<GameApp>();
    app->Init();
    app->Start();
  } catch (const std::exception& error) {
    report(error);
    end_background_loads();
    app.reset();
    return -1;
  }
  kite::user_config().set<bool>("screen/@full_screen", app->full_screen_choice());
  const bool write_report = app->need_save_profile();
  const int exit_code = app->end_run();
  end_background_loads();
  app.reset();
  scope.stop();
  if (write_report) write_profile_report(0.0f);
  return exit_code;
}

}  // namespace corva::tidewell
