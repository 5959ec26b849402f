// The one list of enemy kinds, a line each. It has no include guard: the EnemyType values, the
// table of kinds (EnemyKinds.cpp) and the registration of the kinds' classes
// (game/enemies/kinds/KindComponents.cpp) each expand it with their own SIDE_KIND and
// MAIN_KIND, so a new kind is a new line here and nowhere else in the shared code.
//
// The number is the kind's EnemyType value, which templates and saves store: lines stay in
// number order, and a number is never changed or reused.
//
//   SIDE_KIND(TYPE, number, speed)
//     a side-stage obstacle: no balance record of its own, it moves at the ConfigLevel field
//     `speed` of its stage; its class belongs to the stage (game/side).
//   MAIN_KIND(TYPE, number, Class, record, prop, persistent, bullet, alwaysWhole, aims)
//     Class        its component class, game/enemies/kinds/Class.h, registered under that name
//     record       its balance record in mainParams (data/config/level.json)
//     prop         a prop, not a fighter: the stage keeps it among its props, it fades in and
//                  out and loops its path, and its death pays no coins
//     persistent   kept when the stage clears its props between waves
//     bullet       the MainBulletType its code is written for, or RECORD to keep the record's
//     alwaysWhole  whatever the template shows, the pool hands it back with every piece live
//     aims         its shots leave from a barrel point its template names
#ifndef SIDE_KIND
#define SIDE_KIND(type, number, speed)
#endif
#ifndef MAIN_KIND
#define MAIN_KIND(type, number, Class, record, prop, persistent, bullet, alwaysWhole, aims)
#endif

// clang-format off
SIDE_KIND(CIRCLE_OBSTACLE,  0, circleParams.enemy_bullet_speed)
SIDE_KIND(DODGE_OBSTACLE,   1, dodgeParams.enemy_obstacle_speed)
SIDE_KIND(MIRROR_OBSTACLE,  2, mirrorParams.enemy_obstacle_speed)
MAIN_KIND(MAIN_CANNON,      3, MainEnemy_Cannon,     enemy_cannon_data,     true,  false, RECORD,             false, true)
MAIN_KIND(MAIN_CATAPULT,    4, MainEnemy_Catapult,   enemy_catapult_data,   false, false, ENEMY_BULLET,       false, true)
MAIN_KIND(MAIN_CHARGER,     5, MainEnemy_Charger,    enemy_charger_data,    false, false, CHARGER,            false, true)
MAIN_KIND(MAIN_FIELDDOWN,   6, MainEnemy_FieldDown,  enemy_fieldDown_data,  true,  false, RECORD,             false, false)
MAIN_KIND(MAIN_FIELDUP,     7, MainEnemy_FieldUp,    enemy_fieldUp_data,    true,  false, RECORD,             false, false)
MAIN_KIND(MAIN_HEAVY,       8, MainEnemy_Heavy,      enemy_heavy_data,      false, false, ENEMY_BULLET_SMALL, false, true)
MAIN_KIND(MAIN_LIGHT,       9, MainEnemy_Light,      enemy_light_data,      false, false, ENEMY_BULLET_SMALL, false, true)
MAIN_KIND(MAIN_MEDIUM,     10, MainEnemy_Medium,     enemy_medium_data,     false, false, ENEMY_BULLET_SMALL, false, true)
MAIN_KIND(MAIN_PORTAL,     11, MainEnemy_Portal,     enemy_portal_data,     true,  false, RECORD,             false, true)
MAIN_KIND(MAIN_REFLECTOR,  12, MainEnemy_Reflector,  enemy_reflector_data,  false, false, ENEMY_BULLET_SMALL, false, true)
MAIN_KIND(MAIN_ROCK,       13, MainEnemy_Rock,       enemy_rock_data,       true,  false, RECORD,             true, false)
MAIN_KIND(MAIN_RUBBER,     14, MainEnemy_Rubber,     enemy_rubber_data,     true,  false, RECORD,             true, false)
MAIN_KIND(MAIN_RUNE,       15, MainEnemy_Rune,       enemy_rune_data,       true,  true,  RECORD,             false, false)
MAIN_KIND(MAIN_SCOUT,      16, MainEnemy_Scout,      enemy_scout_data,      false, false, RECORD,             false, false)
MAIN_KIND(MAIN_SPINNER,    17, MainEnemy_Spinner,    enemy_spinner_data,    false, false, ENEMY_BULLET,       false, true)
MAIN_KIND(MAIN_SPLITTER,   18, MainEnemy_Splitter,   enemy_splitter_data,   true,  false, RECORD,             false, true)
MAIN_KIND(MAIN_STAR,       19, MainEnemy_Star,       enemy_star_data,       true,  false, ENEMY_BULLET_SMALL, true, false)
MAIN_KIND(MAIN_STATIC,     20, MainEnemy_Static,     enemy_static_data,     false, false, ENEMY_BULLET,       false, true)
MAIN_KIND(MAIN_TELEPORTER, 21, MainEnemy_Teleporter, enemy_teleporter_data, false, false, TELEPORTER,         false, true)
MAIN_KIND(MAIN_WALL,       22, MainEnemy_Wall,       enemy_wall_data,       true,  false, RECORD,             true, false)
MAIN_KIND(MAIN_BOSS,       23, MainEnemy_Boss,       enemy_boss_data,       true,  true,  ENEMY_BULLET,       false, false)
// clang-format on

#undef SIDE_KIND
#undef MAIN_KIND
