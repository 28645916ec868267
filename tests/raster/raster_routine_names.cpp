/*
 * Works out which drawing routine belongs in a slot without looking at the table itself. A slot
 * number is 32 times the format's index plus five feature bits. These become a name, and the name
 * is then looked up in a map of function pointers, which gives tests an expectation independent of
 * the table.
 */
#include "raster_routine_names.hpp"

#include <map>

#include "engine/rasteriser/RasterRoutines.hpp"

namespace raster_test {

// Valid for slots 0 to 127. The array's order is the order of the table's blocks: slot 70 gives 70
// / 32 = 2, the 565 format.
std::int32_t FormatOfSlot(int slot) {
  const std::int32_t formats[] = {Kite::kRasterFormat8888, Kite::kRasterFormat888, Kite::kRasterFormat565,
                                  Kite::kRasterFormat555};
  return formats[slot / 32];
}

std::string RoutineNameOfSlot(int slot) {
  const char* formats[] = {"8888", "888", "565", "555"};
  // The first two blocks, slots 0 to 63, are the 32-bit formats.
  const char* size = slot < 64 ? "32" : "16";
  const bool textured = slot & 16, blended = slot & 8, vertex = slot & 4, global = slot & 2, linear = slot & 1;
  if (!textured) {
    // Blending and filtering do not choose an untextured routine.
    if (!vertex) return std::string("RasterTri") + size + "_0";
    // Slot 38 is 32 + 4 + 2, so it yields RasterTri888_VG. Without vertex colours the global bit
    // is ignored as well: slot 2 yields RasterTri32_0.
    return std::string("RasterTri") + formats[slot / 32] + (global ? "_VG" : "_V");
  }
  // Letters are appended in the fixed order of the routine names; slot 95, 64 + 31, becomes
  // RasterTri565_TAVGL.
  std::string features = "T";
  if (blended) features += "A";
  if (vertex) features += "V";
  if (global) features += "G";
  if (linear) features += "L";
  // Slots 16 and 48 both yield RasterTri32_T, while slot 80 yields RasterTri565_T, since the
  // 16-bit formats have separate routines.
  const bool sharedBy32Bit = slot < 64 && (features == "T" || features == "TL");
  return std::string("RasterTri") + (sharedBy32Bit ? "32" : formats[slot / 32]) + "_" + features;
}

Kite::RasterFunc RoutineNamed(const std::string& name) {
  using namespace Kite;
// One token supplies both the key and the pointer, so the two cannot disagree.
#define ROUTINE(routine) {#routine, routine}
  // Built once, on the first call. A routine left out of this list is reported as null even if it
  // exists.
  static const std::map<std::string, RasterFunc> routines = {
      ROUTINE(RasterTri32_0),       ROUTINE(RasterTri8888_V),     ROUTINE(RasterTri8888_VG),
      ROUTINE(RasterTri888_V),      ROUTINE(RasterTri888_VG),     ROUTINE(RasterTri32_T),
      ROUTINE(RasterTri32_TL),      ROUTINE(RasterTri8888_TG),    ROUTINE(RasterTri8888_TGL),
      ROUTINE(RasterTri8888_TV),    ROUTINE(RasterTri8888_TVL),   ROUTINE(RasterTri8888_TVG),
      ROUTINE(RasterTri8888_TVGL),  ROUTINE(RasterTri888_TG),     ROUTINE(RasterTri888_TGL),
      ROUTINE(RasterTri888_TV),     ROUTINE(RasterTri888_TVL),    ROUTINE(RasterTri888_TVG),
      ROUTINE(RasterTri888_TVGL),   ROUTINE(RasterTri8888_TA),    ROUTINE(RasterTri8888_TAL),
      ROUTINE(RasterTri8888_TAG),   ROUTINE(RasterTri8888_TAGL),  ROUTINE(RasterTri8888_TAV),
      ROUTINE(RasterTri8888_TAVL),  ROUTINE(RasterTri8888_TAVG),  ROUTINE(RasterTri8888_TAVGL),
      ROUTINE(RasterTri888_TA),     ROUTINE(RasterTri888_TAL),    ROUTINE(RasterTri888_TAG),
      ROUTINE(RasterTri888_TAGL),   ROUTINE(RasterTri888_TAV),    ROUTINE(RasterTri888_TAVL),
      ROUTINE(RasterTri888_TAVG),   ROUTINE(RasterTri888_TAVGL),  ROUTINE(RasterTri16_0),
      ROUTINE(RasterTri565_V),      ROUTINE(RasterTri565_VG),     ROUTINE(RasterTri555_V),
      ROUTINE(RasterTri555_VG),     ROUTINE(RasterTri565_T),      ROUTINE(RasterTri565_TL),
      ROUTINE(RasterTri565_TG),     ROUTINE(RasterTri565_TGL),    ROUTINE(RasterTri565_TV),
      ROUTINE(RasterTri565_TVL),    ROUTINE(RasterTri565_TVG),    ROUTINE(RasterTri565_TVGL),
      ROUTINE(RasterTri555_T),      ROUTINE(RasterTri555_TL),     ROUTINE(RasterTri555_TG),
      ROUTINE(RasterTri555_TGL),    ROUTINE(RasterTri555_TV),     ROUTINE(RasterTri555_TVL),
      ROUTINE(RasterTri555_TVG),    ROUTINE(RasterTri555_TVGL),   ROUTINE(RasterTri565_TA),
      ROUTINE(RasterTri565_TAL),    ROUTINE(RasterTri565_TAG),    ROUTINE(RasterTri565_TAGL),
      ROUTINE(RasterTri565_TAV),    ROUTINE(RasterTri565_TAVL),   ROUTINE(RasterTri565_TAVG),
      ROUTINE(RasterTri565_TAVGL),  ROUTINE(RasterTri555_TA),     ROUTINE(RasterTri555_TAL),
      ROUTINE(RasterTri555_TAG),    ROUTINE(RasterTri555_TAGL),   ROUTINE(RasterTri555_TAV),
      ROUTINE(RasterTri555_TAVL),   ROUTINE(RasterTri555_TAVG),   ROUTINE(RasterTri555_TAVGL),
  };
#undef ROUTINE
  const auto found = routines.find(name);
  return found != routines.end() ? found->second : nullptr;
}

}  // namespace raster_test
