/*
 * Looks up, writes and saves the texts of a Skin, held in an XML document and addressed by an
 * element path, with "/@" and a name added for an attribute. text() and text_with_substitutions()
 * both run through text_of(), which first copies a missing text from the fallback document into
 * the main one, so later look-ups and save_text_document() find it there. A text that neither
 * document has is reported and its own path is returned in its place, unless a debug setting lets
 * set_text() create the entry.
 */
#include "corva/kite/config_keys.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/gui/SkinImpl.hpp"
#include "corva/string_conversions.hpp"

namespace corva::kite {

namespace {

constexpr const char* attribute_marker = "/@";

bool names_attribute(const std::string& path) { return path.find(attribute_marker) != std::string::npos; }

// An element with an empty text still counts as found, because the answer rests on the node and
// not on what it holds.
bool document_text(const xml::Document& document, const std::string& path, std::wstring& text) {
  if (!names_attribute(path)) {
    const xml::NodePtr node = document.find_node(path);
    if (node) text = node->text;
    return node != nullptr;
  }
  return document.get_attribute(Skin::element_part(path), Skin::attribute_part(path), text);
}

}  // namespace

// The last marker splits the path: "menu/title/@hint" gives "menu/title" here and "hint" from
// attribute_part(). Without a marker the whole path is the element.
std::string Skin::element_part(const std::string& path) {
  const std::size_t marker = path.rfind(attribute_marker);
  return marker == std::string::npos ? path : path.substr(0, marker);
}

std::string Skin::attribute_part(const std::string& path) {
  const std::size_t marker = path.rfind(attribute_marker);
  return marker == std::string::npos ? std::string() : path.substr(marker + 2);
}

bool Skin::find_text(const std::string& path, std::wstring& text) const {
  return document_text(impl_->text_document, path, text);
}

std::wstring Skin::text_of(const std::string& path, const Substitutions* substitutions) {
  import_fallback_text(path);
  std::wstring text;
  if (find_text(path, text)) {
    if (substitutions != nullptr) apply_substitutions(text, *substitutions);
    return text;
  }
  report_skin_miss(SkinMiss::text, path);
  // set_text() makes an element with an empty text, or an attribute that holds its own name, and
  // the second look-up fetches it. An empty path creates nothing and falls through to the return
  // below.
  if (config_keys::debug_create_path_in_language_xml.value()) {
    set_text(path, std::wstring());
    if (find_text(path, text)) return text;
  }
  return widen_string(path);
}

std::wstring Skin::text(const std::string& path) { return text_of(path, nullptr); }

std::wstring Skin::text_with_substitutions(const std::string& path, const Substitutions& substitutions) {
  return text_of(path, &substitutions);
}

void Skin::set_text(const std::string& path, const std::wstring& text) {
  if (path.empty()) return;
  xml::Document& document = impl_->text_document;
  const std::string element = element_part(path);
  const std::string attribute = attribute_part(path);
  std::wstring existing;
  if (!find_text(path, existing)) {
    // An empty text made where there was none stands in for a missing one.
    if (text.empty()) report_skin_miss(SkinMiss::text, path);
    if (names_attribute(path)) {
      // An empty text for "menu/title/@hint" stores "hint", so the new attribute shows up by name.
      // A path that ends in the marker names no attribute and adds nothing.
      if (!attribute.empty()) document.add_attribute(element, attribute, text.empty() ? widen_string(attribute) : text);
      return;
    }
    document.add_node(path);
  }
  const xml::NodePtr node = document.find_node(element);
  if (!node) return;
  if (!names_attribute(path)) node->text = text;
  // Attribute values keep what the document's code page can hold.
  const auto found = node->attributes.find(attribute);
  if (found != node->attributes.end()) found->second = widen_string(narrow_string(text));
}

bool Skin::has_text(const std::string& path) const {
  std::wstring text;
  return find_text(path, text) ||
         (impl_->fallback_text_document && document_text(*impl_->fallback_text_document, path, text));
}

bool Skin::has_text_attribute(const std::string& element_path, const std::string& attribute_name) const {
  return has_text(element_path + attribute_marker + attribute_name);
}

void Skin::save_text_document() const {
  if (!impl_->text_document_path.empty()) impl_->text_document.save(impl_->text_document_path);
}

bool Skin::set_fallback_text_document(const std::string& path) {
  // Dropped before loading, so a failed load or the main document's own path leaves no fallback at
  // all and the answer is false.
  impl_->fallback_text_document.reset();
  if (path != impl_->text_document_path) {
    auto fallback = std::make_unique<xml::Document>();
    if (fallback->load(path)) impl_->fallback_text_document = std::move(fallback);
  }
  return impl_->fallback_text_document != nullptr;
}

void Skin::import_fallback_text(const std::string& path) {
  std::wstring text;
  // A text already in the main document wins; the fallback fills gaps and overwrites nothing.
  if (!impl_->fallback_text_document || find_text(path, text) ||
      !document_text(*impl_->fallback_text_document, path, text)) {
    return;
  }
  if (names_attribute(path)) {
    impl_->text_document.add_attribute(element_part(path), attribute_part(path), text);
  } else if (const xml::NodePtr node = impl_->text_document.add_node(path)) {
    node->text = text;
  }
}

void Skin::remove_text_attribute(const std::string& element_path, const std::string& attribute_name) {
  if (const xml::NodePtr node = impl_->text_document.find_node(element_path)) node->attributes.erase(attribute_name);
}

void apply_substitutions(std::wstring& text, const Skin::Substitutions& substitutions) {
  for (const auto& [key, value] : substitutions) {
    if (key.empty()) continue;
    // The search resumes behind the inserted value, so a value that contains its key cannot loop:
    // "a" to "aa" turns "ba" into "baa" and goes on from index 3. Keys handled later do search the
    // values inserted earlier.
    for (std::size_t found = text.find(key); found != std::wstring::npos; found = text.find(key, found + value.size())) {
      text.replace(found, key.size(), value);
    }
  }
}

}  // namespace corva::kite
