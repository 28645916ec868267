#pragma once

#include <functional>

namespace corva::io {
class IStream;
}

namespace corva::kite::a3d {

// Runs read over the stream as one file: any stream failure while it runs
// (data cut short, a count or length the data cannot hold, a reference the
// stream refuses) raises std::runtime_error "Cannot read <what>: " and the
// stream's description of it ("the data ends early: " first when it does). An empty file is read as nothing. The stream's
// exception mask is the caller's again afterwards.
void read_whole_file(io::IStream& stream, const char* what, const std::function<void()>& read);

}  // namespace corva::kite::a3d
