/*
 * Copies one upgrade node into plain members through a holder that lives only as long as the
 * constructor runs, so the finished object keeps no tie to the document.
 */
#include "core/DecorUpgrade.hpp"

#include "core/read_once.hpp"
#include "corva/kite/KitePropertyHolder.hpp"

namespace corva::tidewell::core {

DecorUpgrade::DecorUpgrade(int index, const std::string& group, const std::string& holder_path,
                           const std::string& document_id)
    : index_(index), group_(group) {
  kite::KitePropertyHolder holder(holder_path, document_id);
  decor_id_ = holder.value_text("decor_id", "");
  price_ = holder.get_int("price", 0);
  available_from_level_ = holder.value_text("available_from_level", "");
  experience_ = read_int_as_unsigned(holder, "experience", 0);
}

}  // namespace corva::tidewell::core
