/*
 * Looks up and creates elements by path and reads their attributes. Both path functions split the
 * path first and then walk down one child list per component. Lookup gives up at the first
 * component it cannot match, while adding fills in what is missing.
 */
#include "corva/kite/xml/Node.hpp"

#include <algorithm>

#include "corva/string_conversions.hpp"

namespace corva::kite::xml {

namespace {

NodePtr first_named(const NodeList& list, const std::string& name) {
  const auto it = std::find_if(list.begin(), list.end(), [&](const NodePtr& node) { return node->name == name; });
  return it == list.end() ? NodePtr() : *it;
}

}  // namespace

const Attribute* Node::find_attribute(const std::string& attribute_name) const {
  const auto it = attributes.find(attribute_name);
  // The pointer leads into the node's own map, so it must not be used after the attribute or the
  // node is gone.
  return it == attributes.end() ? nullptr : &*it;
}

template <>
bool from_text<bool>(const std::wstring& text, bool& value) {
  value = corva::narrow_string(text) == "true";
  return true;
}

void split_path(const std::string& path, std::vector<std::string>& components) {
  components.clear();
  std::string component;
  for (const char c : path) {
    if (c == '/' || c == '\\') {
      components.push_back(component);
      component.clear();
    } else {
      component += c;
    }
  }
  // Added even when empty, so "a/" gives "a" and "", which add_node relies on to tell a trailing
  // separator.
  components.push_back(component);
}

NodePtr find_node(const NodeList& list, const std::string& path) {
  std::vector<std::string> components;
  split_path(path, components);
  const NodeList* current = &list;
  NodePtr node;
  for (const std::string& component : components) {
    node = component.empty() ? NodePtr() : first_named(*current, component);
    if (!node) return NodePtr();
    current = &node->children;
  }
  return node;
}

NodePtr add_node(NodeList& list, const std::string& path) {
  std::vector<std::string> components;
  split_path(path, components);
  NodeList* current = &list;
  NodePtr node;
  for (std::size_t i = 0; i < components.size(); ++i) {
    const std::string& component = components[i];
    if (component.empty()) continue;
    // Position in the split list decides: adding "root/item" twice gives one root with two items,
    // while "root/item/" reuses the first item.
    const bool last = i + 1 == components.size();
    NodePtr next = last ? NodePtr() : first_named(*current, component);
    if (!next) {
      next = std::make_shared<Node>(component);
      current->push_back(next);
    }
    node = next;
    current = &node->children;
  }
  return node;
}

}  // namespace corva::kite::xml
