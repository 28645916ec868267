/*
 * Builds a skin by flattening its XML document into a key-to-text map and loading its text
 * document, and passes resource group loads on to the resource manager. Both constructors fill the
 * shared Impl first and then call load_document, which feeds the parser's elements to
 * flatten_document. The process-wide miss listener and the group load lock live here as well,
 * outside any single skin.
 */
#include "corva/kite/gui/Skin.hpp"

#include "corva/Exception.hpp"
#include "corva/LogChannel.hpp"
#include "corva/Mutex.hpp"
#include "corva/kite/gui/SkinImpl.hpp"
#include "corva/kite/gui/skin_settings.hpp"
#include "corva/kite/xml/KiteXMLParser.hpp"
#include "engine/ResourceManager.hpp"
#include "engine/XMLElement.hpp"

namespace corva::kite {

namespace {

// Serialises every group load of the process, whichever skin asks.
Mutex& resource_group_lock() {
  // Being local to the function, the mutex is constructed on first use, whichever unit's code gets
  // here first.
  static Mutex lock;
  return lock;
}

void parse_resource_lists(Kite::ResourceManager& resource_manager, const std::string& language) {
  // A missing list is the resource manager's concern: it records the error.
  resource_manager.ParseResourcesFile(resources_path());
  // A configured language list path wins; otherwise the name is derived from the shared list's
  // path and the language.
  resource_manager.ParseResourcesFile(language_resources_path().empty()
                                          ? insert_suffix(resources_path(), language)
                                          : language_resources_path());
}

SkinMissListener& miss_listener() {
  static SkinMissListener listener;
  return listener;
}

}  // namespace

void set_skin_miss_listener(SkinMissListener listener) { miss_listener() = std::move(listener); }

void report_skin_miss(SkinMiss kind, const std::string& name) {
  if (const SkinMissListener& listener = miss_listener()) listener(kind, name);
}

Skin::Skin(Kite::ResourceManager* resource_manager, const std::string& document_path, const std::string& language,
           const std::string& text_document_path)
    : impl_(std::make_unique<Impl>()) {
  impl_->language = language;
  impl_->resource_manager = resource_manager;
  // Without a resource manager the lists are skipped, but the documents still load.
  if (resource_manager != nullptr) parse_resource_lists(*resource_manager, language);
  load_document(document_path, text_document_path);
}

Skin::Skin(Kite::ResourceManager* resource_manager, const std::string& document_path, const std::string& language,
           const std::string& text_document_path, bool common)
    : impl_(std::make_unique<Impl>()) {
  impl_->common = common;
  impl_->language = language;
  impl_->resource_manager = resource_manager;
  load_document(document_path, text_document_path);
}

Skin::~Skin() = default;

void Skin::load_document(const std::string& document_path, const std::string& text_document_path) {
  if (!document_path.empty()) {
    xml::KiteXMLParser parser;
    if (parser.Open(document_path)) flatten_document(parser);
  }
  if (!text_document_path.empty()) {
    // The path is kept whether or not the load succeeds, so the skin still knows which file its
    // texts belong to.
    impl_->text_document_path = text_document_path;
    impl_->text_document.load(text_document_path);
  }
}

// A start element's path excludes its own name, so the name is appended: path "root", value
// "coin-renderer" and attribute "max_coins" give "root/coin-renderer/@max_coins". Text is stored
// under the bare path. A repeated key keeps the last value, and nothing is cleared first, so a
// second document merges over the first.
void Skin::flatten_document(xml::KiteXMLParser& parser) {
  Kite::XMLElement element;
  while (parser.next(element)) {
    if (element.kind == Kite::XMLElement::Start && !element.attributes.empty()) {
      const std::string prefix = parser.narrow(element.path) + "/" + parser.narrow(element.value) + "/@";
      for (const auto& [name, value] : element.attributes) {
        impl_->values[prefix + parser.narrow(name)] = parser.widen(value);
      }
    } else if (element.kind == Kite::XMLElement::Text) {
      impl_->values[parser.narrow(element.path)] = parser.widen(element.value);
    }
  }
}

void Skin::load_resources(const std::string& group) {
  // Held until the error text has been read, so that another thread's group load cannot come
  // between the failure and its message; the throw releases it.
  const Mutex::Lock lock(resource_group_lock());
  if (is_load_on_demand() || impl_->resource_manager == nullptr) return;
  if (!impl_->resource_manager->LoadGroup(group)) {
    const std::string error = impl_->resource_manager->GetErrorText();
    error_channel << error << std::endl;
    raise_runtime_error(SourceLocation{__FILE__, __LINE__, "corva::kite::Skin::load_resources"}, error.c_str());
  }
}

// Unlike load_resources, this passes the group on even when resources load on demand.
void Skin::unload_resources(const std::string& group) {
  if (impl_->resource_manager != nullptr) impl_->resource_manager->UnloadGroup(group);
}

bool Skin::is_common() const { return impl_->common; }

const std::string& Skin::language() const { return impl_->language; }

const std::map<std::string, std::wstring>& Skin::values() const { return impl_->values; }

}  // namespace corva::kite
