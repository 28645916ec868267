// A configuration document read whole, every setting read as each kind of
// value the game asks for, then the document written back: the saved
// document reads back to the values that were used, each name once.
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

#include "corva/kite/ConfigDocument.hpp"
#include "fuzz/fuzz_input.hpp"

namespace {

// A text that is no number raises from the number reads, as the game expects.
template <class T>
void read_as(const corva::kite::ConfigDocument& document, const std::string& key) {
  try {
    document.get<T>(key, T{});
  } catch (const std::exception&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz_support::write_input("input.cfg.xml", data, size);
  corva::kite::ConfigDocument document;
  if (!document.load(path)) return 0;
  for (const auto& [section, attributes] : document.sections) {
    for (const auto& attribute : attributes) {
      const std::string key = section + "/@" + attribute.first;
      read_as<bool>(document, key);
      read_as<int>(document, key);
      read_as<float>(document, key);
      read_as<std::string>(document, key);
    }
  }
  const std::string saved_path = fuzz_support::input_folder().file("saved.cfg.xml");
  if (!document.save(saved_path)) return 0;
  corva::kite::ConfigDocument saved;
  if (!saved.load(saved_path)) std::abort();
  for (const auto& [section, attributes] : document.sections)
    for (const auto& [name, attribute] : attributes)
      if (saved.get<std::string>(section + "/@" + name, "(missing)") != attribute.text()) std::abort();
  if (saved.sections.size() != document.sections.size()) std::abort();
  return 0;
}
