#include <cstdio>
#include <string>

#include "PakBuilder.hpp"

// pakbuild DIR OUT.pak: packs a folder into an archive the engine can mount.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: pakbuild DIR OUT.pak\n");
    return 2;
  }
  std::string error;
  if (!pakbuild::BuildArchive(argv[1], argv[2], &error)) {
    std::fprintf(stderr, "pakbuild: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
