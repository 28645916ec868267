/*
 * Keeps the limits that decide which log records pass: a global set, a set of defaults and a table
 * of sets by name. A name asked for through log_levels_for starts with a copy of the defaults as
 * they stand then, so a later change to the defaults does not reach it. The table is searched and
 * changed under the log mutex, while the maxima are relaxed atomics that can be read without it. A
 * count per thread silences the records of that thread alone.
 */
#include "corva/LogLevels.hpp"

#include <algorithm>
#include <climits>
#include <string>
#include <unordered_map>

namespace corva {

namespace {

constexpr auto relaxed = std::memory_order_relaxed;

// Never destroyed: records may still be made while static objects go away.
std::unordered_map<std::string, LogLevels>& level_table() {
  static auto* table = new std::unordered_map<std::string, LogLevels>;
  return *table;
}

// A count and not a flag, so that suspensions can nest: records resume when the outermost one
// ends.
thread_local int suspensions = 0;

bool is_special_name(const char* name) { return (name[0] == '!' || name[0] == '*') && name[1] == '\0'; }

}  // namespace

LogLevels::LogLevels() : maximum{INT_MAX, INT_MAX, INT_MAX} {}

LogLevels::LogLevels(const LogLevels& other) : LogLevels() { *this = other; }

LogLevels& LogLevels::operator=(const LogLevels& other) {
  for (int severity = 0; severity < 3; ++severity) maximum[severity].store(other.maximum[severity].load(relaxed), relaxed);
  return *this;
}

void LogLevels::raise(int mask, int value) {
  for (int severity = 0; severity < 3; ++severity) {
    // Bit n of mask selects severity n, so mask 5 changes errors and infos. Load and store are
    // separate steps: concurrent writers need the log mutex to keep each other's changes.
    if (mask & (1 << severity)) maximum[severity].store(std::max(maximum[severity].load(relaxed), value), relaxed);
  }
}

void LogLevels::lower(int mask, int value) {
  // value - 1 in a wider type: lowering by INT_MIN must not wrap around.
  const auto limit = static_cast<std::int32_t>(std::max<std::int64_t>(std::int64_t{value} - 1, INT_MIN));
  for (int severity = 0; severity < 3; ++severity) {
    // Lowering by 3 gives limit 2: a maximum of 5 becomes 2, and one of 1 stays 1.
    if (mask & (1 << severity)) maximum[severity].store(std::min(maximum[severity].load(relaxed), limit), relaxed);
  }
}

Mutex& log_mutex() {
  static auto* mutex = new Mutex;
  return *mutex;
}

LogLevels& log_global_levels() {
  static auto* levels = new LogLevels;
  return *levels;
}

LogLevels& log_default_levels() {
  static auto* levels = new LogLevels;
  return *levels;
}

void raise_log_levels(int mask, int value) {
  Mutex::Lock lock(log_mutex());
  log_global_levels().raise(mask, value);
  log_default_levels().raise(mask, value);
}

void lower_log_levels(int mask, int value) {
  Mutex::Lock lock(log_mutex());
  log_global_levels().lower(mask, value);
  log_default_levels().lower(mask, value);
}

SuspendedLogRecords::SuspendedLogRecords() { ++suspensions; }

SuspendedLogRecords::~SuspendedLogRecords() { --suspensions; }

bool log_records_suspended() { return suspensions > 0; }

bool global_log_level_allows(int severity, int verbosity) {
  // The count belongs to this thread, so it is tested before any lock is taken.
  if (log_records_suspended()) return false;
  Mutex::Lock lock(log_mutex());
  return log_global_levels().allows(severity, verbosity);
}

LogLevels* find_log_levels(const char* name) {
  if (is_special_name(name)) return name[0] == '!' ? &log_global_levels() : &log_default_levels();
  Mutex::Lock lock(log_mutex());
  auto& table = level_table();
  const auto found = table.find(name);
  return found != table.end() ? &found->second : nullptr;
}

LogLevels& log_levels_for(const char* name) {
  if (is_special_name(name)) return *find_log_levels(name);
  Mutex::Lock lock(log_mutex());
  // An existing entry is left as it is. A rehash of an unordered_map does not move its elements,
  // so the reference outlives the lock.
  return level_table().try_emplace(name, log_default_levels()).first->second;
}

void apply_log_levels_to_all(const LogLevels& levels) {
  Mutex::Lock lock(log_mutex());
  for (auto& entry : level_table()) entry.second = levels;
}

}  // namespace corva
