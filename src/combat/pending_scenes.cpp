// Stand-ins until the character and combat scenes are written: each goes back to the room.
#include "character/inventory_screen.hpp"
#include "character/stats_screen.hpp"
#include "combat/death_scene.hpp"
#include "combat/final_battle.hpp"
#include "combat/random_battle.hpp"
#include "world/common_scenes.hpp"

namespace mudfangs {

Scene stats_screen(Game&) {
  return enter_room;
}
void cap_hit_points(GameState&) {}
Scene inventory_screen(Game&) {
  return enter_room;
}
Scene random_battle(Game& game) {
  game.state.steps = 0;
  return enter_room;
}
Scene final_battle(Game&) {
  return end_program();
}
Scene death_scene(Game&) {
  return end_program();
}

}  // namespace mudfangs
