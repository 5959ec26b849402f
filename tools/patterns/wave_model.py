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

# Component types of an enemy template.
ENEMY_COMPONENT_PATTERN = r"^(MainEnemy(_[A-Za-z]+)?|DodgeEnemy|MirrorEnemy|CircleEnemy)$"

# Main-stage kinds that are always props (MainEnemy_<Kind>): the stage does not wait for them,
# so a pattern made only of props is over as soon as it has spawned.
PROP_KINDS = {"Boss", "Rune", "Star", "Cannon", "Portal", "Splitter", "Rubber", "Rock", "Wall",
              "FieldUp", "FieldDown"}
# Kinds whose destruction ends the rune sublevel.
RUNE_ENDING_KINDS = {"Rune", "Boss"}

# The main stage's rune sublevel (sublevel index 3) draws from the rune and fill filters, never
# from the difficulty window.
RUNE_SUBLEVEL = 3
STYLES = ["STANDARD", "LASER", "ONEDIMENSION", "PATIENT", "INFINITE"]
STAGE_PARAMS = {"MAIN": "mainParams", "DODGE": "dodgeParams", "MIRROR": "mirrorParams",
                "CIRCLE": "circleParams"}
