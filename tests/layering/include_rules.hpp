#pragma once

#include <istream>
#include <string>
#include <vector>

// The include rules of the source tree: the layers of tests/layering/layers.md
// (the layer table of ARCHITECTURE.md, with the folders that share a library
// joined in one row), where dependencies point down the table, and the rule
// that no system header of the platform kind is included outside src/platform/.
namespace layering {

// A folder of src/ and its row in the table; a higher rank lies above.
struct Layer {
  std::string folder;  // as the table gives it, relative to the source root: "src/engine/"
  int rank = 0;
};

// The layers of the first table of a markdown text, in table order. A row may
// name several folders (they share its rank); rows without a folder of src/
// are passed over.
std::vector<Layer> read_layer_table(std::istream& text);

// The folders of the layers, in table order.
std::vector<std::string> folders_in_order(const std::vector<Layer>& layers);

// Whether a system header is one of the platform's (POSIX, Linux, SDL,
// symbol and socket services) rather than one of the C and C++ libraries.
bool is_platform_header(const std::string& header);

// Every include of the .cpp and .hpp files below source_root/src that breaks
// a rule, one line each ("src/corva/a.cpp:3: ..."), in path order; empty
// when the tree keeps every rule. A file of no layer is reported too.
std::vector<std::string> check_includes(const std::string& source_root, const std::vector<Layer>& layers);

}  // namespace layering
