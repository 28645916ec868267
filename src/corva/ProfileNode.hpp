#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <string>

namespace corva {

class ProfileScope;

// The profile of one scope name under one parent. Counts are of the
// profiler's clock (performance_counter).
struct ProfileNode {
  std::map<std::string, ProfileNode, std::less<>> children;  // listed in name order
  std::uint64_t time = 0;                       // inclusive time of all calls
  std::uint64_t lost_time = 0;                  // profiler's cost in the subtree, after a report
  std::uint64_t own_lost_time = 0;              // profiler's cost charged here
  double percentage = 0;                        // share of the thread's time, after a report
  int calls = 0;
  bool forced = false;        // always reported
  bool forced_below = false;  // a forced node lies below
  ProfileScope* open_scope = nullptr;
};

// One thread's scopes: the innermost open scope and the root of its tree.
struct ProfileThreadTree {
  ProfileScope* current = nullptr;
  ProfileNode root;
};

// The calling thread's tree, made and listed on the thread's first use.
ProfileThreadTree& profile_thread_tree();

// Writes one thread's part of the report (the time lost on profiling and its
// tree under the name "all"), closing the books on the scopes still open.
void write_profile_tree(std::ostream& out, ProfileThreadTree& tree, float threshold);

}  // namespace corva
