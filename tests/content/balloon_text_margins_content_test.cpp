// Every text a framed balloon shows, laid out in its real font and box and
// drawn: its ink lies on the balloon's face with a margin on every side, on
// whichever side of its tail the balloon hangs. The tutorial's hints in their
// balloons; the refusals, the bonuses', perks', panel's and upgrades'
// tooltips in the screens' text tooltip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "content/content_test_support.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/screens/TextSpot.hpp"
#include "corva/kite/xml/Document.hpp"
#include "corva/kite/xml/Node.hpp"
#include "engine/Graphics.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/SysFont.hpp"

namespace {

namespace xml = corva::kite::xml;
using Box = corva::math::Rectangle2<int>;

const std::string content_folder = CORAL_CONTENT_DIR;
// The least room between a text's ink and the rim of its balloon's face.
constexpr int margin = 4;

// A nine-piece frame as the game stretches it: its picture, the borders that
// cut it and the paddings that place the content.
struct Frame {
  std::unique_ptr<Kite::MemoryImage> picture;
  int border_left, border_top, border_right, border_bottom;
  int padding_left, padding_top, padding_right, padding_bottom;

  std::uint32_t at(int x, int y) const { return picture->GetBits()[y * picture->GetWidth() + x]; }

  // The flat face in the picture: from the middle of its centre piece, as
  // far each way as the face's colour goes ([left, right) by [top, bottom)).
  Box face_in_picture() const {
    const int w = picture->GetWidth(), h = picture->GetHeight();
    const int mx = (border_left + w - border_right) / 2, my = (border_top + h - border_bottom) / 2;
    const std::uint32_t face = at(mx, my);
    Box box{mx, my, mx + 1, my + 1};
    while (box.left > 0 && at(box.left - 1, my) == face) --box.left;
    while (box.right < w && at(box.right, my) == face) ++box.right;
    while (box.top > 0 && at(mx, box.top - 1) == face) --box.top;
    while (box.bottom < h && at(mx, box.bottom) == face) ++box.bottom;
    return box;
  }

  // The face on a balloon of that size, mirrored as the balloon hangs: the
  // border pieces keep their size across the edge, the centre stretches.
  Box face(int width, int height, bool flipped_horizontally, bool flipped_vertically) const {
    const Box in_picture = face_in_picture();
    const int w = picture->GetWidth(), h = picture->GetHeight();
    const auto x = [&](int at) { return stretched(at, w, border_left, border_right, width); };
    const auto y = [&](int at) { return stretched(at, h, border_top, border_bottom, height); };
    Box box{x(in_picture.left), y(in_picture.top), x(in_picture.right), y(in_picture.bottom)};
    if (flipped_horizontally) box = {width - box.right, box.top, width - box.left, box.bottom};
    if (flipped_vertically) box = {box.left, height - box.bottom, box.right, height - box.top};
    return box;
  }

  // A line of the picture at `at` on the balloon, rounded down.
  static int stretched(int at, int picture_length, int near_border, int far_border, int length) {
    if (at <= near_border) return at;
    if (at >= picture_length - far_border) return length - (picture_length - at);
    const double scale = static_cast<double>(length - near_border - far_border) /
                         (picture_length - near_border - far_border);
    return near_border + static_cast<int>((at - near_border) * scale);
  }
};

// A text wrapped at a width as the game wraps it.
struct Text {
  std::string name;
  std::wstring shown;
  Kite::Font* font;
  int width;
};

class BalloonTextMargins : public ::testing::Test {
 protected:
  Frame frame(const std::string& skin_path) {
    Frame read{std::unique_ptr<Kite::MemoryImage>(content_test::decode_picture(picture_file(skin_path))),
               border(skin_path, "left"), border(skin_path, "top"), border(skin_path, "right"),
               border(skin_path, "bottom"), 0, 0, 0, 0};
    // Without paddings of its own the content sits just inside the border.
    read.padding_left = padding(skin_path, "left", read.border_left);
    read.padding_top = padding(skin_path, "top", read.border_top);
    read.padding_right = padding(skin_path, "right", read.border_right);
    read.padding_bottom = padding(skin_path, "bottom", read.border_bottom);
    return read;
  }

  // The generated file of the frame's picture, by its resource id.
  std::string picture_file(const std::string& id) const {
    const xml::Document resources(content_folder + "/xml/resources.xml");
    std::string found;
    const std::function<void(const xml::Node&)> visit = [&](const xml::Node& node) {
      const xml::Attribute* named = node.find_attribute("id");
      if (node.name == "Image" && named && std::string(named->second.begin(), named->second.end()) == id)
        found = std::string(node.find_attribute("path")->second.begin(), node.find_attribute("path")->second.end());
      for (const xml::NodePtr& child : node.children) visit(*child);
    };
    for (const xml::NodePtr& node : resources.nodes) visit(*node);
    return std::string(GENERATED_CONTENT_DIR) + "/" + found + ".png";
  }
  int border(const std::string& path, const char* side) { return common.float_value_or(path + "/border", side, 0); }
  int padding(const std::string& path, const char* side, int border) {
    return common.float_value_or(path + "/padding", side, static_cast<float>(border));
  }

  // The block of the text's lines.
  static corva::math::Dimensions2<int> extent(const Text& text) {
    corva::kite::TextSpot spot;
    spot.set_font(text.font);
    spot.set_dimensions({text.width, 0});
    spot.set_text(text.shown);
    return spot.extent();
  }

  // Where the text's ink lies, laid out at its width from the content's
  // corner; nothing clips it, so that ink past its box shows.
  static Box ink(const Text& text, const corva::math::Point2<int>& at) {
    constexpr int room = 1024;
    Kite::MemoryImage image;
    image.Create(room, room);
    Kite::Graphics g(&image);
    corva::kite::TextSpot spot;
    spot.set_font(text.font);
    spot.set_color(Kite::Color(0, 0, 0, 255));
    spot.set_dimensions({text.width, room - at.y});
    spot.set_position(at);
    spot.set_text(text.shown);
    spot.draw(&g);
    Box inked{room, room, 0, 0};
    const std::uint32_t* bits = image.GetBits();
    for (int y = 0; y < room; ++y)
      for (int x = 0; x < room; ++x)
        if ((bits[y * room + x] >> 24) != 0) inked = {std::min(inked.left, x), std::min(inked.top, y),
                                                       std::max(inked.right, x + 1), std::max(inked.bottom, y + 1)};
    return inked;
  }

  // What lies closer to the face's rim than the margin, or above or below
  // the box the text is clipped to (which leaves its bottom edge one pixel
  // more); empty when nothing does. Aside, a letter's smoothed edge may
  // stand a pixel past its advance: only the rim counts there.
  static std::string faults(const Box& inked, const Box& face, const Box& content) {
    std::ostringstream out;
    const struct {
      const char* side;
      int room;
    } sides[] = {{"left", inked.left - face.left},
                 {"top", inked.top - face.top},
                 {"right", face.right - inked.right},
                 {"bottom", face.bottom - inked.bottom}};
    for (const auto& side : sides)
      if (side.room < margin) out << side.side << " " << side.room << " px from the rim; ";
    if (inked.top < content.top) out << "top " << content.top - inked.top << " px past its box; ";
    if (inked.bottom > content.bottom + 1)
      out << "bottom " << inked.bottom - content.bottom - 1 << " px past its box; ";
    if (!out.str().empty())
      out << "(ink " << inked.left << ", " << inked.top << " to " << inked.right << ", " << inked.bottom << "; face "
          << face.left << ", " << face.top << " to " << face.right << ", " << face.bottom << ")";
    return out.str();
  }

  std::wstring text(const std::string& path) { return language.text(path); }

  content_test::ShippedFonts fonts;
  corva::kite::Skin common{nullptr, content_folder + "/xml/properties.xml", "en", "", true};
  corva::kite::Skin layout{nullptr, content_folder + "/xml-en/properties_en.xml", "en", "", false};
  corva::kite::Skin language{nullptr, "", "en", content_folder + "/xml-en/en.xml", true};
};

// Each hint in the box its action gives, from the description's place, in a
// balloon hanging on each of the four sides of its tail.
TEST_F(BalloonTextMargins, EveryTutorialHintKeepsItsMarginOnEverySideOfItsTail) {
  const Frame balloon = frame("root/tutorial/balloon");
  ASSERT_NE(balloon.picture, nullptr);
  const std::string description = "root/tutorial/balloon-content/description";
  Kite::Font& font = fonts.font(layout.raw_value(description + "/font", "id", ""));
  const auto offset = layout.position(description);
  const xml::Document texts(content_folder + "/xml-en/en.xml");
  int hints = 0;
  for (const xml::NodePtr& hint : texts.find_node("root/tutorial/actions")->children) {
    const std::string action = "root/tutorial/actions/" + hint->name;
    const auto size = common.dimensions(action + "/balloon/content");
    const Text label{hint->name, text(action + "/@label"), &font, size.width};
    const int width = offset.x + size.width + balloon.padding_left + balloon.padding_right;
    const int height = offset.y + size.height + balloon.padding_top + balloon.padding_bottom;
    for (const bool below : {false, true})
      for (const bool right : {false, true}) {
        // A flip swaps the paddings of its two sides.
        const int left = right ? balloon.padding_right : balloon.padding_left;
        const int top = below ? balloon.padding_bottom : balloon.padding_top;
        const Box content{left + offset.x, top + offset.y, left + offset.x + size.width, top + offset.y + size.height};
        EXPECT_EQ(faults(ink(label, content.position()), balloon.face(width, height, right, below), content), "")
            << label.name << (below ? ", hanging below" : ", hanging above") << (right ? " right" : " left");
      }
    ++hints;
  }
  EXPECT_GE(hints, 20);
}

// Each tooltip's text wrapped at a third of the screen's width, the tooltip
// sized to the text with its paddings.
TEST_F(BalloonTextMargins, EveryTooltipsTextKeepsItsMargin) {
  const Frame tooltip = frame("root/tooltip");
  ASSERT_NE(tooltip.picture, nullptr);
  Kite::Font& font = fonts.font("root/tooltip/font");
  std::vector<std::string> paths{"root/game/messages/no-open-cloakroom", "root/game/messages/no-open-lounge",
                                 "root/level-requirements/buy-button"};
  const xml::Document texts(content_folder + "/xml-en/en.xml");
  for (const char* group : {"root/game/interface/bonuses", "root/money-control", "root/perk-button-view",
                            "root/perk-slider-view"})
    for (const xml::NodePtr& node : texts.find_node(group)->children)
      paths.push_back(std::string(group) + "/" + node->name);
  for (const xml::NodePtr& node : texts.find_node("root/upgrades")->children)
    if (node->find_attribute("label")) paths.push_back("root/upgrades/" + node->name + "/@label");
  for (const int screen_width : {1024, 800}) {
    for (const std::string& path : paths) {
      const Text shown{path, text(path), &font, screen_width / 3};
      const auto size = extent(shown);
      const Box content{tooltip.padding_left, tooltip.padding_top, tooltip.padding_left + size.width,
                        tooltip.padding_top + size.height};
      const Box face = tooltip.face(content.right + tooltip.padding_right, content.bottom + tooltip.padding_bottom,
                                    false, false);
      EXPECT_EQ(faults(ink(shown, content.position()), face, content), "") << path << " at " << screen_width;
    }
  }
  EXPECT_GE(paths.size(), 30u);
}

// The check itself: a text too long for its box runs past it and onto the
// rim; one that fits keeps clear of both.
TEST_F(BalloonTextMargins, TextPastItsBoxOrOnTheRimIsCaught) {
  Kite::Font& font = fonts.font("root/tooltip/font");
  const Box face{10, 10, 300, 100};
  const Box content{20, 20, 290, 90};
  const Box one_line = ink({"short", L"Short", &font, 270}, content.position());
  EXPECT_EQ(faults(one_line, face, content), "");
  const Box many = ink({"long", L"one two three four five six seven eight nine ten eleven twelve", &font, 60},
                       content.position());
  EXPECT_NE(faults(many, face, content).find("bottom"), std::string::npos);
}

}  // namespace
