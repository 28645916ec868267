#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <string>

#include "engine/DescParserW.hpp"
#include "engine/FontLayer.hpp"
#include "engine/SharedImage.hpp"

namespace Kite {

class KiteAppBase;
class MemoryImage;

// The parsed description of a bitmap font: named layers with their images
// and character data, a character map and a default point size. It runs the
// commands of a font descriptor file, or reads the older form of an image
// and a list of widths. Image fonts share one by reference count.
class FontData : public DescParserW {
 public:
  FontData();
  ~FontData() override;

  // Shows the message with the file, line and command in an error box; false.
  bool ReportError(const std::wstring& message) override;
  bool HandleCommand(ListDataElement& command) override;

  // Reads a descriptor file; false only when already loaded. Success shows in mInitialized.
  bool LoadFromFile(KiteAppBase* app, const std::string& path);
  // One layer over the image (not owned) with the glyphs side by side, their
  // widths read from the text file. A glyph reaching past the image (or an
  // advance beyond any font's) is a font error, shown through the process's
  // application: false, and the data stays uninitialised.
  bool LoadWidthList(MemoryImage* image, const std::string& path);

  void AddRef() { ++mRefCount; }
  // Deletes the data with the last reference.
  void Release();

  // The layer a parameter names; reports "Undefined Layer" when none.
  bool GetLayer(const DataElement& parameter, FontLayer*& layer);
  // Appends a layer and enters it under the name unless the name is taken.
  FontLayer& AddLayer(const std::wstring& name, const FontLayer* source);
  // A new layer over the image (not owned), named with the empty name, as
  // tall as the image.
  FontLayer& AddImageLayer(MemoryImage* image);

  bool mInitialized = false;
  int mRefCount = 0;
  KiteAppBase* mApp = nullptr;
  int mDefaultPointSize = 0;
  std::array<std::uint8_t, 256> mCharMap{};
  std::map<std::string, SharedImageHandle> mImageMap;  // resolved path -> image, shared by layers
  std::list<FontLayer> mLayerList;                    // creation order; elements never move
  std::map<std::wstring, FontLayer*> mLayerMap;       // upper-case name -> layer
  std::string mSourceFile;
  std::string mFontErrorHeader;

 private:
  struct Command;
  bool SetLayerImage(FontLayer& layer, const std::wstring& fileName);
  bool SetImageMap(Command& command, FontLayer& layer);
};

}  // namespace Kite
