/*
 * Ties a TextSpot to a language text and to named properties, and lets the text be edited in
 * place. read_properties registers a small updater for each property, and the updaters pass values
 * on to the spot or to the gradual appearance. The text takes another path: refresh_text copies it
 * from the skin into the spot, and the editing object comes back to refresh_text through a
 * callback the constructor sets. Key, character and cursor calls are handed straight to that
 * editing object. The font loader must outlast the spot's use of a file font, because the spot is
 * given a bare pointer.
 */
#include "corva/kite/screens/TextSpotProp.hpp"

#include <utility>

#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/RectanglePropertyHolderBase.hpp"
#include "corva/kite/ValueSelecterRegistry.hpp"
#include "corva/kite/kite_property_text.hpp"
#include "corva/kite/properties/Properties.hpp"
#include "corva/kite/properties/Property.hpp"
#include "corva/kite/properties/PropertyValueUpdater.hpp"
#include "corva/kite/properties/StringListPropertyValueSelecter.hpp"
#include "corva/kite/screens/Control.hpp"
#include "corva/kite/screens/GradualAppearance.hpp"
#include "corva/kite/screens/LanguageTextEditing.hpp"
#include "corva/kite/screens/PropertySpotHolder.hpp"
#include "corva/kite/screens/TextSpot.hpp"
#include "corva/kite/screens/ToolkitHost.hpp"

namespace corva::kite {

namespace {

using properties::make_property_value_updater;

// Shared by the whole program and null until set_font_chooser is called; while it is null,
// read_properties registers no chooser for "font".
std::shared_ptr<properties::PropertyValueSelecter> font_chooser;

// A resource font of that id, else a font made from that file; the loader
// keeps the last file font it made alive.
class UniversalFontLoader : public TextSpotProp::FontLoader {
 public:
  // The resource fonts are asked first, so a resource whose id equals a file name hides that file.
  Kite::Font* load(const std::string& name) override {
    if (Kite::Font* resource = toolkit_skin().find_font(name)) return resource;
    std::shared_ptr<Kite::Font> file_font = toolkit_skin().load_font_file(name);
    if (!file_font) return nullptr;
    // Drops the hold on the previous file font, so a returned file font is good until the next one
    // loads. A failed load returns before this line and leaves the font in use alive.
    file_font_ = std::move(file_font);
    return file_font_.get();
  }

 private:
  // Owns what load hands out as a bare pointer. A later load that finds a resource font leaves it
  // in place.
  std::shared_ptr<Kite::Font> file_font_;
};

std::shared_ptr<properties::PropertyValueSelecter> three_choices(const char* a, const char* b, const char* c) {
  return std::make_shared<properties::StringListPropertyValueSelecter>(std::vector<std::string>{a, b, c});
}

// The index of the text among the three, or -1 for any other text.
int choice_index(const std::string& text, const char* first, const char* second, const char* third) {
  if (text == first) return 0;
  if (text == second) return 1;
  if (text == third) return 2;
  return -1;
}

// An updater of a three-way alignment: other texts change nothing.
properties::PropertyHolder::Updater alignment_updater(std::function<void(int)> set, const char* first,
                                                      const char* second, const char* third) {
  // The updater outlives this call, so it copies `set` and the three pointers. The characters are
  // not copied, so the choices must live as long as the updater does, as string literals do.
  return make_property_value_updater<const std::string&>([=](const std::string& text) {
    const int index = choice_index(text, first, second, third);
    // With "left", "center" and "right", the text "center" calls set(1), while "middle" gives -1
    // and the alignment stays as it was.
    if (index >= 0) set(index);
  });
}

}  // namespace

// ---- Undo and redo of edited texts --------------------------------------------

void TextSpotProp::UndoRedo::push(const std::wstring& text) {
  // After push("a") and push("ab") the undo stack holds "a" and "ab", and the redo stack just
  // "ab". An undo then returns "ab" and leaves it on the redo stack twice.
  undo_.push(text);
  redo_ = {};
  redo_.push(text);
}

std::wstring TextSpotProp::UndoRedo::undo() {
  // last_restored_ starts out empty, so an undo before anything was pushed gives an empty text.
  if (undo_.empty()) return last_restored_;
  last_restored_ = undo_.top();
  redo_.push(last_restored_);
  undo_.pop();
  return last_restored_;
}

std::wstring TextSpotProp::UndoRedo::redo() {
  if (redo_.empty()) return last_restored_;
  last_restored_ = redo_.top();
  undo_.push(last_restored_);
  redo_.pop();
  return last_restored_;
}

// ---- The text spot --------------------------------------------------------------

struct TextSpotProp::Impl {
  // Members are built in the order they are declared, not as listed here. Both holders are given
  // the constructor's parameter holder_name; the member of that name does not exist yet when they
  // are built. owner_refresh is still empty at this point, so the refresh callback must not run
  // until the outer constructor has filled it.
  Impl(Control* parent, const std::string& holder_name, std::shared_ptr<FontLoader> loader, const std::string& text_id,
       const std::string& rect_manager_id, const std::string& property_manager_id)
      : spot(std::make_shared<TextSpot>()),
        font_loader(std::move(loader)),
        editing([this] { owner_refresh(); }, [this] { return spot->text().size(); }, false),
        rect_holder(*spot, parent, holder_name, false, rect_manager_id),
        property_holder(holder_name, property_manager_id),
        holder_name(holder_name) {
    editing.set_text_id(text_id);
  }

  // Declared first because the editing callbacks and rect_holder refer to it: it is built before
  // them and destroyed after them.
  std::shared_ptr<TextSpot> spot;
  std::shared_ptr<FontLoader> font_loader;
  std::function<void()> owner_refresh;
  // Before the holders: their registration with the editor refers to it.
  LanguageTextEditing editing;
  PropertySpotHolder rect_holder;
  KitePropertyHolder property_holder;
  std::string holder_name;
  // Holds the step settings and the count of shown characters, but no spot: the spot is passed in
  // with the calls that need one.
  GradualAppearance appearance;
};

// The null loader makes read_properties create a UniversalFontLoader.
TextSpotProp::TextSpotProp(Control* parent, const std::string& holder_name, const std::string& text_id,
                           const std::string& rect_manager_id, const std::string& property_manager_id)
    : TextSpotProp(parent, holder_name, nullptr, text_id, rect_manager_id, property_manager_id) {}

TextSpotProp::TextSpotProp(Control* parent, const std::string& holder_name, std::shared_ptr<FontLoader> font_loader,
                           const std::string& text_id, const std::string& rect_manager_id,
                           const std::string& property_manager_id)
    : impl_(std::make_unique<Impl>(parent, holder_name, std::move(font_loader), text_id, rect_manager_id,
                                   property_manager_id)) {
  // Set before read_properties, which connects the editing to the rectangle holder. The captured
  // `this` stays right because the object can be neither copied nor moved.
  impl_->owner_refresh = [this] { refresh_text(); };
  read_properties();
}

// Runs while impl_ is still whole, so the editing can still reach the spot and the refresh
// callback.
TextSpotProp::~TextSpotProp() { impl_->editing.stop_editing(); }

// The updaters capture Impl, the spot or `this` by reference. That works because the holders they
// are registered with are members of the same Impl and are destroyed before the spot.
void TextSpotProp::read_properties() {
  Impl& d = *impl_;
  TextSpot& spot = *d.spot;
  if (!d.font_loader) d.font_loader = std::make_shared<UniversalFontLoader>();
  d.property_holder.value_text("font", "",
                               make_property_value_updater<const std::string&>([&d](const std::string& name) {
                                 // A name the loader cannot turn into a font leaves the spot with
                                 // the font it had.
                                 if (Kite::Font* font = d.font_loader->load(name)) d.spot->set_font(font);
                               }));
  d.property_holder.get_color(
      "color", Kite::Color(0, 0, 0, 255),
      make_property_value_updater<const Kite::Color&>([&spot](const Kite::Color& color) { spot.set_color(color); }));
  d.property_holder.value_text("align", "left",
                               alignment_updater([&spot](int a) { spot.set_align(a); }, "left", "center", "right"));
  d.rect_holder.value_text(
      "rect_alignment_hor", "left",
      alignment_updater([&spot](int a) { spot.set_rect_alignment_hor(a); }, "left", "center", "right"));
  d.rect_holder.value_text(
      "rect_alignment_ver", "top",
      alignment_updater([&spot](int a) { spot.set_rect_alignment_ver(a); }, "top", "center", "bottom"));
  d.editing.listen_to(d.rect_holder);
  // Without a registry no choosers are offered, but the properties are read and updated just the
  // same.
  if (ValueSelecterRegistry* choosers = value_selecter_registry()) {
    if (font_chooser) choosers->set(d.holder_name, "font", font_chooser);
    // These lists repeat the words the alignment updaters accept. A word added here alone could be
    // chosen but would change nothing.
    choosers->set(d.holder_name, "rect_alignment_hor", three_choices("left", "center", "right"));
    choosers->set(d.holder_name, "rect_alignment_ver", three_choices("top", "center", "bottom"));
    choosers->set(d.holder_name, "align", three_choices("left", "center", "right"));
  }
  // The step size and the step time arrive as separate properties but are set as a pair, so each
  // updater passes the other half back as it stands. This lets them come in either order.
  d.property_holder.get_int("chars_per_time", 0, make_property_value_updater<int>([this](int chars) {
                              set_appearance(chars, impl_->appearance.step_time());
                              restart_appearance();
                            }));
  d.property_holder.get_float("time_appear", 0.0f, make_property_value_updater<float>([this](float time) {
                                set_appearance(impl_->appearance.chars_per_step(), time);
                                restart_appearance();
                              }));
  refresh_text();
}

TextSpot& TextSpotProp::spot() const { return *impl_->spot; }
const std::string& TextSpotProp::text_id() const { return impl_->editing.text_id(); }

void TextSpotProp::set_text_id(const std::string& text_id) {
  LanguageTextEditing& editing = impl_->editing;
  // The same id again neither ends an edit nor restarts the appearance.
  if (text_id == editing.text_id()) return;
  if (editing.is_editing() && !editing.text_id().empty()) {
    // Must come before the new id is set, since the edit being ended belongs to the text at the
    // old one.
    editing.stop_editing();
    // A position in the old text means nothing in the new one.
    editing.set_cursor(-1);
  }
  editing.set_text_id(text_id);
  refresh_text();
  restart_appearance();
}

void TextSpotProp::refresh_text() {
  const std::string& id = impl_->editing.text_id();
  // With no id the spot keeps the text it has.
  if (id.empty()) return;
  ToolkitSkin& skin = toolkit_skin();
  // With the application's host and no skin loaded, set_text stores nothing, and the line below
  // then shows the id itself.
  if (!skin.has_text(id)) skin.set_text(id, L"");
  impl_->spot->set_text(skin.text(id));
}

// Changes the settings alone; the property updaters call restart_appearance after it to begin
// again with the new values.
void TextSpotProp::set_appearance(int chars_per_step, float step_time) {
  impl_->appearance.set(chars_per_step, step_time);
}

void TextSpotProp::restart_appearance() { impl_->appearance.restart(*impl_->spot); }
void TextSpotProp::update(float dt) { impl_->appearance.update(*impl_->spot, dt); }
bool TextSpotProp::is_complete() const { return impl_->appearance.is_complete(*impl_->spot); }
int TextSpotProp::shown_count() const { return impl_->appearance.shown_count(); }
int TextSpotProp::chars_per_time() const { return impl_->appearance.chars_per_step(); }
float TextSpotProp::time_appear() const { return impl_->appearance.step_time(); }
void TextSpotProp::set_on_text_changed(std::function<void()> callback) {
  impl_->spot->set_on_text_changed(std::move(callback));
}
RectanglePropertyHolderBase& TextSpotProp::rect_holder() const { return impl_->rect_holder; }
KitePropertyHolder& TextSpotProp::property_holder() const { return impl_->property_holder; }
const std::shared_ptr<TextSpotProp::UndoRedo>& TextSpotProp::history() const { return impl_->editing.history(); }
int TextSpotProp::cursor() const { return impl_->editing.cursor(); }
void TextSpotProp::set_cursor(int cursor) { impl_->editing.set_cursor(cursor); }
bool TextSpotProp::is_editing() const { return impl_->editing.is_editing(); }
void TextSpotProp::set_editing(bool editing) { impl_->editing.set_editing(editing); }
void TextSpotProp::on_selected() { impl_->editing.select(); }
void TextSpotProp::on_deselected() { impl_->editing.deselect(); }
void TextSpotProp::on_char(int character, bool ctrl) { impl_->editing.type(character, ctrl); }
void TextSpotProp::on_key_down(int key, bool ctrl, bool shift) { impl_->editing.key_down(key, ctrl, shift); }

void TextSpotProp::set_font_chooser(std::shared_ptr<properties::PropertyValueSelecter> chooser) {
  font_chooser = std::move(chooser);
}

}  // namespace corva::kite
