/*
 * Makes and removes temporary folders for tests, and reads, writes and copies files by path. A
 * TempFolder owns its directory: the constructor throws if none can be made, while the destructor
 * collects file system errors in an error code and ignores them.
 */
#include "support/TempFolder.hpp"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace test_support {

TempFolder::TempFolder() {
  const char* variable = std::getenv("TMPDIR");
  std::string root = variable != nullptr && variable[0] != '\0' ? variable : "/tmp";
  // Without a trailing separator the path reads as the system gives it back
  // (getcwd, directory listings), which tests compare against.
  while (!root.empty() && root.back() == '/') root.pop_back();
  // A root of "/" has been stripped to nothing by now, which still gives an absolute path here.
  const std::string pattern = root + "/coral_tests.XXXXXX";
  // mkdtemp replaces the X characters in place, so it needs a writable, null-terminated copy.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + pattern);
  path_ = name.data();
}

TempFolder::~TempFolder() {
  namespace fs = std::filesystem;
  std::error_code ignored;
  // Tests take rights away to provoke failures; give them back so that removal works.
  for (auto it = fs::recursive_directory_iterator(path_, ignored); it != fs::recursive_directory_iterator();
       it.increment(ignored)) {
    // Rights return before the increment tries to enter the folder. Links are left out because
    // changing permissions through one would alter its target, perhaps outside this folder.
    if (it->is_directory(ignored) && !it->is_symlink(ignored))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const std::string& path, const std::string& bytes) {
  const std::filesystem::path file(path);
  // A bare file name has an empty parent path, which leaves no folder to create.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

void make_folder(const std::string& path) { std::filesystem::create_directories(path); }

void copy_program_folder(const std::string& program_folder, const std::string& to) {
  namespace fs = std::filesystem;
  fs::copy(program_folder, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  // Removing a log that is not there is no error, so a build folder without logs copies just as
  // well.
  for (const char* log : {"coralvane.log", "coralvane.prev.log"}) fs::remove(fs::path(to) / log);
}

}  // namespace test_support
