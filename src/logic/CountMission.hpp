#pragma once

#include <memory>

#include "logic/MissionBase.hpp"

namespace corva::tidewell::logic {

// The base of the missions that count one thing toward a single target.
class CountMission : public MissionBase {
 public:
  ~CountMission() override;

  // The count reaches the target.
  void complete() override;
  bool is_completed() const override;
  void on_update(float dt) override;

  unsigned target() const;

 protected:
  CountMission(MissionKind kind, unsigned target);

  unsigned count() const;
  void add_one();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace corva::tidewell::logic
