/*
 * Resolves a code address in two steps: a walk over the loaded files finds the segment that holds
 * it, then the dynamic symbols may name the function. Both steps fill the same CodeLocation, and
 * the second runs only if the first found a segment.
 */
#include "platform/code_address.hpp"

#include "platform/demangle.hpp"
#include "platform/process.hpp"

#include <dlfcn.h>
#include <link.h>
#include <sys/utsname.h>

namespace platform {

namespace {

struct Search {
  std::uintptr_t address = 0;
  CodeLocation* location = nullptr;
};

// A nonzero return ends dl_iterate_phdr's walk; 0 moves on to the next file.
int find_segment(dl_phdr_info* info, std::size_t, void* data) {
  auto* search = static_cast<Search*>(data);
  int loaded = 0;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& header = info->dlpi_phdr[i];
    if (header.p_type != PT_LOAD) continue;
    ++loaded;
    // p_vaddr is relative to the load base: base 0x7000 and p_vaddr 0x1000 start the segment at
    // 0x8000, so address 0x8010 has offset 0x10.
    const std::uintptr_t start = info->dlpi_addr + header.p_vaddr;
    if (search->address < start || search->address > start + header.p_memsz) continue;
    search->location->section = loaded;
    search->location->offset = search->address - start;
    // The program itself has no name in the list.
    const bool program = info->dlpi_name == nullptr || info->dlpi_name[0] == '\0';
    search->location->module = program ? executable_path() : info->dlpi_name;
    return 1;
  }
  return 0;
}

// The exported symbol that really holds the address: the nearest one below
// it may end long before.
void find_symbol(const void* address, CodeLocation& location) {
  Dl_info info{};
  void* entry = nullptr;
  if (::dladdr1(address, &info, &entry, RTLD_DL_SYMENT) == 0) return;
  const auto* symbol = static_cast<const ElfW(Sym)*>(entry);
  if (info.dli_sname == nullptr || info.dli_saddr == nullptr || symbol == nullptr) return;
  const auto distance = reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(info.dli_saddr);
  // With st_size 0x20, distance 0x1F is inside and 0x20 is past the end; a symbol of size 0 never
  // matches.
  if (distance >= symbol->st_size) return;
  location.symbol = demangle(info.dli_sname);
  location.displacement = distance;
}

}  // namespace

CodeLocation locate_code_address(const void* address) {
  CodeLocation location;
  Search search{reinterpret_cast<std::uintptr_t>(address), &location};
  ::dl_iterate_phdr(find_segment, &search);
  // Segments count from 1, so 0 still means that no file matched.
  if (location.section != 0) find_symbol(address, location);
  return location;
}

std::string system_version_text() {
  utsname name{};
  if (::uname(&name) != 0) return {};
  return std::string(name.sysname) + " " + name.release + " " + name.version + " " + name.machine;
}

}  // namespace platform
