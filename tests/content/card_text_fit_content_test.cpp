// Every text of the cards measured at the shipped fonts against the place it
// is drawn in: a button's label, drawn from its left edge at its place on the
// button's own pill, stays on the pill's flat face, and the pills of a card
// lie apart on the card (a button without a pill is a text link and stays on the
// card); wrapped texts keep all their lines in their boxes; the upgrade
// plates' numbers stay on their plates.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/content_test_support.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/xml/Document.hpp"
#include "corva/kite/xml/Node.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/SysFont.hpp"
#include "gui/common/path_breaks.hpp"

namespace {

namespace fs = std::filesystem;
namespace xml = corva::kite::xml;

const std::string content_folder = CORAL_CONTENT_DIR;
const std::string button_font = "root/text-buttons/menu/font";
// A label keeps this much of its pill's face free beyond its last letter.
constexpr int label_margin = 4;

// A generated picture, read a pixel at a time.
class Picture {
 public:
  explicit Picture(const std::string& path)
      : image_(content_test::decode_picture((fs::path(GENERATED_CONTENT_DIR) / "data" / path).string() + ".png")) {}

  bool loaded() const { return image_ != nullptr; }
  int width() const { return image_->GetWidth(); }
  int height() const { return image_->GetHeight(); }
  std::uint32_t at(int x, int y) const {
    if (x < 0 || y < 0 || x >= image_->GetWidth() || y >= image_->GetHeight()) return 0;
    return image_->GetBits()[y * image_->GetWidth() + x];
  }

  // The pill's face: turquoise, not the sand of a card.
  bool on_pill(int x, int y) const {
    const std::uint32_t c = at(x, y);
    const int r = (c >> 16) & 0xff, g = (c >> 8) & 0xff, b = c & 0xff;
    return (c >> 24) == 0xff && g > r + 40 && b > r + 40;
  }

  // The run of the colour found at (x, y) along its row: [left, right).
  std::pair<int, int> run(int x, int y) const {
    const std::uint32_t c = at(x, y);
    int left = x, right = x;
    while (left > 0 && at(left - 1, y) == c) --left;
    while (right < width() && at(right, y) == c) ++right;
    return {left, right};
  }

 private:
  std::unique_ptr<Kite::MemoryImage> image_;
};

struct Label {
  std::string button;  // the button's skin path
  std::wstring text;
};

class CardTextFit : public ::testing::Test {
 protected:
  std::wstring text(const std::string& path) { return language.text(path); }
  // A notice names the player's saves folder (a failed save) or a file in it, and may count
  // players: measured with the paths of a usual home folder, broken after their slashes as the
  // message box breaks them, and a count of two digits.
  static std::wstring with_parameters(const std::string& path, std::wstring shown, Kite::Font& font, int width) {
    const std::wstring saves = L"/home/marina/.local/share/Corvalen07/Coralvane/corvalen07/saves";
    const std::pair<std::wstring, std::wstring> parameters[] = {
        {L"%file%", path == "root/save-failed/text" ? saves : saves + L"/profiles.dat.bad-2"}, {L"%count%", L"12"}};
    for (const auto& [key, value] : parameters)
      if (const auto at = shown.find(key); at != std::wstring::npos) shown.replace(at, key.size(), value);
    return corva::tidewell::gui::break_long_paths(shown, width,
                                                  [&font](const std::wstring& line) { return font.StringWidth(line); });
  }
  // The questions shown on the notice's taller card, with one answer.
  const std::set<std::string> notices{"root/save-failed",          "root/players-kept-aside",
                                      "root/players-partly-kept-aside", "root/players-left-in-place",
                                      "root/nowhere-to-save",      "root/last-level-unsaved",
                                      "root/level-error"};

  // Each label from its left edge at its place on its button's pill, or,
  // for a button without a pill, on the card; no two pills overlap. Returns
  // what does not fit.
  std::string labels_on_pills(const std::string& card, const std::vector<Label>& labels) {
    std::ostringstream faults;
    const Picture card_picture(layout.raw_value(card + "/background-image", "path", ""));
    if (!card_picture.loaded()) return card + ": no picture";
    struct Placed {
      std::string name;
      int left, top, right, bottom;
    };
    std::vector<Placed> pills;
    Kite::Font& font = fonts.font(button_font);
    for (const Label& label : labels) {
      const auto at = layout.position(label.button);
      const int width = font.StringWidth(label.text);
      const std::string name = label.button + " \"" + std::string(label.text.begin(), label.text.end()) + "\"";
      const std::string pill_path = layout.raw_value(label.button + "/back-image", "path", "");
      if (pill_path.empty()) {
        if (at.x + width > card_picture.width() - 24) faults << name << " runs off the card; ";
        // A pill drawn into the card's picture would take no pointer: the
        // push button, as large as its label, would answer only on its word.
        // (A styled text button, as the player's plate, has its own size.)
        const int middle = at.y + font.GetHeight() / 2;
        if (!layout.attribute_exist(label.button, "button_style") &&
            (card_picture.on_pill(at.x, middle) || card_picture.on_pill(at.x + width / 2, middle)))
          faults << name << " lies on a pill of the card's picture, not on a pill of its own; ";
        continue;
      }
      const Picture pill(pill_path);
      if (!pill.loaded()) {
        faults << name << ": no pill " << pill_path << "; ";
        continue;
      }
      const auto place = layout.position(label.button + "/label");
      const int y = place.y + font.GetHeight() / 2;
      if (!pill.on_pill(place.x, y)) {
        faults << name << " starts off its pill's face; ";
        continue;
      }
      const auto [left, right] = pill.run(place.x, y);
      if (place.x + width + label_margin > right)
        faults << name << " runs " << place.x + width + label_margin - right << " px off its pill; ";
      const Placed placed{name, at.x, at.y, at.x + pill.width(), at.y + pill.height()};
      if (placed.left < 0 || placed.top < 0 || placed.right > card_picture.width() ||
          placed.bottom > card_picture.height())
        faults << name << "'s pill runs off the card; ";
      for (const Placed& other : pills)
        if (placed.left < other.right && other.left < placed.right && placed.top < other.bottom &&
            other.top < placed.bottom)
          faults << name << " lies on the pill of " << other.name << "; ";
      pills.push_back(placed);
    }
    return faults.str();
  }

  // The lines of a text wrapped at word boundaries into the width, each of
  // its own lines begun anew.
  static int wrapped_lines(Kite::Font& font, const std::wstring& text, int width) {
    std::wistringstream paragraphs(text);
    std::wstring paragraph;
    int lines = 0;
    while (std::getline(paragraphs, paragraph)) {
      std::wistringstream words(paragraph);
      std::wstring word, line;
      while (words >> word) {
        const std::wstring longer = line.empty() ? word : line + L" " + word;
        if (!line.empty() && font.StringWidth(longer) > width) {
          ++lines;
          line = word;
        } else {
          line = longer;
        }
      }
      lines += line.empty() ? 0 : 1;
    }
    return lines;
  }

  // Returns what does not fit: a word wider than the box, or more lines than it holds.
  static std::string fits_box(Kite::Font& font, const std::wstring& text, int width, int height) {
    std::wistringstream words(text);
    std::wstring word;
    while (words >> word)
      if (font.StringWidth(word) > width) return "a word is wider than the box";
    const int lines = wrapped_lines(font, text, width);
    // The last line's letters above the baseline must show; its descent may
    // reach into the padding.
    const int needed = lines == 0 ? 0 : (lines - 1) * font.GetLineSpacing() + font.GetAscent();
    if (needed > height) return std::to_string(lines) + " lines need " + std::to_string(needed) + " px of " + std::to_string(height);
    return {};
  }

  // The texts of the message box's questions: every language entry with a
  // text and an ok label that no card of its own lays out.
  std::vector<std::string> questions() {
    std::vector<std::string> found;
    const xml::Document texts(content_folder + "/xml-en/en.xml");
    for (const xml::NodePtr& node : texts.find_node("root")->children) {
      const std::string path = "root/" + node->name;
      if (xml::find_node(node->children, "text") && xml::find_node(node->children, "ok") &&
          !layout.attribute_exist(path, "position"))
        found.push_back(path);
    }
    return found;
  }

  content_test::ShippedFonts fonts;
  corva::kite::Skin common{nullptr, content_folder + "/xml/properties.xml", "en", "", true};
  corva::kite::Skin layout{nullptr, content_folder + "/xml-en/properties_en.xml", "en", "", false};
  corva::kite::Skin language{nullptr, "", "en", content_folder + "/xml-en/en.xml", true};
};

// Every card with a picture: the buttons it lays out and labels.
TEST_F(CardTextFit, EveryCardsLabelsStayOnTheirOwnPills) {
  const xml::Document skin(content_folder + "/xml-en/properties_en.xml");
  int cards = 0;
  for (const xml::NodePtr& card : skin.find_node("root")->children) {
    const std::string path = "root/" + card->name;
    if (!xml::find_node(card->children, "background-image")) continue;
    std::vector<Label> labels;
    for (const xml::NodePtr& child : card->children) {
      const std::string button = path + "/" + child->name;
      if (child->find_attribute("position") && language.has_text_attribute(button, "label"))
        labels.push_back({button, text(button + "/@label")});
    }
    if (labels.empty()) continue;
    ++cards;
    EXPECT_EQ(labels_on_pills(path, labels), "") << path;
  }
  EXPECT_GE(cards, 8);
}

// The message box lays out the answers of every question in the same places.
TEST_F(CardTextFit, EveryQuestionsAnswersStayOnTheMessageBoxsPills) {
  const std::vector<std::string> asked = questions();
  EXPECT_GE(asked.size(), 9u);
  for (const std::string& question : asked) {
    const bool two = language.has_text_attribute(question + "/cancel", "label");
    const std::string buttons = std::string("root/message-box/buttons/button-numbers-") + (two ? "2" : "1");
    std::vector<Label> labels{{buttons + "/ok", text(question + "/ok/@label")}};
    if (two) labels.push_back({buttons + "/cancel", text(question + "/cancel/@label")});
    EXPECT_EQ(labels_on_pills("root/message-box", labels), "") << question;
  }
}

// The wrapped texts of the cards and of the tutorial's balloons.
TEST_F(CardTextFit, EveryWrappedTextKeepsAllItsLinesInItsBox) {
  struct Box {
    std::string text;  // the text's path
    std::string box;   // the layout node with the box's dimensions
    std::string font;
  };
  std::vector<Box> boxes;
  for (const std::string& question : questions()) {
    const std::string look = notices.count(question) != 0 ? "root/notice-box" : "root/message-box";
    boxes.push_back({question + "/text", look + "/text", common.raw_value(look + "/text", "font", "")});
  }
  boxes.push_back({"root/confirm-saved-game/text", "root/confirm-saved-game/text",
                   common.raw_value("root/confirm-saved-game/text", "font", "")});
  boxes.push_back({"root/level-failed/description", "root/level-failed/description",
                   common.raw_value("root/level-failed/description", "font", "")});
  const xml::Document texts(content_folder + "/xml-en/en.xml");
  for (const xml::NodePtr& beach : texts.find_node("root/level-task")->children)
    for (const xml::NodePtr& level : beach->children)
      if (level->find_attribute("label"))
        boxes.push_back({"root/level-task/" + beach->name + "/" + level->name + "/@label", "root/level-task/description",
                         common.raw_value("root/level-task/description", "font", "")});
  ASSERT_GT(boxes.size(), 10u);
  for (const Box& box : boxes) {
    const auto size = layout.dimensions(box.box);
    Kite::Font& font = fonts.font(box.font);
    EXPECT_EQ(fits_box(font, with_parameters(box.text, text(box.text), font, size.width), size.width, size.height), "")
        << box.text;
  }
  const std::string balloon_font = layout.raw_value("root/tutorial/balloon-content/description/font", "id", "");
  int hints = 0;
  for (const xml::NodePtr& hint : texts.find_node("root/tutorial/actions")->children) {
    const std::string action = "root/tutorial/actions/" + hint->name;
    const auto size = common.dimensions(action + "/balloon/content");
    EXPECT_EQ(fits_box(fonts.font(balloon_font), text(action + "/@label"), size.width, size.height), "") << action;
    ++hints;
  }
  EXPECT_GE(hints, 20);
}

// The line under the new player's name field says each of its texts on one
// line of its box, between the field and the pills.
TEST_F(CardTextFit, TheLineUnderTheNameFieldSaysEachTextOnOneLine) {
  const std::string notice = "root/new-player/notice";
  const auto size = layout.dimensions(notice);
  Kite::Font& font = fonts.font(common.raw_value(notice, "font", ""));
  const std::string max_chars = layout.raw_value("root/new-player/edit", "max_chars", "");
  const std::wstring limit(max_chars.begin(), max_chars.end());
  for (const char* text : {"refused-character", "name-limit"}) {
    const std::wstring shown =
        language.text_with_substitutions("root/new-player/" + std::string(text), {{L"%count%", limit}});
    EXPECT_LE(font.StringWidth(shown), size.width) << text;
  }
  EXPECT_LE(font.GetHeight(), size.height);
  const int field_bottom = layout.position("root/new-player/edit").y + layout.dimensions("root/new-player/edit").height;
  EXPECT_GE(layout.position(notice).y, field_bottom);
  EXPECT_LE(layout.position(notice).y + size.height, layout.position("root/new-player/ok").y);
}

// The prices and experience of every upgrade the beaches offer, each on the
// plate the upgrades screen draws under it: centred in its box, inside the
// plate's white face (right of the coin or star).
TEST_F(CardTextFit, EveryUpgradesPriceAndExperienceStaysOnItsPlate) {
  struct Plate {
    std::string text;   // the text's node under "root/upgrades"
    std::string plate;  // the node naming the plate's picture
    std::wstring shown;
  };
  std::vector<Plate> plates;
  for (const auto& beach : fs::directory_iterator(content_folder + "/xml/beaches")) {
    const xml::Document document(beach.path().string());
    const std::function<void(const xml::Node&)> visit = [&](const xml::Node& node) {
      const xml::Attribute* price = node.find_attribute("price");
      if (node.name == "upgrade." && price != nullptr) {
        if (node.find_attribute("building_id")) {
          plates.push_back({"buildings-buttons/price", "buildings-buttons/price-background", price->second});
        } else {
          plates.push_back({"decors-buttons/price", "decors-buttons/price-background", price->second});
          const std::wstring experience = node.find_attribute("experience")->second;
          plates.push_back({"decors-buttons/experience", "decors-buttons/experience-background",
                            language.text_with_substitutions("root/upgrades/decors-buttons/experience",
                                                             {{L"%experience%", experience}})});
        }
      }
      for (const xml::NodePtr& child : node.children) visit(*child);
    };
    for (const xml::NodePtr& node : document.nodes) visit(*node);
  }
  ASSERT_GT(plates.size(), 20u);
  for (const Plate& plate : plates) {
    const std::string text = "root/upgrades/" + plate.text;
    const std::string name = text + " \"" + std::string(plate.shown.begin(), plate.shown.end()) + "\"";
    const Picture picture(common.raw_value("root/upgrades/" + plate.plate, "path", ""));
    ASSERT_TRUE(picture.loaded()) << plate.plate;
    const auto box = layout.dimensions(text);
    const auto offset = common.offset(text);
    const int width = fonts.font(layout.raw_value(text + "/font", "id", "")).StringWidth(plate.shown);
    EXPECT_LE(width, box.width) << name << " is wider than its box";
    const int left = offset.x + (box.width - width) / 2, y = offset.y + box.height / 2;
    const auto [face_left, face_right] = picture.run(offset.x + box.width / 2, y);
    EXPECT_TRUE(left >= face_left && left + width <= face_right)
        << name << " spans " << left << ".." << left + width << ", the plate's face " << face_left << ".." << face_right;
  }
}

// The check itself on known pictures: the message box's pills.
TEST_F(CardTextFit, ALabelPastItsPillOrAPillOnAnothersIsCaught) {
  const std::string ok = "root/message-box/buttons/button-numbers-2/ok";
  const std::string cancel = "root/message-box/buttons/button-numbers-2/cancel";
  EXPECT_EQ(labels_on_pills("root/message-box", {{ok, L"OK"}, {cancel, L"Cancel"}}), "");
  EXPECT_NE(labels_on_pills("root/message-box", {{ok, L"A much too long answer"}}), "");
  EXPECT_NE(labels_on_pills("root/message-box", {{ok, L"OK"}, {ok, L"Cancel"}}), "");
  Kite::Font& font = fonts.font(button_font);
  EXPECT_EQ(fits_box(font, L"Short", 200, 40), "");
  EXPECT_NE(fits_box(font, L"one two three four five six seven eight", 60, 40), "");
}

}  // namespace
