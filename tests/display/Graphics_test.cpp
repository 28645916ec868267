// The drawing context: its state, clip and translation, and how each drawing
// call reaches the destination's slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "display_test_support.hpp"
#include "engine/Graphics.hpp"
#include "engine/Transform.hpp"

namespace {

using namespace Kite;
using display_test::RecordingImage;
using display_test::SlotCall;

// A named source image the recording shows by its file path.
struct Source : Image {
  // Sets a name and a size but gives no pixels: the tests only look at which slot is called and
  // with what.
  Source(const char* name, int width, int height) {
    mFilePath = name;
    mWidth = width;
    mHeight = height;
  }
};

TEST(Graphics, StartsWithTheWholeDestinationAndItsDefaults) {
  RecordingImage image(40, 30);
  Graphics g(&image);
  // The constructor registers the new context with its destination image.
  EXPECT_EQ(image.GetGraphics(), &g);
  EXPECT_EQ(g.mClipRect, Rect(0, 0, 40, 30));
  EXPECT_EQ(g.GetColor(), Color(0, 0, 0, 255));
  EXPECT_EQ(g.GetDrawMode(), 0);
  EXPECT_FALSE(g.GetColorizeImages());
  EXPECT_TRUE(g.mColorTags);
  EXPECT_TRUE(g.mLinearBlend);
  EXPECT_EQ(g.GetTextureColorOp(), 4);
  EXPECT_EQ(g.GetSrcBlend(), 5);
  EXPECT_EQ(g.GetDestBlend(), 6);
  EXPECT_TRUE(g.GetNoCulling() && g.GetWrapU0() && g.GetWrapV0() && g.GetWrapU1() && g.GetWrapV1());

  // A null destination is replaced by the discard image, so drawing calls still have a target, but
  // with an empty clip.
  Graphics nowhere(nullptr);
  EXPECT_EQ(nowhere.mDestImage, &Image::Discard());
  EXPECT_EQ(nowhere.mClipRect, Rect(0, 0, 0, 0));
  nowhere.FillRect(0, 0, 10, 10);  // discarded
}

TEST(Graphics, ClipNarrowsWithTheTruncatedTranslation) {
  RecordingImage image(100, 100);
  Graphics g(&image);
  g.mTransX = 10.7f;
  // The translation of 10.7 is cut to 10 before it is added, so the left edge is 5 + 10 = 15. The
  // field itself keeps its fraction, as the later sum of 12.7 shows.
  g.ClipRect(5, 0, 50, 50);
  EXPECT_EQ(g.mClipRect, Rect(15, 0, 50, 50));
  // The new rectangle is intersected with the current clip. With nothing in common, the result is
  // the all-zero rectangle, not an empty one at the requested place.
  g.ClipRect(200, 200, 5, 5);
  EXPECT_EQ(g.mClipRect, Rect(0, 0, 0, 0));
  g.ClearClipRect();
  EXPECT_EQ(g.mClipRect, Rect(0, 0, 100, 100));
  g.Translate(2, 3);
  EXPECT_FLOAT_EQ(g.mTransX, 12.7f);
  EXPECT_FLOAT_EQ(g.mTransY, 3.0f);
}

TEST(Graphics, SavedStatesComeBackWholeAndCopiesStartWithoutThem) {
  RecordingImage image(10, 10);
  Graphics g(&image);
  g.PushState();
  g.SetColor(Color(1, 2, 3, 4));
  g.Translate(5, 5);
  // Only the first element is 2, the rest being 0, so reading 1 there after the pop shows that the
  // matrix was restored too.
  const float view[16] = {2};
  g.SetViewMatrix(view);
  g.PopState();
  EXPECT_EQ(g.GetColor(), Color(0, 0, 0, 255));
  EXPECT_EQ(g.mTransX, 0);
  EXPECT_EQ(g.GetViewMatrix()[0], 1);
  g.SetColor(Color(9, 9, 9));
  g.PopState();  // empty: nothing
  EXPECT_EQ(g.GetColor(), Color(9, 9, 9));

  g.PushState();
  Graphics copy(g);
  copy.SetColor(Color::White);
  // If the saved state had been copied along, this pop would bring back (9, 9, 9) instead of
  // leaving white.
  copy.PopState();
  EXPECT_EQ(copy.GetColor(), Color::White);
  EXPECT_EQ(image.GetGraphics(), &copy);
  // Create hands over a new context that the caller must delete, hence the unique_ptr. It copies
  // the state of g, which the changes to the other copy did not touch.
  std::unique_ptr<Graphics> heap(g.Create());
  EXPECT_EQ(heap->GetColor(), Color(9, 9, 9));
  EXPECT_EQ(image.GetGraphics(), heap.get());
}

// Records the slot calls of one context on a 100 × 100 image. Calls are compared as text: the
// geometry, then the colour as alpha, red, green and blue in hex, then the draw mode.
class GraphicsDraw : public ::testing::Test {
 protected:
  RecordingImage image{100, 100};
  Graphics g{&image};
  Source sprite{"sprite", 32, 32};

  // Also checks that no context recorded as bound during the calls was null. A failure there does
  // not stop the test, and the calls are returned as a copy.
  std::vector<SlotCall> Calls() {
    for (Graphics* bound : image.boundContexts) EXPECT_NE(bound, nullptr);
    return image.calls;
  }
};

TEST_F(GraphicsDraw, FillsSkipOnlyTransparentColours) {
  g.SetColor(Color(255, 0, 0, 0));
  g.FillRect(0, 0, 10, 10);
  EXPECT_TRUE(image.calls.empty());
  g.SetColor(Color(255, 0, 0, 1));
  g.ClipRect(0, 0, 5, 5);
  // Lies wholly outside the 5 × 5 clip, yet the slot is still called, with an empty rectangle.
  // Only an alpha of 0 keeps a fill from reaching it.
  g.FillRect(50, 50, 10, 10);
  g.mTransX = 0.9f;
  // The translation of 0.9 is cut to 0, so the fill starts at (1, 1) and the clip leaves 4 × 4 of
  // it.
  g.FillRect(Rect(1, 1, 10, 10));
  EXPECT_EQ(Calls(), (std::vector<SlotCall>{{"FillRect", "(0, 0, 0, 0) #01ff0000 0"},
                                            {"FillRect", "(1, 1, 4, 4) #01ff0000 0"}}));
}

TEST_F(GraphicsDraw, OutlinesInsideTheClipGoWholeElseAsFourFills) {
  g.SetColor(Color::White);
  g.ClipRect(0, 0, 11, 11);
  // An outline covers one column and one row more than its size: this one reaches x 10 and y 10,
  // so it needs a clip of 11 × 11 to count as inside.
  g.DrawRect(0, 0, 10, 10);
  g.ClipRect(0, 0, 10, 10);
  // With the clip one pixel smaller, the outline goes out as top, bottom, left and right fills,
  // each clipped by itself. The sides start one row down, at y 1, so the corners are not painted
  // twice.
  g.DrawRect(Rect(0, 0, 10, 10));
  EXPECT_EQ(Calls(), (std::vector<SlotCall>{{"DrawRect", "(0, 0, 10, 10) #ffffffff 0"},
                                            {"FillRect", "(0, 0, 10, 1) #ffffffff 0"},
                                            {"FillRect", "(0, 10, 10, 0) #ffffffff 0"},  // zero extents stay
                                            {"FillRect", "(0, 1, 1, 9) #ffffffff 0"},
                                            {"FillRect", "(10, 1, 0, 9) #ffffffff 0"}}));
}

TEST_F(GraphicsDraw, LinesAreClippedInDoubles) {
  g.ClipRect(0, 0, 10, 10);
  g.DrawLine(-5, 3, 20, 3);
  g.DrawLine(-9, 0, -1, 9);  // wholly left
  g.DrawLine(0, -5, 0, 20);  // on the left edge: unclipped in x
  g.DrawLine(-10, -10, 19, 19);
  g.mTransX = 0.5f;
  // Lines keep the fraction of the translation, unlike fills and integer image draws: x goes from
  // 1 to 1.5.
  g.DrawLine(1, 1, 3, 2);
  EXPECT_EQ(Calls(), (std::vector<SlotCall>{{"DrawLine", "0 3 9 3 #ff000000 0"},
                                            {"DrawLine", "0 0 0 9 #ff000000 0"},
                                            {"DrawLine", "0 0 9 9 #ff000000 0"},
                                            {"DrawLine", "1.5 1 3.5 2 #ff000000 0"}}));
}

// ClipLine changes its four coordinates in place and returns whether anything is left. A clip 10
// wide ends at column 9, so cut ends land on 9 and not on 10.
TEST(ClipLine, KeepsTheLastColumnAndRowAndDropsWhatLiesOutside) {
  struct Case {
    double x1, y1, x2, y2;
    bool kept;
    double ex1, ey1, ex2, ey2;
  } cases[] = {
      {20, 3, -5, 3, true, 0, 3, 9, 3},       // swapped into order, cut both ends
      {3, -4, 3, 40, true, 3, 0, 3, 9},       // vertical
      {-5, 5, 5, -5, true, 0, 0, 0, 0},       // cut at the left, then at the top: only (0, 0) is left
      {12, 0, 15, 5, false, 0, 0, 0, 0},      // right of the clip
      {0, 12, 5, 15, false, 0, 0, 0, 0},      // below
      {2, 2, 4, 6, true, 2, 2, 4, 6},         // inside: untouched
  };
  for (const Case& c : cases) {
    double x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
    EXPECT_EQ(ClipLine(x1, y1, x2, y2, Rect(0, 0, 10, 10)), c.kept) << c.x1 << "," << c.y1;
    // The coordinates of a rejected line are not checked: their expected values are only fillers.
    if (!c.kept) continue;
    EXPECT_DOUBLE_EQ(x1, c.ex1);
    EXPECT_DOUBLE_EQ(y1, c.ey1);
    EXPECT_DOUBLE_EQ(x2, c.ex2);
    EXPECT_DOUBLE_EQ(y2, c.ey2);
  }
}

TEST_F(GraphicsDraw, IntegerImageDrawsClipAndTruncateTheTranslation) {
  g.mTransX = 0.9f;
  g.mTransY = 0.9f;
  g.DrawImage(&sprite, 5, 5);
  // Cutting goes towards zero, so -0.5 becomes 0 and the image stays at x 0 instead of moving to
  // -1.
  g.mTransX = -0.5f;
  g.mTransY = 0;
  g.DrawImage(&sprite, 0, 5);
  g.mTransX = 0;
  // Ten columns are lost at the left, so the source starts at column 10 with 22 left. At y 80 only
  // 20 of the 32 rows fit.
  g.DrawImage(&sprite, -10, 80);  // cut at the left and the bottom
  // The source rectangle ends at column 33 of 32, and the draw is dropped whole instead of being
  // cut to fit. No call is expected for it.
  g.DrawImage(&sprite, 0, 0, Rect(1, 0, 32, 32));  // one pixel past the image
  g.DrawImage(&sprite, 200, 0);                    // nothing visible
  g.SetColor(Color(10, 20, 30, 40));
  g.SetColorizeImages(true);
  g.SetDrawMode(1);
  // Only 10 of the 20 columns fit at x 90. The context's colour replaces white here because
  // colourising is on; the earlier draws passed white although the colour was black.
  g.DrawImage(&sprite, 90, 0, Rect(2, 3, 20, 4));
  EXPECT_EQ(Calls(), (std::vector<SlotCall>{{"Blt", "sprite 5 5 (0, 0, 32, 32) #ffffffff 0"},
                                            {"Blt", "sprite 0 5 (0, 0, 32, 32) #ffffffff 0"},
                                            {"Blt", "sprite 0 80 (10, 0, 22, 20) #ffffffff 0"},
                                            {"Blt", "sprite 90 0 (2, 3, 10, 4) #280a141e 1"}}));
}

TEST_F(GraphicsDraw, LinkedImagesDrawFromTheirParent) {
  Source atlas("atlas", 256, 256);
  Image piece;
  // A linked image has no pixels of its own to draw: the slots get the parent, with the source
  // rectangle moved by the link's corner. The part at (4, 4) becomes (68, 36) in the atlas.
  piece.SetLink(&atlas, Rect(64, 32, 16, 16));
  g.DrawImage(&piece, 0, 0);
  g.DrawImage(&piece, 10, 10, Rect(4, 4, 8, 8));
  g.DrawImageF(&piece, 1.5f, 2.5f);
  g.DrawImageMirror(&piece, 20, 20, true);
  EXPECT_EQ(Calls(), (std::vector<SlotCall>{{"Blt", "atlas 0 0 (64, 32, 16, 16) #ffffffff 0"},
                                            {"Blt", "atlas 10 10 (68, 36, 8, 8) #ffffffff 0"},
                                            {"BltF", "atlas 1.5 2.5 (64, 32, 16, 16) (0, 0, 100, 100) #ffffffff 0"},
                                            {"BltMirror", "atlas 20 20 (64, 32, 16, 16) #ffffffff 0"}}));
}

TEST_F(GraphicsDraw, MirroredDrawsTakeColumnsCutAtTheLeftFromTheSourcesRight) {
  Source bar("bar", 10, 4);
  // In a mirrored draw the source's right columns appear at the left. Losing three screen columns
  // there therefore shortens the source to its first 7.
  g.DrawImageMirror(&bar, -3, 0, true);
  // Five columns fit before the edge at 100, and mirrored these are the source's last five, so the
  // source starts at 5.
  g.DrawImageMirror(&bar, 95, 0, true);
  g.DrawImageMirror(&bar, 0, 0, false);
  // Equal source and destination sizes use the plain mirror slot. Only a change of size, as in the
  // next draw, goes to the stretching one.
  g.DrawImageMirror(&bar, Rect(0, 0, 10, 4), Rect(0, 0, 10, 4), true);
  g.DrawImageMirror(&bar, Rect(0, 0, 20, 8), Rect(0, 0, 10, 4), true);
  g.DrawImageMirror(&bar, Rect(0, 0, 20, 8), Rect(0, 0, 10, 4), false);
  EXPECT_EQ(Calls(),
            (std::vector<SlotCall>{{"BltMirror", "bar 0 0 (0, 0, 7, 4) #ffffffff 0"},
                                   {"BltMirror", "bar 95 0 (5, 0, 5, 4) #ffffffff 0"},
                                   {"Blt", "bar 0 0 (0, 0, 10, 4) #ffffffff 0"},
                                   {"BltMirror", "bar 0 0 (0, 0, 10, 4) #ffffffff 0"},
                                   {"MirrorStretchBlt", "bar (0, 0, 20, 8) (0, 0, 10, 4) (0, 0, 100, 100) #ffffffff 0 0"},
                                   {"StretchBlt", "bar (0, 0, 20, 8) (0, 0, 10, 4) (0, 0, 100, 100) #ffffffff 0 0"}}));
}

// The slots were handed rectangles outside the picture as they came.
TEST_F(GraphicsDraw, MirroredDrawsCutARectangleOffThePictureToIt) {
  Source bar("bar", 10, 4);
  // Cut to the picture, this is (0, 0, 4, 2). The two columns lost at the source's left belong to
  // the right end of the mirrored draw, so x stays 10, while the row lost at the top moves y to
  // 11.
  g.DrawImageMirror(&bar, 10, 10, Rect(-2, -1, 6, 3), true);
  g.DrawImageMirror(&bar, 10, 10, Rect(-20, 0, 5, 4), true);
  g.DrawImageMirror(&bar, 10, 10, Rect(0, std::numeric_limits<int>::min(), 10, 4), true);
  // The right edge, INT_MAX - 2 + 5, does not fit in an int, so this case also covers the
  // arithmetic. Like the two draws before it, it lies off the picture and draws nothing.
  g.DrawImageMirror(&bar, 10, 10, Rect(std::numeric_limits<int>::max() - 2, 0, 5, 4), true);
  // Reaches column 12 of 10 and is dropped whole, as in DrawImage; the single expected call
  // belongs to the first draw.
  g.DrawImageMirror(&bar, 10, 10, Rect(8, 0, 4, 4), true);
  EXPECT_EQ(Calls(), (std::vector<SlotCall>{{"BltMirror", "bar 10 11 (0, 0, 4, 2) #ffffffff 0"}}));
}

TEST_F(GraphicsDraw, ScaledAndStretchedDrawsHandTheClipOn) {
  // These slots get the full destination and source rectangles plus the clip, so the cutting is
  // left to the destination image.
  g.mTransX = 3;
  g.DrawImage(&sprite, 10, 10, 64, 16);
  g.SetFastStretch(true);
  g.DrawImage(&sprite, Rect(0, 0, 8, 8), Rect(8, 8, 16, 16));
  g.SetFastStretch(false);
  g.mScaleX = 2;
  g.mScaleY = 0.5f;
  g.mScaleOrigX = 10;
  g.mScaleOrigY = 0;
  // The translation is added before scaling, 17 + 3 = 20, and the scaling then works from the
  // origin at 10. A scale other than 1 turns a plain draw into a stretch.
  g.DrawImage(&sprite, 17, 21);
  EXPECT_EQ(Calls(),
            (std::vector<SlotCall>{{"StretchBlt", "sprite (13, 10, 64, 16) (0, 0, 32, 32) (0, 0, 100, 100) #ffffffff 0 0"},
                                   {"StretchBlt", "sprite (3, 0, 8, 8) (8, 8, 16, 16) (0, 0, 100, 100) #ffffffff 0 1"},
                                   // left: floor(2 × (20 - 10)) + 10; top floor(0.5 × 21); 64 × 16
                                   {"StretchBlt", "sprite (30, 10, 64, 16) (0, 0, 32, 32) (0, 0, 100, 100) #ffffffff 0 0"}}));
}

TEST_F(GraphicsDraw, RotatedMatrixAndTriangleDrawsAddTheTranslation) {
  g.mTransX = 1.5f;
  g.mTransY = 2;
  // A null source rectangle means the whole image. The translation keeps its fraction here: 10 +
  // 1.5 = 11.5.
  g.DrawImageRotated(&sprite, 10, 20, 0.5, 16, 16, nullptr);
  const Rect part(0, 0, 8, 8);
  g.DrawImageRotatedF(&sprite, 1.25f, 0, -1, 4.5f, 4.5f, &part);
  Matrix3 matrix;
  matrix.Scale(3, 3);
  g.SetLinearBlend(false);
  g.DrawImageMatrix(&sprite, matrix, part, 5, 6);
  const TriVertex triangles[2][3] = {};
  // The vertices go on unchanged and the translation is passed beside them, so the destination has
  // to add it. The final 0 is the linear blend switched off above.
  g.DrawTrianglesTex(&sprite, triangles, 2);
  g.BeginDraw();
  g.EndDraw();
  EXPECT_EQ(Calls(),
            (std::vector<SlotCall>{{"BltRotated", "sprite 11.5 22 (0, 0, 32, 32) (0, 0, 100, 100) #ffffffff 0 0.5 16 16"},
                                   {"BltRotated", "sprite 2.75 2 (0, 0, 8, 8) (0, 0, 100, 100) #ffffffff 0 -1 4.5 4.5"},
                                   {"BltMatrix", "sprite 6.5 8 3 0 (0, 0, 100, 100) #ffffffff 0 (0, 0, 8, 8) 0"},
                                   {"BltTrianglesTex", "sprite 2 (0, 0, 100, 100) #ffffffff 0 1.5 2 0"},
                                   {"begin_draw", ""},
                                   {"end_draw", ""}}));
}

// DrawImageTransform places the image's centre at the given point and picks the slot from what the
// transform holds. Only a combination that no simpler slot can express goes out as a matrix.
TEST_F(GraphicsDraw, SimpleTransformsPickTheCheaperDraws) {
  Source square("square", 20, 20);
  Transform moved;
  moved.Translate(10, 10);
  g.DrawImageTransform(&square, moved, 20, 20);
  // The float version keeps the half that the integer one uses for rounding: 20.25 + 10 - 10 + 0.5
  // = 20.75.
  g.DrawImageTransformF(&square, moved, 20.25f, 20);
  Transform mirrored;
  mirrored.Scale(-1, 1);
  g.DrawImageTransform(&square, mirrored, 20, 20);
  Transform stretched;
  stretched.Scale(2, 3);
  // Scaled to 40 × 60 around (50, 50), so the corner is (50 - 20, 50 - 30) = (30, 20).
  g.DrawImageTransform(&square, stretched, 50, 50);
  Transform mirrorStretched;
  mirrorStretched.Scale(-1, 2);
  g.DrawImageTransform(&square, mirrorStretched, 50, 50);
  Transform turned;
  turned.RotateRad(0.25f);
  turned.Translate(1, 2);
  // Turning first and moving afterwards still suits the rotation slot: 30 - 10 + 1 = 21 across and
  // 30 - 10 + 2 = 22 down, turning about the centre (10, 10).
  g.DrawImageTransform(&square, turned, 30, 30);
  g.DrawImageTransformF(&square, turned, Rect(0, 0, 10, 10), 30, 30);
  Transform complex;
  complex.Translate(5, 0);
  // Scaling after the move doubles the move as well, 5 × 2 = 10, which is the second matrix figure
  // recorded. This order of steps needs the matrix slot.
  complex.Scale(2, 2);
  g.DrawImageTransform(&square, complex, 30, 30);
  EXPECT_EQ(Calls(),
            (std::vector<SlotCall>{
                {"Blt", "square 20 20 (0, 0, 20, 20) #ffffffff 0"},  // trunc(20 + 10 - 10 + 0.5)
                {"BltF", "square 20.75 20.5 (0, 0, 20, 20) (0, 0, 100, 100) #ffffffff 0"},
                {"BltMirror", "square 10 10 (0, 0, 20, 20) #ffffffff 0"},
                {"StretchBlt", "square (30, 20, 40, 60) (0, 0, 20, 20) (0, 0, 100, 100) #ffffffff 0 0"},
                // x scale -1: the rectangle's left edge and a positive width
                {"MirrorStretchBlt", "square (40, 30, 20, 40) (0, 0, 20, 20) (0, 0, 100, 100) #ffffffff 0 0"},
                {"BltRotated", "square 21 22 (0, 0, 20, 20) (0, 0, 100, 100) #ffffffff 0 0.25 10 10"},
                {"BltRotated", "square 26.5 27.5 (0, 0, 10, 10) (0, 0, 100, 100) #ffffffff 0 0.25 5 5"},
                {"BltMatrix", "square 30 30 2 10 (0, 0, 100, 100) #ffffffff 0 (0, 0, 20, 20) 1"}}));
}

TEST_F(GraphicsDraw, NineSliceBoxTilesEdgesAndCentre) {
  Source box("box", 30, 30);
  // The 30 × 30 picture is split into 10 × 10 parts. Between the corners lie 55 columns and 25
  // rows, covered by 6 and 3 tiles, the last of each being 5 pixels.
  g.DrawImageBox(Rect(0, 0, 75, 45), &box);
  int corners = 0, edgeTiles = 0, centreTiles = 0;
  for (const SlotCall& call : image.calls) {
    ASSERT_EQ(call.slot, "Blt");
    const bool corner = call.arguments.find("(0, 0, 10, 10)") != std::string::npos ||
                        call.arguments.find("(20, 0, 10, 10)") != std::string::npos ||
                        call.arguments.find("(0, 20, 10, 10)") != std::string::npos ||
                        call.arguments.find("(20, 20, 10, 10)") != std::string::npos;
    // Matched by the start of the source rectangle only, because the last centre tiles are cut and
    // have other sizes.
    const bool centre = call.arguments.find("(10, 10,") != std::string::npos;
    corners += corner;
    centreTiles += centre;
    edgeTiles += !corner && !centre;
  }
  EXPECT_EQ(corners, 4);
  // Six tiles each for the top and bottom edges, three each for the left and right.
  EXPECT_EQ(edgeTiles, 2 * 6 + 2 * 3);
  EXPECT_EQ(centreTiles, 6 * 3);
  // The last tiles are cut by their band's clip.
  for (const SlotCall& cut : {SlotCall{"Blt", "box 60 0 (10, 0, 5, 10) #ffffffff 0"},
                              SlotCall{"Blt", "box 0 30 (0, 10, 10, 5) #ffffffff 0"},
                              SlotCall{"Blt", "box 60 30 (10, 10, 5, 5) #ffffffff 0"}})
    EXPECT_NE(std::find(image.calls.begin(), image.calls.end(), cut), image.calls.end()) << cut;
  image.calls.clear();
  // A source of no width has no parts to tile with, so not even the corners are drawn.
  g.DrawImageBox(Rect(0, 0, 0, 30), Rect(0, 0, 80, 50), &box);
  EXPECT_TRUE(image.calls.empty());
}

}  // namespace
