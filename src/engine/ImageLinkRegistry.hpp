#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/Rect.hpp"

namespace Kite {

class DDImage;
class Image;

// Image-link files let many small pictures live in one large texture (an
// atlas): "name.ilnk" names the texture ("texture=") and the picture's
// rectangle in it ("rect=x,y,w,h"). The registry reads each link file once,
// loads each texture once, counts the linked images that show it and frees it
// with the last of them.
class ImageLinkRegistry {
 public:
  // A new image showing the linked rectangle of its texture, owned by the
  // caller; null when the name has no link file or the texture cannot be
  // loaded (the caller then decodes the name as a picture).
  DDImage* GetImage(const std::string& name, bool commitBits);
  // A linked image that owned its link is gone: one user fewer of its texture.
  void Release(Image* texture);

 private:
  struct LinkRecord {
    Rect rect;
    std::string texturePath;
  };
  struct TextureUse {
    std::string path;
    std::int32_t count = 0;
  };

  const LinkRecord* FindLink(const std::string& linkName);
  std::shared_ptr<DDImage> AcquireTexture(const std::string& path, bool commitBits);

  std::mutex mLock;
  std::map<std::string, std::shared_ptr<DDImage>> mTextures;
  std::map<Image*, TextureUse> mTextureUses;
  std::map<std::string, LinkRecord> mLinks;
};

}  // namespace Kite
