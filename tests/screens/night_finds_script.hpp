// The night search level played by clicks on its finds, in an order the
// test names, by the program's own finder: each find clicked until the
// seller, walking there with his torch, has taken it. Shared by the tests
// that play the level on the screen and the playthrough of the first beach.
#pragma once

#include <functional>
#include <sstream>
#include <string>

#include "logic/ItemSystem.hpp"
#include "logic/Seller.hpp"
#include "main/SearchLevelFinder.hpp"

namespace screens_test {

// The player's finds, in an order the fit items allow: the lantern first,
// then what it lights; the conch and the necklace only once the
// seaweed and the chest that hide them are taken.
inline const char* const night_finds[] = {"storm-lantern",   "starfish-red",   "message-bottle",
                                          "seaweed-clump",   "conch-shell",    "starfish-blue",
                                          "driftwood-chest", "pearl-necklace", "starfish-orange"};

class NightFindsScript {
 public:
  using Click = corva::tidewell::SearchLevelFinder::Click;
  using Update = std::function<void()>;

  // `click` clicks the screen at a point; `update` runs one update of 20 ms.
  NightFindsScript(Click click, Update update)
      : finder_(std::move(click), [this](const std::string& what) { trace << updates_ << " " << what << "\n"; }),
        update_(std::move(update)) {}

  // Clicks the find (three times at most) until the seller has taken it;
  // each click goes to the trace. False when it was not taken.
  bool Find(const corva::tidewell::logic::ItemSystem& items, const corva::tidewell::logic::Seller& seller,
            const char* id) {
    finder_.begin(id);
    while (finder_.step(items, seller)) Advance();
    return corva::tidewell::SearchLevelFinder::is_found(items, id);
  }

  // Updates until done, at most `limit` of them.
  bool Play(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit && !done(); ++i) Advance();
    return done();
  }

  int updates() const { return updates_; }

  std::ostringstream trace;

 private:
  void Advance() {
    update_();
    ++updates_;
  }

  corva::tidewell::SearchLevelFinder finder_;
  Update update_;
  int updates_ = 0;
};

}  // namespace screens_test
