/*
 * Turns picture files into in-memory images and font ids of the English resource list into system
 * fonts. Each font is built on first request and then shared by later calls.
 */
#include "content/content_test_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "engine/ImageLib.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/SysFont.hpp"

namespace content_test {

// The caller owns the returned image; null means the file could not be decoded.
Kite::MemoryImage* decode_picture(const std::string& name) {
  const std::unique_ptr<ImageLib::Image> decoded = ImageLib::LoadImageByName(name, false);
  if (!decoded) return nullptr;
  auto* image = new Kite::MemoryImage();
  image->Create(decoded->GetWidth(), decoded->GetHeight());
  // Counts pixels, not bytes: a 64 x 64 picture copies 4096 values.
  std::copy_n(decoded->GetBits(), decoded->GetWidth() * decoded->GetHeight(), image->GetBits());
  image->NoteBitsChanged();
  return image;
}

std::shared_ptr<Kite::Image> PictureLoader::load_image(const std::string& name) {
  Kite::MemoryImage* image = decode_picture(name);
  // A failed decode is remembered by name and gives a null pointer.
  if (image == nullptr) missing.insert(name);
  return std::shared_ptr<Kite::Image>(image);
}

ShippedFonts::ShippedFonts() {
  EXPECT_TRUE(manager_.ParseResourcesFile(std::string(CORAL_CONTENT_DIR) + "/xml-en/resources_en.xml"))
      << manager_.GetErrorText();
}

ShippedFonts::~ShippedFonts() = default;

Kite::Font& ShippedFonts::font(const std::string& id) {
  // Adds an empty slot for a new id; if a throw below leaves it empty, the next call looks the id
  // up again.
  std::unique_ptr<Kite::SysFont>& font = fonts_[id];
  if (!font) {
    const auto found = manager_.mFontMap.find(id);
    if (found == manager_.mFontMap.end()) throw std::runtime_error("no font " + id);
    const auto& record = static_cast<const Kite::ResourceManager::FontRes&>(*found->second);
    if (!record.mSysFont) throw std::runtime_error("not a system font: " + id);
    font = std::make_unique<Kite::SysFont>(record.mPath, record.mSize, record.mBold, record.mItalic, false);
  }
  return *font;
}

}  // namespace content_test
