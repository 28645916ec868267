// The engine's XML parser against expat on the same generated 5 MB document,
// written as the game's data files are: windows-1251 without a byte-order
// mark, attributes on lines of their own, Cyrillic text and entities.
//
// Two references: expat doing the output work that the engine's records stand
// for (every element name and text made a wide string, the element path kept,
// the attributes put in a map of wide strings), and expat's bare parse, which
// only counts. Expat knows no windows-1251; read as ISO-8859-1 it gives every
// byte as the character of the same number, as the engine's byte decoder does.
#include <benchmark/benchmark.h>
#include <expat.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/XMLParser.hpp"
#include "ratio_reporter.hpp"
#include "support/TempFolder.hpp"

namespace {

constexpr std::size_t documentSize = 5 << 20;
constexpr std::size_t chunkSize = 16384;

std::string GeneratedDocument() {
  // "Пляж", "Лагуна" and "Бар" in windows-1251.
  const std::string beach = "\xCF\xEB\xFF\xE6";
  const std::string lagoon = "\xCB\xE0\xE3\xF3\xED\xE0";
  const std::string bar = "\xC1\xE0\xF0";
  std::string document = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n\r\n<root>\r\n  <levels>\r\n";
  for (int i = 0; document.size() < documentSize; ++i) {
    const std::string n = std::to_string(i);
    document += "    <level-" + n + " kind=\"normal\">\r\n";
    document += "      <common-settings\r\n          title=\"" + beach + " " + n + " &amp; " + lagoon +
                "\"\r\n          gold_time=\"270\"\r\n          gold_money=\"" + n +
                "\"\r\n          click_chain_enabled=\"true\"\r\n          required_buildings=\"lagoon-bar\"\r\n"
                "        >\r\n";
    document += "        <post-actions inc_money=\"350\" reset_money=\"false\" campaign_progress_index=\"" + n +
                "\"/>\r\n";
    document += "      </common-settings>\r\n";
    document += "      <story>" + bar + " " + lagoon + " &quot;" + n + "&quot; \xB9 1</story>\r\n";
    document += "      <probability muscularman=\"0.14\" woman=\"0.2\" oldman=\"0.06\"/>\r\n";
    document += "    </level-" + n + ">\r\n";
  }
  return document + "  </levels>\r\n</root>\r\n";
}

struct Fixture {
  Fixture() {
    const std::string document = GeneratedDocument();
    test_support::write_file(path, document);
    size = document.size();
  }

  test_support::TempFolder folder;
  std::string path = folder.file("document.xml");
  std::size_t size = 0;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void EngineXMLParser(benchmark::State& state) {
  const Fixture& fixture = Shared();
  for (auto _ : state) {
    Kite::XMLParser parser;
    parser.Open(fixture.path);
    Kite::XMLElement element;
    long records = 0;
    while (parser.ReadElement(&element)) ++records;
    if (parser.Failed()) state.SkipWithError("parse failed");
    benchmark::DoNotOptimize(records);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fixture.size));
}

// Runs expat over the file in chunks, with the handlers already set.
void ParseFile(benchmark::State& state, XML_Parser parser, const std::string& path) {
  std::vector<char> chunk(chunkSize);
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    state.SkipWithError("cannot open the document");
    return;
  }
  for (std::size_t n; (n = std::fread(chunk.data(), 1, chunk.size(), file)) > 0;)
    if (XML_Parse(parser, chunk.data(), static_cast<int>(n), 0) == XML_STATUS_ERROR) state.SkipWithError("expat failed");
  if (XML_Parse(parser, nullptr, 0, 1) == XML_STATUS_ERROR) state.SkipWithError("expat failed");
  std::fclose(file);
}

// The records that the engine's parser gives, made from expat's callbacks.
struct Records {
  std::wstring path;
  std::wstring name;
  std::wstring text;
  std::map<std::wstring, std::wstring> attributes;
  long count = 0;

  // Expat's UTF-8 of ISO-8859-1 characters, back to one character per byte.
  static void Widen(const XML_Char* text, int length, std::wstring& out) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    for (int i = 0; i < length; ++i) {
      const unsigned char lead = bytes[i];
      if (lead < 0x80 || i + 1 == length) {
        out.push_back(lead);
      } else {
        out.push_back(static_cast<wchar_t>(((lead & 0x1F) << 6) | (bytes[++i] & 0x3F)));
      }
    }
  }
  static void Widen(const XML_Char* text, std::wstring& out) {
    out.clear();
    Widen(text, static_cast<int>(std::char_traits<char>::length(text)), out);
  }

  void EndText() {
    if (text.find_first_not_of(L" \t\r\n") != std::wstring::npos) ++count;
    text.clear();
  }

  void Start(const XML_Char* element, const XML_Char** pairs) {
    EndText();
    Widen(element, name);
    attributes.clear();
    std::wstring key, value;
    for (; *pairs; pairs += 2) {
      Widen(pairs[0], key);
      Widen(pairs[1], value);
      attributes[key] = value;
    }
    if (!path.empty()) path.push_back(L'/');
    path += name;
    ++count;
  }

  void End(const XML_Char* element) {
    EndText();
    Widen(element, name);
    path.erase(path.size() - std::min(path.size(), name.size() + 1));
    ++count;
  }
};

void ExpatSameOutput(benchmark::State& state) {
  const Fixture& fixture = Shared();
  for (auto _ : state) {
    Records records;
    XML_Parser parser = XML_ParserCreate("ISO-8859-1");
    XML_SetUserData(parser, &records);
    XML_SetElementHandler(
        parser,
        [](void* data, const XML_Char* name, const XML_Char** pairs) { static_cast<Records*>(data)->Start(name, pairs); },
        [](void* data, const XML_Char* name) { static_cast<Records*>(data)->End(name); });
    XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* text, int length) {
      Records::Widen(text, length, static_cast<Records*>(data)->text);
    });
    ParseFile(state, parser, fixture.path);
    XML_ParserFree(parser);
    benchmark::DoNotOptimize(records.count);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fixture.size));
}

void ExpatBareParse(benchmark::State& state) {
  const Fixture& fixture = Shared();
  for (auto _ : state) {
    long records = 0;
    XML_Parser parser = XML_ParserCreate("ISO-8859-1");
    XML_SetUserData(parser, &records);
    XML_SetElementHandler(
        parser, [](void* data, const XML_Char*, const XML_Char**) { ++*static_cast<long*>(data); },
        [](void* data, const XML_Char*) { ++*static_cast<long*>(data); });
    XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char*, int) { ++*static_cast<long*>(data); });
    ParseFile(state, parser, fixture.path);
    XML_ParserFree(parser);
    benchmark::DoNotOptimize(records);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fixture.size));
}

BENCHMARK(EngineXMLParser)->Unit(benchmark::kMillisecond);
BENCHMARK(ExpatSameOutput)->Unit(benchmark::kMillisecond);
BENCHMARK(ExpatBareParse)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunWithRatios(argc, argv, {{"EngineXMLParser", "ExpatSameOutput"}, {"EngineXMLParser", "ExpatBareParse"}});
}
