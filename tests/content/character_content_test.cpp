// The characters' animations and the item pictures: every file a level can
// ask for exists, reads through the engine's own readers, plays for a while
// when the game times an action by it, and the characters look as they did
// when someone last looked at them (golden contact sheets).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "animation/Animation.hpp"
#include "animation/AnimationRender.hpp"
#include "animation/SoundLayer.hpp"
#include "animation/TextureCache.hpp"
#include "animation/load_animation.hpp"
#include "content/content_test_support.hpp"
#include "corva/kite/ConfigDocument.hpp"
#include "corva/kite/gui/AnimationOptimizedData.hpp"
#include "engine/Graphics.hpp"
#include "engine/ImageLib.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/XMLElement.hpp"
#include "engine/XMLParser.hpp"
#include "engine/rasteriser/Rasteriser.hpp"
#include "support/GoldenPicture.hpp"

namespace {

namespace fs = std::filesystem;
using content_test::decode_picture;
using content_test::PictureLoader;

const fs::path subjects = fs::path(GENERATED_CONTENT_DIR) / "data/Gui/Subjects";

// How long the game lets an animation play: walks, stands and rides loop;
// a timed action lasts one play; the aquapark's play sets the slide's time.
enum class Timing { loop, action, slide };

struct CharacterFile {
  std::string character;
  std::string id;  // after "<character>-"
  Timing timing;
};

const std::vector<std::string> customer_kinds = {"muscularman", "woman", "fatman",   "glamour",   "girl", "boy",
                                                 "oldman",      "indus", "afroteen", "sportsman", "macho"};
const char* const walk_directions[] = {"up", "down", "right", "up-right", "down-right"};

bool is_child(const std::string& kind) { return kind == "girl" || kind == "boy"; }

// Every animation file a level can ask for of a customer kind, as its
// beach's buildings offer rides to the kinds that may use them.
std::vector<CharacterFile> customer_files(const std::string& kind) {
  std::vector<CharacterFile> files{{kind, "undress_stand-down-right", Timing::loop}};
  for (const char* outfit : {"dress", "undress"})
    for (const char* direction : walk_directions)
      files.push_back({kind, std::string(outfit) + "_move-" + direction, Timing::loop});
  // The woman lies in three ways, as the common skin says.
  if (kind == "woman")
    for (int variant = 0; variant < 3; ++variant)
      files.push_back({kind, "lie-down-right_" + std::to_string(variant), Timing::loop});
  else
    files.push_back({kind, "lie-down-right", Timing::loop});
  for (const char* action : {"fake", "satisfied_stand", "satisfied_lie", "goodbye_happy", "goodbye_not_happy"})
    files.push_back({kind, std::string(action) + "-down-right", Timing::action});
  for (const char* ride : {"rubber-ring", "matrass", "diving", "deep-diving"})
    files.push_back({kind, std::string(ride) + "-right", Timing::loop});
  if (!is_child(kind))
    for (const char* ride : {"surfing", "ski", "wind-surfing", "parachute"})
      files.push_back({kind, std::string(ride) + "-right", Timing::loop});
  if (kind != "afroteen" && kind != "woman" && kind != "sportsman" && kind != "indus")
    files.push_back({kind, "aquapark-down-right", Timing::slide});
  if (is_child(kind)) files.push_back({kind, "playground-down-right", Timing::loop});
  return files;
}

std::vector<CharacterFile> staff_files() {
  std::vector<CharacterFile> files;
  const auto walking = [&files](const std::string& character) {
    for (const char* direction : walk_directions) files.push_back({character, std::string("move-") + direction, Timing::loop});
  };
  files.push_back({"seller", "stand-down", Timing::loop});
  files.push_back({"seller", "stand-down-right", Timing::loop});
  walking("seller");
  for (const char* action : {"welcome-down", "cream-down-right", "trash-up-right", "cocktail-down-right",
                             "ice_cream-down-right", "juice-down-right", "mineral_water-down-right",
                             "sandwich-down-right"})
    files.push_back({"seller", action, Timing::action});
  files.push_back({"seller-torch", "stand-down", Timing::loop});
  walking("seller-torch");
  files.push_back({"shark", "move-right", Timing::loop});
  files.push_back({"shark", "fear-up-right", Timing::action});
  files.push_back({"shark", "jump-down", Timing::action});
  files.push_back({"rescuer", "stand-down", Timing::loop});
  files.push_back({"rescuer", "throw-down-right", Timing::action});
  files.push_back({"rescuer", "fake-down", Timing::action});
  for (const std::string cleaner : {"cleaning-woman", "cleaning-robot"}) {
    files.push_back({cleaner, "stand-down-right", Timing::loop});
    walking(cleaner);
    files.push_back({cleaner, "clean-down-right", Timing::action});
    files.push_back({cleaner, "fake-down-right", Timing::action});
  }
  return files;
}

std::vector<CharacterFile> every_character_file() {
  std::vector<CharacterFile> files;
  for (const std::string& kind : customer_kinds) {
    const auto more = customer_files(kind);
    files.insert(files.end(), more.begin(), more.end());
  }
  const auto staff = staff_files();
  files.insert(files.end(), staff.begin(), staff.end());
  return files;
}

// A file as the game finds it: ".a3d" tested first, then the picture with
// its frame table. Either way it gives a play time and a frame to draw.
class CharacterAnimation {
 public:
  explicit CharacterAnimation(const fs::path& base) {
    if (fs::exists(base.string() + ".a3d")) {
      animation_ = corva::kite::a3d::load_animation(base.string() + ".a3d", corva::kite::a3d::report_to_log, loader_);
      return;
    }
    picture_.reset(decode_picture(base.string() + ".png"));
    if (!table_.load(corva::kite::animation_data_file(base.string() + ".png"))) picture_.reset();
  }

  bool loaded() const { return animation_ != nullptr || picture_ != nullptr; }
  bool is_a3d() const { return animation_ != nullptr; }
  const std::set<std::string>& missing_textures() const { return loader_.missing; }
  const corva::kite::AnimationOptimizedData& table() const { return table_; }
  Kite::MemoryImage* picture() const { return picture_.get(); }
  float play_time() const {
    return animation_ ? animation_->play_time() : static_cast<float>(table_.frames_count()) / 15.0f;
  }

  // Draws the moment a third into the play with its anchor at (x, y): an
  // ".a3d" through an animation render, a sheet's frame box centred there
  // with the frame's drawn part at its place in it, as the game draws it.
  void draw(Kite::Graphics& g, int x, int y, bool mirrored) {
    if (animation_) {
      corva::kite::a3d::AnimationRender render;
      render.set_animation(animation_);
      render.set_time(play_time() / 3);
      render.set_position(static_cast<float>(x), static_cast<float>(y));
      render.set_mirrored(mirrored);
      render.render(g);
      return;
    }
    const corva::kite::AnimationFrame& frame = table_.frame(table_.frames_count() / 3);
    const auto& drawn = frame.rectangle;
    const Kite::Rect source(drawn.left, drawn.top, drawn.right - drawn.left, drawn.bottom - drawn.top);
    const auto box = table_.frame_size();
    const int offset_x = mirrored ? box.x - frame.offset.x - source.width : frame.offset.x;
    g.DrawImageMirror(picture_.get(), x - box.x / 2 + offset_x, y - box.y / 2 + frame.offset.y, source, mirrored);
  }

 private:
  PictureLoader loader_;
  std::shared_ptr<corva::kite::a3d::Animation> animation_;
  std::unique_ptr<Kite::MemoryImage> picture_;
  corva::kite::AnimationOptimizedData table_;
};

TEST(CharacterContent, EveryAnimationALevelCanAskForReadsAndPlays) {
  const auto files = every_character_file();
  EXPECT_EQ(files.size(), 276u + 2 + 15 + 6 + 3 + 3 + 8 + 8);  // the woman's lie has three variants
  for (const CharacterFile& file : files) {
    const std::string name = file.character + "-" + file.id;
    CharacterAnimation animation(subjects / name);
    ASSERT_TRUE(animation.loaded()) << name;
    EXPECT_TRUE(animation.missing_textures().empty()) << name << " misses " << *animation.missing_textures().begin();
    const float frames = animation.play_time() * 15;
    switch (file.timing) {
      case Timing::loop: EXPECT_GE(frames, 8) << name; break;
      case Timing::action:
        EXPECT_GE(frames, 12 - 0.01f) << name;
        EXPECT_LE(frames, 24 + 0.01f) << name;
        break;
      case Timing::slide:
        EXPECT_GE(frames, 30 - 0.01f) << name;
        EXPECT_LE(frames, 40 + 0.01f) << name;
        break;
    }
  }
}

// The seller is read as pictures only; the shark, and a few of each other
// file kind, come as ".a3d"; both kinds are used.
TEST(CharacterContent, TheSellerIsPicturesAndTheSharkIsAnimations) {
  int pictures = 0, animations = 0;
  for (const CharacterFile& file : every_character_file()) {
    const CharacterAnimation animation(subjects / (file.character + "-" + file.id));
    (animation.is_a3d() ? animations : pictures)++;
    if (file.character == "seller" || file.character == "seller-torch") {
      EXPECT_FALSE(animation.is_a3d()) << file.id;
    }
    if (file.character == "shark") {
      EXPECT_TRUE(animation.is_a3d()) << file.id;
    }
  }
  EXPECT_GT(pictures, 100);
  EXPECT_GT(animations, 100);
}

// Whether any pixel of the frame's edge is more than faintly opaque: the
// figure would be cut by its frame.
bool touches_its_edge(Kite::MemoryImage& picture, const corva::math::Rectangle2<int>& frame) {
  const auto opaque = [&](int x, int y) { return (picture.GetBits()[y * picture.mWidth + x] >> 24) > 40; };
  for (int x = frame.left; x < frame.right; ++x)
    if (opaque(x, frame.top) || opaque(x, frame.bottom - 1)) return true;
  for (int y = frame.top; y < frame.bottom; ++y)
    if (opaque(frame.left, y) || opaque(frame.right - 1, y)) return true;
  return false;
}

// Whether each side of the frame lies at most a pixel off its figure: the
// frame's box on the screen is the figure's.
bool hugs_its_figure(Kite::MemoryImage& picture, const corva::math::Rectangle2<int>& frame) {
  const auto drawn = [&](int x, int y) { return (picture.GetBits()[y * picture.mWidth + x] >> 24) != 0; };
  const auto row_drawn = [&](int y) {
    for (int x = frame.left; x < frame.right; ++x)
      if (drawn(x, y)) return true;
    return false;
  };
  const auto column_drawn = [&](int x) {
    for (int y = frame.top; y < frame.bottom; ++y)
      if (drawn(x, y)) return true;
    return false;
  };
  const int inset = 1;
  return (row_drawn(frame.top) || row_drawn(frame.top + inset)) &&
         (row_drawn(frame.bottom - 1) || row_drawn(frame.bottom - 1 - inset)) &&
         (column_drawn(frame.left) || column_drawn(frame.left + inset)) &&
         (column_drawn(frame.right - 1) || column_drawn(frame.right - 1 - inset));
}

// Sheets' frames lie inside their picture and hold the whole figure (only
// the ski's tow line runs out towards its boat) and no more of their cell
// than it; a walking customer's cell is centred on its feet: 64 wide and 96
// tall plus twice the way down to the feet (some 44 pixels), children three
// quarters of that.
TEST(CharacterContent, SheetFramesHoldTheirWholeFigure) {
  for (const CharacterFile& file : every_character_file()) {
    const std::string name = file.character + "-" + file.id;
    const CharacterAnimation animation(subjects / name);
    if (animation.is_a3d()) continue;
    Kite::MemoryImage* picture = animation.picture();
    for (std::size_t i = 0; i < animation.table().frames_count(); ++i) {
      const auto& frame = animation.table().frame(i).rectangle;
      ASSERT_TRUE(frame.left >= 0 && frame.top >= 0 && frame.right <= picture->mWidth && frame.bottom <= picture->mHeight)
          << name << " frame " << i;
      if (file.id != "ski-right") {
        EXPECT_FALSE(touches_its_edge(*picture, frame)) << name << " frame " << i;
      }
      EXPECT_TRUE(hugs_its_figure(*picture, frame)) << name << " frame " << i;
    }
    if (file.id.find("_move-") != std::string::npos) {
      const float scale = is_child(file.character) ? 0.75f : 1.0f;
      const auto size = animation.table().frame_size();
      EXPECT_EQ(size.x, std::lround(64 * scale)) << name;
      EXPECT_NEAR(size.y, (96 + 2 * 44) * scale, 3) << name;
    }
  }
}

// A sound layer that loads the sound files that exist, remembering their
// names, and plays nothing.
struct SoundFiles : corva::kite::a3d::SoundLayer {
  std::int32_t load_sound_by_name(const std::string& base) override {
    if (!fs::exists(base + ".wav")) return -1;
    loaded.push_back(base);
    return static_cast<std::int32_t>(loaded.size());
  }
  void unload_sound(std::int32_t) override {}
  std::int32_t play_loaded_sound(std::int32_t, bool) override { return -1; }
  void release_sound(std::int32_t) override {}
  void fade_in_sound(std::int32_t, double) override {}
  void fade_out_sound(std::int32_t, bool, double) override {}
  void set_sound_position(std::int32_t, float) override {}
  bool is_playing(std::int32_t) override { return false; }
  double sound_length(std::int32_t) override { return 1.0; }

  std::vector<std::string> loaded;
};

// The shark's leap sounds a splash: its sound script names a sound file
// beside it, timed inside the leap.
TEST(CharacterContent, TheSharksLeapHasATimedSplash) {
  SoundFiles sounds;
  corva::kite::a3d::set_sound_layer(&sounds);
  PictureLoader loader;
  const auto jump = corva::kite::a3d::load_animation((subjects / "shark-jump-down.a3d").string(),
                                                     corva::kite::a3d::report_to_log, loader);
  corva::kite::a3d::set_sound_layer(nullptr);
  ASSERT_NE(jump, nullptr);
  ASSERT_EQ(jump->sounds().size(), 1u);
  EXPECT_EQ(sounds.loaded, std::vector<std::string>{(subjects / "shark-splash").string()});
  const float start = jump->sounds().front()->start_time;
  EXPECT_GT(start, 0.0f);
  EXPECT_LT(start, jump->play_time());
}

// The common skin's counts name files that exist: the undressing
// animations and the woman's lying variants.
TEST(CharacterContent, TheSkinsCountsNameExistingFiles) {
  corva::kite::ConfigDocument skin;
  ASSERT_TRUE(skin.load(std::string(CORAL_CONTENT_DIR) + "/xml/properties.xml"));
  const int undressing = skin.get<int>("game/undressing/@n_animations", 0);
  EXPECT_EQ(undressing, 3);
  std::string pattern = skin.get<std::string>("game/undressing/@path", "");
  ASSERT_NE(pattern.find("%animation_n%"), std::string::npos) << pattern;
  for (int n = 0; n < undressing; ++n) {
    std::string path = pattern;
    path.replace(path.find("%animation_n%"), 13, std::to_string(n));
    PictureLoader loader;
    const auto animation = corva::kite::a3d::load_animation(std::string(GENERATED_CONTENT_DIR) + "/data/" + path,
                                                            corva::kite::a3d::report_to_log, loader);
    ASSERT_NE(animation, nullptr) << path;
    EXPECT_GT(animation->play_time(), 0.0f) << path;
  }
  EXPECT_EQ(skin.get<int>("game/customers/sprites/woman/lie-down-right/@n_animations", 0), 3);
}

// The names of the elements right inside the element at path ("root/items"),
// in document order.
std::vector<std::string> children_of(const std::string& document, const std::wstring& path) {
  Kite::XMLParser parser;
  EXPECT_TRUE(parser.Open(document)) << document;
  std::vector<std::string> names;
  Kite::XMLElement element;
  while (parser.ReadElement(&element))
    if (element.kind == Kite::XMLElement::Start && element.path == path)
      names.emplace_back(element.value.begin(), element.value.end());
  return names;
}

// Every item kind of the catalogue, and every hidden item of the search
// level, has a 64 x 64 picture whose shape (alpha of at least 100) can be
// picked and whose corners cannot.
std::vector<std::string> item_pictures() {
  std::vector<std::string> pictures;
  for (const std::string& kind : children_of(std::string(CORAL_CONTENT_DIR) + "/xml/items.xml", L"root/items"))
    pictures.push_back("data/Gui/Items/" + kind + ".png");
  EXPECT_EQ(pictures.size(), 21u);
  for (const char* name : {"storm-lantern", "starfish-red", "starfish-blue", "starfish-orange", "message-bottle",
                           "seaweed-clump", "conch-shell", "hermit-crab", "driftwood-chest", "pearl-necklace"})
    pictures.push_back(std::string("data/Gui/Items/Searching/") + name + ".png");
  return pictures;
}

TEST(CharacterContent, EveryItemHasAPickablePicture) {
  const std::vector<std::string> pictures = item_pictures();
  for (const std::string& name : pictures) {
    const auto image = ImageLib::ReadPNGImage(std::string(GENERATED_CONTENT_DIR) + "/" + name);
    ASSERT_NE(image, nullptr) << name;
    ASSERT_EQ(image->GetWidth(), 64) << name;
    ASSERT_EQ(image->GetHeight(), 64) << name;
    const std::uint32_t* bits = image->GetBits();
    const auto pickable = std::count_if(bits, bits + 64 * 64, [](std::uint32_t p) { return (p >> 24) >= 100; });
    EXPECT_GT(pickable, 64 * 64 / 8) << name;
    EXPECT_LT(bits[0] >> 24, 100u) << name;
  }
}

// Cells of sand side by side, eight to a row, each drawn by draw (the
// cell's index and its centre); shaded cells a shade darker.
template <typename Draw>
Kite::MemoryImage cells_of(std::size_t count, int cell_width, int cell_height, const std::vector<bool>& shaded,
                           Draw draw) {
  constexpr int columns = 8;
  const int rows = (static_cast<int>(count) + columns - 1) / columns;
  Kite::MemoryImage sheet;
  sheet.Create(columns * cell_width, rows * cell_height);
  Kite::Graphics g(&sheet);
  for (std::size_t i = 0; i < count; ++i) {
    const int x = static_cast<int>(i % columns) * cell_width, y = static_cast<int>(i / columns) * cell_height;
    g.SetColor(shaded[i] ? Kite::Color(217, 176, 114) : Kite::Color(238, 207, 150));
    g.FillRect(x + 1, y + 1, cell_width - 2, cell_height - 2);
    draw(i, g, x + cell_width / 2, y + cell_height / 2);
  }
  return sheet;
}

// One character's files side by side, each a third into its play, and its
// left-facing walks drawn mirrored from their right-facing files (the
// darker cells), as the game draws them. The character's position (its
// feet, a rider's water) lies low in its cell, as all of a figure stands
// above it.
Kite::MemoryImage contact_sheet(const std::vector<CharacterFile>& files, int cell_width, int cell_height) {
  constexpr int below_the_position = 36;
  std::vector<std::string> names;
  std::vector<bool> mirrored;
  for (const CharacterFile& file : files) {
    names.push_back(file.character + "-" + file.id);
    mirrored.push_back(false);
    if (file.id.ends_with("move-right")) {
      names.push_back(names.back());
      mirrored.push_back(true);
    }
  }
  return cells_of(names.size(), cell_width, cell_height, mirrored, [&](std::size_t i, Kite::Graphics& g, int x, int y) {
    CharacterAnimation(subjects / names[i]).draw(g, x, y + cell_height / 2 - below_the_position, mirrored[i]);
  });
}

std::string compare_with_golden(const std::string& name, Kite::MemoryImage& image) {
  const auto drawn = test_support::PictureFromArgb(image.GetBits(), image.mWidth, image.mHeight);
  return test_support::CompareWithGolden("content", name, drawn);
}

TEST(CharacterContent, ItemPicturesLookAsTheyDidWhenLookedAt) {
  Kite::InitRasterTable();
  const std::vector<std::string> pictures = item_pictures();
  Kite::MemoryImage sheet =
      cells_of(pictures.size(), 72, 72, std::vector<bool>(pictures.size(), false), [&](std::size_t i, Kite::Graphics& g, int x, int y) {
        const std::unique_ptr<Kite::MemoryImage> item(decode_picture(std::string(GENERATED_CONTENT_DIR) + "/" + pictures[i]));
        ASSERT_NE(item, nullptr) << pictures[i];
        g.DrawImage(item.get(), x - 32, y - 32);
      });
  EXPECT_EQ(compare_with_golden("items", sheet), "");
}

class CharacterContactSheets : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override { Kite::InitRasterTable(); }
};

TEST_P(CharacterContactSheets, LookAsTheyDidWhenLookedAt) {
  const std::string& character = GetParam();
  std::vector<CharacterFile> files;
  for (const CharacterFile& file : every_character_file())
    if (file.character == character || (character == "seller" && file.character == "seller-torch"))
      files.push_back(file);
  if (character == "cleaning-robot")
    for (int n = 0; n < 3; ++n) files.push_back({"undressing", std::to_string(n), Timing::loop});
  // Cells hold the largest frame of the character: the parachute's canopy
  // high over its water, the shark's length and leap, the small robot under
  // the clothes thrown up over a customer's head.
  const bool customer = std::find(customer_kinds.begin(), customer_kinds.end(), character) != customer_kinds.end();
  const int width = character == "shark" ? 136 : character == "cleaning-robot" ? 100 : 132;
  const int height = character == "shark" ? 120 : customer ? 240 : 180;
  Kite::MemoryImage sheet = contact_sheet(files, width, height);
  EXPECT_EQ(compare_with_golden("characters-" + character, sheet), "");
}

std::vector<std::string> contact_sheet_names() {
  std::vector<std::string> names = customer_kinds;
  names.insert(names.end(), {"seller", "shark", "rescuer", "cleaning-woman", "cleaning-robot"});
  return names;
}

INSTANTIATE_TEST_SUITE_P(EveryCharacter, CharacterContactSheets, ::testing::ValuesIn(contact_sheet_names()),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
