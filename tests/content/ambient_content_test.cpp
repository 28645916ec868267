// The beaches' ambient sound: every sound an ambient document names is a
// generated WAV that the engine decodes (names are looked up without regard
// to letter case, as the game's files are), and each stays quiet under the
// music and the cues; every music track they name is generated.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/XMLElement.hpp"
#include "engine/XMLParser.hpp"
#include "engine/sound_decoders.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path content_folder = CORAL_CONTENT_DIR;
const fs::path generated_data = fs::path(GENERATED_CONTENT_DIR) / "data";

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The "path" of every entry of the type ("sound" or "music") of every ambient document.
std::vector<std::string> ambient_paths(const std::wstring& wanted_type) {
  std::vector<std::string> paths;
  for (const auto& document : fs::directory_iterator(content_folder / "xml" / "AudioAmbient")) {
    Kite::XMLParser parser;
    EXPECT_TRUE(parser.Open(document.path().string())) << document.path();
    Kite::XMLElement element;
    while (parser.ReadElement(&element)) {
      const auto type = element.attributes.find(L"type");
      const auto path = element.attributes.find(L"path");
      if (element.kind != Kite::XMLElement::Start || type == element.attributes.end() || type->second != wanted_type ||
          path == element.attributes.end())
        continue;
      paths.emplace_back(path->second.begin(), path->second.end());
    }
  }
  return paths;
}

// The generated file of the data path, found whatever the letter case.
fs::path generated_file(const std::string& data_path) {
  for (const auto& entry : fs::recursive_directory_iterator(generated_data))
    if (lower(fs::relative(entry.path(), generated_data).generic_string()) == lower(data_path)) return entry.path();
  return {};
}

TEST(AmbientContent, EverySoundOfTheAmbientDocumentsIsAQuietGeneratedWave) {
  const auto sounds = ambient_paths(L"sound");
  EXPECT_EQ(sounds.size(), 5u) << "surf, gulls, crickets, harbour waves, bell buoy";
  for (const std::string& sound : sounds) {
    const fs::path file = generated_file(sound + ".wav");
    ASSERT_FALSE(file.empty()) << sound;
    std::ostringstream bytes;
    bytes << std::ifstream(file, std::ios::binary).rdbuf();
    const std::string data = bytes.str();
    Kite::SoundPcm pcm;
    ASSERT_TRUE(Kite::DecodeWave(reinterpret_cast<const std::uint8_t*>(data.data()), data.size(), &pcm)) << sound;
    ASSERT_EQ(pcm.format.wBitsPerSample, 16) << sound;
    int loudest = 0;
    for (std::size_t i = 0; i + 1 < pcm.bytes.size(); i += 2)
      loudest = std::max(loudest, std::abs(static_cast<int>(static_cast<std::int16_t>(pcm.bytes[i] | pcm.bytes[i + 1] << 8))));
    EXPECT_GT(loudest, 0) << sound << " is heard";
    EXPECT_LE(loudest, 32767 * 35 / 100) << sound << " stays quiet";
  }
}

// A missing track is logged as an error at every level's start and leaves
// the level silent.
TEST(AmbientContent, EveryMusicOfTheAmbientDocumentsIsAGeneratedTrack) {
  const auto tracks = ambient_paths(L"music");
  EXPECT_EQ(tracks.size(), 3u) << "the cove by day and by night, the bay by day";
  for (const std::string& track : tracks) EXPECT_FALSE(generated_file(track).empty()) << track;
}

}  // namespace
