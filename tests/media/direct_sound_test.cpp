// The DirectSound stand-in's mixer, checked sample by sample through the offline driver.
#include "platform/direct_sound.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "media_test_support.hpp"
#include "platform/audio_output.hpp"

namespace {

using namespace platform;

class DirectSoundTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(DirectSoundCreate(nullptr, &device_, nullptr), DS_OK); }
  void TearDown() override {
    // Duplicates and the primary buffer that a test pushes into buffers_ are released here as
    // well, before the device that made them.
    for (IDirectSoundBuffer* buffer : buffers_) buffer->Release();
    if (device_) device_->Release();
    // The wave output volume lies outside the fixture, so a test that lowers it would scale the
    // output of later tests if it were not put back to full.
    set_wave_output_volume(65535);
  }

  // A static buffer holding the samples (16-bit, or 8-bit bytes given as values 0..255).
  IDirectSoundBuffer* Buffer(int channels, int rate, int bits, const std::vector<std::int16_t>& samples) {
    WAVEFORMATEX format;
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = static_cast<std::uint16_t>(channels);
    format.nSamplesPerSec = static_cast<std::uint32_t>(rate);
    format.wBitsPerSample = static_cast<std::uint16_t>(bits);
    format.nBlockAlign = static_cast<std::uint16_t>(channels * bits / 8);
    format.nAvgBytesPerSec = format.nBlockAlign * format.nSamplesPerSec;
    DSBUFFERDESC description;
    description.dwSize = 20;
    description.dwFlags = DSBCAPS_STATIC | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_CTRLFREQUENCY;
    // Samples count each channel on its own, so channels do not enter here: two stereo 16-bit
    // frames are 4 samples and 8 bytes.
    description.dwBufferBytes = static_cast<std::uint32_t>(samples.size() * bits / 8);
    description.lpwfxFormat = &format;
    IDirectSoundBuffer* buffer = nullptr;
    EXPECT_EQ(device_->CreateSoundBuffer(&description, &buffer, nullptr), DS_OK);
    void* memory = nullptr;
    std::uint32_t bytes = 0;
    // With DSBLOCK_ENTIREBUFFER the byte count of 0 is ignored. A lock of the whole buffer from
    // offset 0 does not wrap, so no second pointer is needed.
    EXPECT_EQ(buffer->Lock(0, 0, &memory, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
    auto* at = static_cast<std::uint8_t*>(memory);
    for (std::size_t i = 0; i < samples.size(); ++i) {
      if (bits == 8) {
        at[i] = static_cast<std::uint8_t>(samples[i]);
      } else {
        // Going through the unsigned type makes the shift yield the plain high byte: -2000 is
        // 0xF830, stored as 0x30, 0xF8.
        const auto value = static_cast<std::uint16_t>(samples[i]);
        at[2 * i] = static_cast<std::uint8_t>(value & 0xFF);
        at[2 * i + 1] = static_cast<std::uint8_t>(value >> 8);
      }
    }
    buffer->Unlock(memory, bytes, nullptr, 0);
    buffers_.push_back(buffer);
    return buffer;
  }

  // The result is interleaved left and right, so n frames give 2n values. Each call goes on where
  // the last one ended.
  std::vector<std::int16_t> Render(std::size_t frames) { return world_.audio().render(frames); }

  test_support::SoundWorld world_;
  IDirectSound* device_ = nullptr;
  std::vector<IDirectSoundBuffer*> buffers_;
};

TEST_F(DirectSoundTest, AFullVolumeMonoBufferPlaysItsSamplesOnBothSidesThenStops) {
  IDirectSoundBuffer* buffer = Buffer(1, 44100, 16, {1000, -2000, 32767});
  ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
  EXPECT_EQ(Render(4), (std::vector<std::int16_t>{1000, 1000, -2000, -2000, 32767, 32767, 0, 0}));
  // Starting from 1 shows that GetStatus really wrote the 0.
  std::uint32_t status = 1;
  buffer->GetStatus(&status);
  EXPECT_EQ(status, 0u);
  EXPECT_EQ(Render(2), std::vector<std::int16_t>(4, 0));
}

TEST_F(DirectSoundTest, StereoAndEightBitSamplesKeepTheirSides) {
  Buffer(2, 44100, 16, {100, -100, 200, -200})->Play(0, 0, 0);
  Buffer(1, 44100, 8, {0x80 + 1, 0x00, 0x80, 0x80})->Play(0, 0, 0);  // 8-bit: 128 is silence, 0 the lowest value
  // The 8-bit byte 0x81 is one step above silence and becomes 256; 0x00 becomes -32768. In the
  // second frame the right side is -200 - 32768 = -32968, which clips to -32768, while the left
  // side, -32568, still fits.
  EXPECT_EQ(Render(2), (std::vector<std::int16_t>{100 + 256, -100 + 256, 200 - 32768, -32768}));  // clipped
}

TEST_F(DirectSoundTest, VolumeAndPanAreMillibelsOfGain) {
  // A gain is 65536 * 10^(millibels / 2000), so 65536 leaves a sample unchanged.
  EXPECT_EQ(gain_of_millibels(0), 65536);
  EXPECT_EQ(gain_of_millibels(-600), 32846);  // 10^(-0.3) of 65536, rounded
  EXPECT_EQ(gain_of_millibels(-1200), 16462);
  EXPECT_EQ(gain_of_millibels(-2000), 6554);
  // The lowest volume is a case of its own: by the formula -10000 would give 0.66 and round to 1,
  // but it has to be complete silence.
  EXPECT_EQ(gain_of_millibels(DSBVOLUME_MIN), 0);

  IDirectSoundBuffer* buffer = Buffer(1, 44100, 16, {20000, -20000});
  buffer->SetVolume(-600);
  // Volume and pan add up in millibels: left -600 - 600 = -1200, gain 16462, and right -600, gain
  // 32846. So 20000 * 16462 / 65536 = 5023.8 becomes 5023 on the left, and -20000 becomes -5024.
  buffer->SetPan(600);  // to the right: the left side loses another 6 dB
  buffer->Play(0, 0, 0);
  // Left at -12 dB, right at -6 dB; products are rounded toward minus infinity.
  EXPECT_EQ(Render(2), (std::vector<std::int16_t>{5023, 10023, -5024, -10024}));

  // Volume only attenuates, so 1 is just above the highest allowed value, 0.
  EXPECT_EQ(buffer->SetVolume(1), DSERR_INVALIDPARAM);
  EXPECT_EQ(buffer->SetPan(DSBPAN_RIGHT + 1), DSERR_INVALIDPARAM);
  // Panned fully to one side, the other side gets the silent gain of 0, not just a quieter sample.
  buffer->SetPan(DSBPAN_LEFT);
  buffer->SetVolume(0);
  buffer->SetCurrentPosition(0);
  buffer->Play(0, 0, 0);
  EXPECT_EQ(Render(1), (std::vector<std::int16_t>{20000, 0}));
}

TEST_F(DirectSoundTest, PitchResamplesLinearlyBetweenFrames) {
  // Half the output rate: every second output frame lies half-way between two samples.
  IDirectSoundBuffer* buffer = Buffer(1, 22050, 16, {0, 1000, 3000});
  // The step is 22050 / 44100 = 0.5 frames, so the output reads positions 0, 0.5, 1, 1.5, 2, 2.5
  // and 3. At 2.5 there is no next frame to blend with and the last sample is held, hence the
  // second 3000; position 3 is past the end and silent.
  buffer->Play(0, 0, 0);
  EXPECT_EQ(test_support::Channel(Render(7), 0), (std::vector<std::int16_t>{0, 500, 1000, 2000, 3000, 3000, 0}));

  // Twice the output rate skips every second frame.
  IDirectSoundBuffer* fast = Buffer(1, 44100, 16, {10, 20, 30, 40, 50});
  // The step is now 2: frames 0, 2 and 4 are heard, then the end. The first buffer ran out during
  // the seven frames above and adds nothing to this mix.
  fast->SetFrequency(88200);
  std::uint32_t frequency = 0;
  fast->GetFrequency(&frequency);
  EXPECT_EQ(frequency, 88200u);
  fast->Play(0, 0, 0);
  EXPECT_EQ(test_support::Channel(Render(4), 0), (std::vector<std::int16_t>{10, 30, 50, 0}));
  // DSBFREQUENCY_ORIGINAL brings back the rate of the format the buffer was created with.
  fast->SetFrequency(DSBFREQUENCY_ORIGINAL);
  fast->GetFrequency(&frequency);
  EXPECT_EQ(frequency, 44100u);
  // The lowest rate accepted is 100, so 99 is just outside the range.
  EXPECT_EQ(fast->SetFrequency(99), DSERR_INVALIDPARAM);
}

TEST_F(DirectSoundTest, ALoopingBufferWrapsAndInterpolatesAcrossTheSeam) {
  IDirectSoundBuffer* buffer = Buffer(1, 22050, 16, {0, 1000});
  buffer->Play(0, 0, DSBPLAY_LOOPING);
  // At position 1.5 the frame after the last is the first one again, giving (1000 + 0) / 2 = 500;
  // position 2 wraps to 0.
  EXPECT_EQ(test_support::Channel(Render(6), 0), (std::vector<std::int16_t>{0, 500, 1000, 500, 0, 500}));
  std::uint32_t status = 0;
  buffer->GetStatus(&status);
  EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
  buffer->Stop();
  EXPECT_EQ(Render(1), (std::vector<std::int16_t>{0, 0}));
}

TEST_F(DirectSoundTest, DuplicatesShareMemoryButPlayOnTheirOwn) {
  IDirectSoundBuffer* original = Buffer(1, 44100, 16, {100, 200, 300});
  // This is the silent volume, so the original can play beside the copy below without changing the
  // sums.
  original->SetVolume(-10000);
  IDirectSoundBuffer* copy = nullptr;
  ASSERT_EQ(device_->DuplicateSoundBuffer(original, &copy), DS_OK);
  buffers_.push_back(copy);
  std::int32_t volume = 0;
  copy->GetVolume(&volume);
  EXPECT_EQ(volume, -10000);  // the duplicate starts with the original's settings
  copy->SetVolume(0);
  copy->SetCurrentPosition(2);  // bytes: the second frame
  copy->Play(0, 0, 0);
  original->Play(0, 0, 0);
  // The copy was never filled itself, so hearing 200 and 300 shows that it reads the original's
  // memory. The original starts at its own position, muted.
  EXPECT_EQ(test_support::Channel(Render(3), 0), (std::vector<std::int16_t>{200, 300, 0}));
  std::uint32_t position = 1;
  copy->GetCurrentPosition(&position, nullptr);
  EXPECT_EQ(position, 0u);  // rewound when it ran out
}

TEST_F(DirectSoundTest, TheSumIsClippedAndScaledByTheWaveOutputVolume) {
  Buffer(1, 44100, 16, {30000, -30000})->Play(0, 0, 0);
  Buffer(1, 44100, 16, {30000, -30000})->Play(0, 0, 0);
  // The sums are 60000 and -60000, beyond what 16 bits hold, and are clipped instead of wrapping
  // round.
  EXPECT_EQ(test_support::Channel(Render(2), 0), (std::vector<std::int16_t>{32767, -32768}));

  // The range is 0 to 65535, so this is about half: 10000 comes out as 5000. Both earlier buffers
  // have run out by now.
  set_wave_output_volume(32768);
  IDirectSoundBuffer* buffer = Buffer(1, 44100, 16, {10000, 10000});
  buffer->Play(0, 0, 0);
  EXPECT_EQ(test_support::Channel(Render(1), 0)[0], 10000LL * 32768 / 65535);
  EXPECT_EQ(wave_output_volume(), 32768u);
}

// The mix worked out sample by sample: each looping voice at its 32.32
// position, linearly between a frame and the next (the first after the
// last), scaled by the gains of its volume and pan; the sum clipped.
struct ModelVoice {
  int channels;
  std::vector<std::int16_t> samples;
  // Source frames per output frame in 32.32 fixed point: a rate of 22050 gives 0.5, which is
  // 0x80000000.
  std::uint64_t step;
  // Gains in units of 1/65536, as gain_of_millibels returns them.
  std::int32_t left, right;
  std::uint64_t position = 0;

  std::int32_t At(std::uint64_t frame, int channel) const {
    // For mono, channel % 1 is 0, so both sides read the one sample; for stereo the side picks its
    // own.
    return samples[frame * static_cast<std::uint64_t>(channels) + static_cast<std::uint64_t>(channel % channels)];
  }
  // Adds the voice's left and right values for one output frame to the sums, then moves on by one
  // step. It has to be called once for each rendered frame, or the model drifts away from the
  // mixer.
  void Add(std::int64_t* sums) {
    const std::uint64_t frames = samples.size() / static_cast<std::size_t>(channels);
    // Wrapping keeps the fraction, so a loop does not lose the part of a step that went past the
    // end.
    position %= frames << 32;
    const std::uint64_t index = position >> 32, next = index + 1 < frames ? index + 1 : 0;
    // Only the top 15 bits of the fraction are used. The difference of two samples is at most
    // 65535, and 65535 * 32767 still fits in 32 signed bits; one more bit would overflow.
    const auto fraction = static_cast<std::int32_t>((position >> 17) & 0x7FFF);
    for (int side = 0; side < 2; ++side) {
      const std::int32_t s0 = At(index, side), s1 = At(next, side);
      // Each voice is shifted down before it is added, so rounding toward minus infinity happens
      // per voice. Shifting the total instead could differ by a few units from the expected mix.
      sums[side] += ((s0 + (((s1 - s0) * fraction) >> 15)) * (side == 0 ? left : right)) >> 16;
    }
    position += step;
  }
};

TEST_F(DirectSoundTest, ManyVoicesMixAsEachSampleWorkedOutAlone) {
  // A fixed seed makes every run draw the same voices and block lengths. The low 8 bits are
  // dropped because they repeat after short periods in such a generator.
  std::uint32_t seed = 1;
  const auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  std::vector<ModelVoice> model;
  for (int i = 0; i < 12; ++i) {
    const int channels = 1 + static_cast<int>(next() % 2);
    // One draw in three takes the output rate itself, where no interpolation is needed; the others
    // lie between 8000 and 67999, on both sides of it.
    const int rate = static_cast<int>(next() % 3 == 0 ? 44100 : 8000 + next() % 60000);
    const int frames = 2 + static_cast<int>(next() % 3000);
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames * channels));
    for (std::int16_t& sample : samples) sample = static_cast<std::int16_t>(next());
    IDirectSoundBuffer* buffer = Buffer(channels, rate, 16, samples);
    const auto volume = -static_cast<std::int32_t>(next() % 4 == 0 ? 0 : next() % 3000);
    const auto pan = static_cast<std::int32_t>(next() % 4001) - 2000;
    ASSERT_EQ(buffer->SetVolume(volume), DS_OK);
    ASSERT_EQ(buffer->SetPan(pan), DS_OK);
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    // A positive pan lowers the left side and a negative one the right. With volume -300 and pan
    // 500 the gains are those of -800 on the left and -300 on the right.
    model.push_back({channels, samples, (static_cast<std::uint64_t>(rate) << 32) / 44100,
                     gain_of_millibels(volume - std::max(0, pan)), gain_of_millibels(volume - std::max(0, -pan))});
  }
  // Blocks of 1 to 1500 frames make the mixer stop and resume at odd places. The model's positions
  // carry over, so a fraction lost between two calls would show up.
  for (int render = 0; render < 40; ++render) {
    const std::size_t frames = 1 + next() % 1500;
    const std::vector<std::int16_t> mixed = Render(frames);
    for (std::size_t frame = 0; frame < frames; ++frame) {
      std::int64_t sums[2] = {0, 0};
      for (ModelVoice& voice : model) voice.Add(sums);
      for (int side = 0; side < 2; ++side) {
        // Clipping comes after all voices are added; clipping on the way would change the result
        // when a later voice has the opposite sign.
        const std::int64_t expected = std::clamp<std::int64_t>(sums[side], -32768, 32767);
        ASSERT_EQ(mixed[2 * frame + static_cast<std::size_t>(side)], expected)
            << "render " << render << ", frame " << frame << ", side " << side;
      }
    }
  }
}

TEST_F(DirectSoundTest, BadRequestsAreRefusedWithTheirCodes) {
  WAVEFORMATEX format;
  format.wFormatTag = 2;  // not PCM
  format.nChannels = 1;
  format.nSamplesPerSec = 44100;
  format.wBitsPerSample = 16;
  format.nBlockAlign = 2;
  DSBUFFERDESC description;
  description.dwSize = 20;
  description.dwBufferBytes = 100;
  description.lpwfxFormat = &format;
  IDirectSoundBuffer* buffer = nullptr;
  EXPECT_EQ(device_->CreateSoundBuffer(&description, &buffer, nullptr), DSERR_INVALIDPARAM);
  // With the tag valid again, the size is the one thing left to refuse.
  format.wFormatTag = WAVE_FORMAT_PCM;
  description.dwBufferBytes = DSBSIZE_MAX + 1;
  EXPECT_EQ(device_->CreateSoundBuffer(&description, &buffer, nullptr), DSERR_INVALIDPARAM);
  description.dwBufferBytes = 0;
  EXPECT_EQ(device_->CreateSoundBuffer(&description, &buffer, nullptr), DSERR_INVALIDPARAM);
  // None of the three refused calls may have touched the pointer.
  EXPECT_EQ(buffer, nullptr);

  IDirectSoundBuffer* small = Buffer(1, 44100, 16, {1, 2});
  void* memory = nullptr;
  std::uint32_t bytes = 0;
  // The buffer holds 4 bytes, so 3 bytes from offset 2 would go past its end.
  EXPECT_EQ(small->Lock(2, 3, &memory, &bytes, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
  // Positions count from 0, so the size itself, 4, is already outside.
  EXPECT_EQ(small->SetCurrentPosition(4), DSERR_INVALIDPARAM);

  DSBUFFERDESC primaryDescription;
  primaryDescription.dwSize = 20;
  primaryDescription.dwFlags = DSBCAPS_PRIMARYBUFFER;
  IDirectSoundBuffer* primary = nullptr;
  ASSERT_EQ(device_->CreateSoundBuffer(&primaryDescription, &primary, nullptr), DS_OK);
  buffers_.push_back(primary);
  IDirectSoundBuffer* copy = nullptr;
  EXPECT_EQ(device_->DuplicateSoundBuffer(primary, &copy), DSERR_INVALIDCALL);
  EXPECT_EQ(primary->Play(0, 0, 0), DSERR_INVALIDCALL);
  EXPECT_EQ(device_->SetCooperativeLevel(nullptr, DSSCL_NORMAL), DSERR_INVALIDPARAM);
  EXPECT_EQ(device_->SetCooperativeLevel(test_support::TestWindow(), DSSCL_PRIORITY), DS_OK);
}

TEST(DirectSoundCreateTest, FailsWithoutAnOutputAndTheOutputStopsWithTheLastDevice) {
  test_support::SoundWorld world;
  world.audio().refuse_start(true);
  IDirectSound* device = nullptr;
  // An output that does not start has to fail the creation and leave the caller's pointer null.
  EXPECT_EQ(DirectSoundCreate(nullptr, &device, nullptr), DSERR_NODRIVER);
  EXPECT_EQ(device, nullptr);
  world.audio().refuse_start(false);
  ASSERT_EQ(DirectSoundCreate(nullptr, &device, nullptr), DS_OK);
  EXPECT_TRUE(world.audio().running());
  // This was the one device, so its release must also stop the output.
  device->Release();
  EXPECT_FALSE(world.audio().running());
}

}  // namespace
