/*
 * Converts between a list of registry values and their tab-separated text. Reading checks the
 * first line, then gives each later line to a parser that peels off four fields and takes the rest
 * as hex digits. A line that fails is dropped and the scan goes on, so damage costs only the lines
 * it touches. Writing puts out the same fields in the same order.
 */
#include "platform/registry_file.hpp"

#include <charconv>

#include "platform/registry.hpp"

namespace platform {

namespace {

constexpr std::string_view header = "coralvane-registry 1";
constexpr char hex_digits[] = "0123456789abcdef";

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// For an unsigned type from_chars takes no sign or leading blank, and the end check refuses
// trailing text: "12" passes, while "12x", "-1" and a number over 32 bits fail.
bool parse_number(std::string_view text, std::uint32_t& number) {
  const auto result = std::from_chars(text.data(), text.data() + text.size(), number);
  return !text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// Splits off the text up to the next tab; false when there is none.
bool next_field(std::string_view& line, std::string_view& field) {
  const std::size_t tab = line.find('\t');
  if (tab == std::string_view::npos) return false;
  field = line.substr(0, tab);
  line.remove_prefix(tab + 1);
  return true;
}

bool parse_line(std::string_view line, RegistryValue& value) {
  std::string_view subkey, name, type, size;
  if (!next_field(line, subkey) || !next_field(line, name) || !next_field(line, type) || !next_field(line, size))
    return false;
  std::uint32_t byte_count = 0;
  if (name.empty() || !parse_number(type, value.type) || !parse_number(size, byte_count)) return false;
  // What follows the fourth tab must be exactly two digits per byte, so size 3 needs 6 characters;
  // this keeps the indexing in the loop within the line.
  if (byte_count > max_registry_value_size || line.size() != 2u * byte_count) return false;
  value.subkey.assign(subkey);
  value.name.assign(name);
  value.data.resize(byte_count);
  for (std::uint32_t i = 0; i < byte_count; ++i) {
    const int high = hex_value(line[2 * i]);
    const int low = hex_value(line[2 * i + 1]);
    if (high < 0 || low < 0) return false;
    // The first digit is the high half: "4f" gives 4 * 16 + 15 = 79.
    value.data[i] = static_cast<char>(high * 16 + low);
  }
  return true;
}

}  // namespace

bool read_registry_file(std::string_view text, std::vector<RegistryValue>& values) {
  values.clear();
  const std::size_t first_end = text.find('\n');
  if (text.substr(0, first_end) != header) return false;
  bool intact = true;
  std::size_t start = first_end == std::string_view::npos ? text.size() : first_end + 1;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      intact = false;  // every line of a whole file ends
      end = text.size();
    }
    RegistryValue value;
    if (parse_line(text.substr(start, end - start), value))
      values.push_back(std::move(value));
    else
      intact = false;
    start = end + 1;
  }
  return intact;
}

std::string write_registry_file(const std::vector<RegistryValue>& values) {
  std::string text(header);
  text += '\n';
  for (const RegistryValue& value : values) {
    text += value.subkey + '\t' + value.name + '\t' + std::to_string(value.type) + '\t' +
            std::to_string(value.data.size()) + '\t';
    // Read as unsigned, since a negative char would index before the start of hex_digits.
    for (unsigned char byte : value.data) {
      text += hex_digits[byte >> 4];
      text += hex_digits[byte & 15];
    }
    text += '\n';
  }
  return text;
}

}  // namespace platform
