/*
 * Builds a font's layers, glyph rectangles and metrics from either a descriptor of commands or a
 * width list for a single image strip. HandleCommand carries out one parsed command: a Command
 * object reads the parameters and gathers failures in flags, which Finish turns into an error
 * message. Layers live in mLayerList, while mLayerMap points into it by name, so a layer has to be
 * created before a command can name it and needs an image before its rectangles are mapped. Both
 * loaders refuse an object that is already initialized.
 */
#include "engine/FontData.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <numeric>

#include "corva/string_conversions.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/path_utilities.hpp"
#include "engine/string_utilities.hpp"
#include "platform/file_system.hpp"

namespace Kite {

namespace {

// An error box quotes at most this many bytes of the message and of the command.
constexpr std::size_t kMaxQuotedBytes = 255;

// The cut is made after narrowing, so the limit counts bytes and not wide characters.
std::string QuotedBytes(const std::wstring& text) {
  std::string bytes = corva::narrow_string(text);
  if (bytes.size() > kMaxQuotedBytes) bytes.resize(kMaxQuotedBytes);
  return bytes;
}

// A colour component written as a fraction of 255, truncated; values beyond
// what an int holds are held at its ends.
int ScaledComponent(double fraction) {
  const double value = std::trunc(fraction * 255.0);
  // The test is negated so that NaN, which fails any ordering comparison, also lands here and
  // becomes 0. Ordinary values go on: 0.5 gives 127.5, already truncated to 127.
  if (!(value > std::numeric_limits<int>::min())) return std::isnan(value) ? 0 : std::numeric_limits<int>::min();
  if (value >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(value);
}

}  // namespace

// The bound of every integer a descriptor or width list gives for a size,
// position, advance or order: far beyond any real font, and small enough that
// the sums and scalings text layout makes of them stay inside an int.
constexpr int kMaxFontValue = 1 << 15;

// One command being executed: its parameters read by kind, and the flags
// that decide its message once every parameter has been read.
struct FontData::Command {
  FontData& data;
  ListDataElement& list;
  bool wrongType = false;
  bool sizeMismatch = false;

  // There is no range check here, so a handler must compare the element count before it reads a
  // parameter.
  const DataElement& operator[](std::size_t n) const { return *list.mElements[n]; }

  // Returning false lets a reader end in "|| Fail(flag)": a success skips the call, and a failure
  // sets the flag and becomes the result.
  bool Fail(bool& flag) {
    flag = true;
    return false;
  }
  bool Layer(const DataElement& param, FontLayer*& layer) { return data.GetLayer(param, layer) || Fail(wrongType); }
  // An integer written as such; a defined name is no integer here.
  bool Int(const DataElement& param, int& value) {
    if (param.mIsList) return Fail(wrongType);
    return ParseIntWide(static_cast<const SingleDataElementW&>(param).mText, &value) || Fail(wrongType);
  }
  // A value that enters layout arithmetic: an out-of-range one is of the
  // wrong type, as a draw mode other than 0 or 1 is.
  bool InRange(int value, int low = -kMaxFontValue) {
    return (value >= low && value <= kMaxFontValue) || Fail(wrongType);
  }
  bool Metric(const DataElement& param, int& value, int low = -kMaxFontValue) {
    return Int(param, value) && InRange(value, low);
  }
  // Type and count are checked before the range, and one value out of range fails the whole list,
  // although values has been filled by then.
  bool Metrics(const DataElement& param, std::vector<int>& values, std::size_t wanted = 0) {
    if (!Ints(param, values, wanted)) return false;
    return std::all_of(values.begin(), values.end(), [this](int value) { return InRange(value); });
  }
  // The name is taken as written, not looked up as a definition, and upper-cased so that layer
  // names match in any case.
  bool Name(const DataElement& param, std::wstring& name) {
    if (param.mIsList) return Fail(wrongType);
    name = UpperCaseWide(static_cast<const SingleDataElementW&>(param).mText);
    return true;
  }
  bool String(const DataElement& param, std::wstring& value) {
    return data.GetString(param, value) || Fail(wrongType);
  }
  bool Strings(const DataElement& param, std::vector<std::wstring>& values) {
    return data.GetStringList(param, values) || Fail(wrongType);
  }
  // An integer list; of exactly `wanted` entries unless wanted is 0.
  bool Ints(const DataElement& param, std::vector<int>& values, std::size_t wanted = 0) {
    if (!data.GetIntList(param, values)) return Fail(wrongType);
    return wanted == 0 || values.size() == wanted || Fail(wrongType);
  }
  bool Doubles(const DataElement& param, std::vector<double>& values, std::size_t wanted) {
    if (!data.GetDoubleList(param, values)) return Fail(wrongType);
    return values.size() == wanted || Fail(wrongType);
  }
  bool List(const DataElement& param, ListDataElement& values) {
    return data.GetList(param, values) || Fail(wrongType);
  }
  // A mismatch has a flag of its own because its message differs; callers use the result to stay
  // out of loops that index both lists together.
  bool SameSize(std::size_t a, std::size_t b) { return a == b || Fail(sizeMismatch); }
  // An entry of a character list must be one code unit; a pair two.
  bool Char(const std::wstring& text, std::uint16_t& code) {
    if (text.size() != 1) return Fail(wrongType);
    code = static_cast<std::uint16_t>(text[0]);
    return true;
  }
  bool Pair(const std::wstring& text) { return text.size() == 2 || Fail(wrongType); }

  // Call this once the parameters have been read. If both flags are set only the type error is
  // reported, as a list that was misread makes its size meaningless.
  bool Finish() {
    if (wrongType) return data.ReportError(L"Invalid Paramater Type");
    if (sizeMismatch) return data.ReportError(L"List Size Mismatch");
    return true;
  }
};

namespace {

// Layer commands that set one integer field.
struct IntSetter {
  // The name is compared with an upper-cased command word, so it has to be written in capitals.
  // The lower bound defaults to the negative limit, and a row gives its own where negative values
  // make no sense, as for the point size.
  const wchar_t* name;
  int FontLayer::*field;
  int low = -kMaxFontValue;
};

constexpr IntSetter kIntSetters[] = {
    {L"LAYERSETPOINTSIZE", &FontLayer::mPointSize, 0},
    {L"LAYERSETDEFAULTHEIGHT", &FontLayer::mDefaultHeight},
    {L"LAYERSETASCENT", &FontLayer::mAscent},
    {L"LAYERSETASCENTPADDING", &FontLayer::mAscentPadding},
    {L"LAYERSETLINESPACINGOFFSET", &FontLayer::mLineSpacingOffset},
    {L"LAYERSETSPACING", &FontLayer::mSpacing},
    {L"LAYERSETBASEORDER", &FontLayer::mBaseOrder},
};

}  // namespace

// Each code starts out mapped to itself; entries change only where a width list or SETCHARMAP says
// so.
FontData::FontData() { std::iota(mCharMap.begin(), mCharMap.end(), 0); }

// The name map goes before the list because it holds pointers to the list's layers, and the image
// map goes after the layers that use its images.
FontData::~FontData() {
  mDefineMap.clear();
  mLayerMap.clear();
  mLayerList.clear();
  mImageMap.clear();
}

// The object deletes itself when the last reference goes, so it must live on the heap and a caller
// must not touch it after its final Release.
void FontData::Release() {
  if (--mRefCount <= 0) delete this;
}

// The result is false in every case, so a failing handler can report and return in one statement.
// The line and command are added only while a line number is set, and without an application the
// message is not shown.
bool FontData::ReportError(const std::wstring& message) {
  std::string text = mFontErrorHeader + QuotedBytes(message);
  if (mCurrentLineNum > 0)
    text += FormatString(" on Line %d:\r\n\r\n", mCurrentLineNum) + QuotedBytes(mCurrentCommand);
  if (mApp != nullptr) mApp->ShowErrorBox(text);
  return false;
}

// The return value tells only whether the object was still free to load; whether the descriptor
// was read is kept in mInitialized. The path and error header are set before reading because image
// lookup and error reports depend on them.
bool FontData::LoadFromFile(KiteAppBase* app, const std::string& path) {
  if (mInitialized) return false;
  mApp = app;
  mCurrentCommand.clear();
  mFontErrorHeader = "Font Descriptor Error in " + path + "\r\n";
  mSourceFile = path;
  mInitialized = ReadDescriptorFile(path);
  return true;
}

// An unknown name is reported here, while a list in place of a name returns false silently and is
// left to the caller to flag.
bool FontData::GetLayer(const DataElement& parameter, FontLayer*& layer) {
  if (parameter.mIsList) return false;
  const auto found = mLayerMap.find(UpperCaseWide(static_cast<const SingleDataElementW&>(parameter).mText));
  if (found == mLayerMap.end()) return ReportError(L"Undefined Layer");
  layer = found->second;
  return true;
}

// The map stores the address of the list's element, so the list must be a container that does not
// move its elements as it grows. If the name is already taken, the map keeps pointing to the
// earlier layer.
FontLayer& FontData::AddLayer(const std::wstring& name, const FontLayer* source) {
  FontLayer& layer = source != nullptr ? mLayerList.emplace_back(*source) : mLayerList.emplace_back(this);
  // A copied layer brings its source's owner along, so the owner is set anew.
  layer.mOwner = this;
  mLayerMap.try_emplace(name, &layer);
  return layer;
}

// The ascent equals the full image height, which puts the baseline at the bottom edge of the
// strip. A null image gives a layer of height 0.
FontLayer& FontData::AddImageLayer(MemoryImage* image) {
  FontLayer& layer = AddLayer(L"", nullptr);
  layer.mImage = image;
  layer.mDefaultHeight = image != nullptr ? image->GetHeight() : 0;
  layer.mAscent = layer.mDefaultHeight;
  return layer;
}

// The file holds the width of the space, then pairs of a character and its width. With "4 A 7 B 6"
// the space advances 4, A takes columns 0 to 6 and B columns 7 to 12. The space needs its separate
// entry because stream extraction skips blanks and could not read it as a character.
bool FontData::LoadWidthList(MemoryImage* image, const std::string& path) {
  if (mInitialized) return false;
  FontLayer& layer = AddImageLayer(image);
  std::ifstream file(platform::disk_path(path.c_str()));
  if (!file) return false;
  mSourceFile = path;
  mApp = gAppBase;
  mFontErrorHeader = "Font Width List Error in " + path + "\r\n";

  int spaceWidth = 0;
  file >> spaceWidth;
  if (spaceWidth < -kMaxFontValue || spaceWidth > kMaxFontValue) return ReportError(L"Invalid Paramater Type");
  layer.CharAt(' ').mWidth = spaceWidth;
  const int imageHeight = layer.mDefaultHeight;
  const int imageWidth = image != nullptr ? image->GetWidth() : 0;
  int x = 0;
  for (char c; file >> c;) {
    int width = 0;
    const bool readWidth = static_cast<bool>(file >> width);
    // Each glyph lies in the image, after the one before.
    if (readWidth && (width < 0 || width > imageWidth - x)) return ReportError(L"Image rectangle out of bounds");
    // The cast keeps characters above 127 from becoming negative where char is signed.
    CharData& data = layer.CharAt(static_cast<unsigned char>(c));
    data.mImageRect = Rect(x, 0, readWidth ? width : 0, imageHeight);
    data.mWidth = readWidth ? width : 0;
    // A last character without a width gets an empty glyph and ends the list without an error.
    if (!readWidth) break;
    x += width;
  }

  // Letters a list gives in one case only are drawn with those glyphs in both.
  const auto widthOf = [&layer](char c) { return layer.CharAt(static_cast<std::uint8_t>(c)).mWidth; };
  for (char upper = 'A'; upper <= 'Z'; ++upper) {
    const char lower = static_cast<char>(upper - 'A' + 'a');
    // A width of 0 counts as not given. If only "a" has a width, "A" is mapped to "a"; if both or
    // neither have one, the two entries stay as they are.
    if (widthOf(upper) == 0 && widthOf(lower) != 0)
      mCharMap[static_cast<std::uint8_t>(upper)] = static_cast<std::uint8_t>(lower);
    else if (widthOf(lower) == 0 && widthOf(upper) != 0)
      mCharMap[static_cast<std::uint8_t>(lower)] = static_cast<std::uint8_t>(upper);
  }
  mInitialized = true;
  return true;
}

// A relative file name is resolved against the folder of the descriptor, so mSourceFile must be
// set by now. Layers naming the same resolved path share one entry of mImageMap.
bool FontData::SetLayerImage(FontLayer& layer, const std::wstring& fileName) {
  const std::string path = ResolvePath(NarrowStringCopy(fileName), PathFolder(mSourceFile, false));
  const auto cached = mImageMap.find(path);
  if (cached != mImageMap.end()) {
    layer.mImage = cached->second;
    return true;
  }
  bool created = false;
  SharedImageHandle handle;
  if (mApp != nullptr) handle = mApp->AcquireSharedImage(path, "", &created);
  MemoryImage* image = handle;
  if (image == nullptr) return ReportError(L"Failed to Load Image");
  // Only a newly created image is converted; one the application already held is taken as it is.
  if (created) image->MakePalettised();
  layer.mImage = handle;
  mImageMap.emplace(path, handle);
  return true;
}

// Gives characters their rectangles in the layer's image and then recomputes the layer's default
// height. An invalid rectangle ends the command at once, with the entries before it already stored
// and the height unchanged.
bool FontData::SetImageMap(Command& command, FontLayer& layer) {
  std::vector<std::wstring> chars;
  ListDataElement rects;
  const bool charsRead = command.Strings(command[2], chars);
  const bool rectsRead = command.List(command[3], rects);
  // Both lists are read before this test, so a bad first list does not keep the second from being
  // checked.
  if (!charsRead || !rectsRead || !command.SameSize(chars.size(), rects.mElements.size())) return command.Finish();
  MemoryImage* image = layer.mImage;
  if (image == nullptr) return ReportError(L"Layer image not set");

  for (std::size_t i = 0; i < chars.size(); ++i) {
    std::uint16_t code = 0;
    std::vector<int> rect;
    const bool charRead = command.Char(chars[i], code);
    // A malformed entry is flagged and skipped, the others are still applied, and Finish reports
    // the error at the end.
    if (!command.Ints(*rects.mElements[i], rect, 4) || !charRead) continue;
    const Rect area(rect[0], rect[1], rect[2], rect[3]);
    // Summed in 64 bits: a huge width must not wrap round into the image.
    if (area.x < 0 || area.y < 0 || area.width < 0 || area.height < 0 ||
        std::int64_t{area.x} + area.width > image->GetWidth() ||
        std::int64_t{area.y} + area.height > image->GetHeight())
      return ReportError(L"Image rectangle out of bounds");
    layer.CharAt(code).mImageRect = area;
  }

  // The height becomes the largest rectangle height plus vertical offset over all the layer's
  // characters, not just those named here: height 12 with offset 3 counts as 15. It replaces an
  // earlier LAYERSETDEFAULTHEIGHT, and offsets set after this command do not change it.
  int tallest = 0;
  for (const auto& block : layer.mCharData)
    if (block)
      for (const CharData& c : *block) tallest = std::max(tallest, c.mImageRect.height + c.mOffset.y);
  layer.mDefaultHeight = tallest;
  return command.Finish();
}

// The list must begin with a word, since its first element is cast without a test. Command words
// match in any case, and each branch checks the parameter count before reading parameters.
bool FontData::HandleCommand(ListDataElement& list) {
  Command command{*this, list};
  const std::wstring word = UpperCaseWide(static_cast<const SingleDataElementW&>(*list.mElements[0]).mText);
  const std::size_t count = list.mElements.size();
  const auto wrongCount = [this] { return ReportError(L"Invalid Number of Parameters"); };

  if (word == L"DEFINE") {
    if (count != 3) return wrongCount();
    const DataElement& name = command[1];
    // A list or a literal cannot serve as the name of a definition.
    if (name.mIsList || IsLiteral(static_cast<const SingleDataElementW&>(name).mText))
    {
      command.wrongType = true;
      return command.Finish();
    }
    return Define(static_cast<const SingleDataElementW&>(name).mText, command[2]);
  }
  if (word == L"CREATEHORZSPANRECTLIST") {
    if (count != 4) return wrongCount();
    std::wstring name;
    std::vector<int> rect;
    std::vector<int> widths;
    const bool nameRead = command.Name(command[1], name);
    const bool rectRead = command.Ints(command[2], rect, 4);
    if (!command.Ints(command[3], widths) || !nameRead || !rectRead) return command.Finish();
    ListDataElement spans;
    // Lays rectangles side by side, starting at the given one's left edge. With (10, 5, 0, 20) and
    // widths 8 and 6 the result is (10, 5, 8, 20) and (18, 5, 6, 20); the third number given is
    // not used. The running sum is 64 bits wide, so adding widths does not overflow an int.
    std::int64_t x = rect[0];
    for (int width : widths) {
      auto span = std::make_unique<ListDataElement>();
      for (std::int64_t value : {x, std::int64_t{rect[1]}, std::int64_t{width}, std::int64_t{rect[3]}})
        span->mElements.push_back(
            std::make_unique<SingleDataElementW>(std::to_wstring(static_cast<std::int32_t>(value))));
      spans.mElements.push_back(std::move(span));
      x += width;
    }
    return Define(name, spans) && command.Finish();
  }
  if (word == L"SETDEFAULTPOINTSIZE") {
    if (count != 2) return wrongCount();
    int size = 0;
    if (command.Metric(command[1], size, 0)) mDefaultPointSize = size;
    return command.Finish();
  }
  if (word == L"SETCHARMAP") {
    if (count != 3) return wrongCount();
    std::vector<std::wstring> from;
    std::vector<std::wstring> to;
    // The first result is kept in a variable so that the second list is read even when the first
    // is bad.
    const bool fromRead = command.Strings(command[1], from);
    if (command.Strings(command[2], to) && fromRead && command.SameSize(from.size(), to.size()))
      for (std::size_t i = 0; i < from.size(); ++i) {
        std::uint16_t source = 0;
        std::uint16_t target = 0;
        const bool sourceRead = command.Char(from[i], source);
        // The map works on single bytes, so both codes are cut to their low eight bits. A bad pair
        // is skipped and the rest still apply.
        if (command.Char(to[i], target) && sourceRead)
          mCharMap[source & 0xFF] = static_cast<std::uint8_t>(target & 0xFF);
      }
    return command.Finish();
  }
  if (word == L"CREATELAYER" || word == L"CREATELAYERFROM") {
    const bool copy = word == L"CREATELAYERFROM";
    if (count != (copy ? 3u : 2u)) return wrongCount();
    std::wstring name;
    FontLayer* source = nullptr;
    const bool nameRead = command.Name(command[1], name);
    // The source is looked up only for the copying form; otherwise it stays null and AddLayer
    // makes a fresh layer.
    if ((copy && !command.Layer(command[2], source)) || !nameRead) return command.Finish();
    if (mLayerMap.count(name) != 0) ReportError(L"Layer Already Exists");
    AddLayer(name, source);
    return command.Finish();
  }

  // Every other command works on a layer named by its first parameter.
  const auto withLayer = [&](std::size_t wanted, auto&& apply) {
    if (count != wanted) return wrongCount();
    FontLayer* layer = nullptr;
    const bool layerRead = command.Layer(command[1], layer);
    return apply(layer, layerRead);
  };
  // These commands differ only in the field and its lower bound, so they share one body driven by
  // the table.
  for (const IntSetter& setter : kIntSetters)
    if (word == setter.name)
      return withLayer(3, [&](FontLayer* layer, bool layerRead) {
        int value = 0;
        if (command.Metric(command[2], value, setter.low) && layerRead) layer->*setter.field = value;
        return command.Finish();
      });
  if (word == L"LAYERREQUIRETAGS" || word == L"LAYEREXCLUDETAGS")
    return withLayer(3, [&](FontLayer* layer, bool layerRead) {
      std::vector<std::wstring> tags;
      if (command.Strings(command[2], tags) && layerRead)
        for (const std::wstring& tag : tags)
          (word == L"LAYERREQUIRETAGS" ? layer->mRequiredTags : layer->mExcludedTags).push_back(UpperCaseWide(tag));
      return command.Finish();
    });
  if (word == L"LAYERPOINTRANGE")
    return withLayer(4, [&](FontLayer* layer, bool layerRead) {
      int low = 0;
      int high = 0;
      // Both ends are stored as written, without the range limit that metrics have, and neither
      // changes unless both could be read.
      const bool lowRead = command.Int(command[2], low);
      if (command.Int(command[3], high) && lowRead && layerRead) {
        layer->mMinPointSize = low;
        layer->mMaxPointSize = high;
      }
      return command.Finish();
    });
  if (word == L"LAYERSETIMAGE")
    return withLayer(3, [&](FontLayer* layer, bool layerRead) {
      std::wstring fileName;
      // SetLayerImage has already reported its failure, so false is returned directly instead of
      // going through Finish.
      if (command.String(command[2], fileName) && layerRead && !SetLayerImage(*layer, fileName)) return false;
      return command.Finish();
    });
  if (word == L"LAYERSETDRAWMODE")
    return withLayer(3, [&](FontLayer* layer, bool layerRead) {
      int mode = 0;
      // A mode other than 0 or 1 reaches Fail, which flags it and stops the assignment.
      if (command.Int(command[2], mode) && (mode == 0 || mode == 1 || command.Fail(command.wrongType)) && layerRead)
        layer->mDrawMode = mode;
      return command.Finish();
    });
  if (word == L"LAYERSETCOLORMULT" || word == L"LAYERSETCOLORADD")
    return withLayer(3, [&](FontLayer* layer, bool layerRead) {
      std::vector<double> rgba;
      // The four numbers are fractions of 255 in red, green, blue, alpha order; 1.0 becomes 255,
      // and larger values are not cut to 255 here.
      if (command.Doubles(command[2], rgba, 4) && layerRead)
        (word == L"LAYERSETCOLORMULT" ? layer->mColorMult : layer->mColorAdd) =
            Color(ScaledComponent(rgba[0]), ScaledComponent(rgba[1]), ScaledComponent(rgba[2]),
                  ScaledComponent(rgba[3]));
      return command.Finish();
    });
  if (word == L"LAYERSETOFFSET")
    return withLayer(3, [&](FontLayer* layer, bool layerRead) {
      std::vector<int> offset;
      // The list must hold exactly two numbers, x and then y, before either is used as an index
      // below.
      if (command.Metrics(command[2], offset, 2) && layerRead) layer->mOffset = Point{offset[0], offset[1]};
      return command.Finish();
    });
  if (word == L"LAYERSETIMAGEMAP")
    return withLayer(4, [&](FontLayer* layer, bool layerRead) {
      return layerRead ? SetImageMap(command, *layer) : command.Finish();
    });
  if (word == L"LAYERSETCHAROFFSETS")
    return withLayer(4, [&](FontLayer* layer, bool layerRead) {
      std::vector<std::wstring> chars;
      ListDataElement offsets;
      const bool charsRead = command.Strings(command[2], chars);
      // The size check precedes the loop because one index runs through both lists.
      if (command.List(command[3], offsets) && charsRead &&
          command.SameSize(chars.size(), offsets.mElements.size()) && layerRead)
        for (std::size_t i = 0; i < chars.size(); ++i) {
          std::uint16_t code = 0;
          std::vector<int> offset;
          const bool charRead = command.Char(chars[i], code);
          // Each offset is a list of two numbers of its own; an invalid one leaves that
          // character's former offset in place.
          if (command.Metrics(*offsets.mElements[i], offset, 2) && charRead)
            layer->CharAt(code).mOffset = Point{offset[0], offset[1]};
        }
      return command.Finish();
    });
  if (word == L"LAYERSETCHARWIDTHS" || word == L"LAYERSETCHARORDERS")
    return withLayer(4, [&](FontLayer* layer, bool layerRead) {
      std::vector<std::wstring> chars;
      std::vector<int> values;
      const bool charsRead = command.Strings(command[2], chars);
      // The values are range-checked as a whole before the loop, so one bad number leaves all
      // characters unchanged, whereas a bad character loses only its own entry.
      if (command.Metrics(command[3], values) && charsRead &&
          command.SameSize(chars.size(), values.size()) && layerRead)
        for (std::size_t i = 0; i < chars.size(); ++i) {
          std::uint16_t code = 0;
          if (!command.Char(chars[i], code)) continue;
          CharData& data = layer->CharAt(code);
          (word == L"LAYERSETCHARWIDTHS" ? data.mWidth : data.mOrder) = values[i];
        }
      return command.Finish();
    });
  if (word == L"LAYERSETKERNINGPAIRS")
    return withLayer(4, [&](FontLayer* layer, bool layerRead) {
      std::vector<std::wstring> pairs;
      std::vector<int> offsets;
      const bool pairsRead = command.Strings(command[2], pairs);
      if (command.Ints(command[3], offsets) && pairsRead &&
          command.SameSize(pairs.size(), offsets.size()) && layerRead)
        for (std::size_t i = 0; i < pairs.size(); ++i) {
          if (!command.Pair(pairs[i])) continue;
          const auto first = static_cast<std::uint16_t>(pairs[i][0]);
          // Kerning is kept only for characters that have data already.
          if (!layer->mCharData[first >> 8]) return true;
          // The entry sits with the first character and is keyed by the second: "AV" with -2 gives
          // A an entry for V. The offset is kept as a signed byte, so -2 masked to 254 reads back
          // as -2.
          layer->CharAt(first).mKerning[static_cast<std::uint16_t>(pairs[i][1])] =
              static_cast<std::int8_t>(offsets[i] & 0xFF);
        }
      return command.Finish();
    });
  return ReportError(L"Unknown Command");
}

}  // namespace Kite
