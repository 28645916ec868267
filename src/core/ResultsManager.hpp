#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "core/ResultEntry.hpp"

namespace corva::tidewell::core {

// The tables of level results read from the results file under the product's
// user-data folder ("saves/results.bin" for the session). The file is only
// read; the tables change only when the manager is made.
class ResultsManager {
 public:
  // Orders entries best first; among equal results the one inserted earlier
  // comes first.
  struct BestFirst {
    bool operator()(const ResultEntry& a, const ResultEntry& b) const;
  };
  using Table = std::multiset<ResultEntry, BestFirst>;
  using Tables = std::map<std::string, Table>;

  // Builds the full path from the relative one, creates the path's missing
  // folders and loads the file.
  ResultsManager(const std::string& relative_path, std::int32_t limit);
  virtual ~ResultsManager();

  ResultsManager(const ResultsManager&) = delete;
  ResultsManager& operator=(const ResultsManager&) = delete;

  // Replaces the tables with the file's content; false when the file is
  // missing or could not be read whole (the tables keep what was read).
  bool load();

  const std::string& path() const;
  std::int32_t limit() const;
  const Tables& tables() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::core
