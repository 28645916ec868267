/*
 * Turns settings text into changes of the level records. Tokens are taken one at a time; the
 * section read last and the token just before a value decide which channel and severities that
 * value changes. Loading happens once per process under the log mutex, and a flag read without the
 * lock lets later calls return at once.
 */
#include "corva/log_settings.hpp"

#include "corva/File.hpp"
#include "corva/LogLevels.hpp"
#include "corva/LogSettingsTokenizer.hpp"
#include "corva/io/BasicFileBuf.hpp"
#include "corva/log_file.hpp"

#include <algorithm>
#include <atomic>
#include <climits>
#include <string>

namespace corva {

namespace {

// The mask depends on the previous token alone: in "error =2 =3" the 2 goes to errors, but the 3
// follows a value and so goes to all severities.
int mask_after(LogSettingsToken::Kind last) {
  switch (last) {
    case LogSettingsToken::error_keyword: return log_mask_error;
    case LogSettingsToken::warning_keyword: return log_mask_warning;
    case LogSettingsToken::info_keyword: return log_mask_info;
    default: return log_mask_all;
  }
}

void apply_value(const std::string& section, int mask, int value) {
  LogLevels& levels = log_levels_for(section.c_str());
  if (value > 0) {
    levels.raise(mask, value);
  } else if (value == 0) {
    // Both calls are needed for 0: the first shuts the mask completely, the second lets verbosity
    // 0 back in, whatever was set before.
    levels.lower(mask, 0);
    levels.raise(mask, 0);
  } else if (value == -INT_MAX) {
    levels.lower(mask, 0);
  } else {
    // Negated in long long because -INT_MIN does not fit an int; -5 becomes lower(mask, 5).
    levels.lower(mask, static_cast<int>(std::min(-static_cast<long long>(value), static_cast<long long>(INT_MAX))));
  }
  if (section == "*") apply_log_levels_to_all(levels);
}

}  // namespace

void parse_log_settings(std::istream& in) {
  LogSettingsTokenizer tokenizer(in);
  std::string section;
  LogSettingsToken::Kind last = LogSettingsToken::end;
  while (!in.fail() && !in.bad()) {
    const LogSettingsToken token = tokenizer.next();
    if (token.kind == LogSettingsToken::end) break;
    if (token.kind == LogSettingsToken::section) {
      section = token.text;
      log_levels_for(section.c_str());
    } else if (token.kind == LogSettingsToken::value) {
      apply_value(section, mask_after(last), LogSettingsTokenizer::int_value(token.text));
    }
    // Comments leave last alone, so one may stand between a keyword and its value.
    if (token.kind != LogSettingsToken::comment) last = token.kind;
  }
}

void load_log_settings() {
  static std::atomic<bool> loaded{false};
  static bool started = false;
  if (loaded.load(std::memory_order_acquire)) return;
  // Other threads wait here until the settings apply; the loading thread's own
  // records (from the file layer) re-enter the lock and are dropped.
  Mutex::Lock lock(log_mutex());
  // Set before any file work, so that a call re-entering from the loading thread returns here
  // instead of loading again.
  if (started) return;
  started = true;
  // Marks the load as done on every return, a missing file included. Being declared after lock, it
  // is destroyed while the mutex is still held.
  struct MarkLoaded {
    ~MarkLoaded() { loaded.store(true, std::memory_order_release); }
  } mark_loaded;
  SuspendedLogRecords suspended;
  File file;
  if (!open_with_fallbacks(file, log_settings_file_name(), file_mode::in)) return;
  io::BasicFileBuf buffer;
  buffer.attach(&file, log_settings_file_name());
  std::istream in(&buffer);
  parse_log_settings(in);
}

}  // namespace corva
