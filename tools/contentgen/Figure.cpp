/*
 * Draws a jointed character as separate pictures and works out where each one goes for a given
 * pose. Figure::place turns a pose into joint positions, working outward from the hip, and asks
 * Figure::piece for pictures by a text key. A key asked for the first time goes to Figure::draw,
 * where a PieceDrawer paints it, and the result stays in a map for later poses. Shapes are painted
 * in figure units under a scaled cairo context, while pivots, joints and placements are in pixels.
 * Cels point into that map, so the figure must outlive them.
 */
#include "Figure.hpp"

#include <cairo.h>

#include <cmath>
#include <functional>

#include "Canvas.hpp"
#include "Shapes.hpp"

namespace contentgen {

namespace {

// A thin dark edge keeps the small pieces readable over sand and water.
const Rgba edge = palette::navy.with_alpha(0.6);
// Limbs on the far side of the body are drawn a shade darker.
Rgba far_shade(const Rgba& colour) { return colour.mix(palette::navy, 0.22); }

// With y growing downwards a positive angle turns clockwise on the screen, as cairo_rotate does in
// draw_cel: (0, 1), straight down, turned by 90 degrees becomes (-1, 0), to the left.
Point rotated(Point p, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {p.x * c - p.y * s, p.x * s + p.y * c};
}
Point plus(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }

// A canvas for a piece of w x h figure units, drawn in those units.
std::shared_ptr<Canvas> piece_canvas(float w, float h, float scale) {
  // Sizes round up to whole pixels so that a fraction never cuts the drawing: 23.6 units at scale
  // 1 give 24 pixels.
  auto canvas = std::make_shared<Canvas>(static_cast<int>(std::ceil(w * scale)), static_cast<int>(std::ceil(h * scale)));
  cairo_scale(canvas->cr(), scale, scale);
  return canvas;
}

// A rod with round ends from (x, y0) to (x, y1): outlined, then filled.
void rod(Canvas& canvas, float x, float y0, float y1, float width, const Rgba& colour) {
  // The visible ends lie half the width beyond y0 and y1, so callers give the joints' positions
  // and leave that room in the canvas.
  cairo_move_to(canvas.cr(), x, y0);
  cairo_line_to(canvas.cr(), x, y1);
  stroke_with_edge(canvas, width, colour, edge, 0.7);
}

void outlined_ellipse(Canvas& canvas, float cx, float cy, float rx, float ry, const Rgba& colour) {
  // Points left over from earlier drawing would otherwise be filled along with the ellipse.
  cairo_new_path(canvas.cr());
  ellipse_path(canvas, cx, cy, rx, ry);
  fill_with_edge(canvas, colour, edge, 0.7);
}

void ellipse(Canvas& canvas, float cx, float cy, float rx, float ry, const Rgba& colour) {
  cairo_new_path(canvas.cr());
  ellipse_path(canvas, cx, cy, rx, ry);
  canvas.set(colour);
  cairo_fill(canvas.cr());
}

// These names become parts of the piece keys, which Figure::draw splits at dashes, so a name must
// not contain one.
const char* view_name(View view) {
  switch (view) {
    case View::front: return "front";
    case View::back: return "back";
    case View::side: return "side";
    case View::front_quarter: return "front3q";
    case View::back_quarter: return "back3q";
  }
  return "";
}

// The two tests overlap: front_quarter passes both, so it shows a face and yet has its limbs laid
// out as from the side. The pure side view does not count as facing the player, and code that
// wants it as well asks for it separately.
bool faces_player(View view) { return view == View::front || view == View::front_quarter; }
bool seen_from_side(View view) { return view != View::front && view != View::back; }

// Standing, the ankles are this far below the frame's centre, whatever the
// legs' length; the foot hangs under the ankle, its sole lower by the heel
// and the foot's half height (a share of the leg's width).
constexpr float standing_ankles = 40;
// Both the drawn foot and Figure::ground use these two values; a separate number in either place
// would make the soles float or sink.
constexpr float heel = 1;
constexpr float foot_half_height = 0.45f;

// A finished picture with its pivot already multiplied by the scale, in pixels from the top-left
// corner as CutoutPiece wants it.
struct Drawn {
  std::shared_ptr<Canvas> picture;
  float pivot_x;
  float pivot_y;
};

}  // namespace

float radians(float degrees) { return degrees * static_cast<float>(M_PI) / 180.0f; }

// The name comes without its extension. Animation files refer to the texture by the resulting name
// and write_cutout_pieces saves under it, so two pieces written to one directory need different
// names.
std::unique_ptr<CutoutPiece> make_piece(const std::string& name, std::shared_ptr<const Canvas> picture, float pivot_x,
                                        float pivot_y) {
  return std::make_unique<CutoutPiece>(CutoutPiece{name + ".png", std::move(picture), pivot_x, pivot_y});
}

// Keeps the address of the piece, which must therefore outlive the placement.
Placement place_at(const CutoutPiece& piece, Point at, float degrees, bool shown) {
  return {&piece, at.x, at.y, radians(degrees), shown};
}

// The drawings of the pieces, in figure units.
class PieceDrawer {
 public:
  PieceDrawer(const Build& build, const Look& look) : b_(build), l_(look) {}

  // Draws a segment hanging straight down from its pivot, the upper joint, so that an angle of
  // zero means a vertical limb. A part name other than the two arms and the thigh is drawn as a
  // shin with its foot.
  Drawn limb(const std::string& part, Outfit outfit, bool far) const {
    const bool arm = part == "upper_arm" || part == "lower_arm";
    const float width = arm ? b_.arm_width : b_.leg_width;
    const float length = arm ? b_.arm : b_.leg;
    const float foot = part == "shin" ? width * 0.9f : 0;
    // Room for the round ends and two units of margin. A default upper arm (width 6, length 14)
    // gets 10 x 24 units with its joints at y = 5 and y = 19. The foot widens both sides equally,
    // which keeps the pivot in the middle.
    const float w = width + 4 + 2 * foot, h = length + width + 4 + foot;
    auto canvas = piece_canvas(w, h, b_.scale);
    const float x = w / 2, top = 2 + width / 2, bottom = top + length;
    const Rgba skin = shade(l_.skin, far);
    const bool dressed = outfit == Outfit::dressed;
    if (part == "upper_arm") {
      rod(*canvas, x, top, bottom, width, skin);
      // The sleeve is one unit wider than the arm so that it covers the arm's own outline.
      if (dressed) rod(*canvas, x, top, top + length * 0.45f, width + 1, shade(l_.shirt, far));
    } else if (part == "lower_arm") {
      rod(*canvas, x, top, bottom - 1, width * 0.9f, skin);
      // The hand is centred on the end of the segment, the same point that place reports in
      // Joints::hands, so a prop placed there sits in the hand.
      outlined_ellipse(*canvas, x, bottom, width * 0.6f, width * 0.6f, skin);
    } else if (part == "thigh") {
      // Under a skirt the thigh stays bare; the skirt itself belongs to the torso piece.
      rod(*canvas, x, top, bottom, width, dressed && !l_.skirt ? shade(l_.trousers, far) : skin);
      if (!dressed) rod(*canvas, x, top, top + length * (l_.swimsuit_top ? 0.1f : 0.35f), width + 0.6f, shade(l_.swimsuit, far));
    } else {
      const bool covered = dressed && l_.long_trousers;
      // The foot goes first so that the leg covers its upper part. It is shifted to the right,
      // which is forward in the side view.
      outlined_ellipse(*canvas, x + foot * 0.6f, bottom + heel, width * 0.85f, width * foot_half_height,
                       shade(dressed ? l_.shoes : l_.skin, far));
      rod(*canvas, x, top, bottom - 1, width * 0.92f, covered ? shade(l_.trousers, far) : skin);
    }
    return {canvas, x * b_.scale, top * b_.scale};
  }

  Drawn torso(View view, Outfit outfit) const {
    const bool side = view == View::side;
    // The broader of shoulders and hips sets the front width, so a figure with wide hips is not
    // cut off at the canvas edge.
    const float body = side ? b_.depth : std::max(b_.shoulders, b_.hips);
    const float bulge = side ? b_.belly : b_.belly * 0.6f;
    // Four units stay free on either side and below the hip line, where a skirt's hem reaches
    // three units down.
    const float w = body + 2 * bulge + 8, neck = 6, h = b_.torso + neck + 4;
    auto canvas = piece_canvas(w, h, b_.scale);
    cairo_t* cr = canvas->cr();
    const float cx = w / 2, top = neck, bottom = neck + b_.torso;
    // The neck, then the body's outline as a clip for the clothes.
    cairo_rectangle(cr, cx - b_.head * 0.17f, 1, b_.head * 0.34f, top + 3);
    canvas->set(l_.skin);
    cairo_fill(cr);
    body_path(*canvas, view, cx, top, bottom);
    const bool dressed = outfit == Outfit::dressed;
    canvas->set(dressed ? l_.shirt : l_.skin);
    cairo_fill_preserve(cr);
    cairo_save(cr);
    // The bands of the clothes run across the whole picture; this clip trims them to the body's
    // shape.
    cairo_clip_preserve(cr);
    if (dressed)
      dressed_details(*canvas, view, cx, top, bottom);
    else
      swimsuit_details(*canvas, view, cx, top, bottom);
    cairo_restore(cr);
    canvas->set(edge);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    // The skirt flares out past the body, so it can only be drawn once the clip is gone.
    if (dressed && l_.skirt) {
      const float spread = side ? b_.depth * 0.7f : b_.hips * 0.75f;
      cairo_move_to(cr, cx - spread * 0.7f, bottom - 4);
      cairo_line_to(cr, cx + spread * 0.7f, bottom - 4);
      cairo_line_to(cr, cx + spread, bottom + 3);
      cairo_line_to(cr, cx - spread, bottom + 3);
      cairo_close_path(cr);
      canvas->set(l_.trousers);
      cairo_fill_preserve(cr);
      canvas->set(edge);
      cairo_stroke(cr);
    }
    // The pivot is the middle of the lower edge: leaning turns the torso about the hip.
    return {canvas, cx * b_.scale, bottom * b_.scale};
  }

  // Layers from back to front: hair behind the head, the skull, the hair on it, the face, the hat.
  // The skull sits low in the canvas to leave room for tall hair and hats, and the pivot lies one
  // unit below the chin.
  Drawn head(View view) const {
    const float d = b_.head, w = d * 1.9f, h = d * 2.0f;
    auto canvas = piece_canvas(w, h, b_.scale);
    const float cx = w / 2, cy = h - d / 2 - 2;
    behind_head(*canvas, view, cx, cy);
    outlined_ellipse(*canvas, cx, cy, d / 2, d / 2, l_.skin);
    hair(*canvas, view, cx, cy);
    if (faces_player(view) || view == View::side) face(*canvas, view, cx, cy);
    hat(*canvas, view, cx, cy);
    return {canvas, cx * b_.scale, (h - 1) * b_.scale};
  }

 private:
  static Rgba shade(const Rgba& colour, bool far) { return far ? far_shade(colour) : colour; }

  void body_path(Canvas& canvas, View view, float cx, float top, float bottom) const {
    cairo_t* cr = canvas.cr();
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (view == View::side) {
      const float half = b_.depth / 2;
      canvas.rounded_rect(cx - half, top, b_.depth, bottom - top, half * 0.8);
      // Without a new sub-path cairo_arc would join its start to the last point with a straight
      // line, which would become part of the body.
      cairo_new_sub_path(cr);
      // The centre and radius are chosen so that the front ends at half the depth plus the belly:
      // depth 12 and belly 5 give a centre at 1.8 and a radius of 9.2, reaching 11 = 6 + 5. That
      // is the room torso reserves.
      if (b_.belly > 0) cairo_arc(cr, cx + half * 0.3, bottom - b_.torso * 0.35, half * 0.7 + b_.belly, 0, 2 * M_PI);
      cairo_new_sub_path(cr);
      if (b_.shoulders >= 24) cairo_arc(cr, cx + half * 0.5, top + b_.torso * 0.28, half * 0.75, 0, 2 * M_PI);
      // Belly and chest overlap the trunk; under the even-odd rule the overlap could turn into a
      // hole.
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
      return;
    }
    const float sh = b_.shoulders / 2, hp = b_.hips / 2, r = 4;
    cairo_move_to(cr, cx - sh + r, top);
    cairo_line_to(cr, cx + sh - r, top);
    cairo_curve_to(cr, cx + sh, top, cx + sh, top + r, cx + sh, top + r);
    cairo_line_to(cr, cx + hp, bottom - 2);
    cairo_curve_to(cr, cx + hp, bottom, cx + hp - 2, bottom, cx + hp - 2, bottom);
    cairo_line_to(cr, cx - hp + 2, bottom);
    cairo_curve_to(cr, cx - hp, bottom, cx - hp, bottom - 2, cx - hp, bottom - 2);
    cairo_line_to(cr, cx - sh, top + r);
    cairo_curve_to(cr, cx - sh, top, cx - sh + r, top, cx - sh + r, top);
    cairo_close_path(cr);
    if (b_.belly > 0) {
      const float rx = hp + b_.belly * 0.6f, ry = b_.torso * 0.32f;
      ellipse_path(canvas, cx, bottom - ry * 1.1f, rx, ry);
    }
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  }

  void band(Canvas& canvas, float y0, float y1, const Rgba& colour) const {
    cairo_t* cr = canvas.cr();
    cairo_save(cr);
    cairo_new_path(cr);
    // The canvas width is in pixels but the rectangle is in figure units, so four times the width
    // still spans the picture at scales down to a quarter. The caller's clip gives the band its
    // visible shape.
    cairo_rectangle(cr, 0, y0, canvas.width() * 4.0, y1 - y0);
    canvas.set(colour);
    cairo_fill(cr);
    cairo_restore(cr);
  }

  void swimsuit_details(Canvas& canvas, View view, float cx, float top, float bottom) const {
    cairo_t* cr = canvas.cr();
    if (l_.swimsuit_top) {
      // A one-piece starts 22% down the torso, about 6 units of the default 28, and a
      // skin-coloured ellipse then cuts the neckline into it. Trunks cover just the last six
      // units.
      band(canvas, top + b_.torso * 0.22f, bottom + 1, l_.swimsuit);
      if (faces_player(view)) ellipse(canvas, cx, top + b_.torso * 0.22f, b_.shoulders * 0.18f, 2.2f, l_.skin);
    } else {
      band(canvas, bottom - 6, bottom + 1, l_.swimsuit);
      if (view == View::front && b_.shoulders >= 22 && b_.belly == 0) {
        // A muscular chest.
        cairo_new_path(cr);
        canvas.set(edge.with_alpha(0.35));
        cairo_set_line_width(cr, 0.8);
        cairo_arc(cr, cx - b_.shoulders * 0.2, top + 7, b_.shoulders * 0.18, 0.2, M_PI - 0.2);
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + b_.shoulders * 0.2, top + 7, b_.shoulders * 0.18, 0.2, M_PI - 0.2);
        cairo_stroke(cr);
      }
    }
    if (l_.chain && faces_player(view)) {
      cairo_new_path(cr);
      cairo_arc(cr, cx, top - 1, b_.head * 0.28, 0.3, M_PI - 0.3);
      canvas.set(palette::sun);
      cairo_set_line_width(cr, 1.4);
      cairo_stroke(cr);
    }
  }

  void dressed_details(Canvas& canvas, View view, float cx, float top, float bottom) const {
    cairo_t* cr = canvas.cr();
    if (!l_.skirt) band(canvas, bottom - 4, bottom + 1, l_.trousers);
    if (!faces_player(view)) return;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 3, top - 0.5);
    cairo_line_to(cr, cx, top + 4);
    cairo_line_to(cr, cx + 3, top - 0.5);
    cairo_close_path(cr);
    canvas.set(l_.skin);
    cairo_fill(cr);
    // The buttons sit at fixed distances of 8, 14 and 20 units below the shoulders and do not
    // stretch with the torso; on a short one the clip hides those that fall outside.
    if (view == View::front)
      for (int i = 0; i < 3; ++i) ellipse(canvas, cx, top + 8 + i * 6, 0.8f, 0.8f, edge);
  }

  // Hair that extends beyond the skull, which is painted over it afterwards. In the side view the
  // figure looks right, so the shapes shift left, towards the back of the head.
  void behind_head(Canvas& canvas, View view, float cx, float cy) const {
    const float d = b_.head;
    switch (l_.hair_style) {
      case Hair::afro: outlined_ellipse(canvas, cx - (view == View::side ? 2 : 0), cy - d * 0.06f, d * 0.62f, d * 0.56f, l_.hair); break;
      case Hair::long_hair:
        outlined_ellipse(canvas, cx - (view == View::side ? d * 0.2f : 0), cy + d * 0.15f, d * 0.58f, d * 0.6f, l_.hair);
        break;
      case Hair::pigtails:
        if (view != View::side) {
          outlined_ellipse(canvas, cx - d * 0.58f, cy + d * 0.1f, d * 0.2f, d * 0.26f, l_.hair);
          outlined_ellipse(canvas, cx + d * 0.58f, cy + d * 0.1f, d * 0.2f, d * 0.26f, l_.hair);
        } else {
          outlined_ellipse(canvas, cx - d * 0.55f, cy + d * 0.05f, d * 0.22f, d * 0.28f, l_.hair);
        }
        break;
      case Hair::bun: outlined_ellipse(canvas, cx - (view == View::side ? d * 0.3f : 0), cy - d * 0.55f, d * 0.22f, d * 0.2f, l_.hair); break;
      default: break;
    }
  }

  // The hair over the head, clipped to it: how far down it reaches depends
  // on whether the face or the back of the head shows.
  void hair(Canvas& canvas, View view, float cx, float cy) const {
    const float d = b_.head, r = d / 2;
    cairo_t* cr = canvas.cr();
    cairo_save(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_clip(cr);
    canvas.set(l_.hair);
    // This style returns early and so needs its own cairo_restore; otherwise the head's clip would
    // stay on and cut off the face and hat.
    if (l_.hair_style == Hair::bald_ring) {
      // A bald crown: hair only round the back, at the height of the ears.
      if (view == View::back || view == View::back_quarter) band(canvas, cy - r * 0.1f, cy + r * 0.6f, l_.hair);
      if (view == View::side) ellipse(canvas, cx - r * 0.75f, cy + r * 0.1f, r * 0.45f, r * 0.45f, l_.hair);
      if (view != View::side && view != View::back) ellipse(canvas, cx - r, cy, r * 0.3f, r * 0.38f, l_.hair);
      if (view == View::front) ellipse(canvas, cx + r, cy, r * 0.3f, r * 0.38f, l_.hair);
      cairo_restore(cr);
      return;
    }
    // Share of the head's diameter that the hair reaches down, reduced again for each view. From
    // the front, a head of 18 gets 18 * 0.62 * 0.55 = 6.1 units, which ends 2.9 above the centre
    // and clear of the eyes; a crew cut gets 4.5.
    const float cap = l_.hair_style == Hair::crew ? 0.45f : 0.62f;
    switch (view) {
      case View::back: band(canvas, cy - r, cy + r * 0.75f, l_.hair); break;
      case View::back_quarter:
        band(canvas, cy - r, cy + r * 0.75f, l_.hair);
        // A strip of skin at the right edge lets the turned-away cheek show past the hair.
        ellipse(canvas, cx + r * 0.95f, cy + r * 0.15f, r * 0.25f, r * 0.55f, l_.skin);
        break;
      case View::side:
        band(canvas, cy - r, cy - r + d * cap * 0.7f, l_.hair);
        ellipse(canvas, cx - r * 0.55f, cy, r * 0.6f, r * 0.95f, l_.hair);
        break;
      case View::front_quarter:
        band(canvas, cy - r, cy - r + d * cap * 0.6f, l_.hair);
        ellipse(canvas, cx - r * 0.8f, cy, r * 0.35f, r * 0.8f, l_.hair);
        break;
      case View::front:
        band(canvas, cy - r, cy - r + d * cap * 0.55f, l_.hair);
        if (l_.hair_style == Hair::long_hair || l_.hair_style == Hair::pigtails) {
          ellipse(canvas, cx - r * 0.95f, cy + r * 0.1f, r * 0.25f, r * 0.8f, l_.hair);
          ellipse(canvas, cx + r * 0.95f, cy + r * 0.1f, r * 0.25f, r * 0.8f, l_.hair);
        }
        break;
    }
    if (l_.hair_style == Hair::slick) {
      cairo_set_line_width(cr, 0.8);
      canvas.set(palette::white.with_alpha(0.5));
      cairo_arc(cr, cx - r * 0.1, cy - r * 0.2, r * 0.65, M_PI * 1.2, M_PI * 1.6);
      cairo_stroke(cr);
    }
    cairo_restore(cr);
  }

  void face(Canvas& canvas, View view, float cx, float cy) const {
    const float r = b_.head / 2;
    cairo_t* cr = canvas.cr();
    // Where the face's middle is: the view turns it towards the right.
    const float mid = view == View::front ? cx : view == View::front_quarter ? cx + r * 0.35f : cx + r * 0.7f;
    const float eye_gap = view == View::front ? r * 0.38f : r * 0.3f;
    const float eye_y = cy - r * 0.05f;
    if (view == View::side) ellipse(canvas, cx + r * 0.98f, cy + r * 0.12f, r * 0.16f, r * 0.18f, l_.skin);
    // The beard comes before the moustache and the mouth, which would otherwise disappear under
    // it.
    if (l_.beard) ellipse(canvas, mid, cy + r * 0.55f, r * 0.55f, r * 0.4f, l_.hair);
    if (l_.sunglasses) {
      // From the front the glasses extend a quarter of the radius past each eye's centre, so they
      // stay centred on the face; from the side one short lens is enough.
      const float left = view == View::side ? mid - r * 0.15f : mid - eye_gap - r * 0.25f;
      canvas.fill_rounded(left, eye_y - r * 0.2, view == View::side ? r * 0.45 : 2 * eye_gap + r * 0.5, r * 0.38, 1.2,
                          palette::navy);
    } else {
      if (view != View::side) ellipse(canvas, mid - eye_gap, eye_y, r * 0.12f, r * 0.14f, palette::navy);
      // From the side this is the one eye drawn, moved closer to the face's middle so that it
      // stays within the head.
      ellipse(canvas, mid + eye_gap * (view == View::side ? 0.3f : 1.0f), eye_y, r * 0.12f, r * 0.14f, palette::navy);
    }
    if (l_.moustache) canvas.fill_rounded(mid - r * 0.3, cy + r * 0.32, r * 0.6, r * 0.18, 1, l_.hair.mix(palette::navy, 0.3));
    cairo_new_path(cr);
    cairo_arc(cr, mid, cy + r * 0.3, r * 0.3, 0.4, M_PI - 0.4);
    canvas.set(palette::coral_dark);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
  }

  void hat(Canvas& canvas, View view, float cx, float cy) const {
    const float r = b_.head / 2;
    // How far the hat shifts towards where the figure looks; zero from straight in front or
    // behind.
    const float ahead = view == View::side ? r * 0.35f : view == View::front_quarter || view == View::back_quarter ? r * 0.15f : 0;
    switch (l_.hat) {
      case Hat::none: break;
      case Hat::straw:
        outlined_ellipse(canvas, cx + ahead * 0.3f, cy - r * 0.45f, r * 1.5f, r * 0.35f, l_.hat_colour);
        outlined_ellipse(canvas, cx, cy - r * 0.8f, r * 0.8f, r * 0.5f, l_.hat_colour);
        ellipse(canvas, cx, cy - r * 0.55f, r * 0.78f, r * 0.13f, palette::coral);
        break;
      case Hat::headband: canvas.fill_rounded(cx - r, cy - r * 0.55, 2 * r, r * 0.3, 1, l_.hat_colour); break;
      case Hat::cap:
      case Hat::visor:
        if (l_.hat == Hat::cap) outlined_ellipse(canvas, cx, cy - r * 0.55f, r * 0.98f, r * 0.55f, l_.hat_colour);
        // The peak points away from the viewer in the back views and is left out there.
        if (faces_player(view) || view == View::side)
          outlined_ellipse(canvas, cx + ahead * 2.2f, cy - r * 0.35f, view == View::front ? r * 0.8f : r * 0.7f, r * 0.22f,
                           l_.hat_colour.mix(palette::navy, 0.15));
        if (l_.hat == Hat::visor) canvas.fill_rounded(cx - r, cy - r * 0.6, 2 * r, r * 0.28, 1, l_.hat_colour);
        break;
    }
  }

  const Build& b_;
  const Look& l_;
};

Figure::Figure(std::string name, const Build& build, const Look& look) : name_(std::move(name)), build_(build), look_(look) {}
Figure::~Figure() = default;

// With the default build this is 40 + 1 + 7 * 0.45 = 44.15 below the centre: ankles, heel, then
// half the foot's height, matching what limb draws under the shin.
Point Figure::ground() const {
  return {0, (standing_ankles + heel + build_.leg_width * foot_half_height) * build_.scale};
}

// Lists the pieces in the order of their keys. Call it after the poses of all animations are
// placed, or the textures of pieces drawn later will be missing from the list.
std::vector<const CutoutPiece*> Figure::pieces() const {
  std::vector<const CutoutPiece*> all;
  for (const auto& [key, piece] : pieces_) all.push_back(piece.get());
  return all;
}

const CutoutPiece& Figure::piece(const std::string& key) const {
  // The map holds pointers, so a piece keeps its address while others are added. Cels rely on
  // that, and write_cutout_animation compares these addresses to tell whether frames agree.
  auto& slot = pieces_[key];
  if (!slot) slot = draw(key);
  return *slot;
}

// Keys are "<part>-<view or outfit>[-far]", as place asks for them.
std::unique_ptr<CutoutPiece> Figure::draw(const std::string& key) const {
  const PieceDrawer drawer(build_, look_);
  // An unknown name falls back to the front view without an error, so a new View must be added to
  // this list as well as to view_name.
  const auto view_of = [&](const std::string& name) {
    for (View view : {View::front, View::back, View::side, View::front_quarter, View::back_quarter})
      if (name == view_name(view)) return view;
    return View::front;
  };
  // For "thigh-swim-far" the part is "thigh" and first is "swim"; for "torso-back-dressed" first
  // is the view and the outfit is searched for in the rest.
  const std::size_t dash = key.find('-');
  const std::string part = key.substr(0, dash), rest = key.substr(dash + 1);
  const std::string first = rest.substr(0, rest.find('-'));
  Drawn drawn;
  if (part == "head")
    drawn = drawer.head(view_of(first));
  else if (part == "torso")
    drawn = drawer.torso(view_of(first), rest.find("swim") != std::string::npos ? Outfit::swimsuit : Outfit::dressed);
  else
    drawn = drawer.limb(part, first == "swim" ? Outfit::swimsuit : Outfit::dressed, rest.find("far") != std::string::npos);
  return make_piece(name_ + "-" + key, drawn.picture, drawn.pivot_x, drawn.pivot_y);
}

// Which pieces are placed, and in what order, depends on the view and outfit alone, never on the
// pose. Frames of one animation must therefore share both, because write_cutout_animation rejects
// frames whose pieces differ.
Cel Figure::place(View view, Outfit outfit, const Pose& pose, Joints* joints) const {
  const float s = build_.scale;
  const bool side = seen_from_side(view);
  const std::string dress = outfit == Outfit::swimsuit ? "swim" : "dressed";
  // The hip is set two leg segments above the ankles: with legs of 18 it lies at 40 - 36 = 4 below
  // the centre, and straight legs end at 40 again.
  const Point hip{pose.x * s, (standing_ankles - 2 * build_.leg) * s + pose.y * s};
  const float turn = radians(pose.turn);
  const auto at = [&](Point local) { return plus(hip, rotated({local.x * s, local.y * s}, turn)); };
  const float torso_angle = turn + radians(pose.lean);
  const Point neck = plus(hip, rotated({0, -build_.torso * s}, torso_angle));
  // The quarter views borrow the front or back torso; just their heads are drawn specially.
  const View torso_view = view == View::front_quarter ? View::front : view == View::back_quarter ? View::back : view;
  const std::string torso_key = std::string("torso-") + view_name(torso_view) + "-" + dress;

  struct Chain {
    Placement upper, lower;
    Point end;
  };
  // A limb from its joint: the upper piece, the lower one bent from it.
  const auto chain = [&](const std::string& upper, const std::string& lower, Point joint, const Limb& limb, float sign,
                         float length, bool far, bool knee) {
    const std::string suffix = "-" + dress + (far && side ? "-far" : "");
    // A hanging limb turned by a negative angle moves to the right, hence the minus: positive
    // swing goes forward from the side, and outward from the front, where sign mirrors the second
    // limb. The angle starts from turn and not from the torso's, so a leaning torso carries the
    // shoulders along without rotating the arms.
    const float upper_angle = turn - sign * radians(limb.swing);
    // Knees fold back against the swing and elbows fold further along it: a swing of 30 with a
    // bend of 40 leaves the shin at 10 degrees behind the vertical and the forearm at 70 ahead of
    // it.
    const float lower_angle = upper_angle + (knee ? sign : -sign) * radians(limb.bend);
    const Point middle = plus(joint, rotated({0, length * s}, upper_angle));
    const Point end = plus(middle, rotated({0, length * s}, lower_angle));
    return Chain{Placement{&piece(upper + suffix), joint.x, joint.y, upper_angle},
                 Placement{&piece(lower + suffix), middle.x, middle.y, lower_angle}, end};
  };
  Chain arms[2], legs[2];
  for (int i = 0; i < 2; ++i) {
    const float sign = side ? 1.0f : (i == 0 ? 1.0f : -1.0f);
    // Near and far limbs share one joint position in the pure side view; the quarter views spread
    // them slightly apart.
    const float across = side ? (view == View::side ? 0.0f : (i == 0 ? 1.0f : -1.0f)) : (i == 0 ? 1.0f : -1.0f);
    const float shoulder_x = side ? across * build_.shoulders * 0.3f : across * (build_.shoulders / 2 + build_.arm_width / 2 - 1);
    const Point shoulder = plus(hip, rotated({shoulder_x * s, (-build_.torso + 3) * s}, torso_angle));
    arms[i] = chain("upper_arm", "lower_arm", shoulder, pose.arms[i], sign, build_.arm, i == 1, false);
    const float hip_x = side ? across * 2.5f : across * build_.hips / 4;
    // Lift moves the leg's upper joint, so the entire leg rises. In the front and back views the
    // torso is drawn over the legs and hides the raised top.
    legs[i] = chain("thigh", "shin", at({hip_x, -pose.legs[i].lift}), pose.legs[i], sign, build_.leg, i == 1, true);
  }
  const Placement torso{&piece(torso_key), hip.x, hip.y, torso_angle};
  const Placement head{&piece(std::string("head-") + view_name(view)), neck.x, neck.y, torso_angle + radians(pose.nod)};
  Cel cel;
  const auto add = [&](const Chain& limb) {
    cel.push_back(limb.upper);
    cel.push_back(limb.lower);
  };
  // From the side the far limbs go behind the body and the near arm in front of everything. From
  // the front or back both arms lie over the torso, and the head comes last so that it covers
  // raised arms.
  if (side) {
    add(arms[1]);
    add(legs[1]);
    add(legs[0]);
    cel.push_back(torso);
    cel.push_back(head);
    add(arms[0]);
  } else {
    add(legs[0]);
    add(legs[1]);
    cel.push_back(torso);
    add(arms[0]);
    add(arms[1]);
    cel.push_back(head);
  }
  if (joints != nullptr)
    *joints = {hip, neck, {arms[0].end, arms[1].end}, {legs[0].end, legs[1].end}, torso_angle};
  return cel;
}

}  // namespace contentgen
