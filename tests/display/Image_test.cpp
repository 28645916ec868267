// The image base: cels, animation timing, linked sub-images, locks, the
// default slots and shared-image handles.
#include <gtest/gtest.h>

#include <climits>

#include "display_test_support.hpp"
#include "engine/AnimInfo.hpp"
#include "engine/Image.hpp"
#include "engine/SharedImage.hpp"

namespace {

using namespace Kite;
using display_test::Argb;
using display_test::RecordingImage;
using display_test::SlotCall;

TEST(Image, CelGridAndCopiedAttributes) {
  Image image;
  image.mWidth = 100;
  image.mHeight = 60;
  image.mNumRows = 2;
  image.mNumCols = 4;
  EXPECT_EQ(image.GetCelWidth(), 25);
  EXPECT_EQ(image.GetCelHeight(), 30);
  // Cels are numbered along the rows: with 4 columns, cel 5 is in row 1 and column 1, so it starts
  // at (25, 30).
  EXPECT_EQ(image.GetCelRect(5), Rect(25, 30, 25, 30));
  EXPECT_EQ(image.GetCelRect(0), Rect(0, 0, 25, 30));

  image.mAnimInfo = std::make_unique<AnimInfo>();
  image.mAnimInfo->mFrameDelay = 7;
  Image other;
  other.CopyAttributes(image);
  EXPECT_EQ(other.mNumRows, 2);
  EXPECT_EQ(other.mNumCols, 4);
  ASSERT_NE(other.mAnimInfo, nullptr);
  EXPECT_NE(other.mAnimInfo.get(), image.mAnimInfo.get());  // a deep copy
  EXPECT_EQ(other.mAnimInfo->mFrameDelay, 7);
}

// The column count is a divisor for both the cel's width and its place, so a count of 0 must be
// caught and gives an empty rectangle.
TEST(Image, AGridWithoutCelsHasEmptyCels) {
  Image image;
  image.mWidth = 10;
  image.mNumCols = 0;
  EXPECT_EQ(image.GetCelRect(3), Rect());
}

TEST(AnimInfo, PingPongMapAndTotalTime) {
  AnimInfo info;
  info.mAnimType = AnimInfo::AnimPingPong;
  info.mFrameDelay = 10;
  // The way back leaves out both end cels, so that neither is shown twice in a row when the
  // animation repeats: 4 cels give 2 × 4 - 2 = 6 frames, 60 in all.
  info.Compute(4, 0, 0);
  EXPECT_EQ(info.mFrameMap, (std::vector<std::int32_t>{0, 1, 2, 3, 2, 1}));
  EXPECT_EQ(info.mNumFrames, 6);
  EXPECT_EQ(info.mTotalAnimTime, 60);
}

TEST(AnimInfo, BeginAndEndDelaysFillTheOthersWithTheFrameDelay) {
  AnimInfo info;
  info.mFrameDelay = 10;
  // Only the first and last frames have delays of their own, so the middle one is filled with 10:
  // 50 + 10 + 70 = 130.
  info.Compute(3, 50, 70);
  EXPECT_EQ(info.mPerFrameDelay, (std::vector<std::int32_t>{50, 10, 70}));
  EXPECT_EQ(info.mTotalAnimTime, 130);

  AnimInfo atLeastOne;
  atLeastOne.mFrameDelay = 0;
  // No frames and no delay are both raised to 1, so the total time is never 0 here.
  atLeastOne.Compute(0, 0, 0);
  EXPECT_EQ(atLeastOne.mNumFrames, 1);
  EXPECT_EQ(atLeastOne.mFrameDelay, 1);
  EXPECT_EQ(atLeastOne.mTotalAnimTime, 1);

  AnimInfo grown;
  // Setting frame 2 of an empty list makes it three long, with zeros in the gap.
  grown.SetPerFrameDelay(2, 5);
  EXPECT_EQ(grown.mPerFrameDelay, (std::vector<std::int32_t>{0, 0, 5}));
}

// A resource list's delays and cel counts are any int: the total once
// overflowed and a ping-pong of two billion rows filled memory.
TEST(AnimInfo, HugeDelaysAndCountsStayWithinBounds) {
  // Totals stop at INT_MAX instead of wrapping, whichever delay is the large one. The cel count
  // stops at 65536, which at a delay of 1 is also the total.
  const struct {
    int frameDelay, frames, endDelay;
    std::vector<std::int32_t> perFrame;
    int numFrames, total;
  } cases[] = {
      {INT_MAX, 3, 0, {}, 3, INT_MAX},
      {10, 3, 0, {INT_MAX, INT_MAX}, 3, INT_MAX},
      {1, 2, INT_MAX, {}, 2, INT_MAX},
      {1, INT_MAX, 0, {}, 65536, 65536},
  };
  for (const auto& c : cases) {
    AnimInfo info;
    info.mFrameDelay = c.frameDelay;
    info.mPerFrameDelay = c.perFrame;
    info.Compute(c.frames, 0, c.endDelay);
    EXPECT_EQ(info.mNumFrames, c.numFrames) << c.frameDelay << " " << c.frames;
    EXPECT_EQ(info.mTotalAnimTime, c.total) << c.frameDelay << " " << c.frames;
  }
  AnimInfo pingPong;
  pingPong.mAnimType = AnimInfo::AnimPingPong;
  pingPong.Compute(INT_MAX, 0, 0);
  // The cap applies to the cels, not to the map, so a ping-pong map can still be nearly twice as
  // long.
  EXPECT_EQ(pingPong.mFrameMap.size(), 2u * 65536 - 2);
}

TEST(Image, DefaultOutlineAndSpansAreFills) {
  RecordingImage image(100, 100);
  // The qualified name runs the base version instead of the recording override, while the FillRect
  // calls inside it stay virtual and are recorded. A size of 0 gives top and bottom one pixel wide
  // and sides of height -1, passed on as they are.
  image.Image::DrawRect(Rect(10, 10, 0, 0), Color::White, 1);
  // A span holds y, x and width in that order, so {3, 4, 5} becomes a fill at (4, 3), 5 wide and 1
  // high.
  image.Image::FillSpans(std::vector<Span>{{3, 4, 5}}.data(), 1, Color::White, 0);
  const std::vector<SlotCall> expected = {
      {"FillRect", "(10, 10, 1, 1) #ffffffff 1"},
      {"FillRect", "(10, 10, 1, 1) #ffffffff 1"},
      {"FillRect", "(10, 11, 1, -1) #ffffffff 1"},
      {"FillRect", "(10, 11, 1, -1) #ffffffff 1"},
      {"FillRect", "(4, 3, 5, 1) #ffffffff 0"},
  };
  EXPECT_EQ(image.calls, expected);
}

TEST(Image, PixelReadsAndLocksGoThroughLinks) {
  auto parent = display_test::MakeImage(64, 64, 0u);
  // This is pixel (19, 40) of the parent. Seen through the middle image it is (19 - 8, 40 - 16) =
  // (11, 24), and through the child (11 - 8, 24 - 16) = (3, 8).
  parent->GetBits()[40 * 64 + 19] = Argb(255, 1, 2, 3);
  MemoryImage middle(nullptr);
  middle.SetLink(parent.get(), Rect(8, 16, 32, 32));
  MemoryImage child(nullptr);
  child.SetLink(&middle, Rect(8, 16, 8, 8));
  EXPECT_EQ(middle.mWidth, 32);
  EXPECT_EQ(child.GetWidth(), 8);
  EXPECT_EQ(middle.get_pixel(11, 24), Color(1, 2, 3, 255));
  EXPECT_EQ(child.get_pixel(3, 8), Color(1, 2, 3, 255));

  {
    // The lock reports the rectangle in the parent's coordinates and the parent's pitch in bytes.
    // Its pointer is already at the first locked pixel, so mBits[1] is the parent's (20, 40). The
    // inner block ends the lock before the flags are checked.
    Image::Lock lock(&child, Rect(3, 8, 2, 2), 0);
    ASSERT_NE(lock.mBits, nullptr);
    EXPECT_EQ(lock.mRect, Rect(19, 40, 2, 2));
    EXPECT_EQ(lock.mPitch, 64 * 4);
    EXPECT_EQ(*lock.mBits, Argb(255, 1, 2, 3));
    lock.mBits[1] = Argb(128, 0, 0, 0);
  }
  EXPECT_TRUE(parent->mHasAlpha) << "unlocking a writing lock rescans the alpha flags";
}

TEST(Image, PixelsOutsideAnImageOrOfAPlainImageReadTransparent) {
  Image plain;
  plain.mWidth = plain.mHeight = 4;
  EXPECT_EQ(plain.get_pixel(1, 1), Color(0u));
  auto image = display_test::MakeImage(4, 4, Argb(255, 9, 9, 9));
  EXPECT_EQ(image->get_pixel(-1, 0), Color(0u));
  EXPECT_EQ(image->get_pixel(4, 0), Color(0u));
  EXPECT_EQ(image->get_pixel(3, 3), Color(9, 9, 9, 255));
  // A lock with nothing inside the image has null bits, so a caller must test them before use.
  Image::Lock outside(image.get(), Rect(10, 10, 2, 2), 1);
  EXPECT_EQ(outside.mBits, nullptr);
}

// The host and the parent are declared outside the block so that both outlive the linked images,
// whose destructors report to the host.
TEST(Image, CopiesKeepTheLinkButNeverOwnIt) {
  display_test::TestHost host;
  display_test::ScopedHost scoped(&host);
  Image parent;
  {
    Image linked;
    linked.SetLink(&parent, Rect(4, 5, 6, 7));
    linked.mOwnsLink = true;
    linked.mFilePath = "atlas.ilnk";
    Image copy(linked);
    EXPECT_EQ(copy.mLinkedImage, &parent);
    EXPECT_EQ(copy.mLinkRect, Rect(4, 5, 6, 7));
    // Two owners would each give the parent back, so a copy shares the pointer without the duty.
    EXPECT_FALSE(copy.mOwnsLink);
    EXPECT_EQ(copy.mFilePath, "atlas.ilnk");
  }
  EXPECT_EQ(host.releasedLinks, std::vector<Image*>{&parent}) << "only the owner gives the parent back";
}

TEST(SharedImageHandle, CountsReferencesAndTellsTheApplicationWhenUnused) {
  display_test::TestHost host;
  display_test::ScopedHost scoped(&host);
  MemoryImage shared(nullptr);
  // The entry is declared before the handles that point to it, so it outlives them.
  SharedImageEntry entry{&shared, 0};
  {
    SharedImageHandle handle(&entry);
    EXPECT_EQ(entry.refCount, 1);
    EXPECT_EQ(static_cast<MemoryImage*>(handle), &shared);
    handle.Release();
    EXPECT_EQ(entry.refCount, 0);
    EXPECT_TRUE(host.cleanSharedImages);
    host.cleanSharedImages = false;
    handle.Release();
    EXPECT_EQ(entry.refCount, 0);
    EXPECT_FALSE(host.cleanSharedImages) << "a second release does nothing";
  }

  SharedImageHandle a(&entry);
  SharedImageHandle b;
  // Assigning counts the entry once more, so a and b now hold it together.
  b = a;
  EXPECT_EQ(entry.refCount, 2);
  const SharedImageHandle& same = a;
  a = same;  // its own entry: the count never passes through 0
  EXPECT_EQ(entry.refCount, 2);
  EXPECT_FALSE(host.cleanSharedImages);

  MemoryImage unshared(nullptr);
  SharedImageHandle holder;
  // An image given directly has no entry, so nothing is counted, and the handle does not own it
  // unless mOwnsUnshared is set.
  holder = &unshared;
  EXPECT_EQ(static_cast<MemoryImage*>(holder), &unshared);
  SharedImageHandle copy(holder);
  EXPECT_EQ(static_cast<MemoryImage*>(copy), &unshared);
  EXPECT_FALSE(copy.mOwnsUnshared);
  // Gives up the entry that b held, taking the count from 2 to 1.
  b = holder;  // only the entry is taken: an empty handle
  EXPECT_EQ(static_cast<MemoryImage*>(b), nullptr);
  EXPECT_EQ(entry.refCount, 1);
}

TEST(SharedImageHandle, DeletesAnOwnedUnsharedImage) {
  SharedImageHandle handle;
  handle = new MemoryImage(nullptr);
  // Without this flag, Release would leave the image for someone else to delete.
  handle.mOwnsUnshared = true;
  handle.Release();  // the sanitizer preset reports a leak otherwise
  EXPECT_EQ(static_cast<MemoryImage*>(handle), nullptr);
}

}  // namespace
