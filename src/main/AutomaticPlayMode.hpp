#pragma once

namespace corva::tidewell {

// What the unattended run plays (AutomaticPlayRun): the first level, the
// campaign to its end, or the campaign over and over.
enum class AutomaticPlayMode { first_level, campaign, loop };

}  // namespace corva::tidewell
