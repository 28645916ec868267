#pragma once

#include <string>

#include "corva/Exception.hpp"

namespace corva::io {

namespace detail {
// Constructed before the TextualErrorInfo base that points into it.
struct OwnedText {
  std::string text;
};
}  // namespace detail

// A TextualErrorInfo that keeps its own text, for texts made at run time
// (lengths, ids, type names).
class OwnedTextErrorInfo : private detail::OwnedText, public TextualErrorInfo {
 public:
  explicit OwnedTextErrorInfo(std::string text, const ErrorInfo* cause = nullptr)
      : detail::OwnedText{std::move(text)}, TextualErrorInfo(detail::OwnedText::text.c_str(), cause) {}

  OwnedTextErrorInfo(const OwnedTextErrorInfo&) = delete;
  OwnedTextErrorInfo& operator=(const OwnedTextErrorInfo&) = delete;
};

}  // namespace corva::io
