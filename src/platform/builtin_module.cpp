/*
 * Keeps a locked table from file names to lookup functions and hands out heap-allocated handles
 * that resolve symbols through them.
 */
#include "platform/builtin_module.hpp"

#include <map>
#include <mutex>

#include "platform/j2k_codec.hpp"

namespace platform {

struct LoadedModule {
  SymbolLookup lookup;
};

namespace {

std::mutex modulesLock;

std::map<std::string, SymbolLookup>& Modules() {
  // Built on first use, so registration works even during static initialisation; callers hold
  // modulesLock while they use the returned reference.
  static std::map<std::string, SymbolLookup> modules{{"j2k-codec.dll", j2k_codec_symbol}};
  return modules;
}

}  // namespace

void register_module(const std::string& fileName, SymbolLookup lookup) {
  std::lock_guard<std::mutex> lock(modulesLock);
  if (lookup == nullptr)
    Modules().erase(fileName);
  else
    Modules()[fileName] = lookup;
}

ModuleHandle LoadLibraryA(const char* fileName) {
  std::lock_guard<std::mutex> lock(modulesLock);
  const auto found = Modules().find(fileName);
  // The handle copies the lookup, so it keeps working after its module is replaced or removed.
  return found == Modules().end() ? nullptr : new LoadedModule{found->second};
}

void* GetProcAddress(ModuleHandle module, const char* symbol) {
  return module == nullptr ? nullptr : module->lookup(symbol);
}

bool FreeLibrary(ModuleHandle module) {
  delete module;
  return module != nullptr;
}

}  // namespace platform
