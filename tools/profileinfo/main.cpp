#include <iostream>

#include "profileinfo/ProfileInfo.hpp"

// profileinfo FILE: prints every player of a profiles file ("profiles.dat")
// and the state of each player's campaign. Exit status 0 when the file was
// read whole, 2 when it is damaged (the players before the damage are
// printed), 1 when it cannot be read at all or on a wrong command line.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: profileinfo FILE\n";
    return 1;
  }
  switch (profileinfo::print_profiles(argv[1], std::cout)) {
    case profileinfo::ReadResult::whole: return 0;
    case profileinfo::ReadResult::damaged: std::cerr << "profileinfo: " << argv[1] << " is damaged\n"; return 2;
    case profileinfo::ReadResult::unreadable: break;
  }
  std::cerr << "profileinfo: cannot read " << argv[1] << '\n';
  return 1;
}
