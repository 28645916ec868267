#include "corva/kite/xml/ValueMap.hpp"

#include "corva/kite/xml/KiteXMLParser.hpp"

namespace corva::kite::xml {

namespace {

using Counters = std::map<std::string, int>;

// The raw path with the occurrence number behind every component that has
// been counted ("root/p/item." becomes "root/p/item.3").
std::string numbered_path(const std::string& raw, const Counters& counters) {
  std::string numbered;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = raw.find('/', start);
    const std::size_t stop = end == std::string::npos ? raw.size() : end;
    numbered.append(raw, start, stop - start);
    const auto counter = counters.find(raw.substr(0, stop));
    if (counter != counters.end()) numbered += std::to_string(counter->second);
    if (end == std::string::npos) return numbered;
    numbered += '/';
    start = end + 1;
  }
}

// Drops the counters of the closed element's descendants; its own stays, so
// that its next sibling of the same name takes the next number.
void forget_descendants(const std::string& closed_path, Counters& counters) {
  const std::string prefix = closed_path + '/';
  for (auto it = counters.lower_bound(prefix); it != counters.end() && it->first.compare(0, prefix.size(), prefix) == 0;)
    it = counters.erase(it);
}

}  // namespace

ValueMap::ValueMap(const std::string& file_name) { load(file_name); }

bool ValueMap::load(const std::string& file_name) {
  values_.clear();
  loaded_ = false;
  KiteXMLParser parser;
  if (!parser.Open(file_name)) return false;

  Counters counters;
  Kite::XMLElement record;
  while (parser.next(record)) {
    if (record.kind == Kite::XMLElement::End) {
      forget_descendants(parser.narrow(record.path), counters);
      continue;
    }
    if (record.kind != Kite::XMLElement::Start || record.attributes.empty()) continue;
    // The outermost element's section is empty, so its raw path begins with
    // "/"; that first "/" is what the key drops below.
    const std::string raw = parser.narrow(record.path) + '/' + parser.narrow(record.value);
    if (raw.back() == '.') ++counters[raw];
    const std::string element = numbered_path(raw, counters);
    for (const auto& [name, value] : record.attributes) {
      const std::string key = element + "/@" + parser.narrow(name);
      values_[key.substr(key.find('/') + 1)] = parser.narrow(value);
    }
  }
  loaded_ = true;
  return true;
}

bool ValueMap::has(const std::string& key) const { return values_.count(key) != 0; }

std::string ValueMap::get(const std::string& key) const {
  const auto found = values_.find(key);
  return found == values_.end() ? std::string() : found->second;
}

std::string& ValueMap::value_ref(const std::string& key) { return values_[key]; }

void ValueMap::copy_section(const std::string& element_path, Values& target) const {
  target.clear();
  const std::string prefix = element_path + "/@";
  for (auto it = values_.lower_bound(prefix); it != values_.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it)
    target.emplace(it->first.substr(prefix.size()), it->second);
}

}  // namespace corva::kite::xml
