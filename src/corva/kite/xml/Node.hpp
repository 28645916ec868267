#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace corva::kite::xml {

class Node;
using NodePtr = std::shared_ptr<Node>;
// A document's top-level elements or an element's children, in document order.
using NodeList = std::vector<NodePtr>;
// Attribute names are unique and iterate in ascending byte order.
using AttributeMap = std::map<std::string, std::wstring>;
using Attribute = AttributeMap::value_type;

// One XML element. Names are windows-1251 text; attribute values and the
// element's text are wide. Nodes are shared: a node found by a lookup stays
// valid with its subtree for as long as somebody holds it.
class Node {
 public:
  Node() = default;
  explicit Node(std::string name) : name(std::move(name)) {}

  const Attribute* find_attribute(const std::string& attribute_name) const;

  // Absent attribute: false, and the output keeps the caller's preset value.
  // Present: converted with from_text, true.
  template <typename T>
  bool get_attribute(const std::string& attribute_name, T& value) const;

  std::string name;
  // The element's character data; the last piece wins when there are several.
  std::wstring text;
  AttributeMap attributes;
  NodeList children;
};

// Conversions of attribute texts. For bool only the exact text "true" is true
// (case-sensitive, no trimming); the result is always true.
template <typename T>
bool from_text(const std::wstring& text, T& value);
template <>
bool from_text<bool>(const std::wstring& text, bool& value);

template <typename T>
bool Node::get_attribute(const std::string& attribute_name, T& value) const {
  const Attribute* attribute = find_attribute(attribute_name);
  return attribute != nullptr && from_text(attribute->second, value);
}

// Element paths: components joined by "/" (a backslash counts as "/").

// The first node matching each component in turn, exact byte comparison; an
// empty component matches nothing. Empty when a component is not found.
NodePtr find_node(const NodeList& list, const std::string& path);

// Reuses the first node of each leading component's name (creating it when
// missing) and always appends a new node for the last entry of the split path,
// so repeated calls build repeated siblings; a path ending in "/" therefore
// reuses its last named component. Returns the node of the last non-empty
// component, or empty when the path has none.
NodePtr add_node(NodeList& list, const std::string& path);

// Replaces backslashes by "/" and gives every component between separators,
// empty ones included (an empty path gives one empty component).
void split_path(const std::string& path, std::vector<std::string>& components);

}  // namespace corva::kite::xml
