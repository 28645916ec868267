#include "platform/direct_draw_screen.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <thread>

#include "platform/sdl_window.hpp"

namespace platform {

namespace {

using Steady = std::chrono::steady_clock;

// How a window shows a picture: through a renderer, or by writing the
// window's own surface.
struct Screen {
  SDL_Renderer* renderer = nullptr;  // null where the window's surface is written
  SDL_Texture* texture = nullptr;
  SDL_Surface* staging = nullptr;  // the picture where the window's surface differs in size or layout
  SDL_Surface* scaled = nullptr;   // the staging picture filtered to its area's size, where the layouts differ
  SDL_Surface* filled = nullptr;   // the window's surface that holds the last picture, written directly
  SDL_Rect area{};                 // where in it: the whole surface, or a full screen's middle
  // The server may have lost what the window showed (it was exposed, resized or restored) since a picture
  // last went to it whole.
  bool exposed = false;
  int width = 0;
  int height = 0;
};

struct Presenting {
  PresentPath wish = PresentPath::automatic;
  PresentChoice choice;  // path automatic until the first frame chose
  bool waits_for_display = false;  // the renderer's present waits for the refresh itself
  Steady::duration refresh_period{};
  std::optional<Steady::time_point> last_shown;
};

Presenting& presenting() {
  static Presenting state;
  return state;
}

std::map<SDL_Window*, Screen>& screens() {
  static std::map<SDL_Window*, Screen> made;
  return made;
}

void DropRenderer(Screen& screen) {
  if (screen.texture != nullptr) SDL_DestroyTexture(screen.texture);
  if (screen.renderer != nullptr) SDL_DestroyRenderer(screen.renderer);
  screen.texture = nullptr;
  screen.renderer = nullptr;
}

void Forget(SDL_Window* window) {
  const auto found = screens().find(window);
  if (found == screens().end()) return;
  DropRenderer(found->second);
  if (found->second.staging != nullptr) SDL_FreeSurface(found->second.staging);
  if (found->second.scaled != nullptr) SDL_FreeSurface(found->second.scaled);
  screens().erase(found);
}

// The processor time of the whole process: a graphics driver may draw on
// threads of its own.
double ProcessorSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// What OpenGL draws on, where the renderer is an OpenGL one whose context is current.
std::string OpenGLRendererName(const SDL_RendererInfo& info) {
  if (std::strncmp(info.name, "opengl", 6) != 0 || SDL_GL_GetCurrentContext() == nullptr) return {};
  constexpr unsigned kGlRenderer = 0x1F01;
  using GetString = const unsigned char* (*)(unsigned);
  const auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = get != nullptr ? get(kGlRenderer) : nullptr;
  return name != nullptr ? reinterpret_cast<const char*>(name) : std::string();
}

// The renderer's name and what it draws on, for the log.
std::string Describe(const SDL_RendererInfo& info, const std::string& device) {
  return device.empty() ? std::string(info.name) : std::string(info.name) + " on " + device;
}

// SDL's own software renderer, and OpenGL over Mesa's rasterisers that run on
// the processor: each would copy every frame once more than the window's
// surface does, and draw it with the processor too.
bool DrawsInSoftware(const SDL_RendererInfo& info, const std::string& device) {
  if ((info.flags & SDL_RENDERER_SOFTWARE) != 0) return true;
  for (const char* rasteriser : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
    if (device.find(rasteriser) != std::string::npos) return true;
  return false;
}

// A streaming texture of the picture's size on the screen's renderer.
bool MakeTexture(Screen& screen, int width, int height) {
  if (screen.texture != nullptr && screen.width == width && screen.height == height) return true;
  if (screen.texture != nullptr) SDL_DestroyTexture(screen.texture);
  // The pixels are opaque: a texture without alpha is copied, not blended.
  screen.texture =
      SDL_CreateTexture(screen.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
  screen.width = width;
  screen.height = height;
  if (screen.texture == nullptr) return false;
  SDL_SetTextureBlendMode(screen.texture, SDL_BLENDMODE_NONE);
  return true;
}

// Whether the window shows the picture at another size than its own.
bool Stretched(const SDL_Rect& area, int width, int height) { return area.w != width || area.h != height; }

// The texture drawn over the picture's area of the window, black around it: filtered where it is shown at
// another size, so that lines and letters a pixel wide keep their weight, neither dropped nor doubled;
// copied pixel for pixel at its size.
void PresentTexture(Screen& screen, const SDL_Rect& area) {
  SDL_SetTextureScaleMode(screen.texture,
                          Stretched(area, screen.width, screen.height) ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  SDL_RenderClear(screen.renderer);
  SDL_RenderCopy(screen.renderer, screen.texture, nullptr, &area);
  SDL_RenderPresent(screen.renderer);
}

// The texture's pixels inside the rectangle (all of them for none), written by `fill`.
bool FillTexture(Screen& screen, const SDL_Rect* rect, const std::function<void(std::uint32_t* argb, int pitch)>& fill) {
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(screen.texture, rect, &pixels, &pitch) != 0) return false;
  fill(static_cast<std::uint32_t*>(pixels), pitch);
  SDL_UnlockTexture(screen.texture);
  return true;
}

bool ShowByRenderer(Screen& screen, const SDL_Rect& area, int width, int height,
                    const std::function<void(std::uint32_t* argb, int pitch)>& fill) {
  if (!MakeTexture(screen, width, height) || !FillTexture(screen, nullptr, fill)) return false;
  PresentTexture(screen, area);
  return true;
}

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

bool Covers(const SDL_Rect& area, const SDL_Surface& surface) {
  return area.x <= 0 && area.y <= 0 && area.x + area.w >= surface.w && area.y + area.h >= surface.h;
}

// A surface whose pixels are the picture's 0xAARRGGBB words as they stand,
// with the picture's area at its size inside it.
bool TakesWords(const SDL_Surface& surface, const SDL_Rect& area, int width, int height) {
  const std::uint32_t format = surface.format->format;
  return area.w == width && area.h == height && area.x >= 0 && area.y >= 0 && area.x + area.w <= surface.w &&
         area.y + area.h <= surface.h && (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888);
}

// Where the picture's first pixel goes in the surface.
std::uint32_t* PictureStart(const SDL_Surface& surface, const SDL_Rect& area) {
  auto* row = static_cast<std::uint8_t*>(surface.pixels) + static_cast<std::ptrdiff_t>(area.y) * surface.pitch;
  return reinterpret_cast<std::uint32_t*>(row) + area.x;
}

// A surface of this size in the layout of 0xAARRGGBB words without alpha, kept in `kept` for the next frames.
SDL_Surface* KeptSurface(SDL_Surface*& kept, int width, int height) {
  if (kept != nullptr && (kept->w != width || kept->h != height)) {
    SDL_FreeSurface(kept);
    kept = nullptr;
  }
  if (kept == nullptr) kept = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
  return kept;
}

// The staging picture onto its area of the window's surface: converted where only the layouts differ;
// filtered where the sizes do, as the renderer's copy is. SDL filters between surfaces of one layout only:
// a window's surface of another is given the filtered picture converted.
bool CopyOntoArea(Screen& screen, SDL_Surface& staging, SDL_Surface& surface, const SDL_Rect& area) {
  SDL_Rect place = area;
  if (!Stretched(area, staging.w, staging.h)) return SDL_BlitSurface(&staging, nullptr, &surface, &place) == 0;
  if (staging.format->format == surface.format->format)
    return SDL_SoftStretchLinear(&staging, nullptr, &surface, &place) == 0;
  SDL_Surface* scaled = KeptSurface(screen.scaled, area.w, area.h);
  return scaled != nullptr && SDL_SoftStretchLinear(&staging, nullptr, scaled, nullptr) == 0 &&
         SDL_BlitSurface(scaled, nullptr, &surface, &place) == 0;
}

// The window's surface sent to the display: whole where the server may have lost what it showed (or
// the margins around the picture are new), which repairs that; else the picture's area.
bool UpdateSurface(SDL_Window* window, Screen& screen, const SDL_Surface& surface, const SDL_Rect& area) {
  if (!screen.exposed && !Covers(area, surface)) return SDL_UpdateWindowSurfaceRects(window, &area, 1) == 0;
  if (SDL_UpdateWindowSurface(window) != 0) return false;
  screen.exposed = false;
  return true;
}

// The picture written into its area of the window's surface, where the surface has the layout and the
// area the picture's size; else into a staging surface that is then copied onto the area, filtered where
// it is stretched, as a renderer's copy is. Around the area the surface is black: made so once for a picture written in
// place, at every frame for one stretched.
bool ShowOnSurface(SDL_Window* window, Screen& screen, const SDL_Rect& area, int width, int height,
                   const std::function<void(std::uint32_t* argb, int pitch)>& fill) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) return false;
  const bool direct = TakesWords(*surface, area, width, height);
  if (!Covers(area, *surface) && (!direct || screen.filled != surface || !SameRect(screen.area, area))) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    screen.exposed = true;
  }
  SDL_Surface* target = direct ? surface : KeptSurface(screen.staging, width, height);
  screen.filled = nullptr;
  if (target == nullptr || SDL_LockSurface(target) != 0) return false;
  fill(direct ? PictureStart(*surface, area) : static_cast<std::uint32_t*>(target->pixels), target->pitch);
  SDL_UnlockSurface(target);
  if (direct) {
    screen.filled = surface;
    screen.area = area;
  }
  if (!direct && !CopyOntoArea(screen, *target, *surface, area)) return false;
  return UpdateSurface(window, screen, *surface, area);
}

// Whether the renderer's texture, or the window's surface in the same area, still holds the last picture.
bool HoldsLastPicture(SDL_Window* window, const Screen& screen, const SDL_Rect& area, int width, int height) {
  if (screen.renderer != nullptr) return screen.texture != nullptr && screen.width == width && screen.height == height;
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  return surface != nullptr && surface == screen.filled && SameRect(screen.area, area) && area.w == width &&
         area.h == height;
}

// The last picture shown again without writing it: a renderer copies its
// texture once more; the window's surface is shown as it is.
bool ShowAgain(SDL_Window* window, Screen& screen, const SDL_Rect& area, int width, int height) {
  if (!HoldsLastPicture(window, screen, area, width, height)) return false;
  if (screen.renderer == nullptr) return UpdateSurface(window, screen, *screen.filled, area);
  PresentTexture(screen, area);
  return true;
}

SDL_Rect SdlRect(const ScreenRect& rect) {
  return SDL_Rect{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

// Where the window shows a picture of width × height, in its own pixels.
SDL_Rect AreaOf(WindowHandle window, int width, int height) { return SdlRect(picture_area(window, width, height)); }

// The last picture with the rectangles written anew: a renderer updates them in its texture and copies
// it whole, as ever; the window's surface sends only them to the display, where it still shows the rest.
bool ShowChanges(SDL_Window* window, Screen& screen, const SDL_Rect& area, int width, int height,
                 const std::vector<ScreenRect>& changed,
                 const std::function<void(const ScreenRect& rect, std::uint32_t* argb, int pitch)>& fill) {
  if (!HoldsLastPicture(window, screen, area, width, height)) return false;
  if (screen.renderer != nullptr) {
    for (const ScreenRect& rect : changed) {
      const SDL_Rect part = SdlRect(rect);
      if (!FillTexture(screen, &part, [&](std::uint32_t* argb, int pitch) { fill(rect, argb, pitch); })) return false;
    }
    PresentTexture(screen, area);
    return true;
  }
  SDL_Surface* surface = screen.filled;
  if (screen.exposed || SDL_LockSurface(surface) != 0) return false;
  std::vector<SDL_Rect> areas;
  for (const ScreenRect& rect : changed) {
    const SDL_Rect part{area.x + rect.left, area.y + rect.top, rect.right - rect.left, rect.bottom - rect.top};
    fill(rect, PictureStart(*surface, part), surface->pitch);
    areas.push_back(part);
  }
  SDL_UnlockSurface(surface);
  return SDL_UpdateWindowSurfaceRects(window, areas.data(), static_cast<int>(areas.size())) == 0;
}

bool Show(SDL_Window* window, Screen& screen, const SDL_Rect& area, int width, int height,
          const std::function<void(std::uint32_t* argb, int pitch)>& fill) {
  return screen.renderer != nullptr ? ShowByRenderer(screen, area, width, height, fill)
                                    : ShowOnSurface(window, screen, area, width, height, fill);
}

SDL_Renderer* MakeRenderer(SDL_Window* window) {
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
}

// The processor time of one frame shown the screen's present way: the
// shortest of a few, the first of which may set things up.
constexpr int kTrialFrames = 5;
double TrialCost(SDL_Window* window, Screen& screen, const SDL_Rect& area, int width, int height,
                 const std::function<void(std::uint32_t* argb, int pitch)>& fill) {
  double shortest = 1e9;
  for (int i = 0; i < kTrialFrames; ++i) {
    const double start = ProcessorSeconds();
    if (!Show(window, screen, area, width, height, fill)) return 1e9;
    if (i > 0) shortest = std::min(shortest, ProcessorSeconds() - start);
  }
  return shortest;
}

std::string Milliseconds(double seconds) {
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%.2f ms", seconds * 1000.0);
  return text.data();
}

// An X display without direct rendering (DRI) leaves OpenGL only the
// processor to draw with: found without loading OpenGL, whose libraries would
// stay in memory for the rest of the run.
bool X11WithoutDirectRendering(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return false;
  int opcode = 0, event = 0, error = 0;
  Display* display = info.info.x11.display;
  return XQueryExtension(display, "DRI3", &opcode, &event, &error) == False &&
         XQueryExtension(display, "DRI2", &opcode, &event, &error) == False;
}

// What SDL's accelerated renderer would draw with, asked of a hidden window of
// its own, so that a window shown by its surface never becomes an OpenGL one
// and a driver that will not be used is let go again; empty when none starts.
std::string SoftwareRendererOrEmpty(bool& accelerated) {
  accelerated = false;
  SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
  if (probe == nullptr) return {};
  std::string software;
  if (SDL_Renderer* renderer = MakeRenderer(probe)) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
      const std::string device = OpenGLRendererName(info);
      accelerated = !DrawsInSoftware(info, device);
      if (!accelerated) software = Describe(info, device);
    }
    SDL_DestroyRenderer(renderer);
  }
  SDL_DestroyWindow(probe);
  return software;
}

// Where the accelerated renderer draws in software, the window's surface;
// else each path shows the first frame a few times and the cheaper one stays.
PresentChoice ChooseAutomatically(SDL_Window* window, Screen& screen, const SDL_Rect& area, int width, int height,
                                  const std::function<void(std::uint32_t* argb, int pitch)>& fill) {
  if (X11WithoutDirectRendering(window))
    return {PresentPath::window_surface, "window surface: the display has no direct rendering"};
  bool accelerated = false;
  const std::string software = SoftwareRendererOrEmpty(accelerated);
  if (!accelerated) {
    return {PresentPath::window_surface, software.empty() ? "window surface: no renderer starts"
                                                          : "window surface: the renderer (" + software +
                                                                ") draws with the processor"};
  }
  screen.renderer = MakeRenderer(window);
  SDL_RendererInfo info;
  if (screen.renderer == nullptr || SDL_GetRendererInfo(screen.renderer, &info) != 0) {
    DropRenderer(screen);
    return {PresentPath::window_surface, "window surface: the renderer does not start on the window"};
  }
  const std::string name = Describe(info, OpenGLRendererName(info));
  const double by_renderer = TrialCost(window, screen, area, width, height, fill);
  DropRenderer(screen);
  const double on_surface = TrialCost(window, screen, area, width, height, fill);
  const std::string costs = name + " " + Milliseconds(by_renderer) + " a frame, window surface " +
                            Milliseconds(on_surface);
  if (on_surface <= by_renderer) return {PresentPath::window_surface, "window surface: " + costs};
  screen.renderer = MakeRenderer(window);
  if (screen.renderer == nullptr) return {PresentPath::window_surface, "window surface: the renderer went away"};
  return {PresentPath::renderer, "renderer: " + costs};
}

PresentChoice ChooseWished(SDL_Window* window, Screen& screen, PresentPath wish) {
  if (wish == PresentPath::window_surface) return {wish, "window surface, as the configuration asks"};
  screen.renderer = MakeRenderer(window);
  SDL_RendererInfo info;
  if (screen.renderer == nullptr || SDL_GetRendererInfo(screen.renderer, &info) != 0) {
    DropRenderer(screen);
    return {PresentPath::window_surface, "window surface: the configuration asks for a renderer, and none starts"};
  }
  return {wish, "renderer (" + Describe(info, OpenGLRendererName(info)) + "), as the configuration asks"};
}

// Whether the renderer's present waits for the display's refresh by itself.
bool WaitsForDisplay(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  return renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0 &&
         (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

// The display's refresh, 60 a second where it does not say.
Steady::duration RefreshPeriod(SDL_Window* window) {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window);
  const int hertz = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0
                        ? mode.refresh_rate
                        : 60;
  return std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(1.0 / hertz));
}

// A window event after which the server may no longer show what was sent to the window, which is then
// sent whole again; or after which its surface is remade, which then holds no picture. Window events
// come from the main thread's pump.
int NoteWindowEvent(void*, SDL_Event* event) {
  if (event->type != SDL_WINDOWEVENT || !on_screen_thread()) return 0;
  const auto found = screens().find(SDL_GetWindowFromID(event->window.windowID));
  if (found == screens().end()) return 0;
  switch (event->window.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED: found->second.exposed = true; break;
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED: found->second.filled = nullptr; break;
    default: break;
  }
  return 0;
}

// The first frame on a window system chooses the path for the process; a
// window made later takes the same one.
Screen& ScreenOf(SDL_Window* window, const SDL_Rect& area, int width, int height,
                 const std::function<void(std::uint32_t* argb, int pitch)>& fill) {
  const auto [found, made] = screens().try_emplace(window);
  Screen& screen = found->second;
  if (!made) return screen;
  add_window_destroy_hook(Forget);
  // Once: the events' watchers go when the windowing stops.
  SDL_DelEventWatch(NoteWindowEvent, nullptr);
  SDL_AddEventWatch(NoteWindowEvent, nullptr);
  Presenting& state = presenting();
  if (headless_video_driver()) return screen;  // nobody sees it: the surface, as cheap as anything
  if (state.choice.path == PresentPath::automatic) {
    state.choice = state.wish == PresentPath::automatic
                       ? ChooseAutomatically(window, screen, area, width, height, fill)
                       : ChooseWished(window, screen, state.wish);
    state.refresh_period = RefreshPeriod(window);
  } else if (state.choice.path == PresentPath::renderer) {
    screen.renderer = MakeRenderer(window);
  }
  state.waits_for_display = WaitsForDisplay(screen.renderer);
  return screen;
}

// At most one frame a refresh, as a present that waits for the display. A
// renderer that says it waits is held only to nine tenths of a refresh: its
// own wait decides, unless its driver does not wait at all (a virtual
// display's software OpenGL says it waits and need not).
void WaitForRefresh() {
  Presenting& state = presenting();
  if (!state.last_shown) return;
  const Steady::duration least = state.waits_for_display ? state.refresh_period * 9 / 10 : state.refresh_period;
  std::this_thread::sleep_until(*state.last_shown + least);
}

// A frame shown by `show`, at most one a refresh on a window system.
template <class ShowFrame>
bool Paced(ShowFrame show) {
  const bool paced = !headless_video_driver();
  if (paced) WaitForRefresh();
  if (!show()) return false;
  if (paced) presenting().last_shown = Steady::now();
  return true;
}

}  // namespace

void set_present_path_wish(PresentPath wish) { presenting().wish = wish; }

PresentChoice present_choice() { return presenting().choice; }

bool on_screen_thread() {
  const unsigned long main = main_thread_sdl_id();
  return main != 0 && SDL_ThreadID() == main;
}

bool show_in_window(WindowHandle window, int width, int height,
                    const std::function<void(std::uint32_t* argb, int pitch)>& fill) {
  SDL_Window* sdl = sdl_window(window);
  const SDL_Rect area = AreaOf(window, width, height);
  if (sdl == nullptr || area.w <= 0 || area.h <= 0) return false;
  Screen& screen = ScreenOf(sdl, area, width, height, fill);
  note_picture_size(window, width, height);
  return Paced([&] { return Show(sdl, screen, area, width, height, fill); });
}

bool show_again_in_window(WindowHandle window, int width, int height) {
  SDL_Window* sdl = sdl_window(window);
  const auto found = screens().find(sdl);
  if (sdl == nullptr || found == screens().end()) return false;
  return Paced([&] { return ShowAgain(sdl, found->second, AreaOf(window, width, height), width, height); });
}

bool show_changes_in_window(WindowHandle window, int width, int height, const std::vector<ScreenRect>& changed,
                            const std::function<void(const ScreenRect& rect, std::uint32_t* argb, int pitch)>& fill) {
  SDL_Window* sdl = sdl_window(window);
  const auto found = screens().find(sdl);
  if (sdl == nullptr || found == screens().end()) return false;
  return Paced(
      [&] { return ShowChanges(sdl, found->second, AreaOf(window, width, height), width, height, changed, fill); });
}

}  // namespace platform
