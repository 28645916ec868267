// Frames of the game thread while the customers of a six-kind level load in
// the background, against the same frames with nothing loading. A frame
// drives the character image sets, polls their readiness and draws sixty
// pictures onto a 1024 x 768 screen; frames start every 20 ms, the game's
// update step, so the loading job also runs while the game thread waits.
// What is compared is the 99th percentile of the frames' wall-clock times
// (a frame that waits for the loading job shows only there), the shortest of
// the repetitions; the part of the frame that touches the loading (update and
// poll) is shown on its own, since on a busy machine the loading thread also
// takes processor time from the drawing. Within a repetition the idle and
// the loading frames alternate in blocks of a second, so that what the rest
// of the machine does weighs on both alike.
//
// The character files are those generated into a build's content folder
// (--content=<folder with data/Gui/Subjects>, else the first build folder
// under the source tree that has them); without any, every picture is made
// up in memory at its load.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "corva/replace_all.hpp"
#include "engine/Graphics.hpp"
#include "engine/ImageLib.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/characters/CharacterImageSets.hpp"
#include "gui/characters/CustomerImages.hpp"
#include "gui/characters/loader_fixture.hpp"
#include "session/sample_session.hpp"

namespace {

namespace fs = std::filesystem;
using corva::tidewell::gui::CharacterImageSets;
using corva::tidewell::gui::CustomerImages;

constexpr int frames_per_run = 500;
constexpr int frames_per_block = 50;
constexpr auto frame_period = std::chrono::milliseconds(20);
constexpr int repetitions = 5;
constexpr int pictures_per_frame = 60;

// Decodes the files there are; makes up a character's sheet for the others.
class BenchApp : public Kite::KiteAppBase {
 public:
  Kite::MemoryImage* GetImage(const std::string& file_name, bool) override {
    auto* image = new Kite::MemoryImage(this);
    image->mFilePath = file_name;
    if (const auto decoded = ImageLib::LoadImageByName(file_name, true)) {
      image->SetBits(decoded->GetBits(), decoded->GetWidth(), decoded->GetHeight(), false);
      return image;
    }
    image->Create(512, 96);
    std::uint32_t* bits = image->GetBits();
    for (int i = 0; i < 512 * 96; ++i) bits[i] = (i / 7) % 3 != 0 ? 0xFF80A0C0u : 0x00000000u;
    image->NoteBitsChanged();
    return image;
  }
};

// The first level of the cove sends six kinds of customers.
void six_kinds(const std::string& folder) {
  const std::string path = folder + "/data/levels-xml/driftwood-cove/level-01.xml";
  std::string text = test_support::read_file(path);
  for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{{"muscularman=\"0\"", "muscularman=\"0.1\""},
                                                                                 {"woman=\"0.4\"", "woman=\"0.2\""},
                                                                                 {"fatman=\"0.3\"", "fatman=\"0.2\""},
                                                                                 {"oldman=\"0.3\"", "oldman=\"0.2\""},
                                                                                 {"girl=\"0\"", "girl=\"0.2\""},
                                                                                 {"macho=\"0\"", "macho=\"0.1\""}}) {
    corva::replace_all(text, from, to);
  }
  test_support::write_file(path, text);
}

std::string generated_subjects(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--content=", 10) == 0) return std::string(argv[i] + 10) + "/data/Gui/Subjects";
  }
  std::error_code error;
  for (const auto& build : fs::directory_iterator(fs::path(CORAL_SOURCE_DIR) / "build", error)) {
    const fs::path subjects = build.path() / "generated-content/data/Gui/Subjects";
    if (fs::exists(subjects / "woman-lie-down-right_0.a3d")) return subjects.string();
  }
  return {};
}

struct Screen {
  Screen() {
    Kite::InitRasterTable();
    picture.Create(128, 128);
    std::uint32_t* bits = picture.GetBits();
    for (int i = 0; i < 128 * 128; ++i) bits[i] = (i / 9) % 2 != 0 ? 0xFFE0B070u : 0x80305070u;
    picture.NoteBitsChanged();
    screen.Create(1024, 768);
  }

  void draw() {
    Kite::Graphics g(&screen);
    for (int i = 0; i < pictures_per_frame; ++i) g.DrawImage(&picture, (i % 10) * 96, (i / 10) * 110);
  }

  Kite::MemoryImage picture;
  Kite::MemoryImage screen;
};

double percentile(std::vector<double> times, double fraction) {
  std::sort(times.begin(), times.end());
  return times[static_cast<std::size_t>(static_cast<double>(times.size() - 1) * fraction)];
}

// The times of one run's frames and of their update and poll, in
// microseconds.
struct RunTimes {
  std::vector<double> frames;
  std::vector<double> updates;
};

double microseconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

// While loading, a load is started again as soon as one has been handed over.
void run_block(CharacterImageSets& sets, Screen& screen, bool loading, int& loads, RunTimes& times) {
  CustomerImages& customers = *CustomerImages::instance();
  for (int frame = 0; frame < frames_per_block; ++frame) {
    if (loading && !customers.is_loading()) {
      customers.load(session_test::cove, loads % 2 == 0 ? "level-01" : "level-02");
      ++loads;
    }
    const auto start = std::chrono::steady_clock::now();
    sets.update(0.02f);
    volatile bool ready = sets.is_loaded();
    (void)ready;
    times.updates.push_back(microseconds_since(start));
    screen.draw();
    times.frames.push_back(microseconds_since(start));
    std::this_thread::sleep_until(start + frame_period);
  }
  while (customers.is_loading()) sets.update(0.02f);
}

// One repetition: as many idle frames as loading ones, in alternate blocks.
void run_frames(CharacterImageSets& sets, Screen& screen, int& loads, RunTimes& idle, RunTimes& busy) {
  for (RunTimes* times : {&idle, &busy}) {
    times->frames.reserve(frames_per_run);
    times->updates.reserve(frames_per_run);
  }
  for (int block = 0; block < frames_per_run / frames_per_block; ++block) {
    run_block(sets, screen, false, loads, idle);
    run_block(sets, screen, true, loads, busy);
  }
}

}  // namespace

namespace {

int run(int argc, char** argv) {
  const std::string subjects = generated_subjects(argc, argv);
  session_test::SampleSession sample(six_kinds);
  if (!subjects.empty()) {
    fs::create_directories("data/Gui/Subjects");
    fs::copy(subjects, "data/Gui/Subjects", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  std::printf("character files: %s\n", subjects.empty() ? "made up in memory" : subjects.c_str());
  loader_test::ThreadsSetting threads(true);
  BenchApp app;
  loader_test::DataFolders data_folders;
  loader_test::Skins skins(sample.content_folder(), "");
  sample.log_in("Ann");
  CustomerImages::create(sample.session);
  CharacterImageSets sets;
  Screen screen;

  double best_idle = 0;
  double best_loading = 0;
  int loads = 0;
  for (int repetition = 0; repetition < repetitions; ++repetition) {
    RunTimes idle_run;
    RunTimes busy_run;
    run_frames(sets, screen, loads, idle_run, busy_run);
    const double idle = percentile(idle_run.frames, 0.99);
    const double busy = percentile(busy_run.frames, 0.99);
    best_idle = repetition == 0 ? idle : std::min(best_idle, idle);
    best_loading = repetition == 0 ? busy : std::min(best_loading, busy);
    std::printf("repetition %d: frame median %.0f us idle, %.0f us loading; 99th percentile %.0f us idle, %.0f us "
                "loading; update and poll 99th percentile %.0f us idle, %.0f us loading, longest %.0f us loading\n",
                repetition, percentile(idle_run.frames, 0.5), percentile(busy_run.frames, 0.5), idle, busy,
                percentile(idle_run.updates, 0.99), percentile(busy_run.updates, 0.99),
                percentile(busy_run.updates, 1.0));
  }
  std::printf("customer loads during the runs: %d%s%s\n", loads, CustomerImages::instance()->load_error().empty() ? "" : ", failed: ",
              CustomerImages::instance()->load_error().c_str());
  std::printf("ratio frames_while_loading / frames_idle: %.2f (99th percentile of wall-clock frame time, shortest "
              "of %d repetitions)\n",
              best_loading / best_idle, repetitions);
  CustomerImages::destroy();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "background_load_bench: %s\n", failure.what());
    return 1;
  }
}
