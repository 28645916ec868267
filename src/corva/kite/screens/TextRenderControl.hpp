#pragma once

#include <memory>
#include <string>
#include <vector>

#include "corva/kite/screens/Control.hpp"
#include "corva/math/Dimensions2.hpp"
#include "corva/math/Point2.hpp"

namespace Kite {
class Font;
}

namespace corva::kite {

namespace a3d {
class Animation;
class AnimationRender;
}  // namespace a3d
class Animation3dLoader;
class TextSpotProp;

// Shows a comic: an animation with speech phrases over it. Each phrase is a
// text box shown from its start time of the control's clock, typing itself
// out, and hidden at its end time. Loop sections repeat a stretch of the
// clock until the player clicks the control. Phrases and loops come from the
// phrase file beside the animation; their texts from the language document
// at the phrase id + "/@text".
class TextRenderControl : public Control {
 public:
  // The fonts that phrases name. A font stays alive as long as the loader
  // does: the text boxes keep only its address.
  class BaseFontLoader {
   public:
    virtual ~BaseFontLoader() = default;
    // Empty when there is no font of that name.
    virtual std::shared_ptr<Kite::Font> load_font(const std::string& name) = 0;
  };

  struct ComicsPhrase {
    std::string id;  // the text is at id + "/@text"
    float start = 0.0f;
    float end = 0.0f;
    std::string font;    // empty: the control's default font
    std::string colour;  // "red green blue [alpha]"
    int chars_per_step = 0;
    float step_time = 0.0f;  // 0: the whole text at once
    int align = 0;
    int rect_alignment_hor = 0;
    int rect_alignment_ver = 0;
    math::Point2<int> position;
    math::Dimensions2<int> dimensions;
  };

  struct ComicsLoop {
    float start = 0.0f;
    float end = 0.0f;
  };

  using Phrases = std::vector<std::shared_ptr<ComicsPhrase>>;
  using Loops = std::vector<std::shared_ptr<ComicsLoop>>;
  using PhraseTexts = std::vector<std::shared_ptr<TextSpotProp>>;

  // A free control whose phrases without a font name use Courier New, 12 points.
  explicit TextRenderControl(std::shared_ptr<BaseFontLoader> font_loader);
  // A child of parent that plays the animation file, when there is one, and
  // loads the phrases beside it. Without an animation loader the animation
  // comes from the skin's animation cache. No default font.
  TextRenderControl(Control& parent, std::shared_ptr<BaseFontLoader> font_loader, const std::string& file,
                    std::shared_ptr<Animation3dLoader> animation_loader = nullptr);
  ~TextRenderControl() override;

  // Every keyboard and cursor event, so that a click inside releases a loop.
  EventCatch do_catch_event(events::Event& event) override;
  EventProcessed do_process_event(events::Event& event) override;
  void on_update(float dt) override;
  void on_draw(Kite::Graphics& g) override;

  // A new playing instance of the animation; an empty pointer changes nothing.
  void set_animation(std::shared_ptr<a3d::Animation> animation);
  const std::shared_ptr<a3d::AnimationRender>& animation() const;

  // From the phrase file beside the stored animation file.
  void load_phrases();
  // Replaces phrases and loops by the file's when it exists and is whole,
  // then builds one text box per phrase in place of the earlier ones.
  void load_phrases_from(const std::string& path);
  // Saves the phrases and loops and the language document; shows "Saved".
  // False, with the old file kept and no message, when it cannot be written.
  bool save_phrases(const std::string& path);

  // Back to the start with every phrase hidden.
  void restart();
  // Seeks the clock and the animation; phrases are shown or hidden for t
  // without restarting their appearance.
  void set_time(float t);
  float time() const;
  // -1 for none.
  int current_loop() const;
  void pause();
  void resume();
  // Not 0: the animation is not drawn; the phrases still are.
  void set_animation_hidden(int hidden);
  // The font of phrases without a font name; empty for a child control.
  const std::shared_ptr<Kite::Font>& default_font() const;

  Phrases& phrases();
  Loops& loops();
  const PhraseTexts& phrase_texts() const;

 private:
  struct Impl;
  void build_phrase_texts();
  void switch_phrases();
  void enter_loops();

  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::kite
