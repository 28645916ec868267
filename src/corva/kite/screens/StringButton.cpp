/*
 * Renders a label into one picture per button state and draws the picture that fits the current
 * state. Property updaters that affect the look store their value and clear up_to_date; the next
 * drawing or state change then calls rebuild, which fits the text and renders the pictures anew.
 * Setting a label rebuilds at once. With auto_resize_by_content, rendering also resizes the button
 * and writes the new size back to its stored property.
 */
#include "corva/kite/screens/StringButton.hpp"

#include <algorithm>
#include <utility>

#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/ValueSelecterRegistry.hpp"
#include "corva/kite/kite_property_text.hpp"
#include "corva/kite/properties/Properties.hpp"
#include "corva/kite/properties/Property.hpp"
#include "corva/kite/properties/PropertyValueUpdater.hpp"
#include "corva/kite/properties/StringListPropertyValueSelecter.hpp"
#include "corva/kite/screens/ControlPropertyHolder.hpp"
#include "corva/kite/screens/LanguageTextEditing.hpp"
#include "corva/kite/screens/PushButtonLook.hpp"
#include "corva/kite/screens/StringButtonFontLoader.hpp"
#include "corva/kite/screens/TextSpot.hpp"
#include "corva/kite/screens/ToolkitHost.hpp"
#include "corva/kite/screens/text_fitting.hpp"
#include "engine/Font.hpp"
#include "engine/Graphics.hpp"
#include "engine/Image.hpp"
#include "engine/MemoryImage.hpp"

namespace corva::kite {

namespace {

using properties::make_property_value_updater;

constexpr const char* default_sound_path = "data/sounds/buttons/simple_button_%state%";
// A label kept on one line is not drawn smaller than this share of its
// font's size: past it, the label is cut instead.
constexpr double smallest_one_line_scale = 0.6;

// The fonts of one button, found among the skin's font resources.
class ResourceFontLoader : public StringButtonFontLoader {
 public:
  explicit ResourceFontLoader(StringButton& button) : button_(button) {}

  void load_normal_font(const std::string& name) override { button_.set_normal_font(find(name)); }
  void load_active_font(const std::string& name) override { button_.set_active_font(find(name)); }
  void load_disabled_font(const std::string& name) override { button_.set_disabled_font(find(name)); }

 private:
  static Kite::Font* find(const std::string& name) { return toolkit_skin().find_font(name); }

  // The button owns the look that holds this loader, so the reference stays valid as long as no
  // copy of the shared pointer outlives the button.
  StringButton& button_;
};

std::shared_ptr<properties::PropertyValueSelecter> choices(std::vector<std::string> values) {
  return std::make_shared<properties::StringListPropertyValueSelecter>(std::move(values));
}

}  // namespace

// Holds the inputs of rendering together with its results. Each rebuild discards the pictures,
// current, the one-line fonts and the drop; the settings survive it.
struct StringButton::Look {
  std::array<std::unique_ptr<Kite::MemoryImage>, 4> pictures;  // by state index
  std::shared_ptr<Kite::Image> back_image;
  math::Vector2<int> back_offset;
  // Points into pictures and owns nothing, so it must be reset whenever they are replaced.
  Kite::MemoryImage* current = nullptr;
  // The three style fonts are borrowed; only the scaled copies in one_line_fonts are owned.
  Kite::Font* normal_font = nullptr;
  Kite::Font* active_font = nullptr;
  Kite::Font* disabled_font = nullptr;
  // Black applies while no style has been read; a style that lacks a colour gives white instead.
  Kite::Color normal_color{0, 0, 0, 255};
  Kite::Color active_color{0, 0, 0, 255};
  Kite::Color disabled_color{0, 0, 0, 255};
  float on_select_scale = 0.95f;
  TextSpot text_spot;
  std::wstring label;  // whole; a label kept on one line may show cut
  // The fonts of a label too wide for its one line, scaled down (normal,
  // active, disabled); empty while it fits at the style's size.
  std::array<std::unique_ptr<Kite::Font>, 3> one_line_fonts;
  int one_line_drop = 0;  // keeps the smaller line's middle where the style's size has it
  int one_line_margin = 0;  // kept free at each side of a label kept on one line
  bool up_to_date = false;
  bool one_line = false;
  bool auto_resize_by_content = false;
  bool use_by_mask = false;
  // Kept as text because the default of auto_resize_by_content is derived from it.
  std::string align_text;
  float angle = 0.0f;
  std::shared_ptr<StringButtonFontLoader> font_loader;
};

StringButton::StringButton(Control& parent, const std::string& skin_path, const std::string& label_path)
    : BasicButton(parent, skin_path),
      look_(std::make_unique<Look>()),
      editing_(std::make_unique<LanguageTextEditing>([this] { reload_label(); },
                                                     [this] { return look_->text_spot.text().size(); }, true)),
      holder_(std::make_unique<KitePropertyHolder>(skin_path, lang_property_manager_id)) {
  // Must come before reload_label, which takes its path from the editing.
  editing_->set_text_id(label_path);
  read_properties(toolkit_skin().value(skin_path, "button_style", ""));
  // Runs last, so the text under label_path replaces a label found under "@label"; with an empty
  // path that label stays.
  reload_label();
}

// The holders go first so that no edit reaches a half-destroyed button.
StringButton::~StringButton() {
  editing_->stop_editing();
  // The style holder was obtained from holder_, so it is released before it.
  style_holder_.reset();
  holder_.reset();
}

void StringButton::read_properties(const std::string& style_name) {
  // Must exist before read_style, whose updaters keep a reference to it, and must not be replaced
  // while those updaters can still run.
  look_->font_loader = std::make_shared<ResourceFontLoader>(*this);
  if (ValueSelecterRegistry* choosers = value_selecter_registry()) {
    choosers->set(name(), "align", choices({"left", "center", "right"}));
    choosers->set(name(), "auto_resize_by_content", choices({"true", "false"}));
    choosers->set(name(), "one_line", choices({"true", "false"}));
  }
  read_layout();
  // A style name passed in wins, and the holder's own property is asked only when that name is
  // empty. If both are empty, no style is read and the fonts stay as they were.
  const std::string style = style_name.empty() ? holder_->value_text("button_style", "") : style_name;
  if (!style.empty()) style_holder_ = holder_->child_holder("button_style", style);
  if (style_holder_) read_style();
  ToolkitSkin& skin = toolkit_skin();
  const std::string label_key = name() + "/@label";
  // Comes after layout and style because set_label rebuilds at once and needs their fonts, colours
  // and size.
  if (skin.has_text(label_key)) set_label(skin.text(label_key));
  if (ControlPropertyHolder* rectangle = property_holder()) editing_->listen_to(*rectangle);
}

void StringButton::read_layout() {
  KitePropertyHolder& holder = *holder_;
  // The updaters keep this reference after the call. It stays valid because the look is allocated
  // once, in the constructor, and the destructor drops the holders first.
  Look& look = *look_;
  holder.get_vector("back_offset", look.back_offset,
                    make_property_value_updater<const math::Vector2<int>&>([&look](const math::Vector2<int>& offset) {
                      look.back_offset = offset;
                      look.up_to_date = false;
                    }));
  holder.get_dimensions(
      "dimensions", {50, 50},
      make_property_value_updater<const math::Dimensions2<int>&>([this](const math::Dimensions2<int>& dimensions) {
        set_dimensions(dimensions);
        look_->text_spot.set_dimensions(dimensions);
        look_->up_to_date = false;
      }));
  // The one layout updater that leaves up_to_date alone: only hit_test reads the flag, so the
  // pictures do not depend on it.
  holder.get_bool("use_by_mask", false,
                  make_property_value_updater<bool>([&look](bool by_mask) { look.use_by_mask = by_mask; }));
  bind_look_changing_text("align", "left", &StringButton::set_align);
  // The default follows the alignment: "center" gives false and any other text true, so a centred
  // label keeps the button's own size unless the property says otherwise. The alignment must
  // therefore be bound before this line.
  holder.get_bool("auto_resize_by_content", look.align_text != "center",
                  make_property_value_updater<bool>([&look](bool resize) {
                    look.auto_resize_by_content = resize;
                    look.up_to_date = false;
                  }));
  bind_look_changing_text("back_image", "", &StringButton::set_back_image);
  holder.get_float("angle", 0.0f, make_property_value_updater<float>([&look](float angle) {
                     look.angle = angle;
                     look.up_to_date = false;
                   }));
  holder.get_bool("one_line", false, make_property_value_updater<bool>([&look](bool one_line) {
                    look.one_line = one_line;
                    look.up_to_date = false;
                  }));
  holder.get_int("one_line_margin", 0, make_property_value_updater<int>([&look](int margin) {
                   look.one_line_margin = margin;
                   look.up_to_date = false;
                 }));
}

void StringButton::read_style() {
  KitePropertyHolder& style = *style_holder_;
  Look& look = *look_;
  StringButtonFontLoader& fonts = *look.font_loader;
  const auto text_updater = [](std::function<void(const std::string&)> apply) {
    return make_property_value_updater<const std::string&>(std::move(apply));
  };
  // Takes a pointer to member so that one lambda can make the updaters of all three colours, each
  // writing its own field.
  const auto color_updater = [&look](Kite::Color Look::*color) {
    return make_property_value_updater<const Kite::Color&>([&look, color](const Kite::Color& value) {
      look.*color = value;
      look.up_to_date = false;
    });
  };
  style.value_text("sound_path", default_sound_path,
                   text_updater([this](const std::string& path) { set_sound_path(path); }));
  // The font setters clear up_to_date themselves, so these updaters only pass the name to the
  // loader.
  style.value_text("normal_font", "",
                   text_updater([&fonts](const std::string& font) { fonts.load_normal_font(font); }));
  style.value_text("active_font", "",
                   text_updater([&fonts](const std::string& font) { fonts.load_active_font(font); }));
  style.value_text("disabled_font", "",
                   text_updater([&fonts](const std::string& font) { fonts.load_disabled_font(font); }));
  const Kite::Color white(255, 255, 255, 255);
  style.get_color("normal_color", white, color_updater(&Look::normal_color));
  style.get_color("active_color", white, color_updater(&Look::active_color));
  style.get_color("disabled_color", white, color_updater(&Look::disabled_color));
  style.get_float("on_select_scale", 0.95f, make_property_value_updater<float>([&look](float scale) {
                    look.on_select_scale = scale;
                    look.up_to_date = false;
                  }));
}

// Clears up_to_date after the setter has run. set_align and set_back_image do not clear it
// themselves, so calling them directly would leave the old pictures standing.
void StringButton::bind_look_changing_text(const char* property, const std::string& default_text,
                                           void (StringButton::*apply)(const std::string&)) {
  holder_->value_text(property, default_text,
                      make_property_value_updater<const std::string&>([this, apply](const std::string& text) {
                        (this->*apply)(text);
                        look_->up_to_date = false;
                      }));
}

// Other texts leave the alignment as it was.
void StringButton::set_align(const std::string& align) {
  TextSpot& spot = look_->text_spot;
  if (align == "left") spot.set_align(TextSpot::align_left);
  if (align == "center") spot.set_align(TextSpot::align_center);
  if (align == "right") spot.set_align(TextSpot::align_right);
  // Stored even when it matches none of the three: "top" would leave the spot's alignment alone,
  // yet count as not centred for the resize default.
  look_->align_text = align;
}

void StringButton::set_back_image(const std::string& path) {
  look_->back_image = path.empty() ? nullptr : toolkit_skin().load_image(path);
}

void StringButton::set_label(const std::wstring& label) {
  // The full label is kept apart from the spot's text, because fit_one_line may cut the latter and
  // has to start again from the whole label when the width changes.
  look_->label = label;
  look_->text_spot.set_text(label);
  // Rebuilds now instead of waiting for a drawing, so a button that sizes itself by content
  // already has its new size when this returns.
  rebuild();
}

void StringButton::reload_label() {
  const std::string& path = editing_->text_id();
  if (!path.empty()) set_label(toolkit_skin().text(path));
}

void StringButton::set_normal_font(Kite::Font* font) {
  look_->normal_font = font;
  look_->up_to_date = false;
}

void StringButton::set_active_font(Kite::Font* font) {
  look_->active_font = font;
  look_->up_to_date = false;
}

void StringButton::set_disabled_font(Kite::Font* font) {
  look_->disabled_font = font;
  look_->up_to_date = false;
}

Kite::MemoryImage* StringButton::picture(int state) {
  ensure_pictures();
  // An index outside the four states makes at() throw. The result is null when nothing could be
  // rendered, and it is valid only until the next rebuild.
  return look_->pictures.at(static_cast<std::size_t>(state)).get();
}

// Unlike picture, this does not rebuild first, so after a changed property it can still be the
// earlier picture, or null before the first rendering.
Kite::MemoryImage* StringButton::current_picture() const { return look_->current; }
TextSpot& StringButton::text_spot() const { return look_->text_spot; }
KitePropertyHolder& StringButton::holder() const { return *holder_; }
KitePropertyHolder* StringButton::style_holder() const { return style_holder_.get(); }
LanguageTextEditing& StringButton::label_editing() const { return *editing_; }

void StringButton::ensure_pictures() {
  if (!look_->up_to_date) rebuild();
}

// Without a normal font there is nothing to render: the button draws nothing
// but still clicks.
void StringButton::rebuild() {
  Look& look = *look_;
  // Old results go first: with the one-line fonts empty, state_font falls back to the style's
  // fonts, and a drop of 0 leaves the text at its normal height.
  look.pictures = {};
  look.current = nullptr;
  look.one_line_fonts = {};
  look.one_line_drop = 0;
  if (look.normal_font != nullptr) {
    TextSpot& spot = look.text_spot;
    // Has to run before the font is set, since it may create the smaller copy that state_font then
    // returns.
    if (look.one_line) fit_one_line();
    spot.set_font(state_font(look.normal_font, 0));
    if (look.auto_resize_by_content) {
      // The fit starts from the screen's width, so the button's present width does not limit the
      // label.
      spot.set_dimensions({toolkit_host().screen_size().width, dimensions().height});
      spot.fit_to_text();
    } else {
      spot.fit_to_text();
      // Set after the fit, so the pictures get exactly the button's size whatever the fit came to.
      spot.set_dimensions(dimensions());
    }
    const math::Dimensions2<int> size = spot.dimensions();
    // With an empty width or height no picture is made and current stays null.
    if (size.width > 0 && size.height > 0) render_pictures(size.width, size.height);
  }
  // Set last because render_pictures may store a new "dimensions" value, and should that run the
  // dimensions updater, the flag is cleared on the way. Set earlier, it could end up false and
  // every drawing would rebuild.
  look.up_to_date = true;
}

// The whole label on one line of the button's width less the margins: the
// fonts scaled down step by step until it fits, and at the smallest share
// the label cut with "..." where it still does not.
void StringButton::fit_one_line() {
  Look& look = *look_;
  TextSpot& spot = look.text_spot;
  // An earlier call may have left a cut label in the spot, so the fitting starts again from the
  // whole one.
  spot.set_text(look.label);
  // A line break, written in the text or coming with a name put into it
  // (a typed backslash and "n"), is a blank here.
  std::wstring whole = spot.text();
  std::replace(whole.begin(), whole.end(), L'\n', L' ');
  spot.set_text(whole);
  // A button 200 wide with a margin of 10 leaves 180 for the text.
  const int width = dimensions().width - 2 * look.one_line_margin;
  const int natural = look.normal_font->StringWidth(whole);
  if (natural <= width) return;
  // For a width of 180, a natural width of 250 gives 0.72, while 400 would give 0.45 and is raised
  // to 0.6.
  double scale = std::max(smallest_one_line_scale, static_cast<double>(width) / natural);
  std::unique_ptr<Kite::Font> smaller(look.normal_font->DuplicateScaled(scale));
  // A scaled font need not measure exactly in proportion, so the copy is measured and, if still
  // too wide, made smaller: 0.72, then about 0.69, then 0.66. The max makes the last step land
  // exactly on the smallest scale, which ends the loop.
  while (smaller->StringWidth(whole) > width && scale > smallest_one_line_scale) {
    scale = std::max(smallest_one_line_scale, scale * 0.96);
    smaller.reset(look.normal_font->DuplicateScaled(scale));
  }
  // Half of the lost height: going from 30 to 21 gives 4, by which render moves the text down.
  look.one_line_drop = (look.normal_font->GetHeight() - smaller->GetHeight()) / 2;
  spot.set_text(cut_to_width(*smaller, whole, width));
  look.one_line_fonts[0] = std::move(smaller);
  // The other fonts take the scale found for the normal one, so the label does not change scale
  // between states. A missing font needs no copy, as render_pictures uses the normal font in its
  // place.
  if (look.active_font) look.one_line_fonts[1].reset(look.active_font->DuplicateScaled(scale));
  if (look.disabled_font) look.one_line_fonts[2].reset(look.disabled_font->DuplicateScaled(scale));
}

// The font a state is drawn with: the style's, or its smaller copy that keeps
// the label on one line.
Kite::Font* StringButton::state_font(Kite::Font* style_font, std::size_t which) const {
  // The index counts the three fonts, not the four states: the selected picture has no font of its
  // own.
  const std::unique_ptr<Kite::Font>& smaller = look_->one_line_fonts[which];
  return smaller ? smaller.get() : style_font;
}

void StringButton::render_pictures(int width, int height) {
  Look& look = *look_;
  Kite::Font* normal = state_font(look.normal_font, 0);
  look.pictures[state_normal] = render(normal, look.normal_color, width, height);
  // Without an active font the normal one is used, still in the active colour; the disabled
  // picture works the same way.
  look.pictures[state_active] =
      render(look.active_font ? state_font(look.active_font, 1) : normal, look.active_color, width, height);
  look.pictures[state_disabled] =
      render(look.disabled_font ? state_font(look.disabled_font, 2) : normal, look.disabled_color, width, height);
  // Derived from the active picture, so that one has to be rendered first.
  look.pictures[state_selected] = shrink_about_centre(*look.pictures[state_active], look.on_select_scale);
  // The picture that current pointed to is gone after a rebuild, so it starts again on the normal
  // one.
  look.current = look.pictures[state_normal].get();
  if (!look.auto_resize_by_content) return;
  Dimensions size(width, height);
  if (look.back_image) {
    // The button must hold both text and back image: text of 120 by 30 over an image of 150 by 24
    // gives 150 by 30. The pictures keep the text's size.
    size.width = std::max(size.width, look.back_image->GetWidth());
    size.height = std::max(size.height, look.back_image->GetHeight());
  }
  set_dimensions(size);
  if (properties::Properties* group = holder_->properties()) {
    // Keeps the stored property in step with the control's new size; without a group or such a
    // property this is skipped.
    if (properties::Property* stored = group->find_property("dimensions")) stored->set_value(point_text(size));
  }
}

std::unique_ptr<Kite::MemoryImage> StringButton::render(Kite::Font* font, const Kite::Color& color, int width,
                                                        int height) {
  auto picture = std::make_unique<Kite::MemoryImage>();
  picture->Create(width, height);
  Kite::Graphics g(picture.get());
  g.Translate(0, look_->one_line_drop);
  TextSpot& spot = look_->text_spot;
  // The spot is shared by all the states, so each rendering sets both font and colour. It is left
  // with those of the last one, which is why rebuild sets the normal font again before measuring.
  spot.set_font(font);
  spot.set_color(color);
  spot.draw(&g);
  return picture;
}

void StringButton::on_pressed() {
  // Pictures are brought up to date first because show picks one of them. The base handler runs
  // before push_button_look is asked, so the choice is made on the button after the change. The
  // other three handlers keep the same order.
  ensure_pictures();
  BasicButton::on_pressed();
  show(push_button_look(ButtonChange::pressed, *this));
}

void StringButton::on_released() {
  ensure_pictures();
  BasicButton::on_released();
  show(push_button_look(ButtonChange::released, *this));
}

void StringButton::on_activated() {
  ensure_pictures();
  BasicButton::on_activated();
  show(push_button_look(ButtonChange::activated, *this));
}

void StringButton::on_deactivated() {
  ensure_pictures();
  BasicButton::on_deactivated();
  show(push_button_look(ButtonChange::deactivated, *this));
}

void StringButton::show(int state) {
  // The state must be one of the four indexes, as this access is unchecked. Without rendered
  // pictures current becomes null, which on_draw accepts.
  look_->current = look_->pictures[static_cast<std::size_t>(state)].get();
  request_redraw();
}

void StringButton::on_draw(Kite::Graphics& g) {
  ensure_pictures();
  Look& look = *look_;
  Kite::MemoryImage* picture = look.current;
  // Being disabled overrides current without changing it, so enabling the button brings the
  // earlier picture back with no new rendering.
  if (!is_enabled() && look.pictures[state_disabled]) picture = look.pictures[state_disabled].get();
  // Returns ahead of the back image, so without a text picture that is not drawn either.
  if (picture == nullptr) return;
  if (look.back_image) g.DrawImage(look.back_image.get(), 0, 0);
  // The offset moves only the text picture; the back image stays at the button's corner.
  const math::Vector2<int>& at = look.back_offset;
  if (look.angle == 0.0f) {
    g.DrawImage(picture, at.x, at.y);
  } else {
    g.DrawImageRotated(picture, at.x, at.y, look.angle, at.x, at.y, nullptr);
  }
}

// With the mask on, a point hits where the picture (the back image when there
// is one) is not transparent; a point beyond that picture, or a button with no
// picture at all, misses.
bool StringButton::hit_test(const Point& point) {
  Look& look = *look_;
  // With a back image but no text picture, the control's own test decides alone and the mask is
  // not consulted.
  if (look.current == nullptr && look.back_image) return Control::hit_test(point);
  if (!Control::hit_test(point)) return false;
  const Point origin = absolute_position();
  const Dimensions size = dimensions();
  // The mask is read in coordinates from the button's corner: a point at 130 on a button at 100
  // gives 30.
  const int x = point.x - origin.x;
  const int y = point.y - origin.y;
  if (x < 0 || y < 0 || x >= size.width || y >= size.height) return false;
  if (!look.use_by_mask) return true;
  Kite::Image* picture = look.back_image ? look.back_image.get() : look.current;
  // The picture can be smaller than the button, so its own size has to bound the pixel read as
  // well.
  if (picture == nullptr || x >= picture->GetWidth() || y >= picture->GetHeight()) return false;
  // Any alpha above 0 counts, so even a faint edge can be clicked.
  return picture->get_pixel(x, y).alpha != 0;
}

}  // namespace corva::kite
