// Render-target images: drawing into their texture, reading it back, drawing
// them as sources, their one owner, and device resets.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "d3d/path/d3d_path_support.hpp"
#include "engine/DDImage.hpp"
#include "engine/Graphics.hpp"
#include "engine/ImageTextureGrid.hpp"
#include "engine/RTImage.hpp"

namespace d3d_test {
namespace {

using namespace Kite;
using namespace platform;

// Shapes are drawn into RTImage textures through a Graphics context, and the results are read back
// with GetBits or followed in the journal of draw calls. Create makes the texture while a device
// is there, and BeginDraw empties it and makes it again if a device reset took it away. An image
// drawn as a source also gets a texture grid that wraps the same texture, so the live count is
// used to prove a single release. The remaining checks destroy the image, the display and the
// interface in different orders.
class RenderTarget : public D3DPathTest {
 protected:
  void SetUp() override { ASSERT_EQ(InitDisplay(true), DDInterface::RESULT_OK); }

  // Fills the image's rectangle through a drawing context bound to it.
  static void Draw(RTImage& image, const Rect& rect, const Color& color) {
    Graphics g(&image);
    // BeginDraw clears what an earlier call drew, so two calls of this helper do not add up in one
    // picture.
    g.BeginDraw();
    g.SetColor(color);
    g.FillRect(rect);
    g.EndDraw();
  }
};

TEST_F(RenderTarget, WithoutADeviceTheImageStaysEmpty) {
  app->displayInterface.reset();
  RTImage image;
  image.Create(16, 16);
  // The size stays 0 rather than 16, so a failed Create leaves no image that claims pixels it
  // lacks.
  EXPECT_EQ(image.mWidth, 0);
  EXPECT_EQ(image.GetRenderTexture(), nullptr);
}

TEST_F(RenderTarget, DrawingLandsInTheTextureAndReadsBack) {
  RTImage image;
  image.Create(8, 4);
  ASSERT_NE(image.GetRenderTexture(), nullptr);
  EXPECT_TRUE(D3D().IsRenderTargetImage(&image));
  const int changes = image.mChangeCount;
  Draw(image, Rect(2, 1, 3, 2), Color(255, 0, 0));
  // A whole BeginDraw to EndDraw round counts as one change, however the drawing inside it is made
  // up.
  EXPECT_EQ(image.mChangeCount, changes + 1);
  const std::uint32_t* bits = image.GetBits();
  // The index is row times width plus column: the rectangle starts at column 2 of row 1, which is
  // word 10 of the 8-wide image.
  EXPECT_EQ(bits[1 * 8 + 2], 0xFFFF0000u);
  EXPECT_EQ(bits[0], 0u) << "the rest stays transparent black";
  EXPECT_EQ(image.get_pixel(3, 2), Color(255, 0, 0));
  EXPECT_TRUE(gD3DErrorText.empty()) << gD3DErrorText;

  Draw(image, Rect(0, 0, 1, 1), Color(0, 0, 255));
  // The bits are fetched again because the second drawing made the earlier copy out of date.
  bits = image.GetBits();
  EXPECT_EQ(bits[1 * 8 + 2], 0u) << "every begin_draw starts from an empty image";
  EXPECT_EQ(bits[0], 0xFF0000FFu);
}

TEST_F(RenderTarget, DrawingAfterTheTargetInTheSameFrameStillReachesTheScreen) {
  RTImage image;
  image.Create(8, 8);
  Graphics screen(Screen());
  screen.SetColor(Color(0, 255, 0));
  screen.FillRect(0, 0, 2, 2);
  Draw(image, Rect(0, 0, 4, 4), Color(255, 0, 0));
  // The screen context was opened before the image was drawn into, so the device must be pointed
  // back at the screen before this fill.
  screen.FillRect(4, 4, 2, 2);
  EXPECT_TRUE(gD3DErrorText.empty()) << gD3DErrorText;
  EXPECT_TRUE(display->Redraw(nullptr));
}

TEST_F(RenderTarget, APowerOfTwoTargetIsDrawnStraightFromItsTexture) {
  RTImage image;
  image.Create(16, 16);
  Draw(image, Rect(0, 0, 16, 16), Color(10, 20, 30));
  // Filling the target was journalled too; clearing leaves just the draw made by Blt to be
  // counted.
  ClearJournal();
  D3D().Blt(&image, 0, 0, Rect(0, 0, 16, 16), Color::White, 0, nullptr, false);
  const std::vector<D3DDrawRecord> draws = Draws();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].textures[0], image.GetRenderTexture());
  EXPECT_EQ(draws[0].vertices[0].tu, 0.0f);
  // A 16 by 16 image needs no padding, so the texture coordinates run the full way from 0 to 1.
  EXPECT_EQ(draws[0].vertices[3].tu, 1.0f);
  EXPECT_EQ(draws[0].vertices[3].tv, 1.0f);
}

TEST_F(RenderTarget, TheTextureIsReleasedExactlyOnceWhateverTheOrder) {
  const int textures = live_direct3d_counts().textures;
  {
    RTImage drawnAsSource;
    drawnAsSource.Create(16, 16);
    ASSERT_TRUE(D3D().EnsureImageTextures(&drawnAsSource));  // a grid wraps the texture
    RTImage neverDrawn;
    neverDrawn.Create(8, 8);
    // Two images give two textures, not three, because the grid of the first one refers to the
    // image's own texture instead of a copy.
    EXPECT_EQ(live_direct3d_counts().textures, textures + 2);
  }
  EXPECT_EQ(live_direct3d_counts().textures, textures) << "both textures went, each once";

  RTImage afterReset;
  afterReset.Create(16, 16);
  ASSERT_TRUE(D3D().EnsureImageTextures(&afterReset));
  D3D().ReleaseDeviceObjects();  // the grid goes first, then the image's own cleanup
  EXPECT_EQ(afterReset.GetRenderTexture(), nullptr);
  EXPECT_EQ(afterReset.mTextureData, nullptr);
  EXPECT_FALSE(D3D().IsRenderTargetImage(&afterReset));
  EXPECT_EQ(live_direct3d_counts().textures, textures);
}

TEST_F(RenderTarget, AfterAResetTheNextDrawMakesTheTextureAgain) {
  RTImage image;
  image.Create(8, 8);
  D3D().ReleaseDeviceObjects();
  // Create is not called again: the image still knows its size, and drawing alone must bring the
  // texture back and register the image as a target.
  Draw(image, Rect(0, 0, 8, 8), Color(1, 2, 3));
  EXPECT_NE(image.GetRenderTexture(), nullptr);
  EXPECT_TRUE(D3D().IsRenderTargetImage(&image));
  EXPECT_EQ(image.GetBits()[63], 0xFF010203u);
}

TEST_F(RenderTarget, LocksReadTheRectangleWithoutUnlockingWhatIsNotLocked) {
  RTImage image;
  image.Create(32, 32);
  Draw(image, Rect(10, 20, 5, 5), Color(200, 100, 50));
  // Earlier messages are dropped so that the check after the block sees only what the lock and its
  // release report.
  gD3DErrorText.clear();
  {
    const Image::Lock lock(&image, Rect(10, 20, 5, 5), 1);
    ASSERT_NE(lock.mBits, nullptr);
    // The first word is the pixel at (10, 20), the rectangle's corner, with 200, 100 and 50 as
    // 0xC8, 0x64 and 0x32. The image's own corner would read 0.
    EXPECT_EQ(lock.mBits[0], 0xFFC86432u);
  }
  EXPECT_TRUE(gD3DErrorText.empty()) << gD3DErrorText;
}

TEST_F(RenderTarget, TheImageAndTheInterfaceMayGoInEitherOrder) {
  const int textures = live_direct3d_counts().textures;
  {
    RTImage first;
    first.Create(8, 8);
    Draw(first, Rect(0, 0, 4, 4), Color(255, 0, 0));
  }
  EXPECT_EQ(live_direct3d_counts().textures, textures) << "the image went first";

  // As at the application's end: the display, then the interface, while
  // someone still holds the image.
  auto image = std::make_unique<RTImage>();
  image->Create(8, 8);
  Draw(*image, Rect(0, 0, 4, 4), Color(255, 0, 0));
  app->displayInterface.reset();
  app->d3dInterface.reset();
  EXPECT_EQ(image->Interface(), nullptr);
  EXPECT_EQ(image->GetRenderTexture(), nullptr) << "the interface's end released it";
  // Without an interface, drawing and Create must still return normally, and GetBits must still
  // hand out a buffer.
  Draw(*image, Rect(0, 0, 8, 8), Color(0, 255, 0));
  image->Create(4, 4);
  EXPECT_EQ(image->GetRenderTexture(), nullptr) << "nothing is made without the interface";
  EXPECT_NE(image->GetBits(), nullptr);
  // The destructor runs here with the interface already gone, so it must not need it to clean up.
  image.reset();
}

// A triangle over the whole image lands only inside the context's clip,
// whether its texture is one piece or several.
TEST_F(RenderTarget, TrianglesAreCutToTheClipRectangle) {
  // The clip covers columns 5 to 10 and rows 4 to 10; its right and bottom bounds are exclusive.
  const Rect clip(5, 4, 6, 7);
  for (const auto& [width, height] : {std::pair{16, 16}, std::pair{300, 20}}) {
    SCOPED_TRACE(width);
    auto texture = MakeImage(width, height, 0xFFFFFFFFu);
    RTImage image;
    image.Create(16, 16);
    // u runs from 0.7 to 1 across the clip: over the border of a wide texture's pieces.
    TriVertex triangle[1][3] = {};
    // The long edge runs along x + y = 40 and the image's far corner reaches only 32, so the
    // triangle covers every pixel and the clip alone limits the result. In the 300-wide texture
    // the pieces meet at u = 256 / 300, about 0.853, which falls near x = 8, inside the clip.
    triangle[0][0] = {-10, -10, 0, 1, -0.05f, 0};
    triangle[0][1] = {50, -10, 0, 1, 2.95f, 0};
    triangle[0][2] = {-10, 50, 0, 1, -0.05f, 1};
    Graphics g(&image);
    g.BeginDraw();
    g.ClipRect(clip.x, clip.y, clip.width, clip.height);
    g.DrawTrianglesTex(texture.get(), triangle, 1);
    g.EndDraw();
    const std::uint32_t* bits = image.GetBits();
    // Mismatches are counted so that a bad clip gives one failure instead of up to 256.
    int wrong = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        wrong += bits[y * 16 + x] != (clip.Contains(x, y) ? 0xFFFFFFFFu : 0u);
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace
}  // namespace d3d_test
