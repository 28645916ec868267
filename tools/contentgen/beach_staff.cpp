// The people who work on the beach: the seller (a waiter with a tray, who
// also carries a torch at night), the lifeguard and the cleaning woman.
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "Canvas.hpp"
#include "Shapes.hpp"
#include "CharacterTakes.hpp"
#include "ItemPictures.hpp"
#include "generators.hpp"

namespace contentgen {

namespace {

// Uses up the current path, so each outlined shape has to lay down its own.
void outlined(Canvas& canvas, const Rgba& colour) { fill_with_edge(canvas, colour, palette::navy.with_alpha(0.7), 1); }

// A round tray seen at a slant, held from below at its middle.
PropShelf::Shape tray_shape() {
  // The size comes first, then the point of the picture that is laid on the hand: here the middle,
  // near the underside.
  return {26, 8, 13, 5, [](Canvas& canvas) {
            cairo_new_path(canvas.cr());
            canvas.rounded_rect(1, 2, 24, 4, 2);
            outlined(canvas, palette::grey.mix(palette::white, 0.5));
          }};
}

// An item standing on the tray or held: its picture, 22 pixels high.
PropShelf::Shape held_item_shape(const std::string& item) {
  // The placing point is the middle of the foot, so an item put on the tray stands on it.
  return {22, 22, 11, 21, [item](Canvas& canvas) {
            cairo_scale(canvas.cr(), 22.0 / 64, 22.0 / 64);
            draw_item(canvas, item);
          }};
}

// A torch held at its lower end, its flame in one of two shapes.
PropShelf::Shape torch_shape(int flame) {
  return {12, 36, 6, 34, [flame](Canvas& canvas) {
            canvas.fill_rounded(4.5, 12, 3, 23, 1.5, palette::wood_dark);
            cairo_t* cr = canvas.cr();
            // Shifts the tip of the flame to x 4.5 or 7.5 while its root stays at (6, 14), just
            // inside the stick's upper end. Alternating the two shapes makes the flame flicker.
            const double lean = flame == 0 ? -1.5 : 1.5;
            cairo_move_to(cr, 6, 14);
            cairo_curve_to(cr, 0, 10, 3 + lean, 4, 6 + lean, 0);
            cairo_curve_to(cr, 9 + lean, 4, 12, 10, 6, 14);
            canvas.set(palette::coral);
            cairo_fill(cr);
            canvas.fill_circle(6, 10, 2.5, palette::sun);
          }};
}

// The lifeguard's buoy, a striped ring seen from the front, held at its rim.
PropShelf::Shape buoy_shape() {
  return {22, 22, 11, 2, [](Canvas& canvas) {
            cairo_t* cr = canvas.cr();
            for (int i = 0; i < 8; ++i) {
              cairo_new_path(cr);
              cairo_arc(cr, 11, 11, 9.5, i * M_PI / 4, (i + 1) * M_PI / 4);
              // Runs back along the inner rim, so that the outer arc, the inner arc and the
              // closing line bound one eighth of the ring without crossing.
              cairo_arc_negative(cr, 11, 11, 5, (i + 1) * M_PI / 4, i * M_PI / 4);
              cairo_close_path(cr);
              canvas.set(i % 2 == 0 ? palette::coral_dark : palette::white);
              cairo_fill(cr);
            }
          }};
}

// A broom held at the top of its stick, the brush at the bottom.
PropShelf::Shape broom_shape() {
  return {14, 46, 7, 4, [](Canvas& canvas) {
            canvas.fill_rounded(5.8, 0, 2.4, 37, 1.2, palette::wood);
            cairo_t* cr = canvas.cr();
            // The brush starts a pixel above the end of the stick and is painted over it, which
            // hides the join.
            cairo_move_to(cr, 3, 36);
            cairo_line_to(cr, 11, 36);
            cairo_line_to(cr, 13.5, 45);
            cairo_line_to(cr, 0.5, 45);
            cairo_close_path(cr);
            outlined(canvas, palette::sun.mix(palette::wood, 0.3));
          }};
}

// The default proportions, shared by the seller and the cleaning woman and the starting point for
// the lifeguard, so a change here alters all three.
Build adult_build() { return Build{}; }

Look seller_look() {
  Look look;
  look.skin = palette::skin_tan;
  look.hair = palette::hair_black;
  look.hair_style = Hair::short_cut;
  look.hat = Hat::visor;
  look.hat_colour = palette::coral;
  look.shirt = palette::white;
  look.trousers = palette::navy;
  look.long_trousers = true;
  look.shoes = palette::navy;
  return look;
}

// The arm that carries the tray, bent up beside the shoulder.
Limb tray_arm(View view) { return view == View::front || view == View::back ? Limb{25, 125, 0} : Limb{35, 95, 0}; }

// Makes the seller's takes, with the tray or with the torch. It keeps references to the figure and
// the prop shelf, and the takes' functions hold a pointer to this object or a copy of it, so all
// three must live until the takes have been written.
class SellerTakes {
 public:
  SellerTakes(const Figure& figure, PropShelf& props) : figure_(figure), props_(props) {}

  std::vector<Take> seller() const {
    std::vector<Take> takes;
    for (const Heading heading : {Heading{"down", View::front}, Heading{"down-right", View::front_quarter}})
      takes.push_back({std::string("stand-") + heading.name, 16, 80, 112,
                       [this, heading](float p) { return with_tray(heading.view, stand_pose(p), ""); }});
    for (const Heading& heading : drawn_headings)
      takes.push_back({std::string("move-") + heading.name, 12, 80, 112,
                       [this, heading](float p) { return with_tray(heading.view, walk_pose(heading.view, p), ""); }});
    takes.push_back({"welcome-down", 16, 80, 112, [this](float p) {
                       Pose pose = stand_pose(p);
                       pose.arms[1] = {150 + 15 * wave(p, 2), 30 + 20 * wave(p, 2), 0};
                       // Cutting off the negative half of the wave lets the head nod forward and
                       // come back upright without tipping backwards.
                       pose.nod = 6 * std::max(0.0f, wave(p));
                       return with_tray(View::front, pose, "");
                     }});
    takes.push_back({"cream-down-right", 16, 80, 112, [this](float p) {
                       Pose pose = stand_pose(p);
                       pose.arms[1] = {70, 30 + 15 * wave(p, 2), 0};
                       return holding(View::front_quarter, pose, "cream", 1);
                     }});
    takes.push_back({"trash-up-right", 16, 80, 112, [this](float p) {
                       Pose pose = stand_pose(p);
                       // Goes from 0 to 1 and back in one half of the take and stays 0 in the
                       // other, when he stands upright. Lean, shift, knees and arm all follow it,
                       // so they bend and straighten together; at 1 the upper arm has gone from 30
                       // to 65.
                       const float bow = std::max(0.0f, wave(p));
                       pose.lean = 32 * bow;
                       pose.x = -7 * bow;
                       pose.y = 3 * bow;
                       pose.legs[0] = {20 * bow, 35 * bow, 0};
                       pose.legs[1] = {10 * bow, 30 * bow, 0};
                       pose.arms[1] = {30 + 35 * bow, 10, 0};
                       return holding(View::back_quarter, pose, "trash", 1);
                     }});
    // Spelled with underscores as in the take names; item_picture turns them into the picture
    // names. The functions may keep the bare pointers because string literals last as long as the
    // program.
    for (const char* item : {"cocktail", "ice_cream", "juice", "mineral_water", "sandwich"})
      takes.push_back({std::string(item) + "-down-right", 16, 96, 112, [this, item](float p) {
                         Pose pose = stand_pose(p);
                         // Presents the item on the tray, raised towards the customer.
                         const float offer = 0.5f + 0.5f * wave(p);
                         // As the offer goes from 0 to 1 the arm moves from 35, 60 to 60, 30, so
                         // it lifts and straightens. The tray and the item follow, since they are
                         // placed at this arm's hand. It takes effect only because with_tray
                         // leaves the arm alone for an item in the front quarter view.
                         pose.arms[0] = {35 + 25 * offer, 60 - 30 * offer, 0};
                         pose.nod = 8;
                         return with_tray(View::front_quarter, pose, item_picture(item));
                       }});
    return takes;
  }

  // The night takes, without a tray: arm 1 holds the torch in a fixed pose, while the other arm
  // keeps the movement of the standing or walking pose.
  std::vector<Take> torch_bearer() const {
    std::vector<Take> takes;
    const auto torch = [this](View view, Pose pose, float p) {
      pose.arms[1] = view == View::front || view == View::back ? Limb{18, 95, 0} : Limb{45, 60, 0};
      Joints joints;
      // Fills in the joints, so the arm has to be posed before this call and the torch placed
      // after it.
      Cel cel = figure_.place(view, Outfit::dressed, pose, &joints);
      // Both torches are in every cel and exactly one is shown, so the flicker changes what is
      // visible and not the list of pieces.
      const bool first = wave(p, 3) > 0;
      cel.push_back(place_at(prop("torch-0", torch_shape(0)), joints.hands[1], 8, first));
      cel.push_back(place_at(prop("torch-1", torch_shape(1)), joints.hands[1], 8, !first));
      return cel;
    };
    takes.push_back({"stand-down", 16, 80, 128, [torch](float p) { return torch(View::front, stand_pose(p), p); }});
    for (const Heading& heading : drawn_headings)
      takes.push_back({std::string("move-") + heading.name, 12, 80, 128,
                       [torch, heading](float p) { return torch(heading.view, walk_pose(heading.view, p), p); }});
    return takes;
  }

 private:
  // The items the seller serves are named as the seller's actions spell them.
  static std::string item_picture(const std::string& action) {
    // For example "ice_cream" becomes "ice-cream"; names without an underscore stay as they are.
    std::string item = action;
    std::replace(item.begin(), item.end(), '_', '-');
    return item;
  }

  // The two torches go by different names, which keeps their shapes apart on the shelf. The method
  // can be const because the shelf is held by reference.
  const CutoutPiece& prop(const std::string& name, const PropShelf::Shape& shape) const {
    return props_.get(name, 1, shape);
  }

  Cel with_tray(View view, Pose pose, const std::string& item) const {
    // Puts the tray arm in its fixed pose, replacing the swing of a walking pose, except when an
    // item is shown in the front quarter view: there the caller's own arm is kept.
    if (item.empty() || view != View::front_quarter) pose.arms[0] = tray_arm(view);
    Joints joints;
    Cel cel = figure_.place(view, Outfit::dressed, pose, &joints);
    // From behind, the tray is hidden behind the body.
    const bool behind = view == View::back || view == View::back_quarter;
    const Placement tray = place_at(prop("tray", tray_shape()), {joints.hands[0].x, joints.hands[0].y - 1});
    // Pieces later in the cel lie over earlier ones, so from behind the tray goes in before the
    // whole figure.
    cel.insert(behind ? cel.begin() : cel.end(), tray);
    // The tray's upper edge is 3 pixels above its holding point and the item's foot point goes 2
    // above it, so the foot overlaps the tray and does not float. Items come only with the front
    // quarter view, where the tray is in front.
    if (!item.empty()) cel.push_back(place_at(prop(item, held_item_shape(item)), {tray.x, tray.y - 2}));
    return cel;
  }

  // Shows an item in the given hand and draws no tray. Arm 0 is still bent as if carrying one,
  // which replaces whatever the caller set there, so callers pose arm 1 and pass hand 1.
  Cel holding(View view, const Pose& pose, const std::string& item, int hand) const {
    Joints joints;
    Pose tray_pose = pose;
    tray_pose.arms[0] = tray_arm(view);
    Cel cel = figure_.place(view, Outfit::dressed, tray_pose, &joints);
    const Point at = joints.hands[hand];
    // The item's placing point is near its bottom, at row 21 of 22. Moving it 8 down puts the hand
    // at about row 13, so the item is gripped and not balanced on the hand.
    cel.push_back(place_at(prop(item, held_item_shape(item)), {at.x, at.y + 8}));
    return cel;
  }

  const Figure& figure_;
  PropShelf& props_;
};

// The takes' functions refer to the figure and the shelf, so both must outlive the returned list.
// The buoy is asked for only when a frame of the throw is made.
std::vector<Take> rescuer_takes(const Figure& figure, PropShelf& props) {
  std::vector<Take> takes;
  takes.push_back({"stand-down", 16, 80, 112, [&figure](float p) {
                     Pose pose = stand_pose(p);
                     pose.arms[0] = pose.arms[1] = {35, -100, 0};  // hands on the hips
                     return figure.place(View::front, Outfit::swimsuit, pose);
                   }});
  takes.push_back({"throw-down-right", 18, 80, 112, [&figure, &props](float p) {
                     // Back, then a long swing forward that lets go of the buoy.
                     const float swing = p < 0.4f ? -70 * p / 0.4f : -70 + 230 * std::min(1.0f, (p - 0.4f) / 0.3f);
                     Pose pose = stand_pose(p);
                     // The swing goes from 0 back to -70 at p 0.4, then forward to 160 at p 0.7,
                     // where it stays. At the release, p 0.6, it is about 83, so the arm follows
                     // through after the buoy has left the hand.
                     pose.arms[0] = {swing, 15, 0};
                     // Leans back while the arm is behind the body and tips forward once the swing
                     // passes 0, at about p 0.49.
                     pose.lean = swing > 0 ? 10 : -5;
                     Joints joints;
                     Cel cel = figure.place(View::front_quarter, Outfit::swimsuit, pose, &joints);
                     const bool held = p < 0.6f;
                     // Stays 0 until the release and reaches 1 at the end of the take. The
                     // threshold must match the one for held, or the buoy would jump on its way.
                     const float flight = std::max(0.0f, (p - 0.6f) / 0.4f);
                     const CutoutPiece& buoy = props.get("buoy", 1, buoy_shape());
                     // The buoy is placed twice, in the hand and in the air, with just one of the
                     // two visible at a time.
                     cel.push_back(place_at(buoy, joints.hands[0], 0, held));
                     // The square makes it fall faster and faster: from (20, -30) through (26,
                     // -22.5) halfway to (32, 0), turning by 300 on the way.
                     cel.push_back(place_at(buoy, {20 + 12 * flight, -30 + 30 * flight * flight}, 300 * flight, !held));
                     return cel;
                   }});
  takes.push_back({"fake-down", 20, 80, 112, [&figure](float p) {
                     // Looks out to sea, a hand shading the eyes, left and right.
                     Pose pose = stand_pose(p);
                     pose.arms[0] = {105, -125, 0};
                     pose.arms[1] = {35, -100, 0};
                     // Head and body follow the same wave, so they move to the same side together.
                     pose.nod = 10 * wave(p);
                     pose.x = 2 * wave(p);
                     return figure.place(View::front, Outfit::swimsuit, pose);
                   }});
  return takes;
}

std::vector<Take> cleaning_woman_takes(const Figure& figure, PropShelf& props) {
  // A pointer, because capturing a reference by value would copy the piece. This way the takes
  // place the shelf's own broom, and the shelf must outlive them.
  const CutoutPiece* broom = &props.get("broom", 1, broom_shape());
  // The broom hangs from hand 0, wherever the pose puts it, so each take below sets arm 0 before
  // calling this.
  const auto with_broom = [&figure, broom](View view, Pose pose, float broom_angle) {
    Joints joints;
    Cel cel = figure.place(view, Outfit::dressed, pose, &joints);
    cel.push_back(place_at(*broom, joints.hands[0], broom_angle));
    return cel;
  };
  std::vector<Take> takes;
  takes.push_back({"stand-down-right", 16, 80, 112, [with_broom](float p) {
                     Pose pose = stand_pose(p);
                     pose.arms[0] = {25, 60, 0};
                     return with_broom(View::front_quarter, pose, 0);
                   }});
  for (const Heading& heading : drawn_headings)
    takes.push_back({std::string("move-") + heading.name, 12, 80, 112, [with_broom, heading](float p) {
                       Pose pose = walk_pose(heading.view, p);
                       // Quarter views count as side views too.
                       const bool side = heading.view != View::front && heading.view != View::back;
                       // Replaces the swing that walk_pose gave this arm, so the broom is carried
                       // steadily while the other arm still moves with the steps.
                       pose.arms[0] = side ? Limb{25, 40, 0} : Limb{20, 60, 0};
                       return with_broom(heading.view, pose, 0);
                     }});
  takes.push_back({"clean-down-right", 16, 96, 128, [with_broom](float p) {
                     Pose pose = stand_pose(p);
                     pose.lean = 10;
                     // Both arms move on one wave, 15 to 45 and 10 to 40, so the hands stay
                     // together as if on one stick. The broom tilts the opposite way by up to 8,
                     // which gives the sweep.
                     pose.arms[0] = {30 + 15 * wave(p), 40, 0};
                     pose.arms[1] = {25 + 15 * wave(p), 30, 0};
                     return with_broom(View::front_quarter, pose, -8 * wave(p));
                   }});
  takes.push_back({"fake-down-right", 20, 80, 112, [with_broom](float p) {
                     // Leans on the broom and wipes her brow.
                     Pose pose = stand_pose(p);
                     pose.arms[0] = {25, 60, 0};
                     // The raised arm rocks between 110 and 130 twice in the take, which is the
                     // wiping.
                     pose.arms[1] = {120 + 10 * wave(p, 2), 120, 0};
                     pose.nod = -8;
                     return with_broom(View::front_quarter, pose, -5);
                   }});
  return takes;
}

}  // namespace

// Makes the three figures one after another. The seller and the cleaning woman share one prop
// shelf, so it is declared first and lives through all the writing.
void generate_beach_staff(const ContentFolder& folder) {
  PropShelf props("staff");
  const Figure seller("seller", adult_build(), seller_look());
  // A named object and not a temporary, because the takes written below still call into it.
  const SellerTakes seller_takes(seller, props);
  write_takes(folder, "seller", seller_takes.seller(), 1, false, seller.ground());
  write_takes(folder, "seller-torch", seller_takes.torch_bearer(), 1, false, seller.ground());

  // A copy of the shared build, so the broader shoulders and thicker arms stay with the lifeguard.
  Build strong = adult_build();
  strong.shoulders = 24, strong.depth = 13, strong.arm_width = 7;
  Look lifeguard;
  lifeguard.skin = palette::skin_tan, lifeguard.hair = palette::hair_blond, lifeguard.hair_style = Hair::crew;
  lifeguard.hat = Hat::visor, lifeguard.hat_colour = palette::white, lifeguard.swimsuit = palette::coral_dark;
  const Figure rescuer("rescuer", strong, lifeguard);
  // The lifeguard's files are ".a3d": his buoy is written beside them.
  PropShelf buoy("rescuer");
  write_takes(folder, "rescuer", rescuer_takes(rescuer, buoy), 1, true, rescuer.ground());
  write_pieces(folder, rescuer.pieces());
  // Has to follow write_takes: the buoy is put on its shelf only when the frames of the throw are
  // made.
  write_pieces(folder, buoy.pieces());

  Look cleaner;
  cleaner.hair = palette::hair_brown, cleaner.hair_style = Hair::bun, cleaner.shirt = palette::sea_light;
  cleaner.trousers = palette::sea_deep, cleaner.skirt = true, cleaner.shoes = palette::white;
  const Figure cleaning_woman("cleaning-woman", adult_build(), cleaner);
  write_takes(folder, "cleaning-woman", cleaning_woman_takes(cleaning_woman, props), 1, false,
              cleaning_woman.ground());
}

}  // namespace contentgen
