/*
 * Swaps the C runtime's random state for the sequence's own on entry; on exit, saves the progress
 * made before restoring the outer state.
 */
#include "gui/renderers/OwnRandomSequence.hpp"

#include "platform/crt_random.hpp"

namespace corva::tidewell::gui {

OwnRandomSequence::Entered::Entered(OwnRandomSequence& sequence)
    : sequence_(sequence), outer_state_(platform::crt_rand_state()) {
  platform::crt_srand(sequence_.state_);
}

OwnRandomSequence::Entered::~Entered() {
  sequence_.state_ = platform::crt_rand_state();
  platform::crt_srand(outer_state_);
}

}  // namespace corva::tidewell::gui
