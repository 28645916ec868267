/*
 * Measures how long named scopes run and reports the times as one tree per thread. Opening a scope
 * finds or makes its node, under the enclosing scope's node or the thread's root, and makes the
 * scope current; closing it adds the elapsed time and puts the previous scope back. The profiler's
 * own cost is charged to the nodes separately. A report flushes the open scopes, settles the lost
 * time and then computes percentages, each step relying on the one before.
 */
#include "corva/ProfileScope.hpp"

#include <atomic>
#include <cstdio>
#include <fstream>
#include <list>
#include <string>
#include <string_view>

#include "corva/CpuClock.hpp"
#include "corva/Mutex.hpp"
#include "corva/ProfileNode.hpp"

namespace corva {

namespace {

// Every thread's tree, in the order in which the threads first opened a scope.
struct ThreadTrees {
  // Guards the growth of the list; a thread works on its own tree without it.
  Mutex mutex;
  std::list<ProfileThreadTree> trees;  // never moves an element
};

ThreadTrees& thread_trees() {
  static ThreadTrees all;
  return all;
}

// Caches the thread's tree, so that the mutex is taken once per thread and not once per scope.
thread_local ProfileThreadTree* thread_tree = nullptr;

// The estimated cost of opening and closing one scope, measured once.
std::atomic<bool> overhead_measured{false};
std::atomic<std::uint64_t> scope_overhead{0};

constexpr char overhead_scope_name[] = "one_profile_time_measure";
constexpr int overhead_scope_count = 100;

ProfileNode& child_named(ProfileNode& parent, const char* name) {
  // The map's comparison accepts a string_view, so a known name is found without building a
  // std::string. Map nodes do not move, which lets scopes keep pointers to them.
  const auto found = parent.children.find(std::string_view(name));
  return found != parent.children.end() ? found->second : parent.children[name];
}

// The counts are unsigned: a plain subtraction would wrap to a huge value when the estimated cost
// exceeds the time.
std::uint64_t minus_floor_zero(std::uint64_t a, std::uint64_t b) { return a > b ? a - b : 0; }

// Whole milliseconds of the profiler's clock, as seconds.
double seconds(std::uint64_t counts) {
  // The division is between integers and drops fractions of a millisecond: at 1000000 counts a
  // second, 2500900 counts give 2500 and so 2.5.
  return static_cast<double>(counts * 1000 / performance_frequency()) / 1000.0;
}

void flush_open_scopes_below(ProfileNode& node) {
  for (auto& [name, child] : node.children) {
    // flush goes on to the scopes below by itself, so one level is enough here.
    if (child.open_scope != nullptr) child.open_scope->flush();
  }
}

// Sums the lost times bottom-up and takes them out of the enclosing times.
std::uint64_t settle_lost_time(ProfileNode& node) {
  std::uint64_t children_lost = 0;
  for (auto& [name, child] : node.children) children_lost += settle_lost_time(child);
  node.lost_time = node.own_lost_time + children_lost;
  // Only the children's cost is taken out, because a node's own cost falls outside its own timing.
  // With 5 lost here, 30 lost below and a time of 100, the lost time becomes 35 and the time 70.
  node.time = minus_floor_zero(node.time, children_lost);
  return node.lost_time;
}

void set_percentages(ProfileNode& node, std::uint64_t total) {
  node.percentage = total == 0 ? 0.0 : static_cast<double>(node.time) * 100.0 / static_cast<double>(total);
  for (auto& [name, child] : node.children) set_percentages(child, total);
}

void write_node(std::ostream& out, const std::string& indent, const std::string& name, const ProfileNode& node,
                double threshold) {
  const bool reported = node.percentage >= threshold;
  if (node.forced || reported) {
    const double s = seconds(node.time);
    char text[160];
    if (node.children.empty()) {
      std::snprintf(text, sizeof text, "%0.2f%%. time: %0.2f", node.percentage, s);
    } else {
      double children_seconds = 0;
      for (const auto& [child_name, child] : node.children) children_seconds += seconds(child.time);
      // The children's part of this node's time in percent: 0.5 s and 1 s under a node of 2 s give
      // 75.
      const double share = s == 0 ? 0.0 : children_seconds / s * 100.0;
      std::snprintf(text, sizeof text, "%0.2f%%[%0.2f]. time: %0.2f", node.percentage, share, s);
    }
    out << indent << name << ": " << text;
    if (node.calls != 0) {
      std::snprintf(text, sizeof text, ". n: %d. average: %0.2f", node.calls, s * 1000.0 / node.calls);
      out << text;
    }
    out << '\n';
  }
  // A node below the threshold may print nothing and still be descended into, so that a forced
  // node under it is reached.
  if (node.forced_below || reported) {
    for (const auto& [child_name, child] : node.children) write_node(out, indent + "  ", child_name, child, threshold);
  }
}

}  // namespace

ProfileThreadTree& profile_thread_tree() {
  if (thread_tree == nullptr) {
    ThreadTrees& all = thread_trees();
    Mutex::Lock lock(all.mutex);
    thread_tree = &all.trees.emplace_back();
  }
  return *thread_tree;
}

ProfileScope::ProfileScope(const char* name, bool root, bool force)
    : start_count_(performance_counter()), name_(name), tree_(&profile_thread_tree()) {
  start(root, force);
}

void ProfileScope::start(bool root, bool force) {
  if (started_) return;
  const std::uint64_t t0 = performance_counter();
  // Kept even when the node hangs under the root, since stop makes this scope current again.
  parent_ = tree_->current;
  tree_->current = this;
  ProfileNode& base = parent_ == nullptr || root ? tree_->root : *parent_->node_;
  node_ = &child_named(base, name_);
  node_->open_scope = this;
  // The exchange lets one scope in the process do the measuring. The flag is set before the trial
  // scopes open, so they do not measure in turn; they hang under this scope, which needs its node
  // by now.
  if (!overhead_measured.exchange(true)) measure_overhead();
  if (force && !node_->forced) {
    node_->forced = true;
    // Marks the enclosing scopes outwards, up to the first that is marked already.
    for (ProfileScope* up = parent_; up != nullptr && !up->node_->forced_below; up = up->parent_) {
      up->node_->forced_below = true;
    }
  }
  ++node_->calls;
  started_ = true;
  node_->own_lost_time += performance_counter() - t0 + scope_overhead;
  // Read again last, so that the cost of opening is charged as lost time and not as time of the
  // scope.
  start_count_ = performance_counter();
}

// Opens and closes a hundred scopes under this one; their mean cost, less
// what they charged to themselves, is the overhead of every later scope.
void ProfileScope::measure_overhead() {
  scope_overhead = 0;
  const std::uint64_t begin = performance_counter();
  for (int i = 0; i < overhead_scope_count; ++i) ProfileScope measured(overhead_scope_name);
  const std::uint64_t elapsed = performance_counter() - begin;
  const ProfileNode& measured = child_named(*node_, overhead_scope_name);
  // With 5000 counts elapsed and 3000 charged by the trial scopes themselves, each later scope is
  // charged 20 more.
  scope_overhead = minus_floor_zero(elapsed, measured.own_lost_time) / overhead_scope_count;
}

std::uint64_t ProfileScope::stop() {
  const std::uint64_t t1 = performance_counter();
  // A scope that was stopped by hand comes here again from its destructor and must not add its
  // time twice.
  if (started_) {
    node_->time += performance_counter() - start_count_;
    node_->open_scope = nullptr;
    // Scopes must close in the reverse order of opening, or current would name the wrong one.
    tree_->current = parent_;
    started_ = false;
  }
  const std::uint64_t cost = performance_counter() - t1;
  if (node_ != nullptr) node_->own_lost_time += cost;
  return cost;
}

void ProfileScope::flush() {
  if (!started_) return;
  flush_open_scopes_below(*node_);
  const std::uint64_t now = performance_counter();
  node_->time += now - start_count_;
  // The clock restarts here, so a later flush or stop adds only the time since now.
  start_count_ = now;
}

void write_profile_tree(std::ostream& out, ProfileThreadTree& tree, float threshold) {
  ProfileNode& root = tree.root;
  flush_open_scopes_below(root);
  // No scope times the root, so its time is the sum of its children's, taken after the flush has
  // brought them up to date.
  root.time = 0;
  for (const auto& [name, child] : root.children) root.time += child.time;
  settle_lost_time(root);
  set_percentages(root, root.time);
  out << "Time lost on profile: " << seconds(root.lost_time) << '\n';
  write_node(out, "", "all", root, threshold);
}

void write_profile_report(float threshold) {
  std::ofstream out("profile.log", std::ios::out | std::ios::trunc | std::ios::binary);
  // The report is written at shut-down, when the other threads have ended.
  for (ProfileThreadTree& tree : thread_trees().trees) write_profile_tree(out, tree, threshold);
}

}  // namespace corva
