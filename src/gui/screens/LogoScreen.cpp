#include "gui/screens/LogoScreen.hpp"

#include <algorithm>

#include "core/data_paths.hpp"
#include "core/list_directory.hpp"
#include "core/lower_case.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/screens/ScreenSystem.hpp"

namespace corva::tidewell::gui {

namespace {

const char* const logo_root_folder = "data-logo";
const char* const developer_marker = "developer";
const char* const publisher_marker = "publisher";

// The marked pictures of one folder: publishers first, then developers. The
// archives list their names upper-cased, so the markers are found in any case.
std::vector<std::string> collect_from(const std::string& folder) {
  std::vector<std::string> names;
  core::list_directory(folder + "/*.*", names);
  std::vector<std::string> publishers;
  std::vector<std::string> developers;
  for (const std::string& name : names) {
    const std::string lower = core::lower_case(name);
    if (lower.find(developer_marker) != std::string::npos) {
      developers.push_back(folder + "/" + name);
    } else if (lower.find(publisher_marker) != std::string::npos) {
      publishers.push_back(folder + "/" + name);
    }
  }
  std::sort(publishers.begin(), publishers.end());
  std::sort(developers.begin(), developers.end());
  publishers.insert(publishers.end(), developers.begin(), developers.end());
  return publishers;
}

}  // namespace

std::vector<std::string> collect_logo_files() {
  const std::string root = logo_root_folder;
  std::vector<std::string> files = collect_from(root + "/" + core::publisher_folder() + "/" + core::language_code());
  if (files.empty()) files = collect_from(root);
  return files;
}

struct LogoScreen::Impl {
  explicit Impl(ScreenSystem& system) : system(system) {}

  ScreenSystem& system;
  bool finished = false;
  bool pop_queued = false;
  std::function<void()> on_finished;
};

LogoScreen::LogoScreen(ScreenSystem& system)
    : kite::LogoFaderScreen(system), impl_(std::make_unique<Impl>(system)) {
  set_finished_callback([this] { impl_->finished = true; });
  for (const std::string& file : collect_logo_files()) {
    // Each picture is shown once: it is not kept in the skin's cache.
    if (auto image = kite::skin()->get_image(file, true)) add_image_logo(std::move(image));
  }
}

LogoScreen::~LogoScreen() = default;

void LogoScreen::calculate() {
  set_frame_step(static_cast<float>(impl_->system.frame_time_ms()) / 1000.0f);
  kite::LogoFaderScreen::calculate();
  // Never pops a screen that covers this one, and pops only once: a pop
  // held back by the change effect must not take the next screen too.
  if (!impl_->finished || impl_->pop_queued || impl_->system.top_screen() != this) return;
  impl_->pop_queued = true;
  impl_->system.pop_screen();
}

void LogoScreen::on_after_detach() {
  kite::LogoFaderScreen::on_after_detach();
  if (impl_->on_finished) impl_->on_finished();
}

void LogoScreen::set_on_finished(std::function<void()> handler) { impl_->on_finished = std::move(handler); }

std::unique_ptr<LogoScreen> create_logo_screen(ScreenSystem& system) { return std::make_unique<LogoScreen>(system); }

}  // namespace corva::tidewell::gui
