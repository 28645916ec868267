// The journal keeps each call with what it carried (a matrix, a viewport, a
// draw's vertices) when it drops its older half, however often it wraps.
#include <gtest/gtest.h>

#include <optional>

#include "d3d/device/device_test_support.hpp"

namespace {

using namespace platform;
using d3d_test::DeviceTest;

class JournalNotesTest : public DeviceTest {
 protected:
  // Call i of a repeating pattern: a render state, a transform, a viewport, a draw.
  void Call(std::uint32_t i) {
    switch (i % 4) {
      case 0: device->SetRenderState(D3DRS_ALPHAREF, i); break;
      case 1: {
        D3DMATRIX matrix;
        matrix.m[3][0] = static_cast<float>(i);
        device->SetTransform(D3DTS_WORLD, &matrix);
        break;
      }
      case 2: {
        D3DVIEWPORT8 viewport;
        viewport.Width = 1 + i % 16;
        viewport.Height = 16;
        device->SetViewport(&viewport);
        break;
      }
      default: {
        std::vector<d3d_test::TLVertex> quad = d3d_test::Quad(0, 0, 4, 4);
        quad[0].x = static_cast<float>(i);
        device->BeginScene();
        device->SetVertexShader(d3d_test::kTLFormat);
        device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad.data(), sizeof(d3d_test::TLVertex));
        device->EndScene();
      }
    }
  }

  // Whether an entry is call i's: what it carried holds i.
  static bool Carries(const D3DJournalEntry& entry, std::uint32_t i) {
    switch (entry.call) {
      case D3DCall::SetRenderState: return entry.value == i;
      case D3DCall::SetTransform: return entry.matrix.m[3][0] == static_cast<float>(i);
      case D3DCall::SetViewport: return entry.viewport.Width == 1 + i % 16;
      case D3DCall::DrawPrimitiveUP:
        return entry.draw.vertices.size() == 4 && entry.draw.vertices[0].x == static_cast<float>(i);
      default: return true;
    }
  }
};

TEST_F(JournalNotesTest, DroppedHalvesTakeWhatTheirCallsCarried) {
  ASSERT_TRUE(MakeDevice(16, 16));
  for (const std::size_t limit : {std::size_t{10}, std::size_t{100}, std::size_t{1000}}) {
    SCOPED_TRACE(limit);
    clear_device_journal(device);
    direct3d_driver().journal_limit = limit;
    for (std::uint32_t i = 0; i < 3 * limit + 7; ++i) {
      Call(i);
      if (i == 2 * limit / 3) device_journal(device);  // entries read, then notes after them
    }
    const std::vector<D3DJournalEntry>& journal = device_journal(device);
    ASSERT_LT(journal.size(), limit);
    // After render state i come call i + 1's matrix, i + 2's viewport and i + 3's vertices.
    std::optional<std::uint32_t> last;
    int checked = 0;
    for (std::size_t at = 0; at < journal.size(); ++at) {
      const D3DJournalEntry& entry = journal[at];
      if (entry.call == D3DCall::SetRenderState) last = entry.value;
      if (!last || entry.call == D3DCall::SetRenderState) continue;
      const std::uint32_t offset = entry.call == D3DCall::SetTransform    ? 1
                                   : entry.call == D3DCall::SetViewport   ? 2
                                   : entry.call == D3DCall::DrawPrimitiveUP ? 3
                                                                            : 0;
      if (offset == 0) continue;
      EXPECT_TRUE(Carries(entry, *last + offset)) << "entry " << at;
      ++checked;
    }
    EXPECT_GT(checked, 0);
  }
}

// A slot used again by small draws lets go of a large draw's vertices: however
// large the draws it once saw, the journal of a long game keeps little memory.
TEST_F(JournalNotesTest, SlotsLetGoOfLargeDrawsVertices) {
  ASSERT_TRUE(MakeDevice(16, 16));
  direct3d_driver().journal_limit = 64;
  const std::vector<d3d_test::TLVertex> large(300);
  const std::size_t large_bytes = large.size() * sizeof(d3d_test::TLVertex);
  for (int i = 0; i < 32; ++i) ASSERT_EQ(Draw(D3DPT_TRIANGLELIST, 100, large), D3D_OK);
  ASSERT_GE(device_journal_vertex_memory(device), large_bytes);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2, d3d_test::Quad(0, 0, 4, 4)), D3D_OK);
  EXPECT_LT(device_journal_vertex_memory(device), large_bytes);
}

}  // namespace
