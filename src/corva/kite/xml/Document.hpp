#pragma once

#include <iosfwd>
#include <string>

#include "corva/kite/xml/Node.hpp"

namespace corva::kite::xml {

class KiteXMLParser;

// Text encodings of a document file.
enum Encoding : int {
  windows_1251 = 0,
  utf_8 = 1,
};

// An XML file held as a tree of nodes. Files are read through the engine's
// parser (mounted archives first, then the disk).
class Document {
 public:
  // An empty document; a non-empty path is loaded at once (a failure leaves
  // the document empty and is not reported).
  explicit Document(const std::string& path = std::string());

  // Replaces the content by the file's. False when the file cannot be opened
  // (the document is then empty). A syntax error ends reading early; what was
  // read up to it stays and the result is still true.
  bool load(const std::string& path);
  // Writes the whole document; the old file is replaced only once the new one
  // is completely written. False when it could not be written.
  bool save(const std::string& path) const;

  NodePtr find_node(const std::string& path) const { return xml::find_node(nodes, path); }
  NodePtr add_node(const std::string& path) { return xml::add_node(nodes, path); }
  // False, with the output unchanged, when the node or the attribute is missing.
  bool get_attribute(const std::string& path, const std::string& name, std::wstring& value) const;
  // Finds or creates the node and adds the attribute; an attribute of that
  // name that is already there keeps its value.
  NodePtr add_attribute(const std::string& path, const std::string& name, const std::wstring& value);

  NodeList nodes;
  int encoding = windows_1251;
  // False when a syntax error ended the last load early.
  bool complete = true;
};

// Reads one element with its subtree; character data at the top level goes to
// the parent when one is given. Empty at an end tag of the parent, at the end
// of the input or after a syntax error.
NodePtr read_node(KiteXMLParser& parser, const NodePtr& parent);

// The writers behind Document::save; line ends are CR LF.
void write_node(std::ostream& out, const Node& node, int depth, int encoding);
void write_attributes(std::ostream& out, const AttributeMap& attributes, int depth, int encoding);
void write_indent(std::ostream& out, int depth);
// Writes the text with markup characters replaced by entities, in the
// document's encoding (nothing for an unknown encoding).
void write_escaped(std::ostream& out, const std::wstring& text, int encoding);

}  // namespace corva::kite::xml
