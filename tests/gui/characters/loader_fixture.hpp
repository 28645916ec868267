#pragma once

// Fixtures of the background loading tests: an application whose pictures
// appear for any file name outside the language data folder (except those
// the test calls missing, and with a gate a load can be held at), the two skins made from a document the test
// writes, the data folders, and the threads switch.

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/KiteAppBase.hpp"
#include "engine/engine_test_support.hpp"
#include "gamedata/gamedata_test_support.hpp"

namespace loader_test {

class PictureApp : public Kite::KiteAppBase {
 public:
  Kite::MemoryImage* GetImage(const std::string& file_name, bool commit_bits) override;

  // A load of the name waits at the gate until open_gate.
  void close_gate(const std::string& name);
  void open_gate();
  // Returns once a load waits at the gate.
  void wait_at_gate();

  std::vector<std::string> loads() const;
  std::set<std::string> missing;

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> loads_;
  std::string gated_;
  bool waiting_ = false;
};

// "debug/@threads_enabled" for the object's life; every configuration value
// is back at its default afterwards.
class ThreadsSetting {
 public:
  explicit ThreadsSetting(bool enabled);
  ~ThreadsSetting();
};

// The data folders "data/" and "data-en/" (also the skins' local resource
// folder) for the object's life.
class DataFolders {
 public:
  DataFolders();
  ~DataFolders();
};

// Both skins for the object's life: the language-independent one made from
// "<root>" + body + "</root>", written into the folder; the language skin
// empty. The skins' file settings are restored afterwards.
class Skins {
 public:
  Skins(const std::string& folder, const std::string& body);
  // The language-independent skin made from an existing file.
  explicit Skins(const std::string& common_path);
  ~Skins();

 private:
  std::string common_path_;
  std::string language_path_;
  std::string text_path_;
};

// Writes a loadable ".a3d" file (an animation without objects).
void write_animation_file(const std::string& path);

// The application, skins and data folders in a fresh current folder, with a
// read-only property registry.
class LoaderTest : public ::testing::Test {
 protected:
  explicit LoaderTest(const std::string& skin_body = "");

  engine_test::ScopedPakInterface paks;
  engine_test::CurrentFolder folder;
  gamedata_test::ScopedRegistry registry;
  PictureApp app;
  DataFolders data_folders;
  Skins skins;
};

}  // namespace loader_test
