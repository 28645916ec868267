// The picture loader against the libraries it calls, on the same files: a
// 2048 × 1536 PNG (8-bit RGBA) and JPEG (quality 90) decoded by name into
// 32-bit pixels through ImageLib, and by libpng's and libjpeg's own readers
// into the same 0xAARRGGBB words.
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

// jpeglib.h needs the standard types declared first.
#include <jpeglib.h>

#include "engine/ImageLib.hpp"
#include "ratio_reporter.hpp"
#include "support/TempFolder.hpp"

namespace {

constexpr int kWidth = 2048;
constexpr int kHeight = 1536;

// Smooth gradients with a fine texture over them, as painted backgrounds are.
std::vector<std::uint32_t> Picture() {
  std::vector<std::uint32_t> pixels;
  pixels.reserve(static_cast<std::size_t>(kWidth) * kHeight);
  std::uint32_t noise = 1;
  for (std::uint32_t y = 0; y < kHeight; ++y)
    for (std::uint32_t x = 0; x < kWidth; ++x) {
      noise = noise * 1664525u + 1013904223u;
      const std::uint32_t grain = noise >> 29;
      pixels.push_back(0xFF000000u | ((x / 8 + grain) & 0xFF) << 16 | ((y / 6 + grain) & 0xFF) << 8 |
                       (((x + y) / 16) & 0xFF));
    }
  return pixels;
}

struct Files {
  Files() {
    const ImageLib::Image image(kWidth, kHeight, Picture());
    ImageLib::WritePNGImage(png, image);
    ImageLib::WriteJPEGImage(jpeg, image, 90);
  }
  test_support::TempFolder folder;
  std::string png = folder.file("picture.png");
  std::string jpeg = folder.file("picture.jpg");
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
void LibpngPng(benchmark::State& state) {
  for (auto _ : state) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    png_image_begin_read_from_file(&image, Shared().png.c_str());
    image.format = PNG_FORMAT_BGRA;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(image.width) * image.height);
    png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
    benchmark::DoNotOptimize(pixels.data());
  }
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
  const std::pair<const char*, void (*)(benchmark::State&)> runs[] = {
      {"Ours/Png", OursPng}, {"Libpng/Png", LibpngPng}, {"Ours/Jpeg", OursJpeg}, {"Libjpeg/Jpeg", LibjpegJpeg}};
  for (const auto& [name, function] : runs)
    benchmark::RegisterBenchmark(name, function)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("Ours/Png", "Libpng/Png");
  reporter.PrintRatio("Ours/Jpeg", "Libjpeg/Jpeg");
  benchmark::Shutdown();
  return 0;
}
