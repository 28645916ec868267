#include "corva/kite/screens/Tooltip.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "animation/Animation.hpp"
#include "animation/Object.hpp"
#include "corva/ProfileScope.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/properties/PropertyValueUpdater.hpp"
#include "corva/kite/screens/ToolkitHost.hpp"
#include "engine/Color.hpp"
#include "engine/Image.hpp"
#include "engine/WidgetManager.hpp"

namespace corva::kite {

namespace {

// The nine pieces of the frame, in the order they are added to it.
enum Piece : std::size_t { left, top, right, bottom, center, left_top, right_top, left_bottom, right_bottom, piece_count };
constexpr std::array<const char*, piece_count> piece_names = {
    "left", "top", "right", "bottom", "center", "left_top", "right_top", "left_bottom", "right_bottom"};

// A rectangle of the frame image, in its pixels.
struct TextureRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
};

int rounded(float value) { return static_cast<int>(value + 0.5f); }

// The scale that stretches a piece of that texture length to the length; a
// piece without texture (a border of 0) is an empty one, not one whose
// coordinates are not numbers.
float stretch(float length, float texture_length) { return texture_length != 0.0f ? length / texture_length : 0.0f; }

// A piece: a rectangle of the texture's size centred on the object's origin,
// its corners at the matching corners of the texture rectangle. Its
// vertices are in control pixels (y down); the object's scale turns y up.
std::shared_ptr<a3d::Object> make_piece(const char* name, const TextureRect& rect,
                                        const std::shared_ptr<Kite::Image>& image) {
  const float image_width = static_cast<float>(image->GetWidth());
  const float image_height = static_cast<float>(image->GetHeight());
  const float half_width = rect.width / 2.0f;
  const float half_height = rect.height / 2.0f;
  const auto vertex = [&](float x, float y, float u, float v) {
    a3d::MeshVertex made;
    made.position = {x, y, 0.0f};
    made.u = u / image_width;
    made.v = v / image_height;
    made.color = 0xFFFFFFFFu;
    return made;
  };
  const float u0 = rect.x, u1 = rect.x + rect.width, v0 = rect.y, v1 = rect.y + rect.height;
  auto piece = std::make_shared<a3d::Object>();
  piece->set_name(name);
  piece->set_render_mode(a3d::Object::static_mesh);
  piece->mesh.vertices = {vertex(-half_width, -half_height, u0, v0), vertex(-half_width, half_height, u0, v1),
                          vertex(half_width, -half_height, u1, v0),  vertex(half_width, half_height, u1, v1),
                          vertex(half_width, -half_height, u1, v0),  vertex(-half_width, half_height, u0, v1)};
  piece->mesh.indices = {0, 2, 1, 3, 5, 4};
  a3d::Material& material = piece->material;
  material.set_alpha(1.0f);
  material.set_draw_mode(0);
  material.set_two_sided(true);
  material.set_diffuse_color({1.0f, 1.0f, 1.0f, 1.0f});
  material.map.set_image(image);
  material.map.set_texture_matrix(math::Matrix4::identity());
  piece->transformation.set_scale({1.0f, -1.0f, 1.0f});
  return piece;
}

}  // namespace

class Tooltip::Impl {
 public:
  Impl(const std::string& path, const std::string& manager_id) : skin_path(path) {
    // A tooltip without skin path has no properties and no frame.
    if (skin_path.empty()) return;
    border_holder = std::make_unique<KitePropertyHolder>(skin_path + "/border", manager_id);
    padding_holder = std::make_unique<KitePropertyHolder>(skin_path + "/padding", manager_id);
    bind_borders();
    bind_paddings();
    if (Kite::Image* found = toolkit_properties_skin().find_image(skin_path)) {
      // A view of the whole skin image: its pixels stay the skin's.
      frame_image = std::make_shared<Kite::Image>();
      frame_image->SetLink(found, Kite::Rect(0, 0, found->GetWidth(), found->GetHeight()));
    }
    if (image_dirty) rebuild_frame(frame_image);
  }

  // A bound holder hands each stored value to its setter at once, so the
  // returned values are not needed.
  void bind_borders() {
    const auto bind = [&](const char* name, float& border) {
      border_holder->get_float(name, 0.0f, properties::make_property_value_updater<float>([this, &border](float value) {
                                 border = value;
                                 image_dirty = true;
                               }));
    };
    bind("left", border_left);
    bind("top", border_top);
    bind("right", border_right);
    bind("bottom", border_bottom);
  }

  // Without paddings of its own the content sits just inside the border. An
  // edit lands on the side it names as the tooltip is flipped now.
  void bind_paddings() {
    const auto bind = [&](const char* name, float border, int& side, int& opposite, const bool& flipped) {
      padding_holder->get_int(name, rounded(border),
                              properties::make_property_value_updater<int>([this, &side, &opposite, &flipped](int value) {
                                (flipped ? opposite : side) = value;
                                layout_dirty = true;
                              }));
    };
    bind("left", border_left, padding_left, padding_right, flipped_horizontally);
    bind("top", border_top, padding_top, padding_bottom, flipped_vertically);
    bind("right", border_right, padding_right, padding_left, flipped_horizontally);
    bind("bottom", border_bottom, padding_bottom, padding_top, flipped_vertically);
  }

  // Cuts the image into the nine pieces of a new frame; without image there
  // is no frame and the image stays to be rebuilt.
  void rebuild_frame(std::shared_ptr<Kite::Image> image) {
    frame_image = std::move(image);
    if (!frame_image) {
      frame.reset();
      return;
    }
    const float w = static_cast<float>(frame_image->GetWidth());
    const float h = static_cast<float>(frame_image->GetHeight());
    const float bl = border_left, bt = border_top, br = border_right, bb = border_bottom;
    rects[left] = {0.0f, bt, bl, h - (bt + bb)};
    rects[top] = {bl, 0.0f, w - (bl + br), bt};
    rects[right] = {w - br, bt, br, h - (bt + bb)};
    rects[bottom] = {bl, h - bb, w - (bl + br), bb};
    rects[center] = {bl, bt, w - (bl + br), h - (bt + bb)};
    rects[left_top] = {0.0f, 0.0f, bl, bt};
    rects[right_top] = {w - br, 0.0f, br, bt};
    rects[left_bottom] = {0.0f, h - bb, bl, bb};
    rects[right_bottom] = {w - br, h - bb, br, bb};
    frame = std::make_shared<a3d::Animation>();
    for (std::size_t piece = 0; piece < piece_count; ++piece) {
      pieces[piece] = make_piece(piece_names[piece], rects[piece], frame_image);
      frame->objects().push_back(pieces[piece]);
    }
    pieces_dirty = true;
    image_dirty = false;
  }

  // Corners keep their image size; edges stretch along one axis, the
  // centre along both.
  void move_pieces(float wt, float ht) {
    const float bl = border_left, bt = border_top, br = border_right, bb = border_bottom;
    const float right_x = wt - rects[right_top].width;
    const float bottom_y = ht - rects[left_bottom].height;
    const float inner_width = wt - (bl + br);
    const float inner_height = ht - (bt + bb);
    place(left_top, 0.0f, 0.0f, 1.0f, 1.0f);
    place(right_top, right_x, 0.0f, 1.0f, 1.0f);
    place(left_bottom, 0.0f, bottom_y, 1.0f, 1.0f);
    place(right_bottom, right_x, bottom_y, 1.0f, 1.0f);
    place(left, 0.0f, bt, stretch(bl, rects[left].width), stretch(inner_height, rects[left].height));
    place(top, bl, 0.0f, stretch(inner_width, rects[top].width), stretch(bt, rects[top].height));
    place(right, wt - br, bt, stretch(br, rects[right].width), stretch(inner_height, rects[right].height));
    place(bottom, bl, ht - bb, stretch(inner_width, rects[bottom].width), stretch(bb, rects[bottom].height));
    place(center, bl, bt, stretch(inner_width, rects[center].width), stretch(inner_height, rects[center].height));
  }

  // The piece's top-left corner at (x, y) of the control, scaled by (sx, sy).
  void place(Piece piece, float x, float y, float sx, float sy) {
    const TextureRect& rect = rects[piece];
    g::TransformationController& transformation = pieces[piece]->transformation;
    transformation.set_position({x + rect.width * sx / 2.0f, -(y + rect.height * sy / 2.0f), 0.0f});
    transformation.set_scale({sx, -sy, 1.0f});
  }

  // Mirrors the frame about the tooltip's middle. The animation draws a
  // control pixel i over [i - 0.5, i + 0.5], so the mirror maps pixel i of
  // the frame onto pixel size - 1 - i.
  void update_flip_matrix(float wt, float ht) {
    flip_matrix = math::Matrix4::identity();
    if (!flipped_horizontally && !flipped_vertically) return;
    const float middle_x = (wt - 1.0f) / 2.0f;
    const float middle_y = (ht - 1.0f) / 2.0f;
    flip_matrix.translate({-middle_x, -middle_y, 0.0f});
    if (flipped_horizontally) flip_matrix.scale(-1.0f, 1.0f, 1.0f, 1.0f);
    if (flipped_vertically) flip_matrix.scale(1.0f, -1.0f, 1.0f, 1.0f);
    flip_matrix.translate({middle_x, middle_y, 0.0f});
  }

  float border_left = 0.0f;
  float border_top = 0.0f;
  float border_right = 0.0f;
  float border_bottom = 0.0f;
  int padding_left = 0;
  int padding_top = 0;
  int padding_right = 0;
  int padding_bottom = 0;
  std::shared_ptr<Kite::Image> frame_image;
  std::shared_ptr<Control> content;
  std::string skin_path;
  bool flipped_horizontally = false;
  bool flipped_vertically = false;
  math::Matrix4 flip_matrix = math::Matrix4::identity();
  std::array<TextureRect, piece_count> rects{};
  bool pieces_dirty = true;
  bool image_dirty = true;
  bool layout_dirty = true;
  std::shared_ptr<a3d::Animation> frame;
  // The objects of frame, by piece.
  std::array<std::shared_ptr<a3d::Object>, piece_count> pieces;
  // Last, so that they go first and no edit reaches a half-destroyed tooltip.
  std::unique_ptr<KitePropertyHolder> border_holder;
  std::unique_ptr<KitePropertyHolder> padding_holder;
};

Tooltip::Tooltip() : Tooltip("", "lang_property_manager_id") {}

Tooltip::Tooltip(const std::string& skin_path, const std::string& property_manager_id)
    : impl_(std::make_unique<Impl>(skin_path, property_manager_id)) {
  // The frame has transparent parts: what lies beneath is redrawn with it.
  widget().hasAlpha = true;
}

Tooltip::Tooltip(const std::string& skin_path, std::shared_ptr<Control> content,
                 const std::string& property_manager_id)
    : Tooltip(skin_path, property_manager_id) {
  set_content(std::move(content));
}

Tooltip::~Tooltip() {
  if (Kite::WidgetManager* manager = widget().manager) manager->RemovePopupCommandWidget();
  impl_.reset();
}

void Tooltip::set_content(std::shared_ptr<Control> content) {
  // A content that is replaced leaves the tooltip instead of showing on in it.
  const std::shared_ptr<Control>& old = impl_->content;
  if (old && old != content && old->parent() == this) old->remove_from_parent();
  if (content) add_child(*content);
  impl_->content = std::move(content);
  layout();
}

const std::shared_ptr<Control>& Tooltip::content() const { return impl_->content; }

void Tooltip::layout() {
  if (impl_->content) arrange_content(*impl_->content);
  impl_->pieces_dirty = true;
  impl_->layout_dirty = true;
}

void Tooltip::arrange_content(Control& content) {
  const Impl& d = *impl_;
  content.set_position({d.padding_left, d.padding_top});
  const Dimensions size = content.dimensions();
  set_dimensions({std::max(size.width + d.padding_left + d.padding_right, rounded(d.border_left + d.border_right)),
                  std::max(size.height + d.padding_top + d.padding_bottom, rounded(d.border_top + d.border_bottom))});
}

Control::Dimensions Tooltip::content_extent() const {
  const Impl& d = *impl_;
  const Dimensions size = d.content ? d.content->dimensions() : Dimensions();
  return {size.width + d.padding_left + d.padding_right, size.height + d.padding_top + d.padding_bottom};
}

void Tooltip::flip_horizontally() {
  std::swap(impl_->padding_left, impl_->padding_right);
  impl_->flipped_horizontally = !impl_->flipped_horizontally;
  impl_->pieces_dirty = true;
  if (impl_->content) layout();
}

void Tooltip::flip_vertically() {
  std::swap(impl_->padding_top, impl_->padding_bottom);
  impl_->flipped_vertically = !impl_->flipped_vertically;
  impl_->pieces_dirty = true;
  if (impl_->content) layout();
}

bool Tooltip::is_flipped_horizontally() const { return impl_->flipped_horizontally; }
bool Tooltip::is_flipped_vertically() const { return impl_->flipped_vertically; }
int Tooltip::padding_left() const { return impl_->padding_left; }
int Tooltip::padding_top() const { return impl_->padding_top; }
int Tooltip::padding_right() const { return impl_->padding_right; }
int Tooltip::padding_bottom() const { return impl_->padding_bottom; }
float Tooltip::border_left() const { return impl_->border_left; }
float Tooltip::border_top() const { return impl_->border_top; }
float Tooltip::border_right() const { return impl_->border_right; }
float Tooltip::border_bottom() const { return impl_->border_bottom; }

std::vector<math::Rectangle2<int>> Tooltip::clear_areas(const Point& pointer) const {
  return clear_areas_ ? clear_areas_(pointer) : std::vector<math::Rectangle2<int>>{};
}

bool Tooltip::is_popup() const {
  const Kite::WidgetManager* manager = widget().manager;
  return manager != nullptr && manager->popupWidget == &widget();
}

void Tooltip::on_draw(Kite::Graphics& g) {
  ProfileScope scope("Tooltip::on_draw");
  if (!impl_->frame) return;
  update_frame();
  if (!impl_->frame) return;
  impl_->frame->render(g, impl_->flip_matrix, 0.0f, Kite::Color(255, 255, 255, 255), -1, -1);
}

// Rebuilds, lays out and moves the pieces, in that order, as far as the
// edits since the last draw ask.
void Tooltip::update_frame() {
  Impl& d = *impl_;
  if (d.image_dirty) d.rebuild_frame(d.frame_image);
  if (!d.frame) return;
  if (d.content) {
    const Point position = d.content->position();
    const Dimensions size = d.content->dimensions();
    if (size != last_content_size_ || position != last_content_position_) {
      last_content_size_ = size;
      last_content_position_ = position;
      d.pieces_dirty = true;
      d.layout_dirty = true;
    }
  }
  if (d.layout_dirty && d.content) {
    layout();
    d.layout_dirty = false;
  }
  const Dimensions size = dimensions();
  const float wt = static_cast<float>(size.width);
  const float ht = static_cast<float>(size.height);
  d.update_flip_matrix(wt, ht);
  if (d.pieces_dirty || (d.layout_dirty && d.content)) {
    d.move_pieces(wt, ht);
    d.pieces_dirty = false;
    d.frame->invalidate();
  }
}

math::Point2<int> tooltip_offset(const std::shared_ptr<Tooltip>& tooltip, int tail_offset) {
  return tooltip_offset(tooltip->dimensions(), tooltip->is_flipped_vertically(), tooltip->is_flipped_horizontally(),
                        tail_offset);
}

math::Point2<int> tooltip_offset(const Control::Dimensions& size, bool below, bool right, int tail_offset) {
  const int x = right ? -tail_offset : tail_offset - size.width;
  const int y = below ? 0 : -size.height;
  return {x, y};
}

void place_tooltip(const std::shared_ptr<Tooltip>& tooltip, const math::Point2<int>& target, int tail_offset) {
  const math::Point2<int> offset = tooltip_offset(tooltip, tail_offset);
  tooltip->set_position({target.x + offset.x, target.y + offset.y});
}

}  // namespace corva::kite
