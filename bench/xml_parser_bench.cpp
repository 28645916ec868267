// The engine's XML parser against expat on the same generated 5 MB document,
// each reading the file and visiting every element and text.
#include <benchmark/benchmark.h>
#include <expat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/XMLParser.hpp"
#include "ratio_reporter.hpp"
#include "support/TempFolder.hpp"

namespace {

constexpr std::size_t documentSize = 5 << 20;

struct Fixture {
  Fixture() {
    std::string document = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<levels>\n";
    for (int i = 0; document.size() < documentSize; ++i) {
      document += "  <level id=\"" + std::to_string(i) + "\" beach=\"b" + std::to_string(i % 7) +
                  "\" time=\"12.5\" money=\"1500\">\n";
      document += "    <wave delay=\"2\" customers=\"5\" kind=\"tourist\"/>\n";
      document += "    <title>Пляж номер " + std::to_string(i) + " &amp; more</title>\n";
      document += "  </level>\n";
    }
    document += "</levels>\n";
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

void Expat(benchmark::State& state) {
  const Fixture& fixture = Shared();
  std::vector<char> chunk(16384);
  for (auto _ : state) {
    long records = 0;
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetUserData(parser, &records);
    XML_SetElementHandler(
        parser, [](void* data, const XML_Char*, const XML_Char**) { ++*static_cast<long*>(data); },
        [](void* data, const XML_Char*) { ++*static_cast<long*>(data); });
    XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char*, int) { ++*static_cast<long*>(data); });
    std::FILE* file = std::fopen(fixture.path.c_str(), "rb");
    for (std::size_t n; (n = std::fread(chunk.data(), 1, chunk.size(), file)) > 0;)
      if (XML_Parse(parser, chunk.data(), static_cast<int>(n), 0) == XML_STATUS_ERROR) state.SkipWithError("expat failed");
    XML_Parse(parser, nullptr, 0, 1);
    std::fclose(file);
    XML_ParserFree(parser);
    benchmark::DoNotOptimize(records);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fixture.size));
}

BENCHMARK(EngineXMLParser)->Unit(benchmark::kMillisecond);
BENCHMARK(Expat)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunWithRatio(argc, argv, "EngineXMLParser", "Expat"); }
