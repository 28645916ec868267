/*
 * Writes the trace's markup to a log channel, one line per call, with type names escaped so that
 * template brackets cannot be taken for tags.
 */
#include "corva/io/object_trace.hpp"

#include "corva/LogChannel.hpp"
#include "corva/replace_all.hpp"

namespace corva::io {

// "List<int>" becomes "List&lt;int&gt;".
std::string escape_factory_name(const std::string& name) {
  std::string escaped = name;
  replace_all(escaped, "<", "&lt;");
  replace_all(escaped, ">", "&gt;");
  return escaped;
}

void trace_object_begin(LogChannel& channel, const char* factory_name) {
  // A null name is traced as an empty tag.
  channel << "<object tag=\"" << escape_factory_name(factory_name ? factory_name : "") << "\">" << std::endl;
}

void trace_object_end(LogChannel& channel) { channel << "</object>" << std::endl; }

void trace_reference(LogChannel& channel) { channel << "<reference/>" << std::endl; }

}  // namespace corva::io
