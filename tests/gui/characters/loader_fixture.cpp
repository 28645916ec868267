/*
 * Gives the loader tests pictures without picture files, a way to hold one load halfway, and
 * process-wide settings that last as long as an object. A load comes in through GetImage, which
 * may run on a worker thread while the test thread works the gate, so the gate and the load list
 * share one mutex and one condition variable. The settings objects change global state in their
 * constructors and reset it in their destructors, so their lifetimes must nest.
 */
#include "gui/characters/loader_fixture.hpp"

#include "animation/Animation.hpp"
#include "animation/animation_files.hpp"
#include "core/data_paths.hpp"
#include "corva/kite/app_paths.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/gui/skin_settings.hpp"
#include "engine/MemoryImage.hpp"
#include "session/sample_session.hpp"
#include "support/TempFolder.hpp"

namespace loader_test {

// The name is recorded before the gate, so a held load already shows in loads(). Waiting releases
// the mutex, which lets open_gate and loads() run meanwhile; missing is consulted after the gate
// opens.
Kite::MemoryImage* PictureApp::GetImage(const std::string& file_name, bool) {
  {
    std::unique_lock lock(mutex_);
    loads_.push_back(file_name);
    if (file_name == gated_) {
      waiting_ = true;
      changed_.notify_all();
      changed_.wait(lock, [this] { return gated_.empty(); });
    }
    if (missing.count(file_name) != 0 || file_name.rfind("data-en/", 0) == 0) return nullptr;
  }
  auto* image = new Kite::MemoryImage(this);
  image->Create(2, 2);
  image->mFilePath = file_name;
  return image;
}

void PictureApp::close_gate(const std::string& name) {
  const std::lock_guard lock(mutex_);
  gated_ = name;
  // Keeps wait_at_gate from returning on a load that was held at an earlier gate.
  waiting_ = false;
}

void PictureApp::open_gate() {
  const std::lock_guard lock(mutex_);
  gated_.clear();
  changed_.notify_all();
}

void PictureApp::wait_at_gate() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return waiting_; });
}

std::vector<std::string> PictureApp::loads() const {
  const std::lock_guard lock(mutex_);
  return loads_;
}

ThreadsSetting::ThreadsSetting(bool enabled) {
  session_test::reset_configuration();
  session_test::configure("debug/@threads_enabled", enabled);
}

ThreadsSetting::~ThreadsSetting() { session_test::reset_configuration(); }

DataFolders::DataFolders() {
  corva::tidewell::core::set_data_folder("data");
  corva::tidewell::core::set_lang_data_folder("data-en");
  corva::kite::set_resource_local_root("data-en");
}

DataFolders::~DataFolders() {
  corva::tidewell::core::set_data_folder("");
  corva::tidewell::core::set_lang_data_folder("");
  corva::kite::set_resource_local_root("");
}

namespace {

std::string written_skin(const std::string& folder, const std::string& body) {
  const std::string path = folder + "/skin-properties.xml";
  test_support::write_file(path, "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<root>" + body + "</root>\n");
  return path;
}

}  // namespace

Skins::Skins(const std::string& folder, const std::string& body) : Skins(written_skin(folder, body)) {}

Skins::Skins(const std::string& common_path)
    : common_path_(corva::kite::common_properties_path()),
      language_path_(corva::kite::skin_properties_path()),
      text_path_(corva::kite::text_document_path()) {
  // The initialisers have saved the old paths by now. Each path is set before the skin is created,
  // and the destructor destroys the skins in reverse order before it restores the paths.
  corva::kite::set_common_properties_path(common_path);
  corva::kite::create_properties_skin(nullptr);
  corva::kite::set_skin_properties_path("");
  corva::kite::set_text_document_path("");
  corva::kite::create_skin(nullptr);
}

Skins::~Skins() {
  corva::kite::destroy_skin();
  corva::kite::destroy_properties_skin();
  corva::kite::set_common_properties_path(common_path_);
  corva::kite::set_skin_properties_path(language_path_);
  corva::kite::set_text_document_path(text_path_);
}

void write_animation_file(const std::string& path) {
  test_support::write_file(path, corva::kite::a3d::animation_file(corva::kite::a3d::Animation()));
}

// folder is declared before skins, so its path exists when the skin document is written there.
LoaderTest::LoaderTest(const std::string& skin_body) : skins(folder.path(), skin_body) {}

}  // namespace loader_test
