#pragma once

#include "corva/LogChannel.hpp"
#include "corva/Mutex.hpp"

#include <atomic>
#include <cstdint>

namespace corva {

// What records of one section name may pass. The fields are read without the
// log mutex while another thread may change them, hence atomic.
struct LogLevels {
  LogLevels();
  LogLevels(const LogLevels& other);
  LogLevels& operator=(const LogLevels& other);

  // Highest verbosity that passes, per severity (error, warning, info).
  std::atomic<std::int32_t> maximum[3];

  bool allows(int severity, int verbosity) const {
    return maximum[severity].load(std::memory_order_relaxed) >= verbosity;
  }
  // Selected maxima become at least value.
  void raise(int mask, int value);
  // Selected maxima become at most value - 1.
  void lower(int mask, int value);
};

// The process-wide lock of the log system. It is never held while a log
// buffer's own lock is taken: a record's flush may take it under that lock.
Mutex& log_mutex();

// The global filter "!" that every record must pass, and the defaults "*".
LogLevels& log_global_levels();
LogLevels& log_default_levels();

// In both "!" and "*": raise or lower the selected maxima (under the log mutex).
void raise_log_levels(int mask, int value);
void lower_log_levels(int mask, int value);

// The pass test of the "!" record alone (under the log mutex).
bool global_log_level_allows(int severity, int verbosity);

// "!" and "*" answer the special records, any other name its entry or null.
LogLevels* find_log_levels(const char* name);
// As find_log_levels, inserting a copy of "*" for a name that has no entry.
// Entries never move and are never removed.
LogLevels& log_levels_for(const char* name);
// Drops every record that this thread makes while it lives: the records that
// loading the settings or opening the log file cause themselves. Records of
// other threads go on.
class SuspendedLogRecords {
 public:
  SuspendedLogRecords();
  ~SuspendedLogRecords();
  SuspendedLogRecords(const SuspendedLogRecords&) = delete;
  SuspendedLogRecords& operator=(const SuspendedLogRecords&) = delete;
};

// Whether the calling thread's records are suspended.
bool log_records_suspended();

// Copies levels over every entry of the table (not over "!" and "*").
void apply_log_levels_to_all(const LogLevels& levels);

}  // namespace corva
