/*
 * Works out the process, user and product folders, keeps them in one shared state and joins
 * relative paths to them. The postfix has to be set first, because init_paths returns early once
 * the process path is filled. product_path runs that step itself, while product_cache_path and
 * resource_local_path read the state as it stands.
 */
#include "corva/kite/app_paths.hpp"

#include <locale>

#include "corva/FixedPath.hpp"
#include "corva/LogChannel.hpp"
#include "corva/kite/gui/skin_settings.hpp"
#include "corva/paths.hpp"
#include "platform/cache_folder.hpp"

namespace corva::kite {

static LogChannel channel("KiteWrapper.PathManager", log_channel_info, 0);

namespace {

struct AppPaths {
  FixedPath process;
  FixedPath user;
  FixedPath product;
  std::string postfix;
  std::string resource_local_root;
};

AppPaths& paths() {
  static AppPaths state;
  return state;
}

// Changes the text character by character, so positions found in the result also hold for the
// original path.
std::string lower_case(std::string text) {
  const std::locale global;
  for (char& c : text) c = std::tolower(c, global);
  return text;
}

// The executable's folder with its trailing separator; empty when unknown.
FixedPath executable_folder() {
  FixedPath folder;
  module_file_path(folder);
  const std::size_t slash = folder.find_last("/");
  const std::size_t backslash = folder.find_last("\\");
  // The later separator of either kind wins. In "C:/game\bin\app.exe" the slash is at 2 and the
  // last backslash at 11, so the cut is 11.
  std::size_t cut = slash == FixedPath::npos ? backslash : slash;
  if (backslash != FixedPath::npos && backslash > cut) cut = backslash;
  folder.erase(cut == FixedPath::npos ? 0 : cut + 1);
  return folder;
}

void make_product_path(AppPaths& state) {
  state.product = state.user;
  state.product.append(state.postfix.c_str());
  // product_path joins rel directly to this path, so it must end in a separator. The empty test
  // guards the index size() - 1.
  if (state.product.empty() || state.product[state.product.size() - 1] != '/') state.product.append("/");
  create_path_directories(state.product.c_str());
}

// Where "data" starts in the lower-cased path, skipping the "data" of the
// process folder's own name; npos when the path holds none.
std::size_t data_folder_start(const std::string& lower_path, const FixedPath& process) {
  if (lower_path.compare(0, 4, "data") == 0) return 0;
  // With the process folder "/opt/datagame/" the name's "data" is at 5, so the search starts at 9
  // and finds the one at 14 in "/opt/datagame/data/x".
  const std::size_t in_process = lower_case(process.c_str()).rfind("data");
  if (in_process == std::string::npos) return lower_path.find("data");
  return lower_path.find("data", in_process + 4);
}

}  // namespace

void set_path_postfix(const std::string& postfix) {
  paths().postfix = postfix;
  init_paths();
}

void init_paths() {
  AppPaths& state = paths();
  // The process path doubles as the mark that the work is done; if it came out empty, the next
  // call runs the steps again.
  if (!state.process.empty()) return;
  state.process = executable_folder();
  state.user = app_data_folder();
  // Without a folder of the user's there is no product folder: never one at
  // the root.
  if (!state.user.empty()) state.user.append("/");
  if (!state.postfix.empty() && !state.user.empty()) make_product_path(state);
  channel << "Postfix: " << state.postfix << std::endl;
  channel << "Process path: " << state.process.c_str() << std::endl;
  channel << "System's user path: " << state.user.c_str() << std::endl;
  channel << "System's product path: " << state.product.c_str() << std::endl;
}

std::string product_path(const std::string& rel) {
  init_paths();
  const AppPaths& state = paths();
  // The process path serves when the user's folder is known but no postfix was set.
  if (!state.product.empty()) return state.product.c_str() + rel;
  return state.user.empty() ? std::string() : state.process.c_str() + rel;
}

std::string product_cache_path(const std::string& rel) {
  const std::string cache = platform::user_cache_folder();
  if (cache.empty()) return {};
  // The "/" after the cache folder keeps this text from being empty, so back() is valid. Nothing
  // is created on disk here.
  std::string folder = cache + "/" + paths().postfix;
  if (folder.back() != '/') folder += '/';
  return folder + rel;
}

void set_resource_local_root(const std::string& root) {
  std::string& stored = paths().resource_local_root;
  stored = root;
  if (!stored.empty() && (stored.back() == '/' || stored.back() == '\\')) stored.pop_back();
}

const std::string& resource_local_root() { return paths().resource_local_root; }

std::string resource_local_path(const std::string& path) {
  const std::string lower = lower_case(path);
  const std::size_t start = data_folder_start(lower, paths().process);
  // A path without a data folder has no language variant: keep it.
  if (start == std::string::npos) return path;
  // The tail keeps its leading separator, which is why the root is stored without one:
  // "Data/Img/a.png" with the root "loc" gives "loc/img/a.png".
  const std::string tail = lower.substr(start + 4);
  const std::string& root = resource_local_root();
  return root.empty() ? "data/" + skin_language() + tail : root + tail;
}

}  // namespace corva::kite
