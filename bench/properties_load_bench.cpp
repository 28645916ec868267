// Loading a large properties document into a property manager, against expat
// parsing the same bytes. Our loader reads through the engine's parser, builds
// the node tree and the groups; expat only parses, so the ratio is an upper
// bound of what the parser costs us.

#include <benchmark/benchmark.h>
#include <expat.h>

#include <cstdio>
#include <string>

#include "corva/kite/KitePropertyManager.hpp"
#include "ratio_reporter.hpp"
#include "support/TempFolder.hpp"

namespace {

constexpr std::size_t document_size = 5 * 1024 * 1024;

// Sections of numbered items, each with a handful of typical property texts.
std::string synthetic_document() {
  std::string xml = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n\r\n<root>";
  for (int section = 0; xml.size() < document_size; ++section) {
    xml += "\r\n  <section" + std::to_string(section) + " title=\"Section &amp; more\">";
    for (int item = 0; item < 40; ++item) {
      const std::string n = std::to_string(item);
      xml += "\r\n    <item.\r\n      color=\"255; " + n + "; 0; 255\"\r\n      dimensions=\"" + n +
             "; 64\"\r\n      name=\"\xcf\xf0\xe8\xe2\xe5\xf2 " + n + "\"\r\n      position=\"" + n + "; " + n +
             "\"\r\n      speed=\"0." + n + "\"\r\n      visible=\"true\"\r\n    />";
    }
    xml += "\r\n  </section" + std::to_string(section) + ">";
  }
  return xml + "\r\n</root>";
}

// The document in a folder of its own, removed at the end of the run.
class DocumentFile {
 public:
  DocumentFile() : bytes(synthetic_document()) { test_support::write_file(path(), bytes); }

  std::string path() const { return folder_.file("properties.xml"); }

  std::string bytes;

 private:
  test_support::TempFolder folder_;
};

const DocumentFile& document() {
  static const DocumentFile file;
  return file;
}

void BM_PropertyManagerLoad(benchmark::State& state) {
  const std::string path = document().path();
  for (auto _ : state) {
    corva::kite::KitePropertyManager manager;
    manager.open(path);
    benchmark::DoNotOptimize(manager.groups().size());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * document().bytes.size()));
}

void XMLCALL count_element(void* user_data, const XML_Char*, const XML_Char** attributes) {
  auto* count = static_cast<std::size_t*>(user_data);
  for (; *attributes != nullptr; attributes += 2) {
    ++*count;
  }
}

void BM_ExpatParse(benchmark::State& state) {
  const std::string& bytes = document().bytes;
  for (auto _ : state) {
    std::size_t attributes = 0;
    XML_Parser parser = XML_ParserCreate("ISO-8859-1");  // expat knows no windows-1251; bytes map one to one
    XML_SetUserData(parser, &attributes);
    XML_SetStartElementHandler(parser, count_element);
    if (XML_Parse(parser, bytes.data(), static_cast<int>(bytes.size()), XML_TRUE) != XML_STATUS_OK) {
      state.SkipWithError(XML_ErrorString(XML_GetErrorCode(parser)));
    }
    XML_ParserFree(parser);
    benchmark::DoNotOptimize(attributes);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

BENCHMARK(BM_PropertyManagerLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpatParse)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  std::printf("document: %zu bytes\n", document().bytes.size());
  return RunWithRatio(argc, argv, "BM_PropertyManagerLoad", "BM_ExpatParse");
}
