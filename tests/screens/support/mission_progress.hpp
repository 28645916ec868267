#pragma once

#include <sstream>
#include <string>

#include "logic/CompositeMission.hpp"
#include "logic/CountMission.hpp"
#include "logic/MissionBase.hpp"
#include "logic/MoneyMission.hpp"
#include "logic/SearchMissionBase.hpp"
#include "logic/TaskListMission.hpp"

namespace screens_test {

// How far each task of the mission has come: "count/target" a task; the
// counting missions show only their target ("of N", the count is the
// served customers'), a search mission what is left to find.
inline std::string MissionProgress(const corva::tidewell::logic::MissionBase& mission) {
  namespace logic = corva::tidewell::logic;
  std::ostringstream text;
  if (const auto* money = dynamic_cast<const logic::MoneyMission*>(&mission))
    text << money->earned() << "/" << money->target();
  if (const auto* count = dynamic_cast<const logic::CountMission*>(&mission)) text << "of " << count->target();
  if (const auto* tasks = dynamic_cast<const logic::TaskListMission*>(&mission))
    for (int i = 0; i < tasks->task_slot_count(); ++i)
      text << (i ? " " : "") << tasks->task(i).count << "/" << tasks->task(i).target;
  if (const auto* composite = dynamic_cast<const logic::CompositeMission*>(&mission))
    for (int i = 0; i < composite->mission_count(); ++i)
      text << (i ? ", " : "") << MissionProgress(*composite->mission(i));
  if (const auto* search = dynamic_cast<const logic::SearchMissionBase*>(&mission))
    text << search->remaining_count() << " to find";
  return text.str();
}

}  // namespace screens_test
