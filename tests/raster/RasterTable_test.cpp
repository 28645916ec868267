// The routine table and the dispatcher.
#include <gtest/gtest.h>

#include <set>

#include "engine/rasteriser/Rasteriser.hpp"
#include "raster_recorder.hpp"
#include "raster_routine_names.hpp"
#include "raster_test_support.hpp"

namespace {

using namespace Kite;
using raster_test::Fixed;
using raster_test::RecordingTable;

TEST(RasterTable, EverySlotHoldsTheRoutineItsFeaturesName) {
  // Emptied first, so that a slot the initialiser misses shows up as null instead of keeping an
  // earlier routine.
  for (RasterFunc& slot : gRasterTable) slot = nullptr;
  InitRasterTable();
  std::set<RasterFunc> distinct;
  for (int slot = 0; slot < kRasterTableSize; ++slot) {
    const std::string name = raster_test::RoutineNameOfSlot(slot);
    // An unknown name yields null, which would match an unfilled slot in the next check, so it has
    // to stop the test here.
    ASSERT_NE(raster_test::RoutineNamed(name), nullptr) << name;
    EXPECT_EQ(gRasterTable[slot], raster_test::RoutineNamed(name)) << "slot " << slot << " should hold " << name;
    distinct.insert(gRasterTable[slot]);
  }
  // The routines that draw nothing are one function under two names.
  EXPECT_EQ(distinct.size(), 71u);
}

// Sends one triangle through the dispatcher while the table is being recorded and returns the slot
// it called, or -1 unless there was exactly one call. The destination is null, so no drawing
// routine may be reached.
int SlotOf(bool t, bool a, bool v, bool g, std::int32_t format, bool l) {
  RecordingTable recording;
  const FixedVertex vertices[3] = {Fixed(0, 0), Fixed(1, 0), Fixed(0, 1)};
  RasterTriangle(t, a, v, g, vertices, nullptr, 0, {}, {}, format, l, {});
  return RecordingTable::calls().size() == 1 ? RecordingTable::calls()[0].slot : -1;
}

// Each format has 32 slots: 8888 starts at 0, 888 at 32, 565 at 64 and 555 at 96. The texture flag
// adds 16, so 555 with a texture alone is 96 + 16 = 112.
TEST(RasterTable, TheSlotComesFromTheFormatAndTheFiveFlags) {
  EXPECT_EQ(SlotOf(true, false, false, false, 0x8888, false), 16);
  EXPECT_EQ(SlotOf(true, true, true, true, 0x888, true), 63);
  EXPECT_EQ(SlotOf(true, false, false, false, 0x555, false), 112);
  EXPECT_EQ(SlotOf(false, true, true, false, 0x565, true), 77);
  // Slot 77 has the blend and filter flags set as well, but without a texture they don't change
  // the routine.
  EXPECT_EQ(gRasterTable[77], raster_test::RoutineNamed("RasterTri565_V"));
  // Any other code is served as 8888.
  EXPECT_EQ(SlotOf(true, false, false, false, 0, false), 16);
  EXPECT_EQ(SlotOf(true, false, false, false, 0x1234, false), 16);
}

TEST(RasterTable, TheRoutineGetsTheDispatchersArgumentsAsTheyAre) {
  RecordingTable recording;
  // The values differ from one another, so swapped or dropped arguments show.
  const FixedVertex vertices[3] = {Fixed(1, 2, 3, 4, 0x01020304), Fixed(5, 6), Fixed(7, 8)};
  int destination = 0;
  // 7 by 3 texels, hence the count of 21 expected below.
  const RasterTexture texture = MakeRasterTexture(nullptr, 7, 3);
  const RasterColor color{1, 2, 3, 4};
  const RasterClip clip{5, 6, 7, 8};
  RasterTriangle(true, true, false, true, vertices, &destination, 404, texture, color, 0x565, false, clip);
  ASSERT_EQ(RecordingTable::calls().size(), 1u);
  const auto& call = RecordingTable::calls()[0];
  EXPECT_EQ(call.vertices[0].u, vertices[0].u);
  EXPECT_EQ(call.vertices[2].y, vertices[2].y);
  EXPECT_EQ(call.bits, &destination);
  EXPECT_EQ(call.pitch, 404);
  EXPECT_EQ(call.texture.count, 21);
  EXPECT_EQ(call.color.blue, 4);
  EXPECT_EQ(call.clip.bottom, 8);
}

TEST(RasterTable, AnEmptySlotDrawsNothing) {
  // The table is global, so it is saved here and put back before the check for the tests that
  // follow.
  RasterFunc saved[kRasterTableSize];
  std::copy(std::begin(gRasterTable), std::end(gRasterTable), saved);
  std::fill(std::begin(gRasterTable), std::end(gRasterTable), nullptr);
  raster_test::Canvas<std::uint32_t> canvas(4, 4, 0);
  // Opaque white corners covering pixel (0, 0): any drawing would change the 0 found there.
  const FixedVertex vertices[3] = {Fixed(0, 0, 0, 0, 0xFFFFFFFF), Fixed(4, 0, 0, 0, 0xFFFFFFFF),
                                   Fixed(0, 4, 0, 0, 0xFFFFFFFF)};
  RasterTriangle(false, false, true, false, vertices, canvas.Bits(), canvas.Pitch(), {}, {}, 0x8888, false,
                 canvas.Clip());
  std::copy(std::begin(saved), std::end(saved), gRasterTable);
  EXPECT_EQ(canvas.At(0, 0), 0u);
}

}  // namespace
