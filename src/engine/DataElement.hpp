#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Kite {

// A value of the font descriptor language: a token or a parenthesised list of
// values.
class DataElement {
 public:
  explicit DataElement(bool isList) : mIsList(isList) {}
  virtual ~DataElement() = default;
  DataElement& operator=(const DataElement&) = delete;

  // A deep copy owned by the caller.
  virtual std::unique_ptr<DataElement> Clone() const = 0;

  const bool mIsList;

 protected:
  DataElement(const DataElement&) = default;
};

// One token, as it stood in the command after escapes were applied; a quoted
// token keeps its quotes until it is unquoted. Never empty.
class SingleDataElementW : public DataElement {
 public:
  explicit SingleDataElementW(std::wstring text = {}) : DataElement(false), mText(std::move(text)) {}
  std::unique_ptr<DataElement> Clone() const override;

  std::wstring mText;
};

class ListDataElement : public DataElement {
 public:
  ListDataElement() : DataElement(true) {}
  ListDataElement(const ListDataElement& other);
  // Replaces the elements by copies of the other's.
  ListDataElement& operator=(const ListDataElement& other);
  std::unique_ptr<DataElement> Clone() const override;

  std::vector<std::unique_ptr<DataElement>> mElements;
};

}  // namespace Kite
