"""The compact wave records the game reads: field names, defaults, enumerations.

Shared by the compiler and the validator, so both agree with game/stages/*.h on what a pattern
list may hold.
"""

FILTERS = [
    "LEVEL_NORMAL",
    "RUNE_NORMAL_0", "RUNE_NORMAL_1", "RUNE_NORMAL_2", "RUNE_NORMAL_3", "RUNE_NORMAL_4",
    "RUNE_NORMAL_5", "RUNE_BOSS",
    "RUNE_FILL_NORMAL_0", "RUNE_FILL_NORMAL_1", "RUNE_FILL_NORMAL_2", "RUNE_FILL_NORMAL_3",
    "RUNE_FILL_NORMAL_4", "RUNE_FILL_NORMAL_5", "RUNE_FILL_BOSS",
    "RUNE_TUTORIAL", "RUNE_FILL_TUTORIAL",
    "SHOOT_TUTORIAL", "SHIELD_TUTORIAL", "CHARGE_TUTORIAL",
]
FILTER_VALUE = {name: value for value, name in enumerate(FILTERS)}

PATH_TYPES = ["LOOP_MEDIUM", "LOOP_LARGE", "STATIC", "LINE_VERTICAL", "LINE_HORIZONTAL", "SPOT"]
PATH_TYPE_VALUE = {name: value for value, name in enumerate(PATH_TYPES)}

STAGES = ["MAIN", "DODGE", "MIRROR", "CIRCLE"]

# When the main stage draws each special filter. Every one of them can come up in some run, so
# the main stage's list needs a pattern for each (Parts 2.3 and 2.4).
MAIN_STAGE_FILTERS = {
    "RUNE_NORMAL_0": "the rune of level 0",
    "RUNE_NORMAL_1": "the rune of level 1",
    "RUNE_NORMAL_2": "the rune of level 2",
    "RUNE_NORMAL_3": "the rune of level 3",
    "RUNE_NORMAL_4": "the rune of level 4 in the INFINITE style",
    "RUNE_NORMAL_5": "the rune of level 5 and later (INFINITE style)",
    "RUNE_BOSS": "the boss of level 4",
    "RUNE_FILL_NORMAL_0": "the fill patterns of level 0's rune sublevel",
    "RUNE_FILL_NORMAL_1": "the fill patterns of level 1's rune sublevel",
    "RUNE_FILL_NORMAL_2": "the fill patterns of level 2's rune sublevel",
    "RUNE_FILL_NORMAL_3": "the fill patterns of level 3's rune sublevel",
    "RUNE_FILL_NORMAL_4": "the fill patterns of level 4's rune sublevel in the INFINITE style",
    "RUNE_FILL_NORMAL_5": "the fill patterns of the rune sublevels from level 5 on",
    "RUNE_FILL_BOSS": "the fill patterns around the boss",
    "RUNE_TUTORIAL": "the rune of a tutorial run",
    "RUNE_FILL_TUTORIAL": "the fill patterns of a tutorial run's rune sublevel",
    "SHOOT_TUTORIAL": "the shoot tutorial step",
    "SHIELD_TUTORIAL": "the shield tutorial step",
    "CHARGE_TUTORIAL": "the charge tutorial step",
}

# Field order of each record and the defaults of a new record. The game's reader fills in an
# absent field with its default; the generated files leave out the defaults in OMITTED, the
# fields nobody needs to read to follow a pattern.
LIST_FIELDS = ["minDifficulty", "maxDifficulty", "paths", "enemies", "specialPatterns", "patterns"]
LIST_DEFAULTS = {"minDifficulty": 0, "maxDifficulty": 0}
PATH_FIELDS = ["pathType", "points"]
PATH_DEFAULTS = {"pathType": 0}
POINT_FIELDS = ["p", "w", "l", "n"]
POINT_DEFAULTS = {"w": 0, "l": -1, "n": 0}
PATTERN_FIELDS = ["f", "g", "c", "t", "d", "mi", "xi", "v", "e"]
PATTERN_DEFAULTS = {"f": 0, "g": 0, "c": 0, "t": 0, "d": 0, "mi": 0, "xi": 99, "v": 0}
GROUP_FIELDS = ["w", "c", "b", "p", "e"]
GROUP_DEFAULTS = {"w": 0, "c": 0, "b": 0, "p": -1, "e": -1}
OMITTED = {"w", "l", "n", "g", "c", "t", "d", "mi", "xi", "v", "b", "p"}

# Component types of an enemy template, as the design names them (Parts 4.1 to 5.3).
ENEMY_COMPONENT_PATTERN = r"^(MainEnemy(_[A-Za-z]+)?|DodgeEnemy|MirrorEnemy|CircleEnemy)$"
