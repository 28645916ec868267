#pragma once

#include <functional>
#include <memory>
#include <string>

#include "gui/screens/BasicModalScreen.hpp"

namespace corva::kite {
class TextRenderControl;
}

namespace corva::tidewell::gui {

// Plays one story: a full-screen comic (a story animation with timed text
// balloons from the phrase file beside it), an optional decorative top
// animation and, when asked, a second story straight after the first. The
// animation loads in the background; meanwhile the change-screen waiting
// screen is shown above. The story ends when it has played, or when the
// player releases the mouse button or presses the space bar; then the
// creator's finish handler runs, once.
class StoryScreen : public BasicModalScreen {
 public:
  // The id is a path relative to the data folders (the language folder's
  // file first); an id naming no file makes a story that finishes as soon
  // as it is shown.
  StoryScreen(ScreenSystem& system, const std::string& story_id);
  ~StoryScreen() override;

  // Usually pops the story screen and goes on.
  void set_on_finish(std::function<void()> handler);
  // The story played, alone, once this one's animation has ended.
  void set_next_story(const std::string& story_id);

  void on_activated() override;
  void calculate() override;
  void on_draw(Kite::Graphics& g) override;

  // Empty when the id named no file.
  const std::string& story_path() const;
  // Null until the story animation has loaded.
  kite::TextRenderControl* comic() const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

std::unique_ptr<StoryScreen> create_story_screen(ScreenSystem& system, const std::string& story_id);

}  // namespace corva::tidewell::gui
