// The main loop of the application object: message passes, fixed updates
// with a capped time debt, drawing and presenting, and safe widget deletion.
#include <algorithm>
#include <cmath>

#include "corva/LogChannel.hpp"
#include "corva/ProfileScope.hpp"
#include "engine/DDInterface.hpp"
#include "engine/SoundManager.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/MusicInterface.hpp"
#include "engine/StatsOverlay.hpp"
#include "engine/Widget.hpp"
#include "engine/WidgetManager.hpp"
#include "platform/Clock.hpp"
#include "platform/direct_draw_screen.hpp"
#include "platform/thread.hpp"
#include "platform/window.hpp"

namespace Kite {

namespace {

// The debt never grows past this, so a blocked main thread never causes more
// than 200 ms of catching up.
constexpr double maxTimeDebt = 200.0;

std::uint32_t Now() { return platform::clock().tick_count(); }

bool Before(std::uint32_t a, std::uint32_t b) { return static_cast<std::int32_t>(a - b) < 0; }

corva::LogChannel channel("Kite.Display", corva::log_channel_info, 0);

// The window system's present path is chosen at the first frame shown there;
// the log names it once.
void LogPresentPath() {
  static bool logged = false;
  if (logged) return;
  const platform::PresentChoice choice = platform::present_choice();
  if (choice.path == platform::PresentPath::automatic) return;
  logged = true;
  channel << "Present path: " << choice.reason << std::endl;
}

}  // namespace

void KiteAppBase::MainLoop() {
  while (!shutdownRequested) {
    stepAbort = false;
    UpdateApp();
  }
}

bool KiteAppBase::UpdateApp() {
  for (;;) {
    bool updated = false;
    if (!UpdateAppStep(updated)) return false;
    if (updated) return true;
  }
}

bool KiteAppBase::UpdateAppStep(bool& updated) {
  corva::ProfileScope scope("KiteAppBase::UpdateAppStep");
  updated = false;
  if (stepAbort) return false;
  if (updateState == 3) updateState = 0;
  ++updateDepth;
  if (updateState == 0) {
    corva::ProfileScope messages("KiteAppBase::UpdateAppStep.UPDATESTATE_MESSAGES");
    PumpMessages();
    ProcessDemoCommands();
    ProcessDeferredMessages();
    if (deferredMessages.empty()) updateState = 1;
  } else if (stepMode == 0) {
    corva::ProfileScope process("KiteAppBase::UpdateAppStep.Process");
    const std::int32_t before = updateCount;
    Process(false);
    updated = updateCount != before;
  } else if (stepMode == 1) {
    stepMode = 2;
    {
      corva::ProfileScope update("KiteAppBase::UpdateAppStep.DoUpdateFrames");
      DoUpdateFrames();
    }
    UpdateFractionalFrame(1.0f);
    DrawDirtyStuff();
  } else {
    corva::ProfileScope sleep("KiteAppBase::UpdateAppStep.Sleep");
    platform::sleep_ms(static_cast<std::uint32_t>(frameTime));
    updateState = 3;
  }
  --updateDepth;
  return true;
}

void KiteAppBase::PumpMessages() {
  // Nothing was due in the last pass: wait for input or the due time instead
  // of spinning through empty passes. The wait stands for the sleep that the
  // loop's statistics count.
  if (waitWhenIdle && idleWaitMs > 0) {
    corva::ProfileScope sleep("KiteAppBase::UpdateAppStep.Sleep");
    ++sleepCount;
    platform::wait_message(static_cast<std::uint32_t>(idleWaitMs));
  }
  idleWaitMs = 0;
  platform::Message message;
  while (platform::peek_message(message, true)) {
    if (shutdownRequested) break;  // a message taken after the shut-down is dropped
    platform::dispatch_message(message);
  }
  PublishCursorPosition();
}

StatsOverlay& KiteAppBase::Overlay() {
  if (statsOverlay == nullptr) statsOverlay = std::make_unique<StatsOverlay>(*this);
  return *statsOverlay;
}

void KiteAppBase::AccumulateElapsed() {
  const std::uint32_t now = Now();
  if (lastTimerTick != 0) timeDebt = std::min(timeDebt + static_cast<double>(now - lastTimerTick), maxTimeDebt);
  lastTimerTick = now;
}

void KiteAppBase::ResetFrameClock() {
  lastTimerTick = Now();
  timeDebt = 0;
}

bool KiteAppBase::Process(bool allowSleep) {
  corva::ProfileScope scope("KiteAppBase::Process");
  if (unfixedUpdates) {
    ProcessUnfixed();
    return true;
  }
  if (crossThreadShutdown) RequestShutdown();

  const bool vsyncStepping = !playingDemo && waitForVSync && !lastDrawSkipped && !vsyncBroken &&
                             (!framedWindow || windowedVSync);
  double period = frameTime / updateMultiplier;
  double fraction = 1.0;
  if (waitForVSync && refreshRate > 0) {
    period = 1000.0 / refreshRate / updateMultiplier;
    fraction = static_cast<float>(1000.0 / (frameTime * refreshRate));
  }
  updateLength = frameTime;

  if (playingDemo && (updateCount < demoJumpTarget || demoFastForward)) {
    if (RunDemoJump(fraction)) return true;
  }
  if (demoMutedForJump && !(updateCount < demoJumpTarget || demoFastForward)) {
    demoMutedForJump = false;
    if (soundManager != nullptr) soundManager->StopAllSounds();
    Unmute(true);
  }

  if (paused || updateMultiplier <= 0) {
    // Nothing is updated or drawn: the next message pass may as well wait.
    idleWaitMs = frameTime;
    ProcessSafeDeleteList();
    return true;
  }

  const std::uint32_t start = Now();
  std::int32_t slept = 0;
  if (!vsyncStepping) AccumulateElapsed();
  bool done = false;
  if (updateState == 1) {
    corva::ProfileScope phase("KiteAppBase::Process.UPDATESTATE_PROCESS_1");
    ++updatesWithoutDraw;
    const bool mayUpdate = updatesWithoutDraw < static_cast<int>(std::ceil(updateMultiplier * 10)) || !loadingHandedOver;
    const bool due = vsyncStepping ? (!hasPendingDraw || static_cast<int>(period * 0.75) <= timeDebt)
                                   : period <= timeDebt;
    // In a demo a frame is drawn between any two updates: the screens' fades
    // move on with drawn frames, so a played demo draws where its recording did.
    const bool frameFirst = (recordingDemo || playingDemo) && hasPendingDraw;
    if (mayUpdate && due && !frameFirst) {
      if (!playingDemo && updateMultiplier == 1.0) RunVSyncCheck(start);
      if (DoUpdateFrames()) updateState = 2;
      hasPendingDraw = true;
      done = true;
    }
  } else if (updateState == 2) {
    corva::ProfileScope phase("KiteAppBase::Process.UPDATESTATE_PROCESS_2");
    updateState = 3;
    RunFractionalUpdates(fraction, true);
    timeDebt = vsyncStepping ? std::max(0.0, timeDebt - period - 0.2) : timeDebt - period;
    done = true;
  }

  if (!done) {
    updateState = 3;
    updatesWithoutDraw = 0;
    if (hasPendingDraw) {
      DrawDirtyStuff();
    } else {
      const int wait = static_cast<int>(period - timeDebt);
      if (wait > 0) {
        if (!allowSleep) {
          idleWaitMs = wait;
          return false;
        }
        corva::ProfileScope sleep("KiteAppBase::Process.Sleep");
        ++sleepCount;
        platform::sleep_ms(static_cast<std::uint32_t>(wait));
        slept += wait;
      }
    }
  }

  if (extraSleep) {
    // Leave the loading thread at least as much time as the main thread used.
    const int busy = static_cast<int>(Now() - start) - slept;
    const int extra = std::min(2 * busy - slept, 250);
    if (extra >= 0) {
      if (!allowSleep) return false;
      platform::sleep_ms(static_cast<std::uint32_t>(extra));
    }
  }
  ProcessSafeDeleteList();
  return true;
}

void KiteAppBase::RunFractionalUpdates(double fraction, bool countWithoutDraw) {
  updateFraction += fraction - 1.0;
  ProcessSafeDeleteList();
  while (updateFraction >= 1.0) {
    ProcessDemoCommands();
    if (countWithoutDraw) ++updatesWithoutDraw;
    if (!DoUpdateFrames()) break;
    ProcessSafeDeleteList();
    updateFraction -= 1.0;
  }
  UpdateFractionalFrame(static_cast<float>(fraction));
  ProcessSafeDeleteList();
}

bool KiteAppBase::RunDemoJump(double fraction) {
  if (!demoMutedForJump && !demoStepOnce) {
    demoMutedForJump = true;
    Mute(true);
  }
  if (!demoJumpDrawTickSet) {
    demoJumpDrawTick = Now();
    demoJumpDrawTickSet = true;
  }
  while (updateCount < demoJumpTarget || demoFastForward) {
    ResetFrameClock();
    const std::int32_t before = updateCount;
    if (DoUpdateFrames()) RunFractionalUpdates(fraction, false);
    if (updateCount == before) return true;
    const std::uint32_t now = Now();
    if (now - demoJumpDrawTick >= 1000 || demoStepOnce) {
      demoStepOnce = false;
      demoJumpDrawTick = now;
      DrawDirtyStuff();
      return true;
    }
  }
  return false;
}

void KiteAppBase::RunVSyncCheck(std::uint32_t start) {
  if (++vsyncCheckUpdates < (frameTime + 999) / frameTime) return;
  if (start - vsyncCheckTick > 800) {
    vsyncFastCount = 0;
  } else if (++vsyncFastCount >= 3) {
    vsyncBroken = true;
  }
  vsyncCheckTick = start;
  vsyncCheckUpdates = 0;
}

bool KiteAppBase::ProcessUnfixed() {
  corva::ProfileScope scope("KiteAppBase::ProcessUnfixed");
  if (crossThreadShutdown) RequestShutdown();
  AccumulateElapsed();
  updateLength = static_cast<std::int32_t>(timeDebt);
  timeDebt -= updateLength;
  if (!paused && updateLength > 0 && DoUpdateFrames()) DrawDirtyStuff();
  ProcessSafeDeleteList();
  updateState = 3;
  return true;
}

bool KiteAppBase::DoUpdateFrames() {
  if (idleSuspended) return false;
  if (playingDemo) {
    if (loadingThreadDone && !loadingHandedOver && demoLoadingDone) PerformLoadingHandover();
    // The logic waits where the recording had its hand-over, and for every
    // command that belongs before this update.
    if (loadingHandedOver != demoLoadingDone || DemoCommandDue()) return false;
    UpdateFrames();
    return true;
  }
  if (loadingThreadDone && !loadingHandedOver) {
    PerformLoadingHandover();
    if (recordingDemo) WriteDemoCommandHeader(false, DEMO_LOADING_DONE);
  }
  UpdateFrames();
  return true;
}

void KiteAppBase::UpdateFrames() {
  corva::ProfileScope scope("UpdateFrames()");
  ++updateCount;
  if (!minimized && widgetManager->UpdateFrame()) ++changedUpdateCount;
  if (musicInterface != nullptr) musicInterface->Update();
  if (soundManager != nullptr) soundManager->Update();
  CleanSharedImages();
}

void KiteAppBase::UpdateFractionalFrame(float fraction) {
  if (waitForVSync && !minimized) widgetManager->UpdateFrameFractional(fraction);
}

bool KiteAppBase::DrawDirtyStuff() {
  corva::ProfileScope scope("KiteAppBase::DrawDirtyStuff");
  const std::uint32_t now = Now();
  if (statsOverlayOn) Overlay().Prepare();
  if (now - lastIdleCheckTick > 1000) {
    lastIdleCheckTick = now;
    CheckIdle(now);
  }
  // A frame held back while the game waits for loads is not drawn at all:
  // drawing it would take the processor from the loads as much as showing it.
  if (idleSuspended || (waitingForLoads && Before(now, nextDrawAllowed))) {
    hasPendingDraw = false;
    lastDrawSkipped = true;
    return false;
  }

  drawing = true;
  drawCounters = DrawCounters{};
  if (++drawCountersDraws % 101 == 0) drawCountersMax = DrawCounters{};
  const bool drewSomething = widgetManager->DrawScreen();
  drawCountersMax.triangles = std::max(drawCountersMax.triangles, drawCounters.triangles);
  drawCountersMax.texels = std::max(drawCountersMax.texels, drawCounters.texels);
  drawCountersMax.pixels = std::max(drawCountersMax.pixels, drawCounters.pixels);
  drawCountersMax.drawCalls = std::max(drawCountersMax.drawCalls, drawCounters.drawCalls);
  drawing = false;

  // An unchanged screen is still presented once a second.
  if ((!drewSomething && now - lastDrawStart < 1000 && !forceDraw) || Before(now, nextDrawAllowed)) {
    hasPendingDraw = false;
    lastDrawSkipped = true;
    return false;
  }
  lastDrawSkipped = false;
  ++drawCount;
  drawTimeTotal += static_cast<std::int32_t>(Now() - now);
  if (statsOverlayOn) Overlay().Show();

  lastDrawStart = Now();
  Redraw(nullptr);
  AccumulateElapsed();
  lastPresentTime = static_cast<std::int32_t>(Now() - lastDrawStart);

  // While loading, presents are at least 50 ms apart and leave the processor
  // to the loading thread, or to the loads the game waits for.
  const std::uint32_t end = Now();
  if ((!loadingThreadStarted || loadingThreadDone) && !waitingForLoads) {
    nextDrawAllowed = end;
  } else {
    nextDrawAllowed += std::max<std::uint32_t>(end - now, 15) + 35;
    if (!Before(end, nextDrawAllowed)) nextDrawAllowed = end;
  }
  hasPendingDraw = false;
  forceDraw = false;
  return true;
}

void KiteAppBase::Redraw(const Rect* rect) {
  if (drawing || shutdownRequested || idleSuspended || displayInterface == nullptr) return;
  corva::ProfileScope scope("KiteAppBase::Redraw");
  const bool was3D = Is3DAccelerated();
  if (displayInterface->Redraw(rect)) {
    ++presentCount;
    LogPresentPath();
  } else if (was3D && !Is3DAccelerated()) {
    // A Direct3D call failed and the display left the 3-D path, with no
    // surfaces of its own: the software display is made again, or the
    // screen would stay as it is.
    Set3D(false, true);
  }
}

void KiteAppBase::QueueWidgetDeletion(Widget* widget) { safeDeleteList.emplace_back(updateDepth, widget); }

void KiteAppBase::ProcessSafeDeleteList() {
  corva::ProfileScope scope("KiteAppBase::ProcessSafeDeleteList");
  // A widget queued inside a nested step waits until control is back at that
  // depth or shallower.
  for (auto entry = safeDeleteList.begin(); entry != safeDeleteList.end();) {
    if (entry->first < updateDepth) {
      ++entry;
      continue;
    }
    delete entry->second;
    entry = safeDeleteList.erase(entry);
  }
}

}  // namespace Kite
