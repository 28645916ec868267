/*
 * Answers platform version questions, names DirectX result codes, writes debugger output and keeps
 * a table of allocations for a leak report. The table is one static object shared by
 * RecordAllocation, ForgetAllocation and WriteLeakReport: each first tests its enabled flag, then
 * holds its lock while touching the map. Text for the debugger is plain narrow text, while report
 * lines gain carriage returns on their way to the file.
 */
#include "engine/system_utilities.hpp"

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>

#include "engine/CriticalLock.hpp"
#include "engine/string_utilities.hpp"
#include "platform/debugger.hpp"

namespace Kite {
namespace {

struct ErrorName {
  std::uint32_t code;
  const char* name;
};

// COM codes, then DirectDraw, Direct3D 8 and DirectSound codes; the first
// match wins where two libraries share a value.
constexpr ErrorName errorNames[] = {
    {0x00000000, "S_OK"},
    {0x00000001, "S_FALSE"},
    {0x80004001, "E_NOTIMPL"},
    {0x80004002, "E_NOINTERFACE"},
    {0x80004003, "E_POINTER"},
    {0x80004005, "E_FAIL"},
    {0x8007000E, "E_OUTOFMEMORY"},
    {0x80070057, "E_INVALIDARG"},
    {0x88760005, "DDERR_ALREADYINITIALIZED"},
    {0x8876000A, "DDERR_CANNOTATTACHSURFACE"},
    {0x88760014, "DDERR_CANNOTDETACHSURFACE"},
    {0x88760028, "DDERR_CURRENTLYNOTAVAIL"},
    {0x88760037, "DDERR_EXCEPTION"},
    {0x8876005F, "DDERR_INCOMPATIBLEPRIMARY"},
    {0x88760064, "DDERR_INVALIDCAPS"},
    {0x8876006E, "DDERR_INVALIDCLIPLIST"},
    {0x88760078, "DDERR_INVALIDMODE"},
    {0x88760082, "DDERR_INVALIDOBJECT"},
    {0x88760091, "DDERR_INVALIDPIXELFORMAT"},
    {0x88760096, "DDERR_INVALIDRECT"},
    {0x887600A0, "DDERR_LOCKEDSURFACES"},
    {0x887600E1, "DDERR_NOEXCLUSIVEMODE"},
    {0x887600FF, "DDERR_NOTFOUND"},
    {0x8876017C, "DDERR_OUTOFVIDEOMEMORY"},
    {0x887601AE, "DDERR_SURFACEBUSY"},
    {0x887601C2, "DDERR_SURFACELOST"},
    {0x8876021C, "DDERR_WASSTILLDRAWING"},
    {0x88760234, "DDERR_PRIMARYSURFACEALREADYEXISTS"},
    {0x88760245, "DDERR_EXCLUSIVEMODEALREADYSET"},
    {0x88760246, "DDERR_NOTFLIPPABLE"},
    {0x88760248, "DDERR_NOTLOCKED"},
    {0x8876024B, "DDERR_WRONGMODE"},
    {0x8876024E, "DDERR_UNSUPPORTEDMODE"},
    {0x8876026C, "DDERR_DCALREADYCREATED"},
    {0x88760818, "D3DERR_WRONGTEXTUREFORMAT"},
    {0x88760819, "D3DERR_UNSUPPORTEDCOLOROPERATION"},
    {0x8876081A, "D3DERR_UNSUPPORTEDCOLORARG"},
    {0x8876081B, "D3DERR_UNSUPPORTEDALPHAOPERATION"},
    {0x8876081C, "D3DERR_UNSUPPORTEDALPHAARG"},
    {0x8876081D, "D3DERR_TOOMANYOPERATIONS"},
    {0x8876081E, "D3DERR_CONFLICTINGTEXTUREFILTER"},
    {0x8876081F, "D3DERR_UNSUPPORTEDFACTORVALUE"},
    {0x88760821, "D3DERR_CONFLICTINGRENDERSTATE"},
    {0x88760822, "D3DERR_UNSUPPORTEDTEXTUREFILTER"},
    {0x88760826, "D3DERR_CONFLICTINGTEXTUREPALETTE"},
    {0x88760827, "D3DERR_DRIVERINTERNALERROR"},
    {0x88760866, "D3DERR_NOTFOUND"},
    {0x88760867, "D3DERR_MOREDATA"},
    {0x88760868, "D3DERR_DEVICELOST"},
    {0x88760869, "D3DERR_DEVICENOTRESET"},
    {0x8876086A, "D3DERR_NOTAVAILABLE"},
    {0x8876086B, "D3DERR_INVALIDDEVICE"},
    {0x8876086C, "D3DERR_INVALIDCALL"},
    {0x8876086D, "D3DERR_DRIVERINVALIDCALL"},
    {0x8878000A, "DSERR_ALLOCATED"},
    {0x8878001E, "DSERR_CONTROLUNAVAIL"},
    {0x88780032, "DSERR_INVALIDCALL"},
    {0x88780046, "DSERR_PRIOLEVELNEEDED"},
    {0x88780064, "DSERR_BADFORMAT"},
    {0x88780078, "DSERR_NODRIVER"},
    {0x88780082, "DSERR_ALREADYINITIALIZED"},
    {0x88780096, "DSERR_BUFFERLOST"},
    {0x887800A0, "DSERR_OTHERAPPHASPRIO"},
    {0x887800AA, "DSERR_UNINITIALIZED"},
};

// The file name is copied, so the caller's string need not outlive the record.
struct Allocation {
  std::size_t size = 0;
  std::string file;
  int line = 0;
};

// Built before the entry function, destroyed at exit; enabled in between.
struct AllocationTable {
  // The body runs after the lock and the map are built, so the flag lets no call through to
  // members that do not exist yet.
  AllocationTable() { enabled = true; }
  // The body runs before the members are destroyed, so calls made later during exit turn back at
  // the flag.
  ~AllocationTable() { enabled = false; }

  CriticalLock lock;
  std::map<const void*, Allocation> allocations;
  // Static and initialised to a constant, so it can be read before the table is constructed and
  // after it is gone.
  static inline bool enabled = false;
};

AllocationTable allocationTable;

// POSIX streams write a line feed as it stands, so the carriage returns are added before the text
// reaches the file.
void WriteTextLine(std::FILE* file, const std::string& line) { std::fputs(TextModeLineEnds(line).c_str(), file); }

}  // namespace

bool IsWindows9xFamily() { return false; }

bool IsWindowsVistaOrNewer() { return true; }

// Result codes arrive signed and are compared as unsigned: -2147467259 is 0x80004005 and gives
// "E_FAIL". The names are string literals, so the caller must not free them.
const char* DirectXErrorName(std::int32_t result) {
  for (const ErrorName& entry : errorNames)
    if (entry.code == static_cast<std::uint32_t>(result)) return entry.name;
  return "Unknown";
}

void DebugTrace(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  const std::wstring text = FormatArgsWide(format, args);
  va_end(args);
  // Narrowing fails as a whole, so a message with a single character above 255 comes out as an
  // empty string.
  platform::output_debug_string(NarrowStringCopy(text).c_str());
}

void RecordAllocation(const void* address, std::size_t size, const char* file, int line) {
  if (!AllocationTable::enabled) return;
  CriticalLock::Lock hold(allocationTable.lock);
  // An address recorded twice keeps only the later entry. A null file name is stored as an empty
  // string, since std::string cannot be built from null.
  allocationTable.allocations[address] = Allocation{size, file ? file : "", line};
}

void ForgetAllocation(const void* address) {
  if (!AllocationTable::enabled) return;
  CriticalLock::Lock hold(allocationTable.lock);
  // An address that was not recorded is passed over silently.
  allocationTable.allocations.erase(address);
}

void WriteLeakReport() {
  if (!AllocationTable::enabled) return;
  // Held until the report is complete, so other threads wait in RecordAllocation and
  // ForgetAllocation and the listing matches the total.
  CriticalLock::Lock hold(allocationTable.lock);
  // Replaces the report of an earlier run. Without the file nothing goes to the debugger either.
  std::FILE* file = std::fopen("mem_leaks.txt", "w");
  if (!file) return;
  const auto emit = [file](const std::string& line) {
    WriteTextLine(file, line);
    platform::output_debug_string(line.c_str());
  };

  const std::time_t now = std::time(nullptr);
  const std::tm* local = std::localtime(&now);
  platform::output_debug_string("\n");
  // asctime ends its text with a line feed of its own, so a blank line follows the heading.
  emit(FormatString("Memory Leak Report for %s\n", local ? std::asctime(local) : ""));
  long long total = 0;
  for (const auto& [address, allocation] : allocationTable.allocations) {
    const int size = static_cast<int>(allocation.size);
    // Sizes 0 and 1 print as "byte", larger ones as "bytes".
    emit(FormatString("%s(%d) : Leak %d byte%s\n", allocation.file.c_str(), allocation.line, size,
                      size < 2 ? "" : "s"));
    total += size;
  }
  emit(std::string(59, '-') + "\n");
  // The kilobytes are rounded down: 1500 bytes are shown as 1KB.
  emit(FormatString("Total Unfreed: %d bytes (%dKB)\n\n", static_cast<int>(total), static_cast<int>(total / 1024)));
  std::fclose(file);
}

}  // namespace Kite
