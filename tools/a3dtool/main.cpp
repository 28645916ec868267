#include <cstdio>
#include <exception>
#include <string>

#include "A3dTool.hpp"

// a3dtool write DESCRIPTION OUT.a3d: makes an animation file (and its sound
// script beside it) from a readable description.
// a3dtool dump FILE.a3d: prints the description of an animation file.
int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (argc != (command == "write" ? 4 : 3) || (command != "write" && command != "dump")) {
    std::fprintf(stderr, "usage: a3dtool write DESCRIPTION OUT.a3d\n       a3dtool dump FILE.a3d\n");
    return 2;
  }
  try {
    if (command == "write") {
      a3dtool::write_files(a3dtool::read_text_file(argv[2]), argv[3]);
    } else {
      const std::string description = a3dtool::dump_files(argv[2]);
      std::fwrite(description.data(), 1, description.size(), stdout);
    }
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "a3dtool: %s: %s\n", argv[command == "write" ? 3 : 2], failure.what());
    return 1;
  }
  return 0;
}
