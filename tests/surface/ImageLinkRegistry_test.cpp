// Image-link files: atlas rectangles by name, one texture load per texture,
// textures freed with their last linked image, and paths kept inside the
// data folder.
#include "engine/ImageLinkRegistry.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/DDImage.hpp"
#include "engine/ImageHost.hpp"
#include "support/TempFolder.hpp"
#include "surface/picture_fixtures.hpp"

using test_support::write_file;

namespace {

// An application double: records live images and gives links back to the registry.
class LinkHost : public Kite::ImageHost {
 public:
  // The host keeps only a reference, so the registry it is given must outlive it.
  explicit LinkHost(Kite::ImageLinkRegistry& registry) : registry(registry) {}
  void AddMemoryImage(Kite::MemoryImage* image) override { live.insert(image); }
  void RemoveMemoryImage(Kite::MemoryImage* image) override { live.erase(image); }
  void Remove3DData(Kite::MemoryImage*) override {}
  bool Is3DAccelerated() override { return false; }
  const Kite::NativeDisplay* GetNativeDisplay() override { return nullptr; }
  bool ReadBackImageBits(Kite::MemoryImage*) override { return false; }
  // An image that lets go of its shared texture arrives here, and the registry then decides
  // whether others still use it.
  void ReleaseImageLink(Kite::Image* texture) override { registry.Release(texture); }
  void NoteUnusedSharedImages() override {}

  Kite::ImageLinkRegistry& registry;
  std::set<Kite::MemoryImage*> live;
};

class ImageLinkRegistryTest : public ::testing::Test {
 protected:
  // Names are relative to the data folder, the working folder of the game.
  ImageLinkRegistryTest() : previousFolder(std::filesystem::current_path()) {
    test_support::make_folder(folder.file("data"));
    // The working folder belongs to the whole process, so the old one is saved before this body
    // runs and put back in the destructor.
    std::filesystem::current_path(folder.file("data"));
    previousHost = Kite::gImageHost;
    Kite::gImageHost = &host;
    // The atlas: 200 × 200, each pixel names its place.
    picture_fixtures::Pixels atlas{200, 200, {}};
    // Green holds x and blue holds y; both stay below 200, so each fits its byte. Pixel (119, 103)
    // is 0xFF007767.
    for (std::uint32_t y = 0; y < 200; ++y)
      for (std::uint32_t x = 0; x < 200; ++x) atlas.argb.push_back(0xFF000000u | x << 8 | y);
    WriteLink("gui/atlas.tga", picture_fixtures::TgaBytes(atlas));
  }
  ~ImageLinkRegistryTest() override {
    // The global pointer is put back before the host member is destroyed, so it never outlasts its
    // object.
    Kite::gImageHost = previousHost;
    std::filesystem::current_path(previousFolder);
  }

  // Takes ownership of the raw pointer; a failed lookup stays a null pointer.
  std::unique_ptr<Kite::DDImage> Get(const std::string& name) {
    return std::unique_ptr<Kite::DDImage>(registry.GetImage(name, false));
  }
  void WriteLink(const std::string& name, const std::string& text) { write_file(folder.file("data/" + name), text); }

  test_support::TempFolder folder;
  Kite::ImageLinkRegistry registry;
  // Declared after the registry because members are built in order and destroyed in reverse: the
  // reference is valid for the host's whole life.
  LinkHost host{registry};
  Kite::ImageHost* previousHost = nullptr;
  std::filesystem::path previousFolder;
};

TEST_F(ImageLinkRegistryTest, LinkShowsItsRectangleOfTheTexture) {
  // The texture path starts at the link's own folder, so ..\atlas from gui/buttons finds
  // gui/atlas.tga. The rectangle is x, y, width, height.
  WriteLink("gui/buttons/ok.ilnk", "texture=..\\atlas\r\nrect=0,64,120,40\r\n");
  // The extension of the asked name is replaced by the link's.
  for (const char* name : {"gui/buttons/ok", "gui/buttons/ok.png"}) {
    SCOPED_TRACE(name);
    const auto image = Get(name);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 120);
    EXPECT_EQ(image->GetHeight(), 40);
    EXPECT_TRUE(image->mOwnsLink);
    // Image pixel (0, 0) is atlas pixel (0, 64), and (119, 39) is (119, 64 + 39 = 103).
    EXPECT_EQ(image->get_pixel(0, 0), Kite::Color(0, 0, 64, 255));
    EXPECT_EQ(image->get_pixel(119, 39), Kite::Color(0, 119, 103, 255));
  }
  EXPECT_EQ(Get("gui/buttons/cancel"), nullptr);  // no link file
}

TEST_F(ImageLinkRegistryTest, TextureIsLoadedOnceAndFreedWithItsLastImage) {
  WriteLink("gui/a.ilnk", "texture=atlas\r\nrect=0,0,10,10\r\n");
  WriteLink("gui/b.ilnk", "texture=atlas\r\nrect=10,10,5,5\r\n");
  auto a = Get("gui/a");
  auto b = Get("gui/b");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->mLinkedImage, b->mLinkedImage);
  // Kept as a key for the set of live images; it is not dereferenced once the images are gone.
  auto* texture = static_cast<Kite::MemoryImage*>(a->mLinkedImage);
  EXPECT_EQ(host.live.count(texture), 1u);
  a.reset();
  EXPECT_EQ(host.live.count(texture), 1u);
  b.reset();
  EXPECT_EQ(host.live.count(texture), 0u);
  // The link records stay; the texture is loaded again for the next image.
  EXPECT_NE(Get("gui/a"), nullptr);
}

TEST_F(ImageLinkRegistryTest, LineFeedOnlyFilesKeepWholeLines) {
  // The rectangle comes before the texture here and has spaces after its commas; neither may
  // matter.
  WriteLink("gui/plain.ilnk", "rect=0, 64, 120, 40\ntexture=atlas\n");
  const auto image = Get("gui/plain");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetWidth(), 120);
  EXPECT_EQ(image->GetHeight(), 40);
}

TEST_F(ImageLinkRegistryTest, RectangleLinesNeedFourIntegersAndStayInsideTheTexture) {
  const struct {
    // A malformed line gives an empty image, not a null one. Others are cut to the 200 × 200
    // atlas: 190,195,50,50 leaves 10 × 5, and x = -5 with width 10 leaves columns 0 to 4. The last
    // width does not fit 32 bits and counts as malformed.
    const char* rect;
    int width;
    int height;
  } cases[] = {
      {"rect=1,2,3,4", 3, 4},       {"rect=1,2,3", 0, 0},   {"rect=1,2,3,4,5", 0, 0}, {"rect=a,b,c,d", 0, 0},
      {"rect=190,195,50,50", 10, 5}, {"rect=-5,0,10,10", 5, 10}, {"rect=500,0,10,10", 0, 0},
      {"rect=0,0,99999999999,1", 0, 0},
  };
  int n = 0;
  for (const auto& test : cases) {
    SCOPED_TRACE(test.rect);
    // A new name for each case, since the registry keeps the records of links it has read.
    const std::string name = "gui/r" + std::to_string(n++);
    WriteLink(name + ".ilnk", std::string("texture=atlas\r\n") + test.rect + "\r\n");
    const auto image = Get(name);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), test.width);
    EXPECT_EQ(image->GetHeight(), test.height);
  }
}

TEST_F(ImageLinkRegistryTest, TexturePathsStayInsideTheDataFolder) {
  // Beside the data folder, where no texture may come from.
  write_file(folder.file("secret.tga"), picture_fixtures::TgaBytes(picture_fixtures::Pixels{1, 1, {0xFF000000}}));
  // From gui, each path climbs above data to a file that exists, so a null result means refusal
  // and not a missing texture.
  for (const char* texture : {"..\\..\\secret", "..\\gui\\..\\..\\secret", "../../secret", "atlas/../../../secret"}) {
    SCOPED_TRACE(texture);
    WriteLink("gui/escape.ilnk", std::string("texture=") + texture + "\r\nrect=0,0,1,1\r\n");
    // The same link name is rewritten on each pass, so a record kept from the last pass must not
    // answer.
    Kite::ImageLinkRegistry fresh;
    LinkHost freshHost(fresh);
    Kite::gImageHost = &freshHost;
    EXPECT_EQ(fresh.GetImage("gui/escape", false), nullptr);
    // Restored before freshHost leaves scope; the check above is an EXPECT, so a failed one still
    // gets here.
    Kite::gImageHost = &host;
  }
  // An absolute texture path is refused too.
  WriteLink("gui/absolute.ilnk", "texture=" + folder.file("secret") + "\r\nrect=0,0,1,1\r\n");
  EXPECT_EQ(Get("gui/absolute"), nullptr);
}

TEST_F(ImageLinkRegistryTest, DotInFolderNameKeepsTheWholeName) {
  // Cutting at the last dot of the whole name would look for gui/skin.ilnk instead.
  WriteLink("gui/skin.v2/ok.ilnk", "texture=..\\atlas\r\nrect=0,0,8,8\r\n");
  const auto image = Get("gui/skin.v2/ok");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetWidth(), 8);
}

TEST_F(ImageLinkRegistryTest, OnlyTheFirstKilobyteIsRead) {
  // The first two lines take 29 bytes, so after 1100 filler bytes and a line end the second
  // rectangle starts at byte 1131, beyond 1024. Reading it would make the width 9.
  WriteLink("gui/long.ilnk", "texture=atlas\r\nrect=0,0,8,8\r\n" + std::string(1100, '#') + "\r\nrect=0,0,9,9\r\n");
  const auto image = Get("gui/long");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetWidth(), 8);
}

}  // namespace
