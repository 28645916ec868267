#pragma once

#include <string>

// Libraries the program loads by file name and uses through entry points
// looked up by name. Every such library is built into the program: a file
// name selects one of the modules registered here, never a file found on a
// search path.
namespace platform {

struct LoadedModule;
using ModuleHandle = LoadedModule*;

// The entry point of a built-in module by its exported name; null when the
// module has none of that name.
using SymbolLookup = void* (*)(const char* symbol);

// Enters the module under its file name (compared exactly), replacing one of
// that name; a null lookup removes it. Tests stand in modules this way.
void register_module(const std::string& fileName, SymbolLookup lookup);

// A handle of the module, null when none of that name is built in.
ModuleHandle LoadLibraryA(const char* fileName);
void* GetProcAddress(ModuleHandle module, const char* symbol);
// False for a null handle.
bool FreeLibrary(ModuleHandle module);

}  // namespace platform
