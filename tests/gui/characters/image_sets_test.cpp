// The character image sets: what each loads for a level, folded and
// mirrored directions, variants, reloads, and loads that fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/replace_all.hpp"
#include "gui/characters/CharacterImageSets.hpp"
#include "gui/characters/CustomerImages.hpp"
#include "gui/characters/LoaderController.hpp"
#include "gui/characters/SellerImages.hpp"
#include "gui/characters/SharkImages.hpp"
#include "gui/characters/loader_fixture.hpp"
#include "platform/crt_random.hpp"
#include "platform/thread.hpp"
#include "session/sample_session.hpp"
#include "support/TempFolder.hpp"

namespace {

using corva::tidewell::gui::CharacterImageSets;
using corva::tidewell::gui::CustomerImages;
using corva::tidewell::gui::SellerImages;
using corva::tidewell::gui::SharkImages;
using corva::tidewell::gui::SubjectAnimation;
using corva::tidewell::gui::SubjectAnimationImageData;
using corva::tidewell::logic::customer_girl;
using corva::tidewell::logic::customer_woman;
using session_test::cove;

// Drives the set until its load has been handed over (a minute at most).
template <class Set>
void settle(Set& set) {
  // On a timeout the function simply returns, so callers must check for themselves whether the set
  // is loaded. The steady clock keeps the limit unaffected by changes to the system time.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (set.is_loading() && std::chrono::steady_clock::now() < deadline) {
    // A finished load is handed over inside update(), so sleeping alone would never end the loop.
    set.update(0.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// "<spot id> <file under Gui/Subjects/> <mirrored 0 or 1>" for each file a
// load logged, in order.
std::vector<std::string> loaded_files(const std::string& log) {
  // The folder stays outside the captured groups. A line with "animation_id: move-left, file:
  // data/Gui/Subjects/shark-move-right, mirrored: 1" therefore becomes "move-left shark-move-right
  // 1".
  static const std::regex line("animation_id: ([^,]+), file: data/Gui/Subjects/([^,]+), mirrored: ([01])");
  std::vector<std::string> files;
  for (auto match = std::sregex_iterator(log.begin(), log.end(), line); match != std::sregex_iterator(); ++match) {
    files.push_back((*match)[1].str() + " " + (*match)[2].str() + " " + (*match)[3].str());
  }
  return files;
}

// The first level of the cove sends women and girls only (half each), and
// has the beach's float shack (rubber rings and matrasses) and sand pit (the
// playground, for children only) among its buildings.
void women_and_girls(const std::string& folder) {
  const std::string path = folder + "/data/levels-xml/driftwood-cove/level-01.xml";
  std::string text = test_support::read_file(path);
  // The shares still add up to 1: woman and girl get 0.5 each, fatman and oldman 0. The two
  // building entries match on exact text, including the line break and indentation before the next
  // attribute, so reformatting the level file would stop them from matching.
  for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
           {"woman=\"0.4\"", "woman=\"0.5\""},
           {"fatman=\"0.3\"", "fatman=\"0\""},
           {"oldman=\"0.3\"", "oldman=\"0\""},
           {"girl=\"0\"", "girl=\"0.5\""},
           {"bathing=\"0\"\n              rolling=\"-1\"", "bathing=\"-1\"\n              rolling=\"-1\""},
           {"playground=\"0\"\n              food=\"-1\"", "playground=\"-1\"\n              food=\"-1\""}}) {
    corva::replace_all(text, from, to);
  }
  test_support::write_file(path, text);
}

// A session of the sample content with a player on the cove's first level,
// both skins made from the body (also read as the common properties), and
// the three sets created.
class ImageSetsTest : public ::testing::Test {
 protected:
  // The sample is given the function that edits the level file, and the skins are then written
  // into the sample's content folder, so the sample has to be initialized first.
  explicit ImageSetsTest(const std::string& skin_body = "")
      : sample(women_and_girls), skins(sample.content_folder(), skin_body) {
    corva::kite::property_manager_registry()->load(corva::kite::common_property_manager_id,
                                                   sample.content_folder() + "/skin-properties.xml");
    sample.log_in("Ann");
    CustomerImages::create(sample.session);
    SellerImages::create();
    SharkImages::create();
  }
  // The sets are destroyed in the reverse of their creation order. This body runs before the
  // members are destroyed, so the session, the app and the skins still exist while the sets go
  // away.
  ~ImageSetsTest() override {
    SharkImages::destroy();
    SellerImages::destroy();
    CustomerImages::destroy();
  }

  CustomerImages& customers() { return *CustomerImages::instance(); }
  SellerImages& seller() { return *SellerImages::instance(); }
  SharkImages& shark() { return *SharkImages::instance(); }

  std::vector<CustomerImages::Entry> customer_entries(corva::tidewell::logic::CustomerKind kind) {
    // The count only sizes the buffer. get_animations() returns how many entries it filled, and
    // the vector is cut to that number. A kind with nothing loaded gives an empty vector.
    std::vector<CustomerImages::Entry> entries(static_cast<std::size_t>(customers().count_animations(kind)));
    entries.resize(static_cast<std::size_t>(
        customers().get_animations(kind, entries.data(), static_cast<std::int32_t>(entries.size()))));
    return entries;
  }

  session_test::SampleSession sample;
  // With threads off, a load runs inside the call that starts it, but its result is published only
  // by the next update(). That is why the tests call update(0.0f) before they check is_loaded().
  loader_test::ThreadsSetting threads{false};
  loader_test::PictureApp app;
  loader_test::DataFolders data_folders;
  loader_test::Skins skins;
};

// The actions every customer kind shows, with the files behind them.
std::vector<std::string> fixed_actions(const std::string& kind) {
  // The order matters, because the result is compared with the log as a sequence. There are 24
  // entries: 2 for undress_stand, 8 moves for each of the 2 variants, and 6 single actions.
  std::vector<std::string> files = {
      "undress_stand-down-left " + kind + "-undress_stand-down-right 1",
      "undress_stand-down-right " + kind + "-undress_stand-down-right 0",
  };
  for (const std::string variant : {"dress", "undress"}) {
    // Each row gives the spot's direction, the direction of the file behind it, and the mirrored
    // flag. The three leftward directions borrow the matching rightward file, so eight spots need
    // only five files.
    for (const auto& [key, file, mirrored] : std::vector<std::tuple<std::string, std::string, std::string>>{
             {"up", "up", "0"},
             {"down", "down", "0"},
             {"left", "right", "1"},
             {"right", "right", "0"},
             {"up-left", "up-right", "1"},
             {"up-right", "up-right", "0"},
             {"down-left", "down-right", "1"},
             {"down-right", "down-right", "0"}}) {
      files.push_back(variant + "_move-" + key + " " + kind + "-" + variant + "_move-" + file + " " + mirrored);
    }
  }
  for (const std::string action :
       {"lie", "fake", "satisfied_stand", "satisfied_lie", "goodbye_happy", "goodbye_not_happy"}) {
    files.push_back(action + "-down-right " + kind + "-" + action + "-down-right 0");
  }
  return files;
}

// Four entries for each kind: both rides have a left and a right spot, and the left one mirrors
// the right one's file.
std::vector<std::string> rides(const std::string& kind) {
  std::vector<std::string> files;
  for (const std::string ride : {"rubber-ring", "matrass"}) {
    files.push_back(ride + "-left " + kind + "-" + ride + "-right 1");
    files.push_back(ride + "-right " + kind + "-" + ride + "-right 0");
  }
  return files;
}

TEST_F(ImageSetsTest, CustomersLoadTheirActionsAndWhatTheirBuildingsOfferThem) {
  const session_test::LogTail log;
  customers().load(cove, "level-01");
  customers().update(0.0f);
  ASSERT_TRUE(customers().is_loaded()) << customers().load_error();

  // The woman's files all come before the girl's. The playground comes last and for the girl only,
  // which makes 28 + 28 + 1 = 57 entries.
  std::vector<std::string> expected = fixed_actions("woman");
  for (const std::string& file : rides("woman")) expected.push_back(file);
  for (const std::string& file : fixed_actions("girl")) expected.push_back(file);
  for (const std::string& file : rides("girl")) expected.push_back(file);
  expected.push_back("playground-down-right girl-playground-down-right 0");
  EXPECT_EQ(loaded_files(log.text()), expected);
  EXPECT_NE(log.text().find("Customer woman loading begin"), std::string::npos);
  EXPECT_NE(log.text().find("Images customers loaded in: "), std::string::npos);

  // A file shared by two spots is read once.
  const auto loads = app.loads();
  // The girl's undress_stand-down-left and undress_stand-down-right spots both use this file, the
  // first one mirrored.
  EXPECT_EQ(std::count(loads.begin(), loads.end(), "data/Gui/Subjects/girl-undress_stand-down-right"), 1);

  const auto women = customer_entries(customer_woman);
  // 24 fixed actions and 4 rides.
  ASSERT_EQ(women.size(), 28u);
  EXPECT_EQ(women.front().spot_id, "dress_move-down") << "entries come by spot id";
  const auto mirrored = [](const CustomerImages::Entry& entry) {
    // The cast relies on each entry being an image, which holds here because this test writes no
    // ".a3d" file.
    return std::static_pointer_cast<SubjectAnimationImageData>(entry.animation->data)->mirrored;
  };
  for (const auto& entry : women) {
    // For the woman, the mirrored spots are exactly those with "left" in their id.
    EXPECT_EQ(mirrored(entry), entry.spot_id.find("left") != std::string::npos) << entry.spot_id;
  }
  EXPECT_EQ(customers().count_animations(corva::tidewell::logic::customer_macho), 0) << "a kind the level never sends";
}

// Each customer takes one of a spot's numbered files; an ".a3d" file beside
// a picture's name is taken as an animation.
class CustomerVariants : public ImageSetsTest {
 protected:
  CustomerVariants()
      : ImageSetsTest(
            "<game><customers><sprites><woman><lie-down-right n_animations=\"3\"/><fake-down-right n_animations=\"0\"/>"
            "</woman></sprites></customers></game>") {}
};

TEST_F(CustomerVariants, EachQueryChoosesAVariantAfresh) {
  // The file has to exist before the load, which decides then whether the spot is an animation or
  // a picture.
  loader_test::write_animation_file("data/Gui/Subjects/woman-satisfied_lie-down-right.a3d");
  const session_test::LogTail log;
  customers().load(cove, "level-01");
  customers().update(0.0f);
  ASSERT_TRUE(customers().is_loaded()) << customers().load_error();
  const auto files = loaded_files(log.text());
  for (const std::string n : {"0", "1", "2"}) {
    // Variants are numbered from 0, so a count of 3 reads the files ending in _0, _1 and _2.
    EXPECT_NE(std::find(files.begin(), files.end(), "lie-down-right woman-lie-down-right_" + n + " 0"), files.end());
  }

  std::set<const void*> chosen;
  // If the choice is even, 40 queries miss one of the three variants with a chance of about 3 ×
  // (2/3)^40, less than one in a million.
  for (int query = 0; query < 40; ++query) {
    for (const auto& entry : customer_entries(customer_woman)) {
      EXPECT_NE(entry.spot_id, "fake-down-right") << "no variants: no spot";
      if (entry.spot_id == "lie-down-right") chosen.insert(entry.animation.get());
      if (entry.spot_id == "satisfied_lie-down-right") {
        EXPECT_EQ(entry.animation->kind, SubjectAnimation::animation3d_kind);
      }
    }
  }
  EXPECT_EQ(chosen.size(), 3u);

  // The girl has far more than two spots, so the capacity passed in limits the result, and the
  // entries still start from the lowest spot id.
  CustomerImages::Entry two[2];
  EXPECT_EQ(customers().get_animations(customer_girl, two, 2), 2);
  EXPECT_EQ(two[0].spot_id, "dress_move-down");
}

// With threads off, the variants a run chooses follow from the seed alone:
// replaying from the same seed shows every customer the same pictures.
TEST_F(CustomerVariants, TheSameSeedChoosesTheSameVariants) {
  customers().load(cove, "level-01");
  customers().update(0.0f);
  ASSERT_TRUE(customers().is_loaded()) << customers().load_error();
  const auto choices = [&] {
    // Seeding inside the function makes both runs start from the same random state.
    platform::crt_srand(1);
    // A vector keeps the order of the choices, so the comparison below covers the whole sequence
    // and not just which variants turned up.
    std::vector<const void*> chosen;
    for (int query = 0; query < 40; ++query) {
      for (const auto& entry : customer_entries(customer_woman)) {
        if (entry.spot_id == "lie-down-right") chosen.push_back(entry.animation.get());
      }
    }
    return chosen;
  };
  const auto first = choices();
  // Without this check, a choice that never varied would also pass the comparison of the two runs.
  EXPECT_EQ(std::set<const void*>(first.begin(), first.end()).size(), 3u);
  EXPECT_EQ(choices(), first);
}

TEST_F(ImageSetsTest, ALoadAskedForDuringALoadFollowsItWithTheNewLevel) {
  // Overrides the fixture's inline setting, since a load can only be caught halfway if it runs on
  // a worker.
  const loader_test::ThreadsSetting threads_on(true);
  // The gate is closed before the load starts, so the worker cannot slip past it. The file is the
  // first one read for the woman, which stops the load at its very beginning.
  app.close_gate("data/Gui/Subjects/woman-undress_stand-down-right");
  customers().load(cove, "level-01");
  app.wait_at_gate();
  EXPECT_TRUE(customers().is_loading()) << "read without waiting for the job";
  EXPECT_FALSE(customers().is_loaded());
  EXPECT_EQ(customers().count_animations(customer_woman), 0);
  const session_test::LogTail log;
  // The worker is still held at the gate, so this request is certain to arrive during the first
  // load.
  customers().load(cove, "level-02");
  app.open_gate();
  settle(customers());
  EXPECT_TRUE(customers().is_loaded());
  const std::string text = log.text();
  const auto first_load = text.find("Images customers loaded in: ");
  // The edited first level sends no fatman, so this line can only come from the second level. If
  // the first message is missing, the search starts at npos and finds nothing, which fails the
  // check as well.
  EXPECT_NE(text.find("Customer fatman loading begin", first_load), std::string::npos)
      << "the second level's customers are loaded after the first load";
}

// Needs no fixture, because the folding and the item table work without a set having been created.
TEST(CustomerImagesTables, DirectionsFoldOntoTheSpotsOfTheirAction) {
  using namespace corva::tidewell::gui;
  struct Case {
    CustomerAnimationActionId action;
    SubjectAnimationDirectionId direction;
    SubjectAnimationDirectionId folded;
  };
  // Stand keeps only the two lower diagonals and lie only down-right, while move leaves its
  // direction as it is. For ski, up-right folds to left and down-left to right.
  for (const Case& c : std::vector<Case>{
           {customer_action_stand, direction_up, direction_down_left},
           {customer_action_stand, direction_up_right, direction_down_right},
           {customer_action_move, direction_up_left, direction_up_left},
           {customer_action_ski, direction_up_right, direction_left},
           {customer_action_ski, direction_down_left, direction_right},
           {customer_action_lie, direction_left, direction_down_right},
       }) {
    // The direction is changed in place, so a copy is passed and the table row keeps the original
    // for the failure message.
    SubjectAnimationDirectionId direction = c.direction;
    CustomerImages::normalize_direction(c.action, direction);
    EXPECT_EQ(direction, c.folded) << name_of(c.action) << " " << name_of(c.direction);
  }
  SubjectAnimationDirectionId direction = direction_up;
  CustomerImages::normalize_direction(static_cast<CustomerAnimationActionId>(40), direction);
  EXPECT_EQ(direction, direction_up) << "an action without spots";

  std::vector<std::string> activities;
  for (int item = 0; item < corva::tidewell::logic::item_kind_count; ++item) {
    CustomerAnimationActionId action;
    // The action is not initialized and may be read only when the call returns true. Item kinds
    // without an activity are skipped.
    if (item_kind_animation_action(static_cast<corva::tidewell::logic::ItemKind>(item), action)) {
      activities.push_back(name_of(action));
    }
  }
  EXPECT_EQ(activities, (std::vector<std::string>{"rubber-ring", "diving", "matrass", "deep-diving", "surfing", "ski",
                                                  "wind-surfing", "parachute", "aquapark", "playground"}));
}

class SellerOwnFiles : public ImageSetsTest {
 protected:
  // Only move-left is told to use its own file. The other leftward spots still mirror, so the list
  // below has "move-left seller-move-left 0" beside "move-up-left seller-move-up-right 1".
  SellerOwnFiles() : ImageSetsTest("<game><seller><move-left use_not_mirrored=\"true\"/></seller></game>") {}
};

TEST_F(SellerOwnFiles, TheSellerLoadsTenActionsOnceAndMirrorsUnlessTold) {
  const session_test::LogTail log;
  seller().start_loading();
  seller().update(0.0f);
  ASSERT_TRUE(seller().is_loaded()) << seller().load_error();
  // 19 spots: 3 for stand, 8 for move and 1 for each of the other eight actions. Cream and trash
  // have only a leftward spot, yet they still read the rightward file and mirror it.
  EXPECT_EQ(loaded_files(log.text()), (std::vector<std::string>{
                                          "stand-down seller-stand-down 0",
                                          "stand-down-left seller-stand-down-right 1",
                                          "stand-down-right seller-stand-down-right 0",
                                          "move-up seller-move-up 0",
                                          "move-down seller-move-down 0",
                                          "move-left seller-move-left 0",
                                          "move-right seller-move-right 0",
                                          "move-up-left seller-move-up-right 1",
                                          "move-up-right seller-move-up-right 0",
                                          "move-down-left seller-move-down-right 1",
                                          "move-down-right seller-move-down-right 0",
                                          "welcome-down seller-welcome-down 0",
                                          "cream-down-left seller-cream-down-right 1",
                                          "trash-up-left seller-trash-up-right 1",
                                          "cocktail-down-right seller-cocktail-down-right 0",
                                          "ice_cream-down-right seller-ice_cream-down-right 0",
                                          "juice-down-right seller-juice-down-right 0",
                                          "mineral_water-down-right seller-mineral_water-down-right 0",
                                          "sandwich-down-right seller-sandwich-down-right 0",
                                      }));
  const auto loads_before = app.loads().size();
  seller().start_loading();
  seller().update(0.0f);
  EXPECT_EQ(app.loads().size(), loads_before) << "loaded once per process";
  EXPECT_EQ(seller().count_animations(), 19);
  SellerImages::Entry first[2];
  ASSERT_EQ(seller().get_animations(first, 2), 2);
  // The seller's entries come in load order, not sorted by spot id like the customers', so the
  // second one is stand-down-left.
  EXPECT_EQ(first[1].spot_id, "stand-down-left");
  EXPECT_TRUE(first[1].mirrored);

  using namespace corva::tidewell::gui;
  // The seller's stand has no upward spots, so up-right folds to down-right.
  SubjectAnimationDirectionId direction = direction_up_right;
  SellerImages::normalize_direction(seller_action_stand, direction);
  EXPECT_EQ(direction, direction_down_right);
}

TEST_F(ImageSetsTest, TheSharkLoadsMoveFearAndJumpAgainOnRequest) {
  loader_test::write_animation_file("data/Gui/Subjects/shark-jump-down.a3d");
  const session_test::LogTail log;
  shark().start_loading();
  // The first call has already loaded inline but is not handed over yet, so this second request is
  // kept for later. The log shows one load until update() publishes the first and runs the second.
  shark().start_loading();
  const std::vector<std::string> one_load = {
      "move-left shark-move-right 1", "move-right shark-move-right 0", "fear-up-left shark-fear-up-right 1",
      "fear-up-right shark-fear-up-right 0", "jump-down shark-jump-down 0"};
  EXPECT_EQ(loaded_files(log.text()), one_load);
  shark().update(0.0f);
  std::vector<std::string> two_loads = one_load;
  two_loads.insert(two_loads.end(), one_load.begin(), one_load.end());
  EXPECT_EQ(loaded_files(log.text()), two_loads) << "the second request loads once the first is handed over";
  // Hands over the second load; the update before it handed over only the first.
  shark().update(0.0f);
  ASSERT_TRUE(shark().is_loaded()) << shark().load_error();

  // Entries keep the load order: index 4 is jump-down, taken from the ".a3d" file, and index 0 is
  // move-left, a picture.
  SharkImages::Entry entries[5];
  ASSERT_EQ(shark().get_animations(entries, 5), 5);
  EXPECT_EQ(entries[4].animation->kind, SubjectAnimation::animation3d_kind);
  EXPECT_EQ(entries[0].animation->kind, SubjectAnimation::image_kind);
  using namespace corva::tidewell::gui;
  SubjectAnimationDirectionId direction = direction_down;
  // Fear has only the two upward diagonals, so even down is folded to one of them.
  SharkImages::normalize_direction(shark_action_fear, direction);
  EXPECT_EQ(direction, direction_up_left);
  direction = direction_down;
  SharkImages::normalize_direction(shark_action_stand, direction);
  EXPECT_EQ(direction, direction_down) << "the shark never stands";
}

// A file missing inside a job, or a worker that cannot start: the set
// publishes nothing, stops loading, keeps the error, and the loader
// controller raises it rather than waiting for ever.
TEST_F(ImageSetsTest, AFailedLoadPublishesNothingAndIsReportedByTheController) {
  // One file is missing for each set, so each fails on its own and keeps its own error.
  app.missing.insert("data/Gui/Subjects/girl-lie-down-right");
  app.missing.insert("data/Gui/Subjects/seller-juice-down-right");
  app.missing.insert("data/Gui/Subjects/shark-fear-up-right");
  // The second pass reuses the sets that failed in the first, so it also shows that a failed set
  // accepts a new load.
  for (const bool with_threads : {false, true}) {
    SCOPED_TRACE(with_threads ? "worker thread" : "inline");
    const loader_test::ThreadsSetting threads_setting(with_threads);
    customers().load(cove, "level-01");
    seller().start_loading();
    shark().start_loading();
    // Needed for the inline pass too, because the failure is taken over in update() just like a
    // result.
    settle(customers());
    settle(seller());
    settle(shark());
    EXPECT_FALSE(CharacterImageSets().is_loaded());
    EXPECT_EQ(customers().load_error(), "Cannot load customer's animation imagedata/Gui/Subjects/girl-lie-down-right");
    EXPECT_EQ(seller().load_error(), "Cannot load seller's animation imagedata/Gui/Subjects/seller-juice-down-right");
    EXPECT_EQ(shark().load_error(), "Cannot load shark's animation imagedata/Gui/Subjects/shark-fear-up-right");
    // All the woman's files come before the missing girl's file, so they were read without
    // trouble, and still none of them may appear.
    EXPECT_EQ(customers().count_animations(customer_woman), 0) << "nothing of the failed load is published";
    EXPECT_EQ(seller().count_animations(), 0);

    corva::tidewell::gui::LoaderController controller(sample.session);
    // All three sets have failed, and the error the controller raises is the shark's.
    EXPECT_EQ(session_test::failure_of([&] { controller.is_ready(); }), shark().load_error());
  }
}

TEST_F(ImageSetsTest, AWorkerThatCannotStartFailsTheLoadAndTheNextOneRuns) {
  const loader_test::ThreadsSetting threads_on(true);
  // Only the next start fails, so the retry below gets its worker. This needs threads on, as an
  // inline load starts none.
  platform::fail_next_thread_starts(1);
  shark().start_loading();
  // No update() comes before this check: a worker that fails to start ends the load within
  // start_loading() itself.
  EXPECT_FALSE(shark().is_loading());
  EXPECT_FALSE(shark().is_loaded());
  EXPECT_NE(shark().load_error().find("Cannot start the load of shark-images"), std::string::npos)
      << shark().load_error();
  shark().start_loading();
  settle(shark());
  EXPECT_TRUE(shark().is_loaded()) << shark().load_error();
  // A load that succeeds must also clear the error left by the failed one.
  EXPECT_EQ(shark().load_error(), "");
}

TEST_F(ImageSetsTest, SetsThatWereNeverCreatedAreNeverLoaded) {
  // The fixture's destructor destroys this set again, so destroying a set that no longer exists
  // has to be harmless.
  SharkImages::destroy();
  CharacterImageSets sets;
  // Only the seller exists at this point. The call has to pass over the absent shark, which is
  // then reported through load_error().
  sets.start_shark_and_seller_loading();
  EXPECT_FALSE(sets.is_loaded());
  EXPECT_EQ(sets.load_error(), "The shark's images have not been created");
}

}  // namespace
