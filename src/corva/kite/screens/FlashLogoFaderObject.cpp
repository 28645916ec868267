/*
 * Draws a movie logo with a fade: each draw hands the factor to a black cover, draws the movie,
 * then draws the cover over it. Both widgets take the window's size once, at construction, and the
 * cover is also a child of the movie widget.
 */
#include "corva/kite/screens/FlashLogoFaderObject.hpp"

#include "corva/kite/screens/ToolkitHost.hpp"
#include "engine/FlashWidget.hpp"
#include "engine/Graphics.hpp"
#include "engine/MemoryImage.hpp"

namespace corva::kite {

namespace {

// A black cover over the movie, opaque at factor 0 and gone at factor 1.
class Fader : public Kite::Widget {
 public:
  explicit Fader(const math::Dimensions2<int>& size) : cover_(std::make_shared<Kite::MemoryImage>()) {
    cover_->Create(size.width, size.height);
    cover_->ClearBits();
    cover_->FillRect(Kite::Rect(0, 0, size.width, size.height), Kite::Color(0, 0, 0), 0);
  }

  void set_factor(float factor) { factor_ = factor; }

  void Draw(Kite::Graphics* g) override {
    g->PushState();
    g->SetDrawMode(0);
    // Turns the factor into the cover's alpha, rounded by the added 0.5: factor 0 gives 255, 0.25
    // gives 191 and 1 gives 0.
    g->SetColor(Kite::Color(255, 255, 255, static_cast<int>((1.0F - factor_) * 255.0F + 0.5F)));
    g->SetColorizeImages(true);
    g->DrawImage(cover_.get(), 0, 0);
    g->PopState();
  }

 private:
  float factor_ = 0.0F;
  std::shared_ptr<Kite::MemoryImage> cover_;
};

}  // namespace

struct FlashLogoFaderObject::Impl {
  explicit Impl(const math::Dimensions2<int>& size) : flash(0, nullptr), fader(size) {}

  Kite::FlashWidget flash;
  Fader fader;
};

FlashLogoFaderObject::FlashLogoFaderObject(const std::string& movie_path) {
  const math::Dimensions2<int> window = toolkit_host().screen_size();
  impl_ = std::make_unique<Impl>(window);
  impl_->flash.Resize(0, 0, window.width, window.height);
  // A movie that cannot play leaves the widget drawing its background.
  impl_->flash.StartAnimation(movie_path);
  impl_->fader.Resize(0, 0, window.width, window.height);
  impl_->flash.AddWidget(&impl_->fader);
}

// Members die in reverse order, fader before flash, so the cover is taken out first; otherwise
// flash would outlive a child it still lists.
FlashLogoFaderObject::~FlashLogoFaderObject() { impl_->flash.RemoveWidget(&impl_->fader); }

void FlashLogoFaderObject::draw(Kite::Graphics& g, float factor) {
  impl_->fader.set_factor(factor);
  impl_->flash.Draw(&g);
  impl_->fader.Draw(&g);
}

}  // namespace corva::kite
