#pragma once

#include <cstdint>
#include <string>

// The image library's file writers.
namespace ImageLib {

// A decoded image: its size and 32-bit ARGB bits, row after row. The bits may
// be borrowed from another object.
struct Image {
  int width = 0;
  int height = 0;
  const std::uint32_t* bits = nullptr;
};

// Writes the image as a 32-bit PNG file (with alpha); false when it cannot.
bool SavePng(const std::string& path, const Image& image);
// Writes the image as a JPEG file of the quality (0 to 100); false when it cannot.
bool SaveJpeg(const std::string& path, const Image& image, int quality);

}  // namespace ImageLib
