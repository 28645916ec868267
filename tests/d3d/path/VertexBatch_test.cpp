// Device resources, the pool of dynamic vertex buffers and the vertex batch.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "d3d/path/d3d_path_support.hpp"
#include "engine/BatchRenderer.hpp"
#include "engine/Resource.hpp"
#include "engine/VertexBuffer.hpp"

namespace d3d_test {
namespace {

using namespace Kite;
using namespace platform;

// Each test starts with a 3-D display and an open scene, so a batch can draw at once. One
// _D3DTLVERTEX takes 40 bytes, the size behind the buffer lengths expected below.
class VertexBatch : public D3DPathTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(InitDisplay(true), DDInterface::RESULT_OK);
    ASSERT_TRUE(D3D().PrepareDraw(nullptr));  // draws need an open scene
  }

  // Adds count vertices of a triangle list to the batch.
  static void AddVertices(BatchRenderer<_D3DTLVERTEX>& batch, int count) {
    for (int i = 0; i < count; ++i) {
      // x repeats every 7 vertices, which lets a vertex read back from the journal be checked by
      // its number: vertex 8 has x = 1.
      _D3DTLVERTEX* slot = batch.AddVertex();
      ASSERT_NE(slot, nullptr);
      *slot = _D3DTLVERTEX{static_cast<float>(i % 7), static_cast<float>(i % 5), 0, 1, 0xFFFFFFFFu, 0, 0, 0, 0, 0};
    }
  }
};

TEST_F(VertexBatch, ThePoolMakesReusesAndReplacesBuffers) {
  // The 10 vertices asked for are raised to 1000: 1000 * 40 + 500 = 40500 bytes. The next request,
  // 500 * 40 = 20000 bytes, fits into that.
  VertexBuffer* first = D3D().GetVertexBuffer(0x2C4, 40, 10, 0);
  EXPECT_EQ(first->GetLength(), 40500u) << "1000 vertices at least, and 500 bytes more";
  EXPECT_EQ(first->GetUsage(), D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY);
  EXPECT_EQ(first->GetPool(), D3DPOOL_DEFAULT);
  EXPECT_EQ(D3D().VertexBufferPoolSize(), 1u);
  EXPECT_EQ(D3D().GetVertexBuffer(0x2C4, 40, 500, 0), first) << "a free buffer of the format is reused";

  // 2000 * 40 = 80000 bytes exceed the free buffer's 40500. The pool still counts one buffer, so
  // first must not be used from here on.
  VertexBuffer* larger = D3D().GetVertexBuffer(0x2C4, 40, 2000, 0);
  EXPECT_EQ(larger->GetLength(), 80000u) << "too small: replaced, without the slack";
  EXPECT_EQ(D3D().VertexBufferPoolSize(), 1u);

  // The lock is held across the next request, so the pool finds no free buffer of this format and
  // has to grow.
  ASSERT_NE(larger->Lock(0, 10, 0), nullptr);
  VertexBuffer* second = D3D().GetVertexBuffer(0x2C4, 40, 2000, 0);
  EXPECT_NE(second, larger) << "a locked buffer is busy";
  EXPECT_EQ(D3D().VertexBufferPoolSize(), 2u);
  larger->Unlock();
  EXPECT_NE(D3D().GetVertexBuffer(0x2C2, 36, 10, 0), larger) << "another format gets its own buffer";
}

TEST_F(VertexBatch, CapacityStaysWithinSixteenBitVertexNumbers) {
  BatchRenderer<_D3DTLVERTEX> batch(D3DPT_TRIANGLELIST);
  // Capacity is given in triangles and kept in vertices: 21844 * 3 = 65532 is taken as it is,
  // while 21845 * 3 = 65535 already falls back to 60000.
  batch.SetCapacity(21844);
  EXPECT_EQ(batch.GetCapacity(), 65532u);
  batch.SetCapacity(21845);
  EXPECT_EQ(batch.GetCapacity(), 60000u);
}

TEST_F(VertexBatch, LockedRangesFollowOneAnotherUntilTheBufferIsFull) {
  BatchRenderer<_D3DTLVERTEX> batch(D3DPT_TRIANGLELIST);
  batch.Begin(&D3D(), 100);
  ASSERT_EQ(batch.GetVertexBuffer()->GetLength(), 40500u);
  std::vector<std::uint32_t> starts{batch.GetStartVertex()};
  // 100 triangles need 300 vertices, and 40500 bytes hold 1012. The ranges 1 to 300, 302 to 601
  // and 603 to 902 fit; another 300 would pass the end, so the next range starts over at 0. Flush
  // moves on even with nothing to draw.
  for (int i = 0; i < 4; ++i) {
    batch.Flush();
    starts.push_back(batch.GetStartVertex());
  }
  EXPECT_EQ(starts, (std::vector<std::uint32_t>{1, 302, 603, 0, 301}));
  batch.End();
  EXPECT_EQ(batch.GetVertexBuffer()->GetLockCount(), 0);
  EXPECT_TRUE(Draws().empty()) << "nothing pending, nothing drawn";
}

TEST_F(VertexBatch, ReserveFlushesOnlyWhenTheRangeIsFull) {
  BatchRenderer<_D3DTLVERTEX> batch(D3DPT_TRIANGLELIST);
  batch.Begin(&D3D(), 100);
  AddVertices(batch, 297);
  // 297 + 3 = 300 just fills the range. With one vertex more, 298 + 3 = 301 no longer fits, and
  // the 298 pending ones make 99 whole triangles.
  EXPECT_FALSE(batch.Reserve(3));
  AddVertices(batch, 1);
  ClearJournal();
  EXPECT_TRUE(batch.Reserve(3));
  std::vector<D3DDrawRecord> draws = Draws();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].type, D3DPT_TRIANGLELIST);
  EXPECT_EQ(draws[0].primitive_count, 99u);
  EXPECT_EQ(draws[0].start_vertex, 1u);
  ASSERT_EQ(draws[0].vertices.size(), 297u) << "the device draws what was written";
  EXPECT_EQ(draws[0].vertices[8].x, 1.0f);

  AddVertices(batch, 7);
  ClearJournal();
  batch.End();
  draws = Draws();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].primitive_count, 2u) << "seven vertices of a list make two triangles";
  EXPECT_EQ(draws[0].start_vertex, 302u);
}

TEST_F(VertexBatch, ReservingMoreThanTheBufferHoldsTakesALargerBuffer) {
  BatchRenderer<_D3DTLVERTEX> batch(D3DPT_TRIANGLELIST);
  batch.Begin(&D3D(), 100);
  const std::uint32_t length = batch.GetVertexBuffer()->GetLength();
  // Reserve counts vertices where Begin counts triangles. It returns true here with nothing
  // pending, so true does not prove that a draw took place.
  EXPECT_TRUE(batch.Reserve(3000));
  EXPECT_EQ(batch.GetCapacity(), 3000u);
  EXPECT_GE(batch.GetVertexBuffer()->GetLength(), 3000u * 40);
  EXPECT_GT(batch.GetVertexBuffer()->GetLength(), length);
  AddVertices(batch, 3000);
  ClearJournal();
  batch.End();
  const std::vector<D3DDrawRecord> draws = Draws();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].primitive_count, 1000u);
  EXPECT_TRUE(gD3DErrorText.empty()) << gD3DErrorText;
}

TEST_F(VertexBatch, PrimitiveTypesTheBatchCannotCountRaise) {
  BatchRenderer<_D3DTLVERTEX> strips(D3DPT_LINESTRIP);
  EXPECT_THROW(strips.GetPrimitiveCount(), std::exception);
}

TEST_F(VertexBatch, DefaultPoolBuffersAreMadeAgainOnFirstUseAfterAReset) {
  VertexBuffer buffer(&D3D());
  buffer.Create(4000, 40, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, 0x2C4, D3DPOOL_DEFAULT);
  EXPECT_EQ(buffer.GetDeviceBuffer(), nullptr) << "made on first use";
  buffer.Select();
  ASSERT_NE(buffer.GetDeviceBuffer(), nullptr);
  // Only the device buffer goes; the VertexBuffer keeps what Create was given, so the Lock below
  // makes a new one without a Select.
  D3D().ReleaseDeviceObjects();
  EXPECT_EQ(buffer.GetDeviceBuffer(), nullptr);
  EXPECT_EQ(D3D().ResourceCount(), 1u) << "the resource stays registered";
  ASSERT_NE(buffer.Lock(0, 10, D3DLOCK_DISCARD), nullptr);
  EXPECT_EQ(buffer.GetNextFreeVertex(), 10u);
  buffer.Unlock();

  VertexBuffer managed(&D3D());
  managed.Create(400, 40, 0, 0x2C4, D3DPOOL_MANAGED);
  managed.Select();
  D3D().ReleaseDeviceObjects();
  EXPECT_NE(managed.GetDeviceBuffer(), nullptr) << "other pools keep their buffers";
}

TEST_F(VertexBatch, ResourcesMoveBetweenDeviceObjects) {
  // Declared before buffer and so destroyed after it: buffer is still registered here when the
  // test ends.
  D3DInterface other;
  VertexBuffer buffer(&D3D());
  buffer.Create(400, 40, 0, 0x2C4, D3DPOOL_DEFAULT);
  buffer.Select();
  const std::size_t before = D3D().ResourceCount();
  buffer.SetInterface(&other);
  EXPECT_EQ(buffer.GetDeviceBuffer(), nullptr) << "released on the old device first";
  EXPECT_EQ(D3D().ResourceCount(), before - 1);
  EXPECT_EQ(other.ResourceCount(), 1u);
  // Setting the same device again must not register the buffer twice.
  buffer.SetInterface(&other);
  EXPECT_EQ(other.ResourceCount(), 1u);
}

}  // namespace
}  // namespace d3d_test
