"""Which intensities and special filters a run can reach, and whether a list answers each.

This is the game's own arithmetic, written out again so the build can prove a list before
anyone plays it. It must stay in step with the C++:

  reached_intensities   MatchData::UpdateIntensity   (game/flow/MatchData.cpp)
  window, candidates    StageBase::GetEnemyPattern   (game/stages/StageBase.cpp)
  pattern_count         StageBase::GetPatternCount   (game/stages/StageBase.cpp)
  rune_filters          FiltersOf                    (game/stages/StageBase.cpp)

The game works in 32-bit floats; f32() rounds every step the way it does, so a difficulty that
sits exactly on a window's edge is judged as the game judges it.
"""

import math
import struct

import wave_model as wm

CONFIG_KEYS = ["game_startIntensity", "game_intensityPerLevel", "game_minIntensity",
               "game_maxIntensity", "game_subLevelsPerLevel"]
# Levels past this many are not walked: the intensity has long clamped by then.
MAX_LEVELS = 1000


class ConfigError(Exception):
    pass


def f32(value):
    """value rounded to the nearest 32-bit float (one float operation's result in C++)."""
    return struct.unpack("<f", struct.pack("<f", value))[0]


def _is_int(value):
    return isinstance(value, int) and not isinstance(value, bool)


def read_config(config, stage):
    """The game_* values and the stage's pattern counts; ConfigError names what is missing."""
    if not isinstance(config, dict):
        raise ConfigError("/: expected an object")
    values = {}
    for key in CONFIG_KEYS:
        if not _is_int(config.get(key)):
            raise ConfigError(f"/{key}: expected an integer")
        values[key] = config[key]
    # The game refuses these at load; the arithmetic below would divide by zero without them.
    if values["game_maxIntensity"] <= values["game_minIntensity"]:
        raise ConfigError("/game_maxIntensity: must be greater than game_minIntensity")
    if values["game_subLevelsPerLevel"] != 4:
        raise ConfigError("/game_subLevelsPerLevel: must be 4")
    params_name = wm.STAGE_PARAMS[stage]
    params = config.get(params_name)
    if not isinstance(params, dict):
        raise ConfigError(f"/{params_name}: expected an object")
    for key in ["minPatternCount", "maxPatternCount"]:
        if not _is_int(params.get(key)):
            raise ConfigError(f"/{params_name}/{key}: expected an integer")
        values[key] = params[key]
    return values


def intensity(config, level, sub_level, tutorial):
    """MatchData::UpdateIntensity for one level, sublevel and kind of run."""
    S = config["game_subLevelsPerLevel"]
    p = f32(f32(min(max(sub_level + 1, 1), S - 1)) / f32(S - 1))
    if level > 1 or not tutorial:
        b = f32(f32(p + f32(level)) + 1.0)
    elif level == 1:
        b = f32(f32(2.0 * p) + 1.0)
    else:
        b = p
    raw = config["game_startIntensity"] + math.floor(
        f32(b * f32(config["game_intensityPerLevel"])))
    return min(max(raw, config["game_minIntensity"]), config["game_maxIntensity"])


def reached_intensities(config):
    """{intensity: where a run first reaches it} over the regular sublevels of both kinds of
    run, every level up to where the values stop changing (the clamp at game_maxIntensity).

    The style does not enter the intensity; the rune sublevel draws fill patterns instead.
    """
    reached = {}
    previous = None
    for level in range(MAX_LEVELS):
        values = []
        for tutorial in (False, True):
            run = "a tutorial run" if tutorial else "a normal run"
            for sub_level in range(config["game_subLevelsPerLevel"]):
                if sub_level == wm.RUNE_SUBLEVEL:
                    continue
                value = intensity(config, level, sub_level, tutorial)
                values.append(value)
                reached.setdefault(value, f"level {level} sublevel {sub_level} of {run}")
        # From level 2 on both kinds of run agree, and each level only adds to the last one
        # until the clamp holds it still.
        if level >= 2 and values == previous:
            break
        previous = values
    return dict(sorted(reached.items()))


def pattern_count(config, value, style):
    """StageBase::GetPatternCount on a regular sublevel."""
    share = f32(f32(value) / f32(config["game_maxIntensity"]))
    t = min(max(float(round(share)), 0.0), 1.0)
    low, high = config["minPatternCount"], config["maxPatternCount"]
    count = round(low + (high - low) * t)
    if style == "ONEDIMENSION":
        count = round(count * 1.5)
    return count


def window(pattern_list, config, value):
    """The difficulty window (lo, hi) of GetEnemyPattern at an intensity, in floats."""
    low_i, high_i = config["game_minIntensity"], config["game_maxIntensity"]
    min_d = pattern_list.get("minDifficulty", 0)
    max_d = pattern_list.get("maxDifficulty", 0)
    k = f32(f32(max_d - min_d) / f32(high_i - low_i))
    hi = f32(f32(k * f32(value - low_i)) + f32(min_d))
    lo = f32(f32(k * f32(value - 3 - low_i)) + f32(min_d))
    return lo, hi


def candidates(pattern_list, config, value):
    """GetEnemyPattern(value, LEVEL_NORMAL) without the usage balance.

    Returns (indices of the candidates in "patterns", the windows tried, in order): the first
    window that holds a candidate is the last one tried; when none does, the windows are every
    one the slide went through and the indices are empty.
    """
    patterns = pattern_list.get("patterns", [])
    tried = []
    while True:
        found = []
        if value == 0:
            tried.append(None)  # intensity 0: no window at all
            found = [i for i, p in enumerate(patterns) if p.get("f", 0) == 0]
        else:
            lo, hi = window(pattern_list, config, value)
            tried.append((value, lo, hi))
            for i, p in enumerate(patterns):
                d = p.get("d", 0)
                if p.get("f", 0) == 0 and _is_int(d) and lo <= f32(d) <= hi:
                    found.append(i)
        if found or value < 4:
            return found, tried
        value -= 3


def rune_filters(level, style, tutorial):
    """FiltersOf: the (rune, fill) filters of a rune sublevel."""
    if tutorial:
        return "RUNE_TUTORIAL", "RUNE_FILL_TUTORIAL"
    if level >= 5:
        return "RUNE_NORMAL_5", "RUNE_FILL_NORMAL_5"
    if level == 4:
        if style == "INFINITE":
            return "RUNE_NORMAL_4", "RUNE_FILL_NORMAL_4"
        return "RUNE_BOSS", "RUNE_FILL_BOSS"
    return f"RUNE_NORMAL_{level}", f"RUNE_FILL_NORMAL_{level}"


def reached_special_filters():
    """{filter: when it comes up} for every rune, fill and tutorial filter a run can draw.

    Every style reaches level 4's rune sublevel; only the endless style goes past it. A run
    that has not finished a level yet takes the tutorial filters at every level.
    """
    reached = {}
    for level in range(6):
        for style in wm.STYLES:
            if level > 4 and style != "INFINITE":
                continue
            for tutorial in (False, True):
                rune, fill = rune_filters(level, style, tutorial)
                when = ("a tutorial run" if tutorial
                        else f"level {level}{'+' if level == 5 else ''} in the {style} style")
                reached.setdefault(rune, f"the rune sublevel of {when}")
                reached.setdefault(fill, f"the fill patterns of {when}")
    for name, step in [("SHOOT_TUTORIAL", "shoot"), ("SHIELD_TUTORIAL", "shield"),
                       ("CHARGE_TUTORIAL", "charge")]:
        reached[name] = f"the {step} tutorial step"
    return dict(sorted(reached.items(), key=lambda item: wm.FILTER_VALUE[item[0]]))


def number(value):
    """A window edge as messages show it: 13, 8.5, 1.6666666."""
    return f"{value:.8g}"
