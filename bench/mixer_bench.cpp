// The sound effects' software mixer and the Ogg Vorbis sound loader.
//
// Mix32Voices60s: 32 looping voices (half at the output rate, half resampled
// from 22050 Hz stereo with a pitch) mixed offline for 60 seconds of output;
// the counter x_real_time is how many times faster than real time that is.
// LoadOggSound against TremorAlone: a 20-second stereo Ogg file loaded as a
// sound effect (through the archive-aware file functions into a sound buffer)
// against Tremor decoding the same file from the disk into memory of its own,
// with nothing around it.
#include <benchmark/benchmark.h>
#include <tremor/ivorbisfile.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/DSoundManager.hpp"
#include "platform/OfflineAudioDriver.hpp"
#include "platform/direct_sound.hpp"
#include "ratio_reporter.hpp"
#include "support/TempFolder.hpp"

namespace {

constexpr int mixSeconds = 60;
constexpr std::size_t framesPerRender = 1024;

platform::IDirectSoundBuffer* MakeVoice(platform::IDirectSound* device, int channels, int rate, int frames, int seed) {
  platform::WAVEFORMATEX format;
  format.wFormatTag = platform::WAVE_FORMAT_PCM;
  format.nChannels = static_cast<std::uint16_t>(channels);
  format.nSamplesPerSec = static_cast<std::uint32_t>(rate);
  format.wBitsPerSample = 16;
  format.nBlockAlign = static_cast<std::uint16_t>(2 * channels);
  format.nAvgBytesPerSec = format.nBlockAlign * format.nSamplesPerSec;
  platform::DSBUFFERDESC description;
  description.dwSize = 20;
  description.dwBufferBytes = static_cast<std::uint32_t>(frames * format.nBlockAlign);
  description.lpwfxFormat = &format;
  platform::IDirectSoundBuffer* buffer = nullptr;
  device->CreateSoundBuffer(&description, &buffer, nullptr);
  void* memory = nullptr;
  std::uint32_t bytes = 0;
  buffer->Lock(0, 0, &memory, &bytes, nullptr, nullptr, platform::DSBLOCK_ENTIREBUFFER);
  auto* samples = static_cast<std::int16_t*>(memory);
  for (std::uint32_t i = 0; i < bytes / 2; ++i) samples[i] = static_cast<std::int16_t>((i * 2654435761u + seed) >> 20);
  buffer->Unlock(memory, bytes, nullptr, 0);
  return buffer;
}

void Mix32Voices60s(benchmark::State& state) {
  platform::OfflineAudioDriver driver;
  platform::IDirectSound* device = nullptr;
  platform::DirectSoundCreate(nullptr, &device, nullptr);
  std::vector<platform::IDirectSoundBuffer*> voices;
  for (int i = 0; i < 32; ++i) {
    const bool resampled = i % 2 == 1;
    platform::IDirectSoundBuffer* voice = MakeVoice(device, resampled ? 2 : 1, resampled ? 22050 : 44100, 30000 + 977 * i, i);
    if (resampled) voice->SetFrequency(22050 + 37 * i);
    voice->SetVolume(-300 - 10 * i);
    voice->SetPan(-5000 + 300 * i);
    voice->Play(0, 0, platform::DSBPLAY_LOOPING);
    voices.push_back(voice);
  }
  const std::size_t renders = mixSeconds * platform::audio_output_rate / framesPerRender;
  for (auto _ : state) {
    for (std::size_t i = 0; i < renders; ++i) benchmark::DoNotOptimize(driver.render(framesPerRender).data());
  }
  state.counters["x_real_time"] = benchmark::Counter(mixSeconds * static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate);
  for (platform::IDirectSoundBuffer* voice : voices) voice->Release();
  device->Release();
}

// A 20-second stereo tone written once by the media tests' encoder program.
struct OggFile {
  OggFile() {
    const std::string command = std::string("'") + MEDIA_WRITE_OGG + "' '" + path() + "' 2 44100 882000 440";
    if (std::system(command.c_str()) != 0) std::abort();
  }
  std::string path() const { return folder.file("tone.ogg"); }
  test_support::TempFolder folder;
};

const OggFile& SharedOgg() {
  static OggFile file;
  return file;
}

void LoadOggSound(benchmark::State& state) {
  platform::OfflineAudioDriver driver;
  static char window;
  Kite::DSoundManager manager(reinterpret_cast<platform::WindowObject*>(&window), false);
  // An absolute name: never cached, so every load decodes.
  const std::string name = SharedOgg().path().substr(0, SharedOgg().path().size() - 4);
  for (auto _ : state) {
    if (!manager.LoadSound(0u, name)) state.SkipWithError("the sound did not load");
  }
}

void TremorAlone(benchmark::State& state) {
  const ov_callbacks callbacks{
      [](void* p, std::size_t s, std::size_t n, void* f) { return std::fread(p, s, n, static_cast<std::FILE*>(f)); },
      [](void* f, ogg_int64_t o, int w) { return std::fseek(static_cast<std::FILE*>(f), static_cast<long>(o), w); },
      [](void* f) { return std::fclose(static_cast<std::FILE*>(f)); },
      [](void* f) { return std::ftell(static_cast<std::FILE*>(f)); }};
  for (auto _ : state) {
    OggVorbis_File vorbis;
    ov_open_callbacks(std::fopen(SharedOgg().path().c_str(), "rb"), &vorbis, nullptr, 0, callbacks);
    // The decoded sound needs memory of its own, as any loader's does.
    std::vector<char> pcm(static_cast<std::size_t>(ov_pcm_total(&vorbis, -1)) * 4);
    std::size_t filled = 0;
    int section = 0;
    for (long got; filled < pcm.size() &&
                   (got = ov_read(&vorbis, pcm.data() + filled, static_cast<int>(std::min<std::size_t>(16384, pcm.size() - filled)), &section)) > 0;)
      filled += static_cast<std::size_t>(got);
    benchmark::DoNotOptimize(pcm.data());
    ov_clear(&vorbis);
  }
}

BENCHMARK(Mix32Voices60s)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadOggSound)->Unit(benchmark::kMillisecond);
BENCHMARK(TremorAlone)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunWithRatio(argc, argv, "LoadOggSound", "TremorAlone"); }
