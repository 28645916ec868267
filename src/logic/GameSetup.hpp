/*
 * Declares the setters through which a creator hands a new level's parts to the game. It exposes
 * no getter and not the game itself, so a creator can fill the game but not read it back through
 * this view.
 */
#pragma once

#include <memory>

namespace corva::tidewell::logic {

class Building;
class Cleaner;
class Game;
class ItemHolder;
class ItemSystem;
class MissionBase;
class Rescuer;
class Seller;
struct GameParameters;
struct Wave;

// The narrow view of a game that a creator fills; valid only during
// GameCreator::on_create.
class GameSetup {
 public:
  explicit GameSetup(Game* game);

  void set_parameters(const GameParameters& parameters);
  void set_mission(const std::shared_ptr<MissionBase>& mission);
  void set_buildings(const std::shared_ptr<Building>* buildings, int n);
  void put_items(const ItemSystem& items, const std::shared_ptr<ItemHolder>& holder);
  void add_waves(const Wave* waves, int n);
  void set_rescuer(const std::shared_ptr<Rescuer>& rescuer);
  void set_cleaner(const std::shared_ptr<Cleaner>& cleaner);
  void set_seller(const std::shared_ptr<Seller>& seller);

 private:
  // Not owned; the game must outlive this view.
  Game* game_;
};

}  // namespace corva::tidewell::logic
