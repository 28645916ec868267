#pragma once

#include <string>

namespace corva {
class LogChannel;
}

// The trace of an output object stream: one line of markup per object
// reference, nested as the objects are, on the object trace channel
// (corva::object_trace_channel(), which discards its text).
namespace corva::io {

// Every "<" becomes "&lt;", then every ">" becomes "&gt;"; nothing else changes.
std::string escape_factory_name(const std::string& name);

// <object tag="escaped name">
void trace_object_begin(LogChannel& channel, const char* factory_name);
// </object>
void trace_object_end(LogChannel& channel);
// <reference/>: a reference without body (null, or an object already written).
void trace_reference(LogChannel& channel);

}  // namespace corva::io
