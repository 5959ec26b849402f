#pragma once

#include <glm/vec2.hpp>

namespace game {

class MainEnemy;

// Where the computer player expects a main-stage enemy to be a moment from now. It reads the
// enemy's own mover instead of its last step: the rest of the segment under way, then the
// points of its path with their waits and loops. A target that turns at the end of a sway is
// met where it will be, and an estimate from frame to frame (which swings with the number of
// fixed steps in a frame) plays no part.
class BotAim {
 public:
  // What the enemy's clock runs at: the run's speed factor; the playfield's half width that
  // puts a path point (measured from the centre) in the world; and the game time the mover
  // loses at each point it passes (the step that reaches a point stops there, and the next
  // segment is taken up after the frame's steps): about half of a frame or of a fixed step,
  // whichever is longer.
  struct Field {
    float speedFactor = 1.0f;
    float halfWidth = 0.0f;
    float pointLag = 0.0f;
  };

  // The enemy's root position `ahead` seconds of game time from now. An enemy waiting on a
  // point stays there; one whose path runs out stays where it leaves.
  static glm::vec2 Ahead(const MainEnemy& e, float ahead, const Field& field);

  // Where a shot fired straight up from `muzzle` at `bulletSpeed` (world units per second),
  // leaving `delay` seconds from now, meets the point held `offset` from the enemy's root.
  static glm::vec2 Meet(const MainEnemy& e, glm::vec2 offset, glm::vec2 muzzle, float bulletSpeed,
                        float delay, const Field& field);
};

}  // namespace game
