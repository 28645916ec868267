#pragma once

// Every enumeration of the logic with its names, for code that uses several
// of them; each also has a header of its own.
#include "logic/BonusKind.hpp"
#include "logic/BuildingKind.hpp"
#include "logic/CleanerKind.hpp"
#include "logic/CustomerKind.hpp"
#include "logic/CustomerMoodKind.hpp"
#include "logic/ItemKind.hpp"
#include "logic/MissionKind.hpp"
