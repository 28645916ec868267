// A configuration document read whole, every setting read as each kind of
// value the game asks for, then the document written back.
#include <cstdint>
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
  document.save(fuzz_support::input_folder().file("saved.cfg.xml"));
  return 0;
}
