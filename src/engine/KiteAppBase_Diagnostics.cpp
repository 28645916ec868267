// Developer diagnostics: screenshots, the image dump, the video statistics,
// and the idle check that stops drawing while the screen saver would run.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "corva/string_conversions.hpp"
#include "engine/DDImage.hpp"
#include "engine/DDInterface.hpp"
#include "engine/Graphics.hpp"
#include "engine/SoundManager.hpp"
#include "engine/ImageLib.hpp"
#include "engine/ImagePanelCanvas.hpp"
#include "engine/ImageTextureGrid.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/StatsOverlay.hpp"
#include "engine/WidgetManager.hpp"
#include "engine/path_utilities.hpp"
#include "engine/string_utilities.hpp"
#include "platform/Clock.hpp"
#include "platform/desktop.hpp"
#include "platform/file_system.hpp"
#include "platform/find_files.hpp"
#include "platform/message_box.hpp"
#include "platform/replace_file.hpp"
#include "platform/thread.hpp"

namespace Kite {

namespace {

// Measures what the engine draws and what its images cost, and decides when drawing may pause. The
// image dump and the statistics box both walk the shared image list under its lock: the dump
// measures and sorts the images, then writes one HTML row, thumbnail and full picture for each,
// while the box only adds up texture memory by format. Screenshots prefer the pixels of the real
// screen surface and fall back to having the widgets draw into a memory image. The idle check
// keeps its own state between calls and works purely from tick differences.
constexpr int thumbnailSize = 64;
constexpr int thumbnailQuality = 80;
// The dump folder is retried this often, 100 ms apart, before the dump gives up.
constexpr int dumpFolderAttempts = 10;
// In milliseconds, so the screen saver settings are read again after more than ten seconds.
constexpr std::uint32_t screenSaverQueryInterval = 10000;

// Format codes of texture grids.
enum TextureFormat : int { A8R8G8B8 = 1, A4R4G4B4 = 2, R5G6B5 = 4, Palette8 = 8 };

std::string Grouped(std::int64_t value) { return corva::narrow_string(GroupThousands(static_cast<int>(value))); }

// The error value is ruled out before the directory bit is tested, because it is a bit pattern too
// and could otherwise pass for a folder. A plain file with the same name also gives false.
bool IsFolder(const std::string& path) {
  const std::uint32_t attributes = platform::file_attributes(path.c_str());
  return attributes != platform::invalid_file_attributes && (attributes & platform::file_attribute_directory) != 0;
}

// The highest n of the files "image<n>.png" in the folder; 0 when none.
int LastScreenshotNumber(const std::string& folder) {
  // Gaps in the numbering do not matter: with image1.png and image7.png present the result is 7,
  // and the next screenshot becomes image8.png.
  int last = 0;
  platform::FindData found;
  platform::FileSearch* search = platform::find_first((folder + "*.png").c_str(), found);
  for (bool more = search != nullptr; more; more = platform::find_next(search, found)) {
    int number = 0;
    // Room for the four characters that %4s may store and the terminating zero.
    char end[5] = {};
    // Both fields must match. "image12.png" gives 12 and ".png", while "image12b.png" leaves
    // "b.pn" in the second field and is passed over, as is a name without a number.
    if (std::sscanf(found.name, "image%d%4s", &number, end) == 2 && std::string(end) == ".png")
      last = std::max(last, number);
  }
  platform::find_close(search);
  return last;
}

// What an image costs in memory, by kind of data.
struct ImageMemory {
  MemoryImage* image = nullptr;
  std::int64_t bits = 0;
  std::int64_t palette = 0;
  std::int64_t surface = 0;
  std::int64_t texture = 0;
  std::int64_t nativeAlpha = 0;
  std::int64_t rlAlpha = 0;
  std::int64_t rlAdditive = 0;
  std::int64_t total = 0;
};

// The cast gives null for an image that is not a DDImage, so plain memory images count as having
// no surface.
bool HoldsSurface(MemoryImage* image) {
  const auto* surfaceImage = dynamic_cast<const DDImage*>(image);
  return surfaceImage != nullptr && surfaceImage->mSurface != nullptr;
}

std::int64_t TextureBytes(const MemoryImage& image) {
  return image.mTextureData != nullptr ? image.mTextureData->mTextureMemory : 0;
}

// Works the sizes out from the dimensions and from which buffers exist; only the texture figure is
// one the image itself keeps. An image of 100 x 50 has 5000 pixels, so its mBits count as 20000
// bytes and its palette data as 5000 + 1024 = 6024.
ImageMemory MeasureImage(MemoryImage* image) {
  ImageMemory memory;
  memory.image = image;
  // Widened before the multiplication, so that the product is formed in 64 bits.
  const std::int64_t pixels = static_cast<std::int64_t>(image->GetWidth()) * image->GetHeight();
  if (image->mBits) memory.bits = 4 * pixels;
  if (HoldsSurface(image)) memory.surface = 4 * pixels;
  if (image->mPaletteIndices) memory.palette = pixels + 1024;
  // With palette indices the native alpha has a fixed size; without them it grows with the image
  // at four bytes per pixel.
  if (image->mNativeAlpha) memory.nativeAlpha = image->mPaletteIndices ? 1024 : 4 * pixels;
  if (image->mRLAlpha) memory.rlAlpha = pixels;
  if (image->mRLAdditive) memory.rlAdditive = pixels;
  memory.texture = TextureBytes(*image);
  memory.total = memory.bits + memory.palette + memory.surface + memory.texture + memory.nativeAlpha +
                 memory.rlAlpha + memory.rlAdditive;
  return memory;
}

// An unknown format gives an empty string rather than null, because the callers append the result
// to a std::string or pass it to %s.
const char* TextureFormatName(int format) {
  switch (format) {
    case A8R8G8B8: return "A8R8G8B8";
    case A4R4G4B4: return "A4R4G4B4";
    case R5G6B5: return "R5G6B5";
    case Palette8: return "Palette8";
    default: return "";
  }
}

// A cell with a label and a byte count, or an empty one when there are none.
std::string SizeCell(const char* label, std::int64_t bytes) {
  if (bytes == 0) return "<TD>&nbsp;</TD>\n";
  return std::string("<TD>") + label + "<BR>" + Grouped(bytes) + "</TD>\n";
}

std::string FlagCell(bool set, const char* label) {
  return std::string("<TD>") + (set ? label : "&nbsp;") + "</TD>\n";
}

// The cells must stay in the same order as the totals at the end of DumpImages, since the table
// has no heading row to tie them together.
std::string ImageRow(const ImageMemory& memory, int index) {
  const MemoryImage& image = *memory.image;
  std::string row = "<TR>\n";
  // The links are relative and use the index as DumpImages does for its file names, so the
  // four-digit pattern has to be the same in both places.
  row += FormatString("<TD><A HREF=img%04d.png><IMG SRC=thumb%04d.jpg WIDTH=%d HEIGHT=%d></A></TD>\n", index, index,
                      thumbnailSize, thumbnailSize);
  row += FormatString("<TD ALIGN=RIGHT>%d x %d<BR>%s bytes</TD>\n", image.GetWidth(), image.GetHeight(),
                      Grouped(memory.total).c_str());
  row += SizeCell("mBits", memory.bits);
  row += SizeCell("Palletized", memory.palette);
  row += SizeCell("DDSurface", memory.surface);
  if (memory.texture != 0)
    row += std::string("<TD>Texture<BR>") + TextureFormatName(image.mTextureData->mFormat) + "<BR>" +
           Grouped(memory.texture) + "</TD>\n";
  else
    row += "<TD>&nbsp;</TD>\n";
  row += FlagCell(image.mVolatile, "Volatile");
  row += FlagCell(image.mForced, "Forced");
  row += FlagCell(image.mHasAlpha, "HasAlpha");
  row += FlagCell(image.mHasTrans, "HasTrans");
  row += SizeCell("NativeAlpha", memory.nativeAlpha);
  row += SizeCell("RLAlpha", memory.rlAlpha);
  row += SizeCell("RLAdditive", memory.rlAdditive);
  row += "<TD>" + (image.mFilePath.empty() ? std::string("&nbsp;") : image.mFilePath) + "</TD>\n";
  row += "</TR>\n";
  return row;
}

std::string TotalCell(std::int64_t bytes) { return "<TD>" + Grouped(bytes) + "</TD>\n"; }

// A 64 by 64 picture of the image, each pixel taken from the middle of its
// share of the source.
std::vector<std::uint32_t> Thumbnail(const std::vector<std::uint32_t>& pixels, int width, int height) {
  std::vector<std::uint32_t> thumbnail(thumbnailSize * thumbnailSize, 0);
  // An empty image has no pixel to sample, so its thumbnail stays all zero.
  if (width <= 0 || height <= 0) return thumbnail;
  for (int y = 0; y < thumbnailSize; ++y) {
    // Adding a half picks the middle of each share. For a height of 100, row 0 reads 50 / 64 = 0
    // and row 63 reads 6350 / 64 = 99, so the index stays below the height. A source smaller than
    // 64 repeats its rows: at a height of 10, row 63 reads 635 / 64 = 9.
    const int sourceY = static_cast<int>(height * (y + 0.5)) / thumbnailSize;
    for (int x = 0; x < thumbnailSize; ++x) {
      const int sourceX = static_cast<int>(width * (x + 0.5)) / thumbnailSize;
      thumbnail[y * thumbnailSize + x] = pixels[static_cast<std::size_t>(sourceY) * width + sourceX];
    }
  }
  return thumbnail;
}

// The screen surface's pixels, read through an image that borrows the surface
// and gives it back unchanged; false without a readable screen surface.
bool ReadScreenSurface(DDInterface* display, std::vector<std::uint32_t>& pixels, int& width, int& height) {
  if (display == nullptr) return false;
  // Held until the function returns, so the screen image is looked up, locked and copied under one
  // lock.
  CriticalLock::Lock hold(display->mLock);
  const DDImage* screen = display->GetScreenImage();
  if (screen == nullptr || screen->mSurface == nullptr) return false;
  DDImage lent(display);
  lent.AttachSurface(screen->mSurface);
  if (!lent.LockSurface()) return false;
  const std::uint32_t* bits = lent.GetBits();
  width = lent.GetWidth();
  height = lent.GetHeight();
  // Copied while the surface is locked, so the caller gets pixels of its own and no pointer into
  // the surface.
  pixels.assign(bits, bits + static_cast<std::size_t>(width) * height);
  lent.UnlockSurface();
  return true;
}

}  // namespace

// The caller owns the new canvas, which works on this application object and so must not outlive
// it.
std::unique_ptr<PanelCanvas> KiteAppBase::NewPanelCanvas() { return std::make_unique<ImagePanelCanvas>(*this); }

// Saves the screen under the next free number in the screenshot folder, which is created first so
// that the search for the last number has a folder to look in.
void KiteAppBase::TakeScreenshot() {
  std::string folder = UserDataFolder() + "_screenshots";
  CreateFolderPath(folder);
  folder += "/";
  const std::string path = folder + "image" + std::to_string(LastScreenshotNumber(folder) + 1) + ".png";

  std::vector<std::uint32_t> pixels;
  int width = 0;
  int height = 0;
  // Without a readable surface the widgets are drawn once more into an image of the logical size.
  // The saved picture then has that size and not the size of the surface.
  if (!ReadScreenSurface(displayInterface.get(), pixels, width, height)) {
    MemoryImage screen;
    screen.Create(logicalWidth, logicalHeight);
    Graphics g(&screen);
    widgetManager->DrawScreenTo(&g);
    width = screen.GetWidth();
    height = screen.GetHeight();
    pixels.assign(screen.GetBits(), screen.GetBits() + static_cast<std::size_t>(width) * height);
  }
  if (pixels.empty()) return;
  ImageLib::WritePNGImage(path, ImageLib::Image(width, height, std::move(pixels)));
  // Reading and encoding the picture can take much longer than a frame, so frame timing starts
  // afresh.
  ResetFrameClock();
}

// Replaces the earlier dump as a whole, so no pictures from a longer image list are left among the
// new ones.
void KiteAppBase::DumpImages() {
  const std::string folder = UserDataFolder() + "_dump";
  DeleteFolderTree(folder);
  // The first attempt creates the folder at once and the later ones wait first. That makes at most
  // ten attempts with nine waits, about 900 ms, before the dump is dropped without a message.
  for (int attempt = 0; !IsFolder(folder); ++attempt) {
    if (attempt == dumpFolderAttempts) return;
    if (attempt > 0) platform::sleep_ms(100);
    CreateFolderPath(folder);
  }

  std::vector<ImageMemory> images;
  std::int64_t grandTotal = 0;
  {
    // The lock covers only the measuring. Sorting and writing the files work from the collected
    // entries.
    CriticalLock::Lock lock(ImageListLock());
    for (MemoryImage* image : imageList) {
      images.push_back(MeasureImage(image));
      grandTotal += images.back().total;
    }
  }
  // Largest image first. The position after sorting becomes the file number, so img0000.png is the
  // most expensive image, and images of equal cost keep their order in the list.
  std::stable_sort(images.begin(), images.end(),
                   [](const ImageMemory& a, const ImageMemory& b) { return a.total > b.total; });

  const std::time_t now = std::time(nullptr);
  std::string html = "<HTML><BODY BGCOLOR=EEEEFF><CENTER><FONT SIZE=+2><B>";
  html += std::asctime(std::localtime(&now));
  html += "</B></FONT><BR>\n";
  html += "Total Image Allocation: " + Grouped(grandTotal) + " bytes<BR>";
  html += "<TABLE BORDER=1 CELLSPACING=0 CELLPADDING=4>";
  ImageMemory sums;
  for (std::size_t i = 0; i < images.size(); ++i) {
    const ImageMemory& memory = images[i];
    html += ImageRow(memory, static_cast<int>(i));
    sums.total += memory.total;
    sums.bits += memory.bits;
    sums.palette += memory.palette;
    sums.surface += memory.surface;
    sums.texture += memory.texture;
    sums.nativeAlpha += memory.nativeAlpha;
    sums.rlAlpha += memory.rlAlpha;
    sums.rlAdditive += memory.rlAdditive;

    MemoryImage& image = *memory.image;
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    // All images have been measured by now, so the figures describe their buffers as they were
    // before the dump asked for any pixels.
    const std::uint32_t* bits = image.GetBits();
    std::vector<std::uint32_t> pixels(bits, bits + static_cast<std::size_t>(width) * height);
    // The thumbnail has to come first, because writing the full picture moves the pixel vector
    // away.
    ImageLib::WriteJPEGImage(folder + FormatString("/thumb%04d.jpg", static_cast<int>(i)),
                             ImageLib::Image(thumbnailSize, thumbnailSize, Thumbnail(pixels, width, height)),
                             thumbnailQuality);
    ImageLib::WritePNGImage(folder + FormatString("/img%04d.png", static_cast<int>(i)),
                            ImageLib::Image(width, height, std::move(pixels)));
  }
  html += "<TD>Totals</TD>\n";
  // Follows the columns of ImageRow: the overall size and four kinds of data here, then four
  // blanks for the flags, three alpha sums and a blank for the file path.
  for (std::int64_t sum : {sums.total, sums.bits, sums.palette, sums.surface, sums.texture}) html += TotalCell(sum);
  for (int i = 0; i < 4; ++i) html += "<TD>&nbsp;</TD>\n";
  for (std::int64_t sum : {sums.nativeAlpha, sums.rlAlpha, sums.rlAdditive}) html += TotalCell(sum);
  html += "<TD>&nbsp;</TD>\n";
  html += "</TABLE></CENTER></BODY></HTML>\n";
  // Written last, when the pictures it links to have been attempted.
  platform::replace_file(folder + "/imagelist.html", html);
}

void KiteAppBase::ShowVideoStats() {
  // Both stay zero without a DirectDraw object, and the box then shows 0/0 KB.
  std::uint32_t totalVideo = 0;
  std::uint32_t freeVideo = 0;
  if (displayInterface != nullptr && displayInterface->mDD != nullptr) {
    platform::DDSCAPS2 caps;
    caps.dwCaps = platform::DDSCAPS_VIDEOMEMORY;
    displayInterface->mDD->GetAvailableVidMem(&caps, &totalVideo, &freeVideo);
  }

  std::int64_t textureBytes = 0;
  // Indexed directly by format code. The largest code is 8, hence nine entries, of which only 1,
  // 2, 4 and 8 are printed. A new code above 8 needs larger arrays and a wider range check below.
  int formatCounts[9] = {};
  std::int64_t formatBytes[9] = {};
  std::size_t imageCount = 0;
  {
    CriticalLock::Lock lock(ImageListLock());
    imageCount = imageList.size();
    for (MemoryImage* image : imageList) {
      const std::int64_t bytes = TextureBytes(*image);
      // An image without texture memory still counts in the number of images, but not under any
      // format.
      if (bytes == 0) continue;
      textureBytes += bytes;
      const int format = image->mTextureData->mFormat;
      // A code outside the arrays is left out of the lines by format, though its bytes are already
      // in the texture total.
      if (format >= 0 && format <= 8) {
        ++formatCounts[format];
        formatBytes[format] += bytes;
      }
    }
  }
  // Both the recommendation and the availability answer yes here.
  std::string text = FormatString("3D-Mode is %s (3D is %s on this system)\r\n", Is3DAccelerated() ? "On" : "Off",
                                  "Recommended");
  text += FormatString("VSyncUpdates is %s\r\n\r\n", waitForVSync ? "On" : "Off");
  text += FormatString("Num Images: %d\r\n", static_cast<int>(imageCount));
  text += FormatString("Num Sounds: %d\r\n", soundManager != nullptr ? soundManager->GetNumSounds() : 0);
  // Shifting by 10 divides by 1024 and rounds down: 8388608 bytes show as 8,192 KB, and anything
  // below 1024 bytes as 0.
  text += FormatString("Video Memory: %s/%s KB\r\n", Grouped((totalVideo - freeVideo) >> 10).c_str(),
                       Grouped(totalVideo >> 10).c_str());
  text += FormatString("Texture Memory: %s KB\r\n", Grouped(textureBytes >> 10).c_str());
  for (int format : {A8R8G8B8, A4R4G4B4, R5G6B5, Palette8}) {
    text += FormatString("%s: %d - %s KB\r\n", TextureFormatName(format), formatCounts[format],
                         Grouped(formatBytes[format] >> 10).c_str());
  }
  ShowMessageBox(text, std::string("Video Stats"), platform::MB_OK);
  // The same tick that a change of screen mode sets, taken after the box has been closed.
  lastModeSwitchTick = platform::clock().tick_count();
}

// Sets or clears idleSuspended from the time since the last input. The tick differences are
// unsigned, so they stay right when the counter wraps: from 4294967000 to 200 is 496 ms.
void KiteAppBase::CheckIdle(std::uint32_t now) {
  if (screensaverMode || !framedWindow) return;
  // The flag forces a query on the first call, when the stored tick has no meaning yet.
  if (!screenSaverQueried || now - screenSaverQueryTick > screenSaverQueryInterval) {
    screenSaverQueried = true;
    screenSaverQueryTick = now;
    const platform::ScreenSaverState state = platform::screen_saver_state();
    // Two seconds short of the system's timeout, and never less than one second: 600 seconds give
    // 598000 ms, while a timeout of 0 gives 1000.
    screenSaverTimeoutMs = static_cast<std::uint32_t>(std::max(state.timeout_seconds - 2, 1)) * 1000;
    screenSaverActive = state.active;
    if (!screenSaverActive) idleSuspended = false;
  }
  if (!screenSaverActive) return;
  const std::uint32_t idle = now - lastInputTick;
  if (idleSuspended) {
    // Stays suspended while the saver runs, even if input has just arrived. The state is queried
    // afresh here rather than taken from the ten-second copy, so the end of the saver is noticed
    // on the next call.
    if (platform::screen_saver_state().running || idle >= screenSaverTimeoutMs) return;
    idleSuspended = false;
    // The whole screen is drawn again, as changes made during the pause may not have been shown.
    widgetManager->MarkAllDirty();
  } else if (idle > screenSaverTimeoutMs) {
    idleSuspended = true;
  }
}

}  // namespace Kite
