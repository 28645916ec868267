#pragma once

#include <string>

// The folders of the application layer: the process folder (where the
// executable lies), the user's application-data folder and the product folder
// below it, where the user's own files live. The paths are made once, at the
// first call that needs them.
namespace corva::kite {

// Stores the product folder's postfix (company "/" product "/" publisher) and
// makes the paths. Set it before anything asks for a path: a postfix given
// after the paths were made changes none of them.
void set_path_postfix(const std::string& postfix);
// Makes the three paths, creates the product folder and logs them; does
// nothing once the process path is known.
void init_paths();
// The product path (else the process path) followed by rel, joined as they
// stand. Empty when the user has no folder of their own (no home): nothing
// of the user's can be kept.
std::string product_path(const std::string& rel);

// The user's cache folder followed by the product folder's postfix and rel:
// where converted and made-up files go, never into the installed data.
// Empty without a cache folder of the user's.
std::string product_cache_path(const std::string& rel);

// The root that replaces "data/<language>" in resource_local_path, stored
// without one trailing "/" or "\".
void set_resource_local_root(const std::string& root);
const std::string& resource_local_root();
// The language-specific variant of a resource path under the data folder:
// the path lower-cased, with everything up to and including "data" replaced
// by the root, or by "data/" and the skins' language when no root is set.
// The "data" of the process folder's own path is skipped.
std::string resource_local_path(const std::string& path);

}  // namespace corva::kite
