#include "gui/controls/TutorialSubjects.hpp"

#include "corva/kite/screens/Control.hpp"
#include "engine/Widget.hpp"

namespace corva::tidewell::gui {

// What the card holds lies on it: only a balloon draws past its edges.
void TutorialSubjects::crowded_card(kite::Control& card, const Box& screen) {
  may_stand_aside = true;
  reach = screen;
  owner = &card;
  card.widget().clip = false;
}

}  // namespace corva::tidewell::gui
