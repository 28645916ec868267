/*
 * Turns an XML file into a tree of nodes and writes such a tree back. Loading pulls records from
 * the parser one at a time, and read_node assembles them into one top-level element per call until
 * it returns nothing. The encoding found while loading is kept in the document and decides the
 * byte-order mark, the declaration and the conversion of names and texts when saving. Saving
 * builds the whole text in memory through the recursive write_node before the target file is
 * replaced.
 */
#include "corva/kite/xml/Document.hpp"

#include <algorithm>
#include <exception>
#include <ostream>
#include <sstream>

#include "corva/LogChannel.hpp"
#include "corva/kite/xml/KiteXMLParser.hpp"
#include "corva/kite/xml/markup.hpp"
#include "platform/replace_file.hpp"
#include "corva/paths.hpp"
#include "corva/string_conversions.hpp"
#include "platform/code_page.hpp"

namespace corva::kite::xml {

namespace {

constexpr const char* line_end = "\r\n";

// Deeper nesting than any data file needs; it bounds the recursion of saving
// and of freeing a tree read from an untrusted file.
constexpr std::size_t max_depth = 256;

NodePtr make_node(const KiteXMLParser& parser, const Kite::XMLElement& record) {
  auto node = std::make_shared<Node>(parser.narrow(record.value));
  // Should two names narrow to the same text, the first one stays.
  for (const auto& [name, value] : record.attributes)
    node->attributes.emplace(parser.narrow(name), parser.widen(value));
  return node;
}

// Text in the file's encoding: windows-1251 bytes or UTF-8.
std::string encode(const std::wstring& text, int encoding) {
  std::string bytes;
  const unsigned code_page = encoding == utf_8 ? platform::cp_utf8 : platform::ansi_code_page;
  wide_to_multibyte(text.data(), static_cast<int>(text.size()), bytes, code_page);
  return bytes;
}

// Names are held as windows-1251; a UTF-8 file gets them in UTF-8.
std::string encode_name(const std::string& name, int encoding) {
  // A windows-1251 file takes the name's bytes as they are; UTF-8 needs the detour through wide
  // text.
  return encoding == utf_8 ? encode(widen_string(name), encoding) : name;
}

}  // namespace

Document::Document(const std::string& path) {
  if (!path.empty()) load(path);
}

bool Document::load(const std::string& path) {
  // The old content goes before the first possible return, so a failed load leaves an empty
  // document; the encoding, however, changes only after the file has opened.
  nodes.clear();
  complete = true;
  std::string file = path;
  std::replace(file.begin(), file.end(), '/', '\\');
  if (file.empty()) return false;
  KiteXMLParser parser;
  try {
    if (!parser.Open(file)) return false;
  } catch (const std::exception&) {
    return false;
  }
  // The decoder is asked only once the file is open, and before reading, so that a later save uses
  // the same encoding.
  encoding = parser.reads_utf8() ? utf_8 : windows_1251;
  while (NodePtr node = read_node(parser, nullptr)) nodes.push_back(node);
  complete = !parser.Failed();
  return true;
}

bool Document::save(const std::string& path) const {
  create_path_directories(path);
  std::ostringstream out;
  try {
    // The parser reads a file without this mark byte for byte as windows-1251, so a UTF-8 file
    // must begin with it to be read back correctly.
    if (encoding == utf_8) out << "\xEF\xBB\xBF";
    out << "<?xml version=\"1.0\" encoding=\"" << (encoding == utf_8 ? "utf-8" : "windows-1251") << "\"?>" << line_end
        << line_end;
    for (const NodePtr& node : nodes) write_node(out, *node, 0, encoding);
  } catch (const std::exception&) {
    // Nothing has touched the target file yet, so its old content survives a failure while the
    // text is built.
    return false;
  }
  return platform::replace_file(path, out.str());
}

bool Document::get_attribute(const std::string& path, const std::string& name, std::wstring& value) const {
  const NodePtr node = find_node(path);
  const Attribute* attribute = node ? node->find_attribute(name) : nullptr;
  if (attribute == nullptr) return false;
  value = attribute->second;
  return true;
}

NodePtr Document::add_attribute(const std::string& path, const std::string& name, const std::wstring& value) {
  NodePtr node = find_node(path);
  // Leading elements that exist are reused: with "root" present, "root/item" adds just the item.
  // The result is empty when the path has no named component.
  if (!node) node = add_node(path);
  if (node) node->attributes.emplace(name, value);
  return node;
}

// Keeps its own stack of open elements instead of recursing. For the records Start a, Start b,
// End, End, the first End takes b off the stack and the second returns a with b as its child.
NodePtr read_node(KiteXMLParser& parser, const NodePtr& parent) {
  // The element being read and its open descendants, outermost first.
  NodeList open;
  Kite::XMLElement record;
  while (parser.next(record)) {
    switch (record.kind) {
      case Kite::XMLElement::Start: {
        // The stack may hold 256 elements; the start of a 257th stops the parser for good, so the
        // next call finds no record and the loop in load ends.
        if (open.size() == max_depth) {
          warning_channel << "XML elements nested too deeply in " << parser.FileName() << std::endl;
          parser.stop();
          return open.front();
        }
        NodePtr node = make_node(parser, record);
        // The child is attached at its start, not at its end, so a tree cut short still contains
        // each element begun so far.
        if (!open.empty()) open.back()->children.push_back(node);
        open.push_back(node);
        break;
      }
      case Kite::XMLElement::Text: {
        Node* owner = open.empty() ? parent.get() : open.back().get();
        if (owner != nullptr) owner->text = parser.widen(record.value);
        break;
      }
      case Kite::XMLElement::End:
        // With one element open, this end completes the result; with none open, it belongs to the
        // parent, and the empty result tells the caller so.
        if (open.size() <= 1) return open.empty() ? NodePtr() : open.front();
        open.pop_back();
        break;
      default:
        break;
    }
  }
  // The end of the input or a syntax error: an element cut short keeps what
  // was read of it.
  return open.empty() ? NodePtr() : open.front();
}

void write_indent(std::ostream& out, int depth) {
  for (int i = 0; i < depth; ++i) out << "  ";
}

void write_escaped(std::ostream& out, const std::wstring& text, int encoding) {
  // Escaping comes before encoding, while each character is still one wide unit; the entities are
  // plain ASCII and come out the same in both encodings.
  if (encoding == windows_1251 || encoding == utf_8) out << encode(escape_markup(text), encoding);
}

void write_attributes(std::ostream& out, const AttributeMap& attributes, int depth, int encoding) {
  for (const auto& [name, value] : attributes) {
    write_indent(out, depth);
    out << encode_name(name, encoding) << "=\"";
    write_escaped(out, value, encoding);
    out << '"' << line_end;
  }
}

void write_node(std::ostream& out, const Node& node, int depth, int encoding) {
  // A nameless node is left out together with its whole subtree.
  if (node.name.empty()) return;
  const std::string name = encode_name(node.name, encoding);
  write_indent(out, depth);
  out << '<' << name;
  if (!node.attributes.empty()) {
    out << line_end;
    write_attributes(out, node.attributes, depth + 1, encoding);
    // Attributes stand on lines of their own, so the closing bracket starts a new line at the
    // element's own indent.
    write_indent(out, depth);
  }
  if (node.children.empty() && node.text.empty()) {
    out << "/>";
    return;
  }
  out << '>';
  for (const NodePtr& child : node.children) {
    out << line_end;
    write_node(out, *child, depth + 1, encoding);
  }
  // Text goes after the children wherever it stood in the file read, since a node keeps no order
  // between the two.
  if (!node.text.empty()) {
    out << line_end;
    write_indent(out, depth + 1);
    write_escaped(out, node.text, encoding);
  }
  out << line_end;
  write_indent(out, depth);
  out << "</" << name << '>';
}

}  // namespace corva::kite::xml
