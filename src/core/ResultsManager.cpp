#include "core/ResultsManager.hpp"

#include <exception>

#include "core/LevelResultI.hpp"
#include "core/save_types.hpp"
#include "corva/File.hpp"
#include "corva/io/IFStream.hpp"
#include "corva/io/containers.hpp"
#include "corva/io/counted_references.hpp"
#include "corva/kite/app_paths.hpp"
#include "corva/paths.hpp"

namespace corva::tidewell::core {

namespace {

using corva::io::Stream;

// The fewest bytes of a stored table entry: the ignored int32 and the name's
// length.
constexpr std::size_t min_entry_size = 8;
// The fewest bytes of a stored table: its key's length and its entry count.
constexpr std::size_t min_table_size = 8;

ResultsManager::Table read_table(corva::io::IStream& stream) {
  ResultsManager::Table table;
  std::int32_t count = 0;
  if (!corva::io::read_container_count(stream, min_entry_size, corva::io::CountForm::plain, count)) return table;
  for (std::int32_t index = 0; index < count; ++index) {
    std::int32_t ignored = 0;
    std::string name;
    std::shared_ptr<LevelResultI> result;
    stream >> ignored >> name >> result;
    if (stream.failed()) break;
    // A result whose class has no factory was skipped; an entry without a
    // result cannot be ordered, so it is left out.
    if (result) table.emplace(std::move(name), std::move(result));
  }
  return table;
}

}  // namespace

struct ResultsManager::Impl {
  std::string path;
  std::int32_t limit = 0;
  Tables tables;
};

bool ResultsManager::BestFirst::operator()(const ResultEntry& a, const ResultEntry& b) const {
  return b.result()->less(*a.result());
}

ResultsManager::ResultsManager(const std::string& relative_path, std::int32_t limit)
    : impl_(std::make_unique<Impl>()) {
  link_save_types();
  impl_->path = corva::kite::product_path(relative_path);
  impl_->limit = limit;
  corva::create_path_directories(impl_->path);
  load();
}

ResultsManager::~ResultsManager() = default;

bool ResultsManager::load() {
  if (!corva::file_exists(impl_->path.c_str())) return false;
  try {
    corva::io::IFStream stream(impl_->path.c_str(), 0, Stream::badbit);
    if (!stream.is_open()) return false;
    stream.exceptions(Stream::badbit | Stream::failbit);
    std::int32_t version = 0;
    corva::io::read_int32(stream, version);
    impl_->tables.clear();
    std::int32_t count = 0;
    if (!corva::io::read_container_count(stream, min_table_size, corva::io::CountForm::plain, count)) return false;
    for (std::int32_t index = 0; index < count; ++index) {
      std::string key;
      stream >> key;
      Table table = read_table(stream);
      if (stream.failed()) break;
      impl_->tables.insert_or_assign(std::move(key), std::move(table));
    }
    return !stream.failed();
  } catch (const std::exception&) {
    return false;
  }
}

const std::string& ResultsManager::path() const { return impl_->path; }

std::int32_t ResultsManager::limit() const { return impl_->limit; }

const ResultsManager::Tables& ResultsManager::tables() const { return impl_->tables; }

}  // namespace corva::tidewell::core
