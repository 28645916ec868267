// The picture loader against the libraries it calls, on the same files: a
// 2048 × 1536 PNG (8-bit RGBA) and JPEG (quality 90) decoded by name into
// 32-bit pixels through ImageLib, and by libpng's and libjpeg's own readers
// into the same 0xAARRGGBB words. Then folders of 300 and 1,000 small PNGs
// loaded as the game loads them, by a name without extension and with their
// alpha pictures looked for, against libpng reading each file by its full
// name, and against our PNG decoder given that name. Every file is written
// before anything is timed.
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdio>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// jpeglib.h needs the standard types declared first.
#include <jpeglib.h>

#include "engine/ImageLib.hpp"
#include "platform/file_system.hpp"
#include "ratio_reporter.hpp"
#include "support/TempFolder.hpp"

namespace {

constexpr int kWidth = 2048;
constexpr int kHeight = 1536;
// A sprite or icon of the interface, with an alpha edge.
constexpr int kSmallWidth = 48;
constexpr int kSmallHeight = 40;
constexpr int kFolderSizes[] = {300, 1000};

// Smooth gradients with a fine texture over them, as painted backgrounds are;
// another seed gives another texture.
std::vector<std::uint32_t> Picture(int width, int height, std::uint32_t seed) {
  std::vector<std::uint32_t> pixels;
  pixels.reserve(static_cast<std::size_t>(width) * height);
  std::uint32_t noise = seed;
  for (std::uint32_t y = 0; y < static_cast<std::uint32_t>(height); ++y)
    for (std::uint32_t x = 0; x < static_cast<std::uint32_t>(width); ++x) {
      noise = noise * 1664525u + 1013904223u;
      const std::uint32_t grain = noise >> 29;
      pixels.push_back(0xFF000000u | ((x / 8 + grain) & 0xFF) << 16 | ((y / 6 + grain) & 0xFF) << 8 |
                       (((x + y) / 16) & 0xFF));
    }
  return pixels;
}

// A small picture of the texture, translucent and fading at its top and left edges.
std::vector<std::uint32_t> Sprite(std::uint32_t seed) {
  std::vector<std::uint32_t> pixels = Picture(kSmallWidth, kSmallHeight, seed);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const bool edge = i < kSmallWidth || i % kSmallWidth == 0;
    pixels[i] = (pixels[i] & 0x00FFFFFFu) | (edge ? 0x60000000u : 0xC0000000u);
  }
  return pixels;
}

// The names the game asks for a folder of small pictures by, relative to the
// current folder as the game's are: "tiles300/tile0000" and up, each a PNG.
std::vector<std::string> WritePictureFolder(int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "tiles%d/tile%04d", count, i);
    const ImageLib::Image image(kSmallWidth, kSmallHeight, Sprite(static_cast<std::uint32_t>(i) + 2));
    ImageLib::WritePNGImage(std::string(name) + ".png", image);
    names.emplace_back(name);
  }
  return names;
}

// Everything lies in one temporary folder, which becomes the current one.
struct Files {
  Files() {
    platform::set_current_directory(folder.path().c_str());
    const ImageLib::Image image(kWidth, kHeight, Picture(kWidth, kHeight, 1));
    ImageLib::WritePNGImage(png, image);
    ImageLib::WriteJPEGImage(jpeg, image, 90);
    for (int count : kFolderSizes) {
      platform::create_directory(("tiles" + std::to_string(count)).c_str());
      folders.emplace(count, WritePictureFolder(count));
    }
  }
  test_support::TempFolder folder;
  std::string png = "picture.png";
  std::string jpeg = "picture.jpg";
  std::map<int, std::vector<std::string>> folders;
};

Files& Shared() {
  static Files files;
  return files;
}

void OursPng(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ImageLib::LoadImageByName(Shared().png, false));
}

void OursJpeg(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ImageLib::LoadImageByName(Shared().jpeg, false));
}

// libpng's simplified reader, asked for blue, green, red, alpha bytes.
std::vector<std::uint32_t> LibpngRead(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  png_image_begin_read_from_file(&image, path.c_str());
  image.format = PNG_FORMAT_BGRA;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(image.width) * image.height);
  png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
  return pixels;
}

void LibpngPng(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(LibpngRead(Shared().png).data());
}

// Loads every picture of the benchmark's folder once per iteration.
template <typename Load>
void EveryPicture(benchmark::State& state, Load load) {
  const std::vector<std::string>& names = Shared().folders.at(static_cast<int>(state.range(0)));
  for (auto _ : state)
    for (const std::string& name : names) benchmark::DoNotOptimize(load(name));
}

void OursFolder(benchmark::State& state) {
  EveryPicture(state, [](const std::string& name) { return ImageLib::LoadImageByName(name, true); });
}

// The same decoder given each file's full name: what finding the files costs.
void DecoderFolder(benchmark::State& state) {
  EveryPicture(state, [](const std::string& name) { return ImageLib::ReadPNGImage(name + ".png"); });
}

void LibpngFolder(benchmark::State& state) {
  EveryPicture(state, [](const std::string& name) { return LibpngRead(name + ".png"); });
}

// libjpeg's stdio reader, with libjpeg-turbo's blue, green, red, alpha output.
void LibjpegJpeg(benchmark::State& state) {
  for (auto _ : state) {
    std::FILE* file = std::fopen(Shared().jpeg.c_str(), "rb");
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&info);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(info.output_width) * info.output_height);
    while (info.output_scanline < info.output_height) {
      JSAMPROW row = reinterpret_cast<JSAMPROW>(pixels.data() + static_cast<std::size_t>(info.output_scanline) *
                                                                     info.output_width);
      jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    benchmark::DoNotOptimize(pixels.data());
  }
}

}  // namespace

int main(int argc, char** argv) {
  Shared();
  const std::pair<const char*, void (*)(benchmark::State&)> runs[] = {
      {"Ours/Png", OursPng}, {"Libpng/Png", LibpngPng}, {"Ours/Jpeg", OursJpeg}, {"Libjpeg/Jpeg", LibjpegJpeg}};
  for (const auto& [name, function] : runs)
    benchmark::RegisterBenchmark(name, function)->Unit(benchmark::kMillisecond);
  std::vector<RatioPair> ratios = {{"Ours/Png", "Libpng/Png"}, {"Ours/Jpeg", "Libjpeg/Jpeg"}};
  for (int count : kFolderSizes) {
    const std::string size = std::to_string(count);
    benchmark::RegisterBenchmark("Ours/Folder", OursFolder)->Arg(count)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Libpng/Folder", LibpngFolder)->Arg(count)->Unit(benchmark::kMillisecond);
    ratios.emplace_back("Ours/Folder/" + size, "Libpng/Folder/" + size);
    benchmark::RegisterBenchmark("Decoder/Folder", DecoderFolder)->Arg(count)->Unit(benchmark::kMillisecond);
    ratios.emplace_back("Ours/Folder/" + size, "Decoder/Folder/" + size);
  }
  return RunWithRatios(argc, argv, ratios);
}
