#pragma once

#include <memory>
#include <string>
#include <utility>

namespace corva::tidewell::core {

class LevelResultI;

// One entry of a results table: a name and its result. Copies share the
// result.
class ResultEntry {
 public:
  ResultEntry(std::string name, std::shared_ptr<LevelResultI> result)
      : name_(std::move(name)), result_(std::move(result)) {}
  virtual ~ResultEntry() = default;
  ResultEntry(const ResultEntry&) = default;
  ResultEntry& operator=(const ResultEntry&) = default;

  const std::string& name() const { return name_; }
  const std::shared_ptr<LevelResultI>& result() const { return result_; }

 private:
  std::string name_;
  std::shared_ptr<LevelResultI> result_;
};

}  // namespace corva::tidewell::core
