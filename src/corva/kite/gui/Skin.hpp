#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "corva/math/Dimensions2.hpp"
#include "corva/math/Point2.hpp"
#include "corva/math/Vector2.hpp"
#include "engine/Color.hpp"

namespace Kite {
class Font;
class Image;
class ImageFont;
class MemoryImage;
class ResourceManager;
}  // namespace Kite

namespace corva::kite::a3d {
class Animation;
class AnimationRender;
}  // namespace corva::kite::a3d

namespace corva::kite {

namespace xml {
class KiteXMLParser;
}  // namespace xml

class AnimationData;
struct ParticleSettings;

// One skin document in memory: the positions, sizes, colours, paths, ids and
// tuning numbers of every screen and control, flattened once into a map from
// value key (element path + "/@" + attribute name, "root/coin-renderer/@max_coins")
// to text, together with the language texts and the caches of what was loaded
// through it. Values are read through the property editor, which may override
// them: the language skin's with the language properties, the common skin's
// with the common ones.
class Skin {
 public:
  // The language skin: reads the shared and the language resource lists into
  // the resource manager, then the document and the text document.
  Skin(Kite::ResourceManager* resource_manager, const std::string& document_path, const std::string& language,
       const std::string& text_document_path);
  // A skin without resource lists of its own.
  Skin(Kite::ResourceManager* resource_manager, const std::string& document_path, const std::string& language,
       const std::string& text_document_path, bool common);
  ~Skin();
  Skin(const Skin&) = delete;
  Skin& operator=(const Skin&) = delete;

  // Reads the document and the text document; an empty path skips its step,
  // and a file that cannot be read leaves the skin empty without complaint.
  void load_document(const std::string& document_path, const std::string& text_document_path);
  // Adds every attribute of the parser's document to the values; stops at the
  // end or at a syntax error, keeping what was read before it.
  void flatten_document(xml::KiteXMLParser& parser);

  // Loads a resource group (the skin element path of a screen) unless
  // resources load on demand; every group load of the process is serialised.
  // Throws std::runtime_error with the resource manager's error text.
  void load_resources(const std::string& group);
  void unload_resources(const std::string& group);

  // ---- Values ----------------------------------------------------------
  // Every getter takes a value edited in the property editor first, then the
  // document's, and registers the value it used with the skin's property
  // manager, so that the editor lists everything the program read. A value
  // is named by its element path and attribute name.

  // The document's text alone, or the default when the key is absent.
  std::string raw_value(const std::string& path, const std::string& name, const std::string& default_text) const;
  std::string value(const std::string& path, const std::string& name, const std::string& default_text);
  // False, with the output unchanged, when the attribute exists neither in
  // the editor nor in the document.
  bool try_value(const std::string& path, const std::string& name, std::string& text);

  // Integer pairs and colours read from number lists such as "10 20",
  // "10;20" or "255, 0, 0, 128"; (0, 0) or opaque black when ill-formed.
  math::Point2<int> position(const std::string& path);
  math::Dimensions2<int> dimensions(const std::string& path);
  math::Vector2<int> offset(const std::string& path);
  Kite::Color color(const std::string& path);

  // Numbers: the whole text must be one floating-point number. Without a
  // default an absent or ill-formed value throws std::runtime_error; an edited
  // value that is not a number always does. The integer forms truncate.
  float float_variator(const std::string& path, const std::string& name);
  float float_variator_or(const std::string& path, const std::string& name, float default_value);
  int float_value(const std::string& path, const std::string& name);
  int float_value_or(const std::string& path, const std::string& name, int default_value);
  // "true" in any letter case is true, every other text false; an absent or
  // empty value takes the default.
  bool bool_value(const std::string& path, const std::string& name, bool default_value);

  // The data root followed by the "path" attribute; the collecting form also
  // puts the attribute's text into the caller's set.
  std::string path(const std::string& element_path);
  std::string path_collecting(const std::string& element_path, std::set<std::string>& used_paths);

  // The particle settings of the file named by the "psi" attribute, relative
  // to the data root (all zero for a missing file).
  ParticleSettings particle_settings(const std::string& element_path);
  // The font resource named by the "id" attribute; null when it is empty.
  Kite::Font* font_by_id(const std::string& element_path);

  // Whether the value of a key (element path + "/@" + attribute name) exists
  // in the editor or in the document; throws for a key without "@".
  bool value_exist(const std::string& key);
  bool attribute_exist(const std::string& path, const std::string& name);

  // ---- Resources -------------------------------------------------------
  // By id, from the resource lists: resources are taken as their group
  // loaded them, or loaded on this first request when resources load on
  // demand. image() and font() throw std::runtime_error for an id that gives
  // nothing; the find_ forms answer null.
  Kite::MemoryImage* image(const std::string& id);
  Kite::MemoryImage* find_image(const std::string& id);
  Kite::Font* font(const std::string& id);
  Kite::Font* find_font(const std::string& id);

  // By file path, each file loaded once per skin and shared: the language
  // variant of the path first (resource_local_path), then the path itself.
  // A file that does not load gives an empty pointer, which is remembered
  // too. With no_cache, something not cached yet is loaded but not kept.
  std::shared_ptr<Kite::MemoryImage> get_image(const std::string& path, bool no_cache = false);
  std::shared_ptr<a3d::Animation> get_a3d_animation(const std::string& path, bool no_cache = false);
  // The image named by the element's "path" attribute (read as path() reads
  // it), relative to the data root.
  std::shared_ptr<Kite::MemoryImage> node_image(const std::string& element_path, bool no_cache = false);
  std::shared_ptr<Kite::MemoryImage> node_image_collecting(const std::string& element_path,
                                                           std::set<std::string>& used_paths, bool no_cache = false);
  // A new playing instance of the animation named by the element's "path"
  // attribute, loaded afresh; without an animation when none loads.
  std::shared_ptr<a3d::AnimationRender> node_a3d_animation(const std::string& element_path);
  std::shared_ptr<a3d::AnimationRender> node_a3d_animation_collecting(const std::string& element_path,
                                                                      std::set<std::string>& used_paths);
  // An image font from its descriptor file, never cached; null when neither
  // form of the path exists.
  std::shared_ptr<Kite::ImageFont> load_font_file(const std::string& path);

  // Frame tables: the image's "_anim.dat" file when it loads, else its cel
  // grid. An image not loaded from a file gets a fresh table every time.
  std::shared_ptr<AnimationData> animation_data(const Kite::Image& image, bool no_cache = false);
  // The table of the path's "_anim.dat" file, else of the image at the path;
  // empty when there is neither.
  std::shared_ptr<AnimationData> animation_data_by_path(const std::string& path, bool no_cache = false);
  // The key's "_anim.dat" file when there is one, else a grid of the total
  // size (width, height) in (columns, rows); an empty key is never cached.
  std::shared_ptr<AnimationData> animation_data_by_grid(const std::string& key, const math::Point2<int>& total_size,
                                                        const math::Point2<int>& grid, bool no_cache = false);
  void clear_image_cache();
  void clear_a3d_cache();

  // ---- Language texts --------------------------------------------------
  // Texts are read from the text document's tree at every call, by element
  // path (the element's text) or element path + "/@" + attribute name.
  using Substitutions = std::map<std::wstring, std::wstring>;

  // The text at the path. A missing one is shown as its own path, or, while
  // "debug/@create_path_in_language_xml" is on, created as a placeholder (an
  // element with an empty text, an attribute whose value is its own name).
  std::wstring text(const std::string& path);
  // The text with every key of the map replaced by its value, keys in order;
  // placeholders and paths shown for missing texts are left as they are.
  std::wstring text_with_substitutions(const std::string& path, const Substitutions& substitutions);
  // Stores the text at the path, creating the element or attribute.
  void set_text(const std::string& path, const std::wstring& text);
  // Whether the text document, or the fallback document, has the entry.
  bool has_text(const std::string& path) const;
  bool has_text_attribute(const std::string& element_path, const std::string& attribute_name) const;
  // Writes the text document back to its file, when the skin has one.
  void save_text_document() const;
  // Reads a document whose entries fill in those the text document lacks;
  // answers whether one is now set.
  bool set_fallback_text_document(const std::string& path);
  // Copies the entry at the path from the fallback document when the text
  // document lacks it.
  void import_fallback_text(const std::string& path);
  void remove_text_attribute(const std::string& element_path, const std::string& attribute_name);

  // A text path split at its last "/@": the element path (the whole path
  // without one) and the attribute name (empty without one).
  static std::string element_part(const std::string& path);
  static std::string attribute_part(const std::string& path);

  bool is_common() const;
  const std::string& language() const;
  // The flattened document: value key -> text.
  const std::map<std::string, std::wstring>& values() const;

 private:
  struct Impl;

  std::string node_path(const std::string& element_path, std::set<std::string>& used_paths);

  float float_variator_(const std::string& path, const std::string& name, bool has_default, float default_value);

  std::wstring text_of(const std::string& path, const Substitutions* substitutions);
  bool find_text(const std::string& path, std::wstring& text) const;

  std::unique_ptr<Impl> impl_;
};

// The table of the key's "_anim.dat" file when the key is not empty and the
// file loads, else a grid of the total size in (columns, rows).
std::shared_ptr<AnimationData> make_grid_animation_data(const std::string& key, const math::Point2<int>& total_size,
                                                        const math::Point2<int>& grid);

// Throws std::runtime_error for a value that cannot be read as a number.
[[noreturn]] void report_cast_error(const std::string& path, const std::string& name);

// Replaces each key of the map found in the text by its value, keys in map
// order, searching on after each inserted value; empty keys are skipped.
void apply_substitutions(std::wstring& text, const Skin::Substitutions& substitutions);

// What a skin was asked for and could not give: a value key, a text path, a
// resource id or a file path.
enum class SkinMiss { value, text, resource, file };
using SkinMissListener = std::function<void(SkinMiss kind, const std::string& name)>;

// Installs the process-wide listener that every skin calls, from whichever
// thread asks, each time a getter finds its value absent (and takes its
// default), a text is missing or made empty where there was none, a resource
// id gives nothing (an empty id names nothing and is not told) or a file does
// not load. Existence checks
// (try_value, attribute_exist, has_text) tell nothing: they ask for what may
// be absent. Tests install one to list what content lacks; the game installs
// none. Set it only while no skin is in use; an empty listener removes it.
void set_skin_miss_listener(SkinMissListener listener);

// The two skins of the process. skin() is the language skin, made from the
// language properties file, with the texts and resource lists;
// properties_skin() the common skin, made from the language-independent
// properties file. Both are null before creation and after destruction.
Skin* skin();
Skin* properties_skin();

// Make the skin from the current settings (skin_settings.hpp), replacing the
// one held before.
void create_skin(Kite::ResourceManager* resource_manager);
void create_properties_skin(Kite::ResourceManager* resource_manager);
// The same, then load the resource group through the new skin.
void init_skin(Kite::ResourceManager* resource_manager, const std::string& group);
void init_properties_skin(Kite::ResourceManager* resource_manager, const std::string& group);
void destroy_skin();
void destroy_properties_skin();

}  // namespace corva::kite
