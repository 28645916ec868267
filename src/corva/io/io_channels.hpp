#pragma once

namespace corva {
class LogChannel;
}

// The three "corva.io" log channels of files and object streams (they share
// one level record). Made on first use, so that any static may log to them.
namespace corva::io {

LogChannel& io_error_channel();
// Open failures of files opened for reading, skipped objects.
LogChannel& io_warning_channel();
// File openings.
LogChannel& io_info_channel();

}  // namespace corva::io
