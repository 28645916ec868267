/*
 * Deep copying of descriptor values: Clone uses the copy constructor, and copying a list clones
 * its elements, so two lists never share one.
 */
#include "engine/DataElement.hpp"

namespace Kite {

std::unique_ptr<DataElement> SingleDataElementW::Clone() const { return std::make_unique<SingleDataElementW>(*this); }

ListDataElement::ListDataElement(const ListDataElement& other) : DataElement(true) { *this = other; }

ListDataElement& ListDataElement::operator=(const ListDataElement& other) {
  // Otherwise clear would empty the source as well.
  if (this == &other) return *this;
  mElements.clear();
  for (const auto& element : other.mElements) mElements.push_back(element->Clone());
  return *this;
}

std::unique_ptr<DataElement> ListDataElement::Clone() const { return std::make_unique<ListDataElement>(*this); }

}  // namespace Kite
