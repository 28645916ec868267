/*
 * Opens installed fonts and draws their characters as 8-bit coverage. A request goes through the
 * current opener, which by default has fontconfig choose a file, opens it as a FreeType face and
 * wraps that in a font object. Measuring and drawing share one loading step that leaves the glyph
 * in the face's single slot, where both then read it. A mutex guards opening and closing faces,
 * but not their use, so one font object must not be used by two threads at once.
 */
#include "platform/system_font.hpp"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace platform {

namespace {

// One FreeType library for the process; faces are used from one thread each.
FT_Library freetype() {
  // Set up once, at first use; a failure is kept too, and every later open by open_installed_font
  // then returns null.
  static FT_Library library = [] {
    FT_Library made = nullptr;
    return FT_Init_FreeType(&made) == 0 ? made : nullptr;
  }();
  return library;
}

std::mutex& freetype_lock() {
  static std::mutex lock;
  return lock;
}

// Whole pixels from FreeType's 26.6 fixed point, rounded up as a text cell is.
int ceil_pixels(FT_Pos value) { return static_cast<int>((value + 63) >> 6); }

// The file and face index fontconfig matches for the request.
bool match_font(const SystemFontRequest& request, std::string& file, int& index) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(request.face.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, request.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // Both substitutions must come before the match: they apply the user's configuration and fill in
  // the properties the request left out.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return false;
  FcChar8* path = nullptr;
  const bool found = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch;
  // The path belongs to the match, so it is copied before the match is destroyed.
  if (found) file = reinterpret_cast<const char*>(path);
  // One file may hold several faces; the index tells which of them was matched.
  if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
  FcPatternDestroy(match);
  return found;
}

class FreeTypeFont : public SystemFont {
 public:
  FreeTypeFont(FT_Face face, const SystemFontRequest& request) : face_(face), request_(request) {
    const FT_Size_Metrics& metrics = face_->size->metrics;
    // Each part is rounded up by itself, and the descender is negative below the baseline: 900 and
    // -200 in 64ths give 15 and 4, so a height of 19.
    ascent_ = ceil_pixels(metrics.ascender);
    height_ = ascent_ + ceil_pixels(-metrics.descender);
    // Faces without a bold or italic cut get one made from the regular.
    synthetic_bold_ = request.bold && (face_->style_flags & FT_STYLE_FLAG_BOLD) == 0;
    synthetic_italic_ = request.italic && (face_->style_flags & FT_STYLE_FLAG_ITALIC) == 0;
  }
  ~FreeTypeFont() override {
    // Closing a face changes the library's own list of faces, hence the same lock as for opening.
    std::lock_guard<std::mutex> lock(freetype_lock());
    FT_Done_Face(face_);
  }

  int ascent() const override { return ascent_; }
  int height() const override { return height_; }

  // Text is measured again at every frame it is laid out or drawn, and
  // loading a glyph runs its hinting program: each advance is loaded once.
  int advance(char32_t code) override {
    const auto known = advances_.find(code);
    if (known != advances_.end()) return known->second;
    // A character the font cannot show is kept as 0, so it is not looked up again.
    const int width = load(code, false) ? loaded_advance() : 0;
    advances_.emplace(code, width);
    return width;
  }

  // A glyph drawn is a glyph loaded: its advance is kept too, as the sheet
  // that draws every glyph of a range asks for each one's advance next.
  void draw(char32_t code, int x, int top, std::uint8_t* coverage, int width, int height) override {
    if (!load(code, true)) return;
    advances_.emplace(code, loaded_advance());
    const FT_GlyphSlot glyph = face_->glyph;
    const FT_Bitmap& bitmap = glyph->bitmap;
    const int left = x + glyph->bitmap_left;
    const int baseline = top + ascent_;
    // bitmap_top counts upwards from the baseline to the bitmap's first row: with the baseline at
    // 15 and a bitmap_top of 11, drawing starts in row 4.
    const int first_row = baseline - glyph->bitmap_top;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
      const int y = first_row + static_cast<int>(row);
      if (y < 0 || y >= height) continue;
      // Rows lie pitch bytes apart, which may differ from the width; the signed cast keeps a
      // negative pitch correct.
      const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
      for (unsigned column = 0; column < bitmap.width; ++column) {
        const int px = left + static_cast<int>(column);
        if (px < 0 || px >= width) continue;
        std::uint8_t& target = coverage[static_cast<std::size_t>(y) * width + px];
        target = std::max(target, source[column]);
      }
    }
    if (request_.underline) underline(x, baseline, loaded_advance(), coverage, width, height);
  }

 private:
  // Rounded to the nearest pixel, unlike the cell metrics: 470 / 64 gives 7 and 500 / 64 gives 8.
  int loaded_advance() const { return static_cast<int>((face_->glyph->advance.x + 32) >> 6); }

  // Leaves the glyph in the face's slot until the next load, so callers must read it before
  // loading another.
  bool load(char32_t code, bool render) {
    const FT_UInt index = FT_Get_Char_Index(face_, code);
    // Index 0 is the font's missing-glyph box, which is refused here instead of being shown.
    if (index == 0) return false;
    if (FT_Load_Glyph(face_, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL) != 0) return false;
    // The slant and the emboldening work on the outline, so they come before rendering. They also
    // run when only measuring, because emboldening widens the advance.
    if (synthetic_italic_) FT_GlyphSlot_Oblique(face_->glyph);
    if (synthetic_bold_) FT_GlyphSlot_Embolden(face_->glyph);
    return !render || FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_NORMAL) == 0;
  }

  void underline(int x, int baseline, int length, std::uint8_t* coverage, int width, int height) const {
    const FT_Fixed scale = face_->size->metrics.y_scale;
    // The position is negative below the baseline, so it is negated: -100 in 64ths shifts to -2
    // and gives an offset of 2. The minimum of 1 keeps the line off the baseline at small sizes.
    const int offset = std::max(1, -static_cast<int>(FT_MulFix(face_->underline_position, scale) >> 6));
    const int thickness = std::max(1, static_cast<int>(FT_MulFix(face_->underline_thickness, scale) >> 6));
    for (int y = baseline + offset; y < baseline + offset + thickness; ++y) {
      if (y < 0 || y >= height) continue;
      for (int px = std::max(0, x); px < std::min(width, x + length); ++px)
        coverage[static_cast<std::size_t>(y) * width + px] = 255;
    }
  }

  FT_Face face_;
  SystemFontRequest request_;
  int ascent_ = 0;
  int height_ = 0;
  bool synthetic_bold_ = false;
  bool synthetic_italic_ = false;
  std::unordered_map<char32_t, int> advances_;
};

std::unique_ptr<SystemFont> open_installed_font(const SystemFontRequest& request) {
  std::string file;
  int index = 0;
  // Held to the end, so the fontconfig match and the opening of the face are both covered.
  std::lock_guard<std::mutex> lock(freetype_lock());
  if (freetype() == nullptr || !FcInit() || !match_font(request, file, index)) return nullptr;
  FT_Face face = nullptr;
  if (FT_New_Face(freetype(), file.c_str(), index, &face) != 0) return nullptr;
  // A width of 0 means the same as the height. The minimum of 1 keeps a negative height from
  // turning into a huge unsigned one.
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::max(1, request.pixel_height))) != 0) {
    // No font object owns the face yet, so it is released by hand.
    FT_Done_Face(face);
    return nullptr;
  }
  return std::make_unique<FreeTypeFont>(face, request);
}

// A static inside a function is set before its first use, even when that comes from another
// static's initialiser.
SystemFontOpener& opener() {
  static SystemFontOpener current = open_installed_font;
  return current;
}

}  // namespace

std::unique_ptr<SystemFont> open_system_font(const SystemFontRequest& request) { return opener()(request); }

SystemFontOpener set_system_font_opener(SystemFontOpener replacement) {
  // Null brings back the built-in opener; the previous one is returned so that the caller can
  // restore it.
  return std::exchange(opener(), replacement != nullptr ? replacement : open_installed_font);
}

}  // namespace platform
