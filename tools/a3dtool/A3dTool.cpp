/*
 * Converts animation files to description text and back. Writing parses the text, builds the
 * animation from its single top node and saves the resulting bytes; dumping reads the files into
 * one animation and prints the node that describes it.
 */
#include "A3dTool.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "AnimationDescription.hpp"
#include "animation/Animation.hpp"
#include "animation/animation_files.hpp"
#include "corva/io/IFStream.hpp"
#include "platform/replace_file.hpp"

namespace a3dtool {

namespace {

using namespace corva::kite::a3d;

void save(const std::string& path, const std::string& bytes) {
  if (!platform::replace_file(path, bytes)) throw std::runtime_error("Cannot write \"" + path + "\".");
}

// A header length of zero marks the legacy form.
StreamForm form_of(const corva::io::IStream& stream) {
  return stream.header_length() > 0 ? StreamForm::current : StreamForm::legacy;
}

}  // namespace

void write_files(const std::string& description, const std::string& path) {
  const std::vector<DescriptionNode> nodes = parse_description(description);
  // An empty description fails here as well as one with two blocks. Parsing and building both
  // finish before the first save, so a description they reject leaves existing files as they were.
  if (nodes.size() != 1) throw std::runtime_error("A description holds one \"animation\" block.");
  const DescribedAnimation described = build_animation(nodes.front());
  save(path, animation_file(*described.animation, described.format));
  if (described.sound_script)
    save(sound_script_path(path), sound_script_file(*described.animation, *described.sound_script));
}

std::string dump_files(const std::string& path) {
  Animation animation;
  A3dFormat format;
  std::optional<SoundScriptFormat> sound_script;
  corva::io::IFStream file(path.c_str(), 0, 0);
  if (!file.is_open()) throw std::runtime_error("Cannot open \"" + path + "\".");
  Animation::read(file, animation);
  format.stream = form_of(file);
  corva::io::IFStream script(sound_script_path(path).c_str(), 0, 0);
  // A script that does not open is no error: sound_script stays empty and the description has
  // none. Otherwise the sounds are read into the animation already loaded.
  if (script.is_open()) {
    animation.read_sounds(script);
    sound_script = SoundScriptFormat{};
    sound_script->stream = form_of(script);
  }
  return print_description({describe_animation(animation, format, sound_script)});
}

std::string read_text_file(const std::string& path) {
  // Binary mode keeps line ends as stored; the description parser skips a carriage return between
  // tokens.
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  if (!file || !(text << file.rdbuf())) throw std::runtime_error("Cannot read \"" + path + "\".");
  return text.str();
}

}  // namespace a3dtool
