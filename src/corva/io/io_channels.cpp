/*
 * Holds each log channel as a function-local static, built by the first call, even one from
 * another static's constructor, and reused by later calls.
 */
#include "corva/io/io_channels.hpp"

#include "corva/LogChannel.hpp"

namespace corva::io {

LogChannel& io_error_channel() {
  static LogChannel channel("corva.io", log_channel_error, 0);
  return channel;
}

LogChannel& io_warning_channel() {
  static LogChannel channel("corva.io", log_channel_warning, 0);
  return channel;
}

LogChannel& io_info_channel() {
  static LogChannel channel("corva.io", log_channel_info, 0);
  return channel;
}

}  // namespace corva::io
