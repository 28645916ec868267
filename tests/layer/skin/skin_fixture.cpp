/*
 * Gives the skin tests images made in memory and property managers of their own. add_image()
 * stores a factory under a file name; when the engine asks GetImage() for that name, the factory
 * builds a new image and the load is counted. The fixture makes its registry the process-wide one
 * before loading the two managers, and clears that pointer at the end. Documents are written into
 * the fixture's temporary folder.
 */
#include "layer/skin/skin_fixture.hpp"

#include "engine/MemoryImage.hpp"

namespace skin_test {

Kite::MemoryImage* ImageFilesApp::GetImage(const std::string& fileName, bool) {
  const auto found = images.find(fileName);
  if (found == images.end()) return nullptr;
  // Counted after the lookup, so loads holds successful requests alone and an unknown name leaves
  // no entry.
  ++loads[fileName];
  Kite::MemoryImage* image = found->second();
  // The path stays with the image and later serves as the key for its frame table.
  image->mFilePath = fileName;
  return image;
}

void ImageFilesApp::add_image(const std::string& name, int width, int height, int rows, int columns) {
  // Nothing is built yet. Each call of the factory makes a separate image, so a second load would
  // yield a different pointer.
  images[name] = [this, width, height, rows, columns] {
    auto* image = new Kite::MemoryImage(this);
    image->Create(width, height);
    image->mNumRows = rows;
    image->mNumCols = columns;
    return image;
  };
}

SkinTest::SkinTest() : registry(std::make_unique<corva::kite::PropertyManagerRegistry>()) {
  corva::kite::set_property_manager_registry(registry.get());
  registry->load(corva::kite::common_property_manager_id, folder.file("properties.xml"));
  registry->load(corva::kite::lang_property_manager_id, folder.file("properties_xx.xml"));
}

SkinTest::~SkinTest() {
  registry.reset();
  corva::kite::set_property_manager_registry(nullptr);
}

std::string SkinTest::write(const std::string& name, const std::string& text) const {
  test_support::write_file(folder.file(name), text);
  return folder.file(name);
}

std::string SkinTest::write_document(const std::string& name, const std::string& root) const {
  return write(name, "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n" + root + "\n");
}

}  // namespace skin_test
