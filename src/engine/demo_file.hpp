#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Buffer.hpp"
#include "engine/KiteAppBase.hpp"

namespace Kite {

// What a demo file (".dmo") holds: the seed, the version text of the program
// that recorded it, its markers, its length in updates and its command
// stream. All numbers are little-endian.
struct DemoFileContents {
  std::uint32_t version = 2;
  std::uint32_t seed = 0;
  std::string programVersion;
  std::vector<DemoMarker> markers;
  std::int32_t length = 0;
  std::string commands;
};

// Reads a demo file's bytes for a program of the given version. False with
// the error text ("Invalid demo file." or "This demo file appears to be for
// '...'") when the file cannot be played.
bool ReadDemoFile(const std::string& bytes, const std::string& productVersion, DemoFileContents& contents,
                  std::string& error);
// The bytes of a demo file (version 2).
std::string WriteDemoFile(const DemoFileContents& contents);

// The numbers n of the files named prefix + n + ".dmo", lowest first. The
// prefix may hold a folder.
std::vector<int> KeptDemoNumbers(const std::string& prefix);
// The highest number n of the files named prefix + n + ".dmo" (0 when there
// is none); with deleteOldest, and when at least count of them exist, the
// one with the lowest number is deleted first. The prefix may hold a folder.
int GetLastDemoNumber(const std::string& prefix, int count, bool deleteOldest);

}  // namespace Kite
