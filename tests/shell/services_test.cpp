/*
 * Checks what an application offers to its parts: muting and volumes, sound and music, shared
 * images, texts and dialog buttons. ServicesTest initialises a TestApp, whose sound manager and
 * image loading are doubles, and the tests compare the application's state with what reached those
 * doubles. Tests that need another application class start from ShellTest and build their own, so
 * no second application exists beside it.
 */
#include <gtest/gtest.h>

#include "engine/DSoundManager.hpp"
#include "engine/MusicInterface.hpp"
#include "shell/shell_test_support.hpp"

namespace shell_test {
namespace {

class ServicesTest : public ShellTest {
 protected:
  ServicesTest() { app.Init(); }

  // The cast holds because TestApp's CreateSoundManager makes a FakeSound; it would be wrong for
  // an application that makes its own.
  FakeSound& sound() { return static_cast<FakeSound&>(*app.soundManager); }

  TestApp app;
};

// The count goes 1, 2, 1, 0, and the third unmute leaves it at 0 instead of taking it below.
TEST_F(ServicesTest, MutingNestsAndExtraUnmutesChangeNothing) {
  app.Mute(false);
  app.Mute(false);
  app.Unmute(false);
  EXPECT_TRUE(app.IsMuted());
  app.Unmute(false);
  EXPECT_FALSE(app.IsMuted());
  app.Unmute(false);
  EXPECT_EQ(app.muteCount, 0);
  app.Mute(true);
  app.Unmute(false);
  EXPECT_EQ(app.autoMuteCount, 1);  // a user unmute leaves the automatic count
}

// The application remembers the wanted 0.5 while the sound manager is given 0. FakeSound starts at
// -1, so the 0 shows that a call really reached it.
TEST_F(ServicesTest, AVolumeSetWhileMutedIsKeptForLater) {
  app.Mute(false);
  app.SetSfxVolume(0.5);
  EXPECT_EQ(app.GetSfxVolume(), 0.5);
  EXPECT_EQ(sound().volume, 0.0);
  app.Unmute(false);
  EXPECT_EQ(sound().volume, 0.5);
}

// The application's own sound manager and music, over the offline audio
// output that the tests' drivers provide.
class AppWithItsOwnSound : public TestApp {
 protected:
  // Names KiteAppBase explicitly to step over TestApp's override, which would return the silent
  // double.
  std::unique_ptr<Kite::SoundManager> CreateSoundManager(platform::WindowObject* window, bool fmod) override {
    return KiteAppBase::CreateSoundManager(window, fmod);
  }
  Kite::MusicInterface* CreateMusicInterface(Kite::WindowHandle window) override {
    return KiteAppBase::CreateMusicInterface(window);
  }
};

TEST_F(ShellTest, TheApplicationMakesItsOwnSoundManagerAndMusic) {
  AppWithItsOwnSound app;
  app.Init();
  ASSERT_NE(dynamic_cast<Kite::DSoundManager*>(app.soundManager.get()), nullptr);
  ASSERT_NE(app.musicInterface, nullptr);
  app.SetMusicVolume(0.5);
  app.PlaySample(0);  // no sound under that id: nothing plays, nothing fails
  app.UpdateFrames();
}

// Name and variant together form the key, compared without letter case, while the path keeps the
// spelling of the first request. The count of 2 comes from the two handles; the plain pointer does
// not add to it.
TEST_F(ServicesTest, SharedImagesAreOneEntryPerNameInAnyLetterCase) {
  bool created = false;
  Kite::SharedImageHandle first = app.AcquireSharedImage("art/Shell.png", "big", &created);
  EXPECT_TRUE(created);
  Kite::SharedImageHandle second = app.AcquireSharedImage("ART/shell.PNG", "BIG", &created);
  EXPECT_FALSE(created);
  Kite::MemoryImage* image = first;
  EXPECT_EQ(image, static_cast<Kite::MemoryImage*>(second));
  EXPECT_EQ(image->mFilePath, "art/Shell.png");
  EXPECT_EQ(first.mSharedImage->refCount, 2);
}

// Both handles end with the inner block, but the entry goes only when UpdateFrames runs, so an
// image asked for again before that need not be loaded anew.
TEST_F(ServicesTest, AReleasedSharedImageStaysUntilTheNextUpdate) {
  {
    Kite::SharedImageHandle handle = app.AcquireSharedImage("a.png", "", nullptr);
    Kite::SharedImageHandle copy = handle;
  }
  EXPECT_EQ(app.sharedImages.size(), 1u);
  app.UpdateFrames();
  EXPECT_TRUE(app.sharedImages.empty());
}

TEST_F(ServicesTest, AnExclamationPointNamesAnImageTheProgramDraws) {
  Kite::SharedImageHandle drawn = app.AcquireSharedImage("!canvas", "", nullptr);
  Kite::MemoryImage* canvas = drawn;
  ASSERT_NE(canvas, nullptr);
  // TestApp::GetImage puts the name into mFilePath, so an empty path shows that no file was asked
  // for. A file that cannot be read gives a handle that converts to null.
  EXPECT_TRUE(canvas->mFilePath.empty());
  Kite::SharedImageHandle missing = app.AcquireSharedImage("missing.png", "", nullptr);
  EXPECT_EQ(static_cast<Kite::MemoryImage*>(missing), nullptr);
}

TEST_F(ServicesTest, TextsFallBackToTheirDefaults) {
  EXPECT_EQ(app.GetString("DIALOG_BUTTON_OK", L"x"), L"OK");
  EXPECT_EQ(app.GetString("NO_SUCH_TEXT", L"default"), L"default");
  app.SetString("NO_SUCH_TEXT", L"set");
  EXPECT_EQ(app.GetString("NO_SUCH_TEXT", L"default"), L"set");
}

// Releases are logged as negative numbers, so one list keeps both kinds in their order.
class ButtonLog : public TestApp {
 public:
  void ButtonPressed(int id) override { log.push_back(id); }
  void ButtonReleased(int id) override { log.push_back(-id); }
  std::vector<int> log;
};

// The id passed on is built from both arguments: 5 with 1000 gives 2000 + 5, and 5 with 1001 gives
// 3000 + 5. Button 7 lies below that range and reaches neither operation, so the log has two
// entries.
TEST_F(ShellTest, DialogButtonsReachTheButtonOperationsWithOffsetIds) {
  ButtonLog app;
  app.DialogButtonPressed(5, 1000);
  app.DialogButtonReleased(5, 1001);
  app.DialogButtonPressed(5, 7);
  EXPECT_EQ(app.log, (std::vector<int>{2005, -3005}));
}

}  // namespace
}  // namespace shell_test
