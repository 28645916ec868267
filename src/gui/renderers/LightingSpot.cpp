#include "gui/renderers/LightingSpot.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <sstream>
#include <vector>

#include "core/data_paths.hpp"
#include "corva/ProfileScope.hpp"
#include "corva/kite/config_keys.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "engine/Graphics.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/renderers/DrawingByMesh.hpp"

namespace corva::tidewell::gui {

namespace {

const std::string skin_path = "root/lighting-spot";
const std::string light_source_file = "Gui/Lighting/lightsource";

constexpr int lighting_width = 1024;
constexpr int lighting_height = 768;
constexpr int normal_mode = 0;
constexpr int additive_mode = 1;
constexpr int multiply_mode = 2;
const Kite::Color white(255, 255, 255, 255);

bool application_draws_3d() { return Kite::gAppBase != nullptr && Kite::gAppBase->Is3DAccelerated(); }

bool read_draw_by_mesh() {
  kite::Skin* skin = kite::properties_skin();
  return skin == nullptr || skin->bool_value(skin_path, "draw_by_mesh", true);
}

// "x y"; (10, 10) when absent or not two integers.
math::Point2<int> read_mesh_step() {
  math::Point2<int> step{10, 10};
  kite::Skin* skin = kite::properties_skin();
  if (skin == nullptr) return step;
  std::istringstream text(skin->value(skin_path + "/DrawingByMesh", "mesh_step", ""));
  math::Point2<int> read;
  if (text >> read.x >> read.y) step = read;
  return step;
}

std::shared_ptr<Kite::MemoryImage> new_lighting_image() {
  auto image = std::make_shared<Kite::MemoryImage>();
  image->Create(lighting_width, lighting_height);
  image->GetBits();
  return image;
}

bool has_lighting_size(Kite::MemoryImage& image) {
  return image.GetWidth() == lighting_width && image.GetHeight() == lighting_height && image.GetBits() != nullptr;
}

void copy_pixels(Kite::MemoryImage& to, Kite::MemoryImage& from) {
  to.SetBits(from.GetBits(), from.GetWidth(), from.GetHeight(), false);
  to.NoteBitsChanged();
}

int mean_colour(std::uint32_t pixel) {
  return static_cast<int>(((pixel >> 16) & 0xFFu) + ((pixel >> 8) & 0xFFu) + (pixel & 0xFFu)) / 3;
}

// One pixel of the darkness a multiplier pixel stands for, to be drawn over
// the scene: a grey of value m multiplies the scene by m / 255, black at
// opacity 255 - m leaves the same. A tinted multiplier darkens as much as its
// darkest channel, with a colour that keeps its tint exactly on a mid-grey
// scene and nearly on others.
std::uint32_t darkness_of(std::uint32_t multiplier) {
  const std::uint32_t channels[3] = {(multiplier >> 16) & 0xFFu, (multiplier >> 8) & 0xFFu, multiplier & 0xFFu};
  const std::uint32_t darkest = std::min({channels[0], channels[1], channels[2]});
  const std::uint32_t opacity = (255u - darkest) * (multiplier >> 24) / 255u;
  if (opacity == 0) return 0;
  std::uint32_t pixel = opacity << 24;
  for (int c = 0; c < 3; ++c)
    pixel |= (channels[c] - darkest) * 255u / (2u * (255u - darkest)) << (16 - 8 * c);
  return pixel;
}

std::shared_ptr<Kite::MemoryImage> translucent_darkness(Kite::MemoryImage& multiplier) {
  auto darkness = std::make_shared<Kite::MemoryImage>();
  darkness->Create(multiplier.GetWidth(), multiplier.GetHeight());
  const std::uint32_t* from = multiplier.GetBits();
  std::uint32_t* to = darkness->GetBits();
  const std::size_t count =
      static_cast<std::size_t>(multiplier.GetWidth()) * static_cast<std::size_t>(multiplier.GetHeight());
  std::transform(from, from + count, to, darkness_of);
  darkness->NoteBitsChanged();
  return darkness;
}

Kite::Rect first_cell(Kite::MemoryImage& image) {
  return {0, 0, image.GetWidth() / std::max(image.mNumCols, 1), image.GetHeight() / std::max(image.mNumRows, 1)};
}

// The part of a picture placed at p that lies inside a target of the size,
// in the picture's own pixels.
Kite::Rect visible_part(const Kite::Rect& picture, const math::Point2<int>& p, int width, int height) {
  const Kite::Rect placed = Kite::Rect(p.x, p.y, picture.width, picture.height).Intersection(Kite::Rect(0, 0, width, height));
  return {placed.x - p.x, placed.y - p.y, placed.width, placed.height};
}

// What the light opens in the software darkness, worked out once per light
// picture: the share (out of 255) of the darkness's opacity kept under each
// pixel of its first cell, 255 - m where the pixel's mean colour m reaches
// the threshold (the light's brightness as an a8 mask of an OUT_REVERSE), so
// that the scene shows through as the 3-D display's added light shows it,
// and all of it where the light is dimmer; and the smallest rectangle of the
// cell holding every pixel that opens the darkness.
struct LightOpening {
  Kite::Rect cell;
  std::vector<std::uint8_t> shares;  // cell.width a row
  Kite::Rect box;
};

LightOpening light_opening(Kite::MemoryImage& light, int threshold) {
  LightOpening opening{first_cell(light), {}, {}};
  const Kite::Rect& cell = opening.cell;
  opening.shares.resize(static_cast<std::size_t>(cell.width) * static_cast<std::size_t>(cell.height));
  int left = cell.width, top = cell.height, right = 0, bottom = 0;
  for (int y = 0; y < cell.height; ++y) {
    const std::uint32_t* row = light.GetBits() + static_cast<std::ptrdiff_t>(y) * light.GetWidth();
    std::uint8_t* shares = opening.shares.data() + static_cast<std::ptrdiff_t>(y) * cell.width;
    for (int x = 0; x < cell.width; ++x) {
      const int brightness = mean_colour(row[x]);
      const bool opens = brightness >= threshold;
      shares[x] = static_cast<std::uint8_t>(opens ? 255 - brightness : 255);
      if (!opens) continue;
      left = std::min(left, x);
      right = std::max(right, x + 1);
      top = std::min(top, y);
      bottom = y + 1;
    }
  }
  if (left < right) opening.box = Kite::Rect(left, top, right - left, bottom - top);
  return opening;
}

// Opens the light's hole in the darkness, the light's first cell placed at
// p, in the target's pixels: each pixel keeps its share of its opacity.
void apply_color_to_alpha(Kite::MemoryImage& target, const LightOpening& opening, const math::Point2<int>& p) {
  const ProfileScope scope("apply_color_to_alpha()");
  const Kite::Rect part = visible_part(opening.cell, p, target.GetWidth(), target.GetHeight());
  if (part.width <= 0 || part.height <= 0) return;
  std::uint32_t* target_pixels = target.GetBits();
  for (int y = part.y; y < part.y + part.height; ++y) {
    const std::uint8_t* shares = opening.shares.data() + static_cast<std::ptrdiff_t>(y) * opening.cell.width;
    std::uint32_t* target_row = target_pixels + static_cast<std::ptrdiff_t>(y + p.y) * target.GetWidth() + p.x;
    for (int x = part.x; x < part.x + part.width; ++x) {
      std::uint32_t& pixel = target_row[x];
      pixel = (pixel & 0x00FFFFFFu) | ((pixel >> 24) * shares[x] / 255u) << 24;
    }
  }
  target.NoteBitsChanged();
}

bool is_empty(const Kite::Rect& r) { return r.width <= 0 || r.height <= 0; }

// The rectangle's pixels of one picture into another, from (x, y) there; the change is the caller's to note.
void copy_rectangle(Kite::MemoryImage& to, int x, int y, Kite::MemoryImage& from, const Kite::Rect& part) {
  if (is_empty(part)) return;
  std::uint32_t* target = to.GetBits() + static_cast<std::ptrdiff_t>(y) * to.GetWidth() + x;
  const std::uint32_t* source = from.GetBits() + static_cast<std::ptrdiff_t>(part.y) * from.GetWidth() + part.x;
  for (int row = 0; row < part.height; ++row)
    std::copy_n(source + static_cast<std::ptrdiff_t>(row) * from.GetWidth(), part.width,
                target + static_cast<std::ptrdiff_t>(row) * to.GetWidth());
}

// The rectangle's pixels of the picture, as a picture of their own.
void copy_part(Kite::MemoryImage& to, Kite::MemoryImage& from, const Kite::Rect& part) {
  if (to.GetWidth() != part.width || to.GetHeight() != part.height) to.Create(part.width, part.height);
  copy_rectangle(to, 0, 0, from, part);
  to.NoteBitsChanged();
}

// The parts of the area around the rectangle inside it: above, below, left
// and right of it.
std::array<Kite::Rect, 4> around(const Kite::Rect& hole, int width, int height) {
  const int below = hole.y + hole.height, right = hole.x + hole.width;
  return {Kite::Rect(0, 0, width, hole.y), Kite::Rect(0, below, width, height - below),
          Kite::Rect(0, hole.y, hole.x, hole.height), Kite::Rect(right, hole.y, width - right, hole.height)};
}

}  // namespace

struct LightingSpot::Impl {
  explicit Impl(DisplayIs3d is_3d)
      : display_is_3d(is_3d ? std::move(is_3d) : DisplayIs3d(application_draws_3d)),
        draw_by_mesh(read_draw_by_mesh()),
        mesh_step(read_mesh_step()) {}

  DisplayIs3d display_is_3d;
  bool software = true;
  std::shared_ptr<Kite::MemoryImage> level_darkening;
  // The software display's darkness, made from the level's darkness: the
  // darkness without the torch there.
  std::shared_ptr<Kite::MemoryImage> software_darkening;
  // The darkness without the torch never changes during a level (nor, on the
  // 3-D display, does its texture), so it is drawn around the torch, and the
  // torch's part, lit, is a small picture rebuilt every frame.
  Kite::MemoryImage torch_patch;
  Kite::Rect torch_patch_rect;
  bool patch_built = false;
  // What the torch's part was built from: a torch that stands with the same
  // light over the same darkness leaves it, and the pictures drawn (their
  // textures too), as they are.
  struct PatchSource {
    // Both held, so that another picture never comes at their addresses.
    std::shared_ptr<Kite::MemoryImage> darkness;
    int darkness_changes = 0;
    std::shared_ptr<Kite::MemoryImage> light;
    int light_changes = 0;
    math::Point2<int> corner;
    int threshold = 0;
    bool operator==(const PatchSource&) const = default;
  };
  PatchSource patch_source;
  // Held, so that another picture never comes at its address.
  std::shared_ptr<Kite::MemoryImage> opened_light;
  int opened_light_changes = 0;
  int opened_threshold = 0;
  LightOpening opening;
  // The 3-D display's darkness as a picture, when it is not drawn by mesh.
  std::shared_ptr<Kite::MemoryImage> lighting_without_torch;
  // And the same with the torch, drawn whole: the picture without the torch
  // but for the torch's part, which moves with the torch. Each frame the part
  // the last torch lit is put back and the new one put in, noted as the
  // picture's only change, so that its textures take in just those pixels
  // and the display draws again just where they fall. Stale until it is
  // copied whole from the picture without the torch again.
  std::shared_ptr<Kite::MemoryImage> lighting_with_torch;
  bool with_torch_stale = true;
  // What the picture without the torch was last built from: it is rebuilt
  // only when that changes.
  Kite::MemoryImage* without_torch_source = nullptr;
  math::Point2<int> torch_given{0, 0};
  bool draw_by_mesh;
  math::Point2<int> mesh_step;
  DrawingByMesh mesh;

  bool uses_mesh() const { return draw_by_mesh && !software; }

  void init() {
    const ProfileScope scope("LightingSpot::Impl::init()");
    software = !display_is_3d();
    if (draw_by_mesh)
      mesh.set(Kite::Rect(0, 0, level_darkening->GetWidth(), level_darkening->GetHeight()), mesh_step);
  }

  void prepare_lighting_images() {
    const ProfileScope scope("LightingSpot::Impl::prepare_lighting_images()");
    lighting_without_torch = new_lighting_image();
    lighting_with_torch = new_lighting_image();
    without_torch_source = nullptr;
  }

  // The software darkness, or null when the level's darkness is not of the
  // lighting's size (it then darkens nothing).
  Kite::MemoryImage* software_without_torch() {
    if (!has_lighting_size(*level_darkening)) return nullptr;
    if (!software_darkening) software_darkening = translucent_darkness(*level_darkening);
    return software_darkening.get();
  }

  void calc_lighting_without_torch() {
    const ProfileScope scope("LightingSpot::calc_lighting_without_torch");
    const ProfileScope old_scope("apply level darkening old");
    if (software || &*level_darkening == without_torch_source) return;
    apply_darkening(*level_darkening);
    if (!uses_mesh()) without_torch_source = level_darkening.get();
  }

  // The level's darkness at full intensity: drawn into the mesh, or copied
  // into the picture without the torch. A picture of another size than the
  // lighting darkens nothing.
  void apply_darkening(Kite::MemoryImage& source) {
    const ProfileScope scope("LightingSpot::Impl::apply_darkening()");
    if (!has_lighting_size(source)) return;
    if (uses_mesh()) {
      blt_to_darkening_image(false, source, {0, 0}, normal_mode);
    } else {
      copy_pixels(*lighting_without_torch, source);
      with_torch_stale = true;
    }
  }

  void calc_lighting_with_torch(const math::Point2<int>& torch) {
    const ProfileScope scope("LightingSpot::calc_lighting_with_torch()");
    std::shared_ptr<Kite::MemoryImage> light = light_source();
    const math::Point2<int> corner =
        light ? math::Point2<int>{torch.x - light->GetWidth() / 2, torch.y - light->GetHeight() / 2}
              : math::Point2<int>{};
    if (uses_mesh()) {
      mesh.copy_darkening(DrawingByMesh::with_torch, DrawingByMesh::without_torch);
      if (light) blt_to_darkening_image(true, *light, corner, additive_mode);
      return;
    }
    if (patch_stands(light, corner)) return;
    if (software)
      cut_software_hole(light, corner);
    else
      add_light_patch(light, corner);
  }

  // Whether the torch's part was built from the same light at the same place
  // over the same darkness (a darkness copied anew has another count of
  // changes); notes what it is built from now otherwise.
  bool patch_stands(const std::shared_ptr<Kite::MemoryImage>& light, const math::Point2<int>& corner) {
    std::shared_ptr<Kite::MemoryImage> darkness = lighting_without_torch;
    if (software) darkness = software_without_torch() != nullptr ? software_darkening : nullptr;
    const PatchSource now{darkness,
                          darkness != nullptr ? darkness->mChangeCount : 0,
                          light,
                          light ? light->mChangeCount : 0,
                          corner,
                          software ? kite::config_keys::lighting_spot_software_lighting_color_threshold.value() : 0};
    if (patch_built && now == patch_source) return true;
    patch_source = now;
    return false;
  }

  // The part of the darkness a picture of the light's size placed at the
  // corner covers; empty when it lies outside.
  static Kite::Rect covered_part(Kite::MemoryImage& darkness, const Kite::Rect& box, const math::Point2<int>& corner) {
    return Kite::Rect(corner.x + box.x, corner.y + box.y, box.width, box.height)
        .Intersection(Kite::Rect(0, 0, darkness.GetWidth(), darkness.GetHeight()));
  }

  // The torch's part of the 3-D darkness: that part of the darkness with the
  // light added on; no part without a light.
  void add_light_patch(const std::shared_ptr<Kite::MemoryImage>& light, const math::Point2<int>& corner) {
    const ProfileScope scope("LightingSpot::Impl::add_light_patch()");
    const Kite::Rect last = torch_patch_rect;
    patch_built = true;
    torch_patch_rect = {};
    const Kite::Rect lit =
        light ? covered_part(*lighting_without_torch, {0, 0, light->GetWidth(), light->GetHeight()}, corner)
              : Kite::Rect{};
    if (!is_empty(lit)) {
      torch_patch_rect = lit;
      copy_part(torch_patch, *lighting_without_torch, lit);
      blt_light(torch_patch, *light, {corner.x - lit.x, corner.y - lit.y}, additive_mode);
    }
    move_torch_in_darkness(last);
  }

  // The darkness with the torch, its torch's part moved from `last` to where
  // the torch's part now is: whole, when it is stale.
  void move_torch_in_darkness(const Kite::Rect& last) {
    Kite::MemoryImage& with_torch = *lighting_with_torch;
    if (with_torch_stale) {
      copy_pixels(with_torch, *lighting_without_torch);
      with_torch_stale = false;
    } else {
      copy_rectangle(with_torch, last.x, last.y, *lighting_without_torch, last);
    }
    const Kite::Rect& now = torch_patch_rect;
    copy_rectangle(with_torch, now.x, now.y, torch_patch, {0, 0, now.width, now.height});
    with_torch.NoteBitsChangedIn(last.Union(now));
  }

  // What the light opens, worked out again only for another light picture or threshold.
  const LightOpening& opening_of(const std::shared_ptr<Kite::MemoryImage>& light) {
    const int threshold = kite::config_keys::lighting_spot_software_lighting_color_threshold.value();
    if (light == opened_light && light->mChangeCount == opened_light_changes && threshold == opened_threshold)
      return opening;
    opened_light = light;
    opened_light_changes = light->mChangeCount;
    opened_threshold = threshold;
    opening = light_opening(*light, threshold);
    return opening;
  }

  // The torch's part of the software darkness, opened where the light is
  // bright; no part without a light.
  void cut_software_hole(const std::shared_ptr<Kite::MemoryImage>& light, const math::Point2<int>& corner) {
    const ProfileScope scope("LightingSpot::Impl::cut_software_hole()");
    Kite::MemoryImage* darkness = software_without_torch();
    patch_built = true;
    torch_patch_rect = {};
    if (darkness == nullptr || light == nullptr) return;
    const LightOpening& opened = opening_of(light);
    const Kite::Rect lit = covered_part(*darkness, opened.box, corner);
    if (lit.width <= 0 || lit.height <= 0) return;
    torch_patch_rect = lit;
    copy_part(torch_patch, *darkness, lit);
    apply_color_to_alpha(torch_patch, opened, {corner.x - lit.x, corner.y - lit.y});
  }

  static std::shared_ptr<Kite::MemoryImage> light_source() {
    kite::Skin* skin = kite::properties_skin();
    if (skin == nullptr) return nullptr;
    auto light = skin->get_image(core::data_path(light_source_file));
    return light && light->GetBits() != nullptr ? light : nullptr;
  }

  void blt_to_darkening_image(bool with_torch, Kite::MemoryImage& image, const math::Point2<int>& p, int mode) {
    const ProfileScope scope("LightingSpot::Impl::blt_to_darkening_image()");
    mesh.blt(with_torch ? DrawingByMesh::with_torch : DrawingByMesh::without_torch, image, p, white, false, mode);
  }

  // The picture placed at p onto the target, in the draw mode.
  static void blt_light(Kite::MemoryImage& target, Kite::MemoryImage& image, const math::Point2<int>& p, int mode) {
    const Kite::Rect part =
        visible_part({0, 0, image.GetWidth(), image.GetHeight()}, p, target.GetWidth(), target.GetHeight());
    if (part.width > 0 && part.height > 0) target.Blt(&image, std::max(p.x, 0), std::max(p.y, 0), part, white, mode);
  }

  void update() {
    const ProfileScope scope("LightingSpot::update()");
    if (!level_darkening) return;
    const bool was_software = software;
    software = !display_is_3d();
    if (software != was_software) without_torch_source = nullptr;
    if (!software && !draw_by_mesh && !lighting_without_torch) prepare_lighting_images();
    calc_lighting_without_torch();
    calc_lighting_with_torch(torch_given);
  }

  // The darkness without the torch that the software display draws, or the
  // 3-D display's picture of it; null before it is built.
  Kite::MemoryImage* darkness_without_torch() {
    if (!level_darkening || !patch_built) return nullptr;
    return software ? software_without_torch() : lighting_without_torch.get();
  }

  // The darkness around the torch's part, then that part with the torch:
  // the same pixels as the whole darkness with the torch in it.
  void draw_patched(Kite::Graphics& g) {
    Kite::MemoryImage* darkness = darkness_without_torch();
    if (darkness == nullptr) return;
    if (torch_patch_rect.width == 0) {
      g.DrawImage(darkness, 0, 0);
      return;
    }
    for (const Kite::Rect& part : around(torch_patch_rect, darkness->GetWidth(), darkness->GetHeight()))
      if (part.width > 0 && part.height > 0) g.DrawImage(darkness, part.x, part.y, part);
    g.DrawImage(&torch_patch, torch_patch_rect.x, torch_patch_rect.y);
  }

  void draw(Kite::Graphics& g) {
    const ProfileScope scope("LightingSpot::draw()");
    update();
    if (software) {
      draw_patched(g);
    } else if (uses_mesh()) {
      mesh.draw(g, DrawingByMesh::with_torch);
    } else if (darkness_without_torch() != nullptr) {
      const int mode = g.GetDrawMode();
      g.SetDrawMode(multiply_mode);
      g.DrawImage(lighting_with_torch.get(), 0, 0);
      g.SetDrawMode(mode);
    }
  }

  std::optional<std::uint32_t> darkness_pixel(const math::Point2<int>& p) {
    Kite::MemoryImage* darkness = uses_mesh() ? nullptr : darkness_without_torch();
    if (darkness == nullptr || !Kite::Rect(0, 0, darkness->GetWidth(), darkness->GetHeight()).Contains(p.x, p.y))
      return std::nullopt;
    if (!software) return lighting_with_torch->GetBits()[p.y * darkness->GetWidth() + p.x];
    if (torch_patch_rect.Contains(p.x, p.y))
      return torch_patch.GetBits()[(p.y - torch_patch_rect.y) * torch_patch_rect.width + p.x - torch_patch_rect.x];
    return darkness->GetBits()[p.y * darkness->GetWidth() + p.x];
  }
};

LightingSpot::LightingSpot(DisplayIs3d display_is_3d) : impl_(std::make_unique<Impl>(std::move(display_is_3d))) {}

LightingSpot::~LightingSpot() { const ProfileScope scope("LightingSpot::~LightingSpot()"); }

void LightingSpot::set_level_darkening(const std::string& file_path) {
  const ProfileScope scope("LightingSpot::set_level_darkening()");
  kite::Skin* skin = kite::skin();
  std::shared_ptr<Kite::MemoryImage> image = skin != nullptr ? skin->get_image(file_path) : nullptr;
  impl_->level_darkening = image && image->GetBits() != nullptr ? image : nullptr;
  impl_->software_darkening.reset();
  impl_->without_torch_source = nullptr;
  if (impl_->level_darkening) impl_->init();
}

void LightingSpot::set_torch_position(const math::Point2<int>& position) { impl_->torch_given = position; }

void LightingSpot::update(float) { impl_->update(); }

void LightingSpot::draw(Kite::Graphics& g) { impl_->draw(g); }

std::optional<std::uint32_t> LightingSpot::darkness_pixel(const math::Point2<int>& position) const {
  return impl_->darkness_pixel(position);
}

const DrawingByMesh& LightingSpot::drawing_by_mesh() const { return impl_->mesh; }

}  // namespace corva::tidewell::gui
