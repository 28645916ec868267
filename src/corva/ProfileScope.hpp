#pragma once

#include <cstdint>

namespace corva {

struct ProfileNode;
struct ProfileThreadTree;

// A named scope of the profiler, open from construction to destruction. Each
// thread builds its own tree of scopes by name; a scope must close on the
// thread that opened it. Names are literals: they are not copied.
class ProfileScope {
 public:
  // With root set the scope hangs directly under the thread's root whatever
  // scope is open; with force set it is always reported.
  explicit ProfileScope(const char* name, bool root = false, bool force = false);
  ~ProfileScope() { stop(); }
  ProfileScope(const ProfileScope&) = delete;
  ProfileScope& operator=(const ProfileScope&) = delete;

  // Opens the scope (nothing when it is open already).
  void start(bool root, bool force);
  // Closes it; returns what the closing itself cost, in counts.
  std::uint64_t stop();
  // Adds the time run so far to this scope and, first, to every open scope
  // below it, so that a report includes scopes that are still open.
  void flush();

 private:
  void measure_overhead();

  ProfileNode* node_ = nullptr;
  ProfileScope* parent_ = nullptr;
  std::uint64_t start_count_ = 0;
  const char* name_;
  bool started_ = false;
  ProfileThreadTree* tree_;
};

// Writes every thread's tree to "profile.log": the nodes that take at least
// threshold percent of their thread's time, and the forced ones.
void write_profile_report(float threshold);

}  // namespace corva
