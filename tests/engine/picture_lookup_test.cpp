// Loading pictures by name when their files lie in the archives, on the disk
// in another letter case, or appear after their folder was first looked at.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/ImageLib.hpp"
#include "engine/PakInterface.hpp"
#include "engine_test_support.hpp"
#include "pakbuild/PakBuilder.hpp"

namespace {

using test_support::make_folder;
using test_support::read_file;

// The bytes of a PNG file of one pixel.
std::string OnePixelPng(std::uint32_t argb) {
  EXPECT_TRUE(ImageLib::WritePNGImage("scratch.png", ImageLib::Image(1, 1, {argb})));
  std::string bytes = read_file("scratch.png");
  std::filesystem::remove("scratch.png");
  return bytes;
}

std::uint32_t FirstPixel(const std::string& name) {
  const auto image = ImageLib::LoadImageByName(name, true);
  return image == nullptr ? 0xDEADBEEF : image->GetBits()[0];
}

TEST(PictureLookup, ArchivesAndTheDiskEachAnswerTheirOwnFiles) {
  engine_test::CurrentFolder folder;
  engine_test::ScopedPakInterface interface;
  const std::string colour = OnePixelPng(0xFF102030);
  test_support::write_file("data.pak", pakbuild::EncodeArchive({{"images\\ball.png", colour, 0},
                                                                {"sprites\\star.png", colour, 0}}));
  ASSERT_TRUE(interface.pak().AddPakFile("data.pak"));
  make_folder("Images");
  ASSERT_TRUE(ImageLib::WritePNGImage("Images/_BALL.png", ImageLib::Image(1, 1, {0xFF000040})));

  // The colour picture from the archive, its alpha picture from the disk.
  EXPECT_EQ(FirstPixel("images/ball"), 0x40102030u);
  // No folder of that name on the disk: the archive alone answers.
  EXPECT_EQ(FirstPixel("SPRITES\\star"), 0xFF102030u);
  EXPECT_EQ(FirstPixel("sprites/moon"), 0xDEADBEEFu);
}

TEST(PictureLookup, APictureSavedAfterItsFolderWasSearchedIsFound) {
  engine_test::CurrentFolder folder;
  engine_test::ScopedPakInterface interface;
  make_folder("Pictures");
  ASSERT_TRUE(ImageLib::WritePNGImage("Pictures/Other.png", ImageLib::Image(1, 1, {0xFF0000FF})));
  EXPECT_EQ(FirstPixel("pictures/later"), 0xDEADBEEFu);
  ASSERT_TRUE(ImageLib::WritePNGImage("Pictures/Later.PNG", ImageLib::Image(1, 1, {0xFF00FF00})));
  EXPECT_EQ(FirstPixel("pictures/later"), 0xFF00FF00u);
  ASSERT_TRUE(ImageLib::WritePNGImage("Pictures/later_.png", ImageLib::Image(1, 1, {0xFF000080})));
  EXPECT_EQ(FirstPixel("PICTURES/LATER"), 0x8000FF00u);
}

}  // namespace
