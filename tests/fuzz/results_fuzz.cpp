// The level results file read as the session reads it when it starts.
#include <cstdlib>
#include <cstdint>

#include "core/ResultsManager.hpp"
#include "corva/kite/app_paths.hpp"
#include "fuzz/fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_support::use_private_product_folder();
  const std::string relative_path = "saves/results.bin";
  test_support::write_file(corva::kite::product_path(relative_path),
                           std::string(reinterpret_cast<const char*>(data), size));
  corva::tidewell::core::ResultsManager results(relative_path, 10);
  return 0;
}
