#include "corva/kite/KitePropertyManager.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "corva/kite/properties/Properties.hpp"
#include "corva/kite/properties/Property.hpp"
#include "corva/kite/xml/Document.hpp"
#include "corva/kite/xml/markup.hpp"
#include "platform/replace_file.hpp"
#include "corva/paths.hpp"
#include "corva/string_conversions.hpp"
#include "platform/file_system.hpp"
#include "platform/message_box.hpp"

namespace corva::kite {

namespace {

constexpr const char* line_end = "\r\n";
constexpr unsigned information_icon = 0x40;  // MB_ICONINFORMATION

// One component of a group name in the tree the writer builds; `group` is the
// group whose whole name ends here.
struct Node {
  const properties::Properties* group = nullptr;
  std::map<std::string, std::unique_ptr<Node>> children;
};
using NodeMap = std::map<std::string, std::unique_ptr<Node>>;

std::vector<std::string> split_group_name(const std::string& name) {
  std::vector<std::string> components;
  std::size_t start = 0;
  for (std::size_t slash; (slash = name.find('/', start)) != std::string::npos; start = slash + 1) {
    components.push_back(name.substr(start, slash - start));
  }
  components.push_back(name.substr(start));
  return components;
}

NodeMap build_tree(const properties::PropertyManager::Groups& groups) {
  NodeMap top;
  for (const auto& [name, group] : groups) {
    if (group->empty()) {
      continue;
    }
    NodeMap* level = &top;
    Node* node = nullptr;
    for (const std::string& component : split_group_name(name)) {
      auto& slot = (*level)[component];
      if (!slot) {
        slot = std::make_unique<Node>();
      }
      node = slot.get();
      level = &node->children;
    }
    node->group = group.get();
  }
  return top;
}

// "item.00002" is written as the element "item."; names without a full stop whole.
std::string element_name(const std::string& component) {
  const std::size_t stop = component.find('.');
  return stop == std::string::npos ? component : component.substr(0, stop + 1);
}

// The properties written as attributes, by name: those with a value of their own.
std::vector<const properties::Property*> attributes_of(const properties::Properties* group) {
  std::vector<const properties::Property*> attributes;
  if (group == nullptr) {
    return attributes;
  }
  for (const auto& property : group->order()) {
    if (!property->inherits()) {
      attributes.push_back(property.get());
    }
  }
  std::sort(attributes.begin(), attributes.end(), [](auto* a, auto* b) { return a->name() < b->name(); });
  return attributes;
}

void write_node(std::string& out, const std::string& component, const Node& node, int depth) {
  if (component.empty()) {
    return;
  }
  const std::string element = element_name(component);
  const std::string indent(depth * 2, ' ');
  const bool has_children = !node.children.empty();
  const auto attributes = attributes_of(node.group);
  if (!attributes.empty()) {
    out += line_end + indent + "<" + element + line_end;
    for (const properties::Property* attribute : attributes) {
      // Entities keep quotes, markup and line ends inside the value when the
      // file is read back.
      out += indent + "  " + attribute->name() + "=\"" + xml::escape_markup(attribute->value()) + "\"" + line_end;
    }
    out += indent + (has_children ? ">" : "/>");
  } else if (has_children) {
    out += line_end + indent + "<" + element + ">";
  }
  if (has_children) {
    for (const auto& [name, child] : node.children) {
      write_node(out, name, *child, depth + 1);
    }
    out += line_end + indent + "</" + element + ">";
  }
}

std::string properties_xml(const properties::PropertyManager::Groups& groups) {
  std::string out = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>";
  out += line_end;
  const NodeMap top = build_tree(groups);
  bool first = true;
  for (const auto& [name, node] : top) {
    if (!first) {
      out += line_end;
    }
    first = false;
    write_node(out, name, *node, 0);
  }
  return out;
}

// A read-only file is made writable first, keeping its other attributes.
void make_writable(const char* path) {
  const std::uint32_t attributes = platform::file_attributes(path);
  if (attributes != platform::invalid_file_attributes && (attributes & platform::file_attribute_readonly) != 0) {
    platform::set_file_attributes(path, attributes & ~platform::file_attribute_readonly);
  }
}

// The file as it was before this save, kept as path + ".bak". The old file
// itself stays in place until the new one replaces it in one rename.
void keep_backup(const std::string& path) {
  const std::string backup = path + ".bak";
  platform::delete_file(backup.c_str());
  std::error_code ignored;
  std::filesystem::copy_file(platform::disk_path(path.c_str()), platform::disk_path(backup.c_str()), ignored);
}

}  // namespace

KitePropertyManager::~KitePropertyManager() {
  try {
    flush();
  } catch (...) {
    // Nothing may leave a destructor; a failed save has shown its message.
  }
  // The base class's binary save must never write over the XML file.
  clear_modified();
}

void KitePropertyManager::load(const char* path) {
  loaded_.reset();
  auto document = std::make_shared<xml::Document>();
  if (!document->load(path)) {
    return;
  }
  if (!document->complete) {
    // Only the part before the error is known; keep the whole file so that a
    // save of what was read cannot lose the rest.
    platform::keep_copy_aside(path);
  }
  std::map<std::string, int> series_counters;
  // Elements are walked in document order, each with the path of its parent.
  auto walk = [&](auto& self, const xml::NodeList& nodes, const std::string& prefix) -> void {
    for (const xml::NodePtr& node : nodes) {
      std::string group_name = prefix.empty() ? node->name : prefix + "/" + node->name;
      if (!group_name.empty() && group_name.back() == '.') {
        group_name += format_5_digits(++series_counters[group_name]);
      }
      if (!node->attributes.empty() && find_properties(group_name) == nullptr) {
        auto group = std::make_shared<properties::Properties>(group_name);
        add_properties(group);
        for (const auto& [name, value] : node->attributes) {
          group->add_property(std::make_shared<properties::Property>(name, narrow_string(value)));
        }
      }
      self(self, node->children, group_name);
    }
  };
  walk(walk, document->nodes, std::string());
  loaded_ = std::move(document);
  loaded_path_ = path;
}

std::shared_ptr<const xml::Document> KitePropertyManager::loaded_document() const {
  return loaded_path_ == file_name() ? loaded_ : nullptr;
}

bool KitePropertyManager::save(const char* path) {
  loaded_.reset();  // the file will no longer be what was read
  make_writable(path);
  const std::string content = properties_xml(groups());
  if (create_path_directories(path)) {
    keep_backup(path);
    if (platform::replace_file(path, content)) {
      return true;
    }
  }
  const std::string message = std::string("Properties was not saved: ") + path;
  platform::message_box(nullptr, message.c_str(), "Error", information_icon);
  return false;
}

std::string format_5_digits(int number) {
  char text[16];
  std::snprintf(text, sizeof text, "%05d", number);
  return text;
}

}  // namespace corva::kite
