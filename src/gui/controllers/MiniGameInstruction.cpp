/*
 * Builds a framed label around one line of text and draws it. The constructor does the measuring:
 * the text gets its font and its string before its dimensions are asked for, and these with the
 * skin's offset give the control's size. Drawing then fits the frame to that size.
 */
#include "gui/controllers/MiniGameInstruction.hpp"

#include "corva/Exception.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/screens/StringSpot.hpp"
#include "engine/Graphics.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/controllers/minigame_loading.hpp"

namespace corva::tidewell::gui {

struct MiniGameInstruction::Impl {
  std::shared_ptr<Kite::MemoryImage> frame;
  kite::StringSpot text;
};

MiniGameInstruction::MiniGameInstruction(const std::wstring& text) : impl_(std::make_unique<Impl>()) {
  impl_->frame = minigame_element_image(skin_path, {});
  kite::Skin* skin = kite::skin();
  if (!impl_->frame || skin == nullptr)
    raise_runtime_error(CORVA_HERE, "The mini-games' instruction needs its frame picture and the skins");
  impl_->text.set_font(skin->font_by_id(std::string(skin_path) + "/font"));
  impl_->text.set_color(skin->color(skin_path));
  impl_->text.set_text(text);
  // The frame reaches as far beyond the text on the right and below as the
  // offset puts the text in from the left and the top.
  const math::Vector2<int> inset = skin->offset(skin_path);
  const math::Dimensions2<int> line = impl_->text.text_dimensions();
  impl_->text.set_dimensions(line);
  impl_->text.set_position({inset.x, inset.y});
  // A line of 100 by 20 with an offset of (8, 5) makes a label of 116 by 30.
  set_dimensions({line.width + 2 * inset.x, line.height + 2 * inset.y});
}

MiniGameInstruction::~MiniGameInstruction() = default;

const std::wstring& MiniGameInstruction::text() const { return impl_->text.text(); }

void MiniGameInstruction::on_draw(Kite::Graphics& g) {
  const math::Dimensions2<int> size = dimensions();
  // The frame is drawn first so that the text lies on top of it.
  g.DrawImageBox(Kite::Rect(0, 0, size.width, size.height), impl_->frame.get());
  impl_->text.draw(&g);
}

}  // namespace corva::tidewell::gui
