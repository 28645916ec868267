#include "corva/kite/screens/EditBox.hpp"

#include <cstdint>
#include <utility>

#include "corva/kite/screens/ToolkitHost.hpp"
#include "corva/kite/screens/skinned_widgets.hpp"
#include "engine/EditListener.hpp"
#include "engine/Graphics.hpp"
#include "engine/WidgetManager.hpp"
#include "platform/code_page.hpp"

namespace corva::kite {

namespace impl {

// The listener of every edit box: finds the box by its widget id. A key for
// a box that is gone is refused; its characters and texts keep the engine's
// answer.
class EBListener : public Kite::EditListener {
 public:
  bool AllowKey(int id, int key) override;
  bool AllowChar(int id, wchar_t character) override;
  bool AllowText(int id, const std::wstring& text) override;
};

}  // namespace impl

namespace {

using EditBoxRegistry = SkinnedWidgetRegistry<EditBox, impl::EBListener>;

EditBoxRegistry& edit_boxes() { return EditBoxRegistry::instance(); }

}  // namespace

bool impl::EBListener::AllowKey(int id, int key) {
  EditBox* box = edit_boxes().find(id);
  return box != nullptr && box->allow_key(key);
}

bool impl::EBListener::AllowChar(int id, wchar_t character) {
  EditBox* box = edit_boxes().find(id);
  return box == nullptr || box->accepts(character);
}

bool impl::EBListener::AllowText(int id, const std::wstring& text) {
  EditBox* box = edit_boxes().find(id);
  return box == nullptr || box->allow_text(text);
}

struct EditBox::Impl {
  Impl(Kite::WidgetContainer& parent, EditBox& owner) : parent(parent, owner) {}

  Kite::Image* background = nullptr;
  std::function<void()> on_change;
  std::function<void()> on_refused;
  bool refused = false;  // during a key: a character of it was refused
  std::wstring last_text;
  ParentLink parent;
};

EditBox::EditBox(Kite::WidgetContainer& parent, const std::string& skin_path)
    : Kite::EditWidget(edit_boxes().next_id(), &edit_boxes().listener),
      impl_(std::make_unique<Impl>(parent, *this)) {
  apply_skin(skin_path);
  edit_boxes().enter(id, this);
  impl_->parent.attach();
}

EditBox::EditBox(Kite::WidgetContainer& parent)
    : Kite::EditWidget(edit_boxes().next_id(), &edit_boxes().listener),
      impl_(std::make_unique<Impl>(parent, *this)) {
  edit_boxes().enter(id, this);
  impl_->parent.attach();
}

EditBox::~EditBox() {
  edit_boxes().remove(id);
  impl_.reset();
}

void EditBox::apply_skin(const std::string& skin_path) {
  ToolkitSkin& skin = toolkit_skin();
  place_by_skin(*this, skin_path);
  SetFont(skin.find_font(skin_path + "/font"), nullptr);
  impl_->background = skin.find_image(skin_path);
  frame_colors_from_skin(*this, impl_->background != nullptr, skin_path);
  color_from_skin(*this, ColorText, skin_path + "/text");
  color_from_skin(*this, ColorSelection, skin_path + "/hilite");
  color_from_skin(*this, ColorSelectedText, skin_path + "/hilite_text");
}

void EditBox::Update() {
  Kite::EditWidget::Update();
  if (Kite::EditWidget::text == impl_->last_text) return;
  // Noted before the call: the handler may replace the text or end the box.
  impl_->last_text = Kite::EditWidget::text;
  if (impl_->on_change) impl_->on_change();
}

void EditBox::Draw(Kite::Graphics* g) {
  if (impl_->background != nullptr) g->DrawImage(impl_->background, 0, 0);
  Kite::EditWidget::Draw(g);
}

void EditBox::KeyChar(wchar_t character) {
  const auto unit = static_cast<wchar_t>(static_cast<std::uint16_t>(character));
  // Control characters (copy, paste, undo, backspace, Enter) are keys, not text.
  const bool typed = unit >= L' ' && unit != 0x7F;
  impl_->refused = false;
  if (!typed || accepts(unit)) Kite::EditWidget::KeyChar(unit);
  // Copied: the handler may replace itself or end the box.
  if (impl_->refused) {
    if (const std::function<void()> handler = impl_->on_refused) handler();
  }
}

bool EditBox::accepts(wchar_t character) {
  const bool allowed = allow_char(character);
  if (!allowed) impl_->refused = true;
  return allowed;
}

bool EditBox::allow_key(int) { return true; }
bool EditBox::allow_char(wchar_t character) { return platform::ansi_code_page_holds(character); }
bool EditBox::allow_text(const std::wstring&) { return true; }

void EditBox::set_on_change(std::function<void()> handler) { impl_->on_change = std::move(handler); }
void EditBox::set_on_refused(std::function<void()> handler) { impl_->on_refused = std::move(handler); }

void EditBox::set_focus() {
  if (manager != nullptr) manager->SetFocus(this);
}

void EditBox::set_background(Kite::Image* image) {
  impl_->background = image;
  MarkDirty();
}

}  // namespace corva::kite
