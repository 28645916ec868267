#pragma once

#include <memory>
#include <string>

#include "corva/kite/particles/ParticleSettings.hpp"
#include "corva/math/Dimensions2.hpp"
#include "corva/math/Point2.hpp"
#include "engine/Color.hpp"

namespace Kite {
class Font;
class Image;
}  // namespace Kite

namespace corva::kite {

namespace a3d {
class Animation;
class AnimationRender;
}  // namespace a3d
class AnimationData;

// What the toolkit reads of a skin: the element and attribute values of its
// documents by path, and the fonts, images and animations they name. The
// application layer's skins answer these; the empty skin answers every
// question with "nothing there".
class ToolkitSkin {
 public:
  virtual ~ToolkitSkin() = default;

  virtual std::string value(const std::string& path, const std::string& attribute, const std::string& default_text);
  // False, with out unchanged, when the attribute is absent.
  virtual bool try_value(const std::string& path, const std::string& attribute, std::string& out);
  // Whether a value exists under the key: the element path, "/@" and the attribute name.
  virtual bool value_exist(const std::string& key);
  virtual bool attribute_exist(const std::string& path, const std::string& attribute);
  virtual bool bool_value(const std::string& path, const std::string& attribute, bool default_value);
  // Raises when the attribute is missing or not a number.
  virtual float float_variator(const std::string& path, const std::string& attribute);
  virtual float float_variator_or(const std::string& path, const std::string& attribute, float default_value);
  // From "position" and "dimensions": two integers separated by blanks.
  virtual math::Point2<int> position(const std::string& path);
  virtual math::Dimensions2<int> dimensions(const std::string& path);
  // From "color": red, green, blue and an optional alpha; black when absent.
  virtual Kite::Color color(const std::string& path);
  // The node's "path" attribute under the data root.
  virtual std::string path(const std::string& path);
  // Stores the text in the language text document, creating the entry.
  virtual void set_text(const std::string& path, const std::wstring& text) { (void)path, (void)text; }
  // A font made from the font file, empty when the file is missing.
  virtual std::shared_ptr<Kite::Font> load_font_file(const std::string& file_path);

  // The language text at the path; the path itself when there is none.
  virtual std::wstring text(const std::string& path);
  // Whether the language texts hold an entry at the path.
  virtual bool has_text(const std::string& path) { return (void)path, false; }
  virtual Kite::Font* find_font(const std::string& id);
  // Raises "Font resource not found: <id>" when missing.
  Kite::Font* font(const std::string& id);
  // The font named by the node's "id" attribute, or null.
  Kite::Font* font_by_id(const std::string& path);
  virtual Kite::Image* find_image(const std::string& id);
  // Raises "Image resource not found: <id>" when missing.
  Kite::Image* image(const std::string& id);
  // An image file; with no_cache, one not cached yet is loaded but not kept,
  // so that a picture the developer swaps while the game runs is read anew.
  virtual std::shared_ptr<Kite::Image> load_image(const std::string& file_path, bool no_cache = false);
  // The image named by the node's "path" attribute, or empty.
  std::shared_ptr<Kite::Image> node_image(const std::string& path);
  // A render of the animation named by the node's "path"; without animation when there is none.
  virtual std::shared_ptr<a3d::AnimationRender> node_a3d_animation(const std::string& path);
  // The frame table of an image animation; empty when the image has none.
  virtual std::shared_ptr<AnimationData> animation_data(const Kite::Image& image);
  // The settings of the particle file the node's "psi" attribute names; all zero without one.
  virtual ParticleSettings particle_settings(const std::string& path);
  virtual void load_resources(const std::string& path) { (void)path; }
  virtual void unload_resources(const std::string& path) { (void)path; }
  // The animation of the file from the skin's animation cache; empty when none loads.
  virtual std::shared_ptr<a3d::Animation> load_a3d_animation(const std::string& file_path);
  // Writes the language text document back to its file.
  virtual void save_text_document() {}
};

// Red, green, blue and an optional alpha (255) as integers separated by
// blanks; black when the text holds fewer than three.
Kite::Color color_from_text(const std::string& text);

// The application layer as the toolkit sees it: its two skins, the screen
// size and its sounds. Unless another is installed, the host answers from
// the application's skins (as empty skins while they do not exist), the
// skins' screen size and the application's sounds by name.
class ToolkitHost {
 public:
  virtual ~ToolkitHost() = default;
  virtual ToolkitSkin& skin() = 0;
  virtual ToolkitSkin& properties_skin() = 0;
  virtual math::Dimensions2<int> screen_size() = 0;
  // The playing id, 0 when the sound cannot be loaded.
  virtual int play_sound(const std::string& name, bool looping, bool load) = 0;
};

ToolkitHost& toolkit_host();
// Null puts the application's host back. The host is not owned.
void set_toolkit_host(ToolkitHost* host);

// Shorthands for the two skins of the installed host.
inline ToolkitSkin& toolkit_skin() { return toolkit_host().skin(); }
inline ToolkitSkin& toolkit_properties_skin() { return toolkit_host().properties_skin(); }

}  // namespace corva::kite
