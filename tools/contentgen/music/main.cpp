// contentgen_music OUTDIR: the music of the sample content as Ogg Vorbis
// files and the playlists that list them. A program of its own because the
// Vorbis encoder library and the engine's decoder (Tremor) share symbol names
// and must not meet in one process.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

#include "OggEncoder.hpp"
#include "Tune.hpp"

namespace {

constexpr int music_rate = 22050;
constexpr float music_quality = 0.1f;

// Written beside the target and renamed over it, so that a failed run leaves
// no half file for the build to pack.
void write_file(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  const std::filesystem::path temporary = path.string() + ".partial";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("Cannot write \"" + temporary.string() + "\".");
  }
  std::filesystem::rename(temporary, path);
}

struct Track {
  const char* playlist;  // the playlist id and file name
  const char* file;      // the track's path under the program folder
  contentgen::Tune tune;
};

const Track tracks[] = {
    // Main menu: F major, unhurried, with the surf behind it.
    {"main-menu", "data/Music/lagoon-morning.ogg", {65, 92, 27, {0, 5, 3, 4}, 7, true}},
    // Between levels: D major, brighter and a little quicker.
    {"campaign", "data/Music/island-hopping.ogg", {62, 108, 31, {0, 3, 5, 4}, 11, false}},
};

// Music that a level's ambient document plays (no playlist): the cove's day
// levels, C major and easy-going; the bay's, E major and a little livelier;
// the night search level's, A major and slow, the surf low behind it.
const Track ambient_tracks[] = {
    {"", "data/Music/cove-day.ogg", {60, 96, 27, {0, 3, 4, 4}, 13, true}},
    {"", "data/Music/bay-day.ogg", {64, 104, 29, {0, 5, 1, 4}, 17, false}},
    {"", "data/Music/cove-night.ogg", {57, 72, 19, {0, 5, 3, 4}, 19, true}},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: contentgen_music OUTDIR" << std::endl;
    return 2;
  }
  try {
    const std::filesystem::path root = argv[1];
    for (const Track& track : tracks) {
      const auto pcm = contentgen::render_tune(track.tune, music_rate);
      write_file(root / track.file, contentgen::ogg_vorbis_file(pcm, music_rate, music_quality));
      write_file(root / "data/Music" / (std::string(track.playlist) + ".txt"), std::string(track.file) + "\n");
    }
    for (const Track& track : ambient_tracks)
      write_file(root / track.file, contentgen::ogg_vorbis_file(contentgen::render_tune(track.tune, music_rate),
                                                               music_rate, music_quality));
  } catch (const std::exception& failure) {
    std::cerr << "contentgen_music: " << failure.what() << std::endl;
    return 1;
  }
  return 0;
}
