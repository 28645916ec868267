#pragma once

#include <cstddef>
#include <cstdint>

// The engine's system answers: the Windows family and version tests, DirectX
// result-code names, debugger output and the memory-leak report.
namespace Kite {

// This platform answers as an NT-family system of version 6 or newer.
bool IsWindows9xFamily();
bool IsWindowsVistaOrNewer();

// The name of a DirectX or COM result code ("DDERR_SURFACELOST"), "Unknown" for others.
const char* DirectXErrorName(std::int32_t result);

// Formats as FormatStringWide, narrows the text and writes it to the debugger output.
void DebugTrace(const wchar_t* format, ...);

// The allocation table of the leak report, enabled from static initialisation
// until its destruction at exit. Nothing in this system fills it.
void RecordAllocation(const void* address, std::size_t size, const char* file, int line);
void ForgetAllocation(const void* address);
// Writes "mem_leaks.txt" in the current folder (text mode) listing the
// allocations of the table in address order, and the same lines to the
// debugger output. Does nothing while the table is disabled.
void WriteLeakReport();

}  // namespace Kite
