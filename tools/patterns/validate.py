"""Checks a compact pattern list (data/patterns/NAME.json) before the game ever reads it.

Every problem is one line: the file, the JSON path of the field, the pattern it belongs to (by
its authoring name when one is known, and its filter) and what is wrong:

  data/patterns/main.json: /specialPatterns/3/e/0/p: pattern "rune_level2" (RUNE_NORMAL_2):
  path index 7 is out of range: the list has 5 paths (-1 for none)

Besides the structure it proves coverage: every intensity a run reaches finds a regular
pattern by the game's own window rule (coverage.py), every rune, fill and tutorial filter of the
main stage has a pattern, and the patterns name templates that exist under data/prefabs/.
"""

import json
import math
import re
from pathlib import Path

import coverage
import wave_model as wm

# A path segment this short does not hold the enemy's path routine (the game's threshold).
_SHORT_SEGMENT = 0.05


def _is_int(value):
    return isinstance(value, int) and not isinstance(value, bool)


def _is_number(value):
    return isinstance(value, (int, float)) and not isinstance(value, bool)


class _Report:
    def __init__(self, source):
        self.source = source
        self.errors = []
        self.notes = []

    def add(self, pointer, problem, pattern=None):
        label = f"{pattern}: " if pattern else ""
        self.errors.append(f"{self.source}: {pointer or '/'}: {label}{problem}")


def _check_keys(report, obj, pointer, fields, label=None):
    if not isinstance(obj, dict):
        report.add(pointer, "expected an object", label)
        return False
    for key in obj:
        if key not in fields:
            report.add(f"{pointer}/{key}", f"unknown field (expected one of {', '.join(fields)})",
                       label)
    return True


def _field(obj, key, defaults):
    return obj.get(key, defaults.get(key))


def _check_int(report, obj, key, pointer, defaults, label=None, low=None, high=None, what=None):
    value = _field(obj, key, defaults)
    if key not in obj and value is not None:
        return value
    if not _is_int(value):
        report.add(f"{pointer}/{key}", "expected an integer", label)
        return None
    if (low is not None and value < low) or (high is not None and value > high):
        report.add(f"{pointer}/{key}", what or f"{value} is out of range {low} to {high}", label)
        return None
    return value


def _check_number(report, obj, key, pointer, defaults, label=None):
    value = _field(obj, key, defaults)
    if not _is_number(value):
        report.add(f"{pointer}/{key}", "expected a number", label)
        return None
    if value < 0:
        report.add(f"{pointer}/{key}", f"expected seconds, 0 or more (got {value})", label)
        return None
    return value


def _prefab_component_types(prefab_dir, name, seen):
    """Component types of a template's root, following "prefab" copies; raises ValueError."""
    if name in seen:
        raise ValueError(f"template '{name}' copies itself")
    seen.add(name)
    path = prefab_dir / f"{name}.json"
    try:
        data = json.loads(path.read_text(encoding="utf-8"))
    except FileNotFoundError:
        raise ValueError(f"template file {path} is missing") from None
    except (OSError, json.JSONDecodeError) as error:
        raise ValueError(f"template file {path} does not read as JSON: {error}") from None
    if not isinstance(data, dict):
        raise ValueError(f"template file {path} is not an object")
    types = []
    if isinstance(data.get("prefab"), str):
        types += _prefab_component_types(prefab_dir, data["prefab"], seen)
    for component in data.get("components", []) or []:
        if isinstance(component, dict) and isinstance(component.get("type"), str):
            types.append(component["type"])
    return types


def _check_paths(report, paths):
    if not isinstance(paths, list):
        report.add("/paths", "expected a list of paths")
        return []
    for i, path in enumerate(paths):
        at = f"/paths/{i}"
        if not _check_keys(report, path, at, wm.PATH_FIELDS):
            continue
        _check_int(report, path, "pathType", at, wm.PATH_DEFAULTS, low=0,
                   high=len(wm.PATH_TYPES) - 1,
                   what=f"expected a path type from 0 to {len(wm.PATH_TYPES) - 1} "
                        f"({', '.join(wm.PATH_TYPES)})")
        points = path.get("points", [])
        if not isinstance(points, list):
            report.add(f"{at}/points", "expected a list of points")
            continue
        for j, point in enumerate(points):
            pt = f"{at}/points/{j}"
            if not _check_keys(report, point, pt, wm.POINT_FIELDS):
                continue
            p = point.get("p", [0, 0])
            if not (isinstance(p, list) and len(p) == 2 and all(_is_number(v) for v in p)):
                report.add(f"{pt}/p", "expected [x, y]")
            _check_number(report, point, "w", pt, wm.POINT_DEFAULTS)
            _check_int(report, point, "l", pt, wm.POINT_DEFAULTS, low=-1, high=j,
                       what=f"loops back to point {point.get('l')}: expected -1 or a point "
                            f"from 0 to {j} (this one or an earlier one)")
            if point.get("n", 0) != 0:
                report.add(f"{pt}/n", "is set per enemy when it takes the path, never authored")
        _check_loops_take_time(report, points, at)
    return paths


def _check_loops_take_time(report, points, at):
    """A loop whose every segment is too short to hold the path routine and whose points never
    wait is taken again within the same frame: props and special patterns loop for good, so
    the game would never get past that frame."""
    def position(j):
        point = points[j]
        p = point.get("p", [0, 0]) if isinstance(point, dict) else None
        if isinstance(p, list) and len(p) == 2 and all(_is_number(v) for v in p):
            return p
        return None

    for j, point in enumerate(points):
        if not isinstance(point, dict):
            continue
        target = point.get("l", -1)
        if not _is_int(target) or not 0 <= target <= j:
            continue
        cycle = list(range(target, j + 1))
        spots = [position(i) for i in cycle]
        waits = [points[i].get("w", 0) if isinstance(points[i], dict) else 0 for i in cycle]
        if any(s is None for s in spots) or not all(_is_number(w) for w in waits):
            continue
        legs = [(spots[-1], spots[0])] + list(zip(spots, spots[1:]))
        if all(w <= 0 for w in waits) and all(math.dist(a, b) <= _SHORT_SEGMENT for a, b in legs):
            report.add(f"{at}/points/{j}/l",
                       f"the loop back to point {target} neither moves more than "
                       f"{_SHORT_SEGMENT} nor waits: an enemy that takes it for good (a prop, "
                       f"or any enemy of a special pattern) would spin in one frame for ever")


def _short(path):
    """A template path as messages show it: from the data folder on (data/prefabs/enemies/x)."""
    parts = path.parts
    return "/".join(parts[parts.index("prefabs") - 1:]) if "prefabs" in parts[1:] \
        else path.as_posix()


def _check_enemies(report, enemies, prefab_dir):
    """Checks the template list; returns {index: kind} for the templates whose kind is known
    (the X of their MainEnemy_X component, or "" for any other enemy component)."""
    kinds = {}
    if not isinstance(enemies, list):
        report.add("/enemies", "expected a list of \"prefab:NAME\" templates")
        return kinds
    enemy_type = re.compile(wm.ENEMY_COMPONENT_PATTERN)
    missing_folders = set()
    for i, ref in enumerate(enemies):
        at = f"/enemies/{i}"
        if not (isinstance(ref, str) and ref.startswith("prefab:") and len(ref) > 7):
            report.add(at, "expected \"prefab:NAME\"")
            continue
        name = ref[7:]
        if ".." in name or name.startswith("/"):
            report.add(at, f"bad template name '{name}'")
            continue
        if prefab_dir is None:
            continue
        folder = (prefab_dir / name).parent
        if not folder.is_dir():
            # The templates of a whole folder can come with a later change than the list
            # that names them; the game's load checks them then.
            missing_folders.add(folder)
            continue
        if not (prefab_dir / f"{name}.json").exists():
            report.add(at, f"template '{name}' does not exist: no file "
                           f"{_short(prefab_dir / name)}.json")
            continue
        try:
            types = _prefab_component_types(prefab_dir, name, set())
        except ValueError as error:
            report.add(at, str(error))
            continue
        matches = [t for t in types if enemy_type.match(t)]
        if not matches:
            report.add(at, f"template '{name}' has no enemy component (its components: "
                           f"{', '.join(types) or 'none'})")
            continue
        kind = next((t[len("MainEnemy_"):] for t in matches if t.startswith("MainEnemy_")), "")
        kinds[i] = kind
    if prefab_dir is not None and not prefab_dir.is_dir():
        report.notes.append(f"{report.source}: templates not checked: there is no template "
                            f"folder {prefab_dir.as_posix()} (run from outside the game's tree)")
    else:
        for folder in sorted(missing_folders):
            report.notes.append(f"{report.source}: templates under {_short(folder)}/ not "
                                f"checked: the folder does not exist yet")
    return kinds


def _pattern_label(names, list_name, index, pattern):
    filter_value = pattern.get("f", 0) if isinstance(pattern, dict) else None
    filter_name = (wm.FILTERS[filter_value]
                   if _is_int(filter_value) and 0 <= filter_value < len(wm.FILTERS)
                   else f"filter {filter_value}")
    name = (names or {}).get((list_name, index))
    who = f'pattern "{name}"' if name else f"pattern {index} of {list_name}"
    return f"{who} ({filter_name})"


def _check_kinds(report, at, label, filter_name, queued_kinds):
    """What a main-stage pattern must hold, by the kinds of its templates (when all are known)."""
    if filter_name == "RUNE_TUTORIAL" or filter_name.startswith("RUNE_NORMAL_"):
        if not queued_kinds & wm.RUNE_ENDING_KINDS:
            report.add(f"{at}/e", "holds no rune (nor boss): nothing would end the rune "
                                  "sublevel", label)
    elif filter_name == "RUNE_BOSS":
        if "Boss" not in queued_kinds:
            report.add(f"{at}/e", "holds no boss: the boss sublevel needs one", label)
    elif not queued_kinds - wm.PROP_KINDS:
        report.add(f"{at}/e", "holds only props: the stage does not wait for props, so the "
                              "pattern would be over as soon as it spawned", label)


def _check_patterns(report, list_name, patterns, paths, enemies, stage, names, kinds):
    if not isinstance(patterns, list):
        report.add(f"/{list_name}", "expected a list of patterns")
        return
    special = list_name == "specialPatterns"
    for i, pattern in enumerate(patterns):
        at = f"/{list_name}/{i}"
        label = _pattern_label(names, list_name, i, pattern)
        if not _check_keys(report, pattern, at, wm.PATTERN_FIELDS, label):
            continue
        f = _check_int(report, pattern, "f", at, wm.PATTERN_DEFAULTS, label, 0,
                       len(wm.FILTERS) - 1,
                       f"expected a filter from 0 to {len(wm.FILTERS) - 1}")
        if f is not None and special and f == 0:
            report.add(f"{at}/f", "LEVEL_NORMAL patterns belong in \"patterns\"", label)
        if f is not None and not special and f != 0:
            report.add(f"{at}/f", f"{wm.FILTERS[f]} patterns belong in \"specialPatterns\"",
                       label)
        for key in ["g", "c", "t", "d", "mi", "xi", "v"]:
            _check_int(report, pattern, key, at, wm.PATTERN_DEFAULTS, label)
        groups = pattern.get("e", [])
        if not isinstance(groups, list):
            report.add(f"{at}/e", "expected a list of enemy groups", label)
            continue
        queued = 0
        queued_kinds, kinds_known = set(), True
        for j, group in enumerate(groups):
            gt = f"{at}/e/{j}"
            if not _check_keys(report, group, gt, wm.GROUP_FIELDS, label):
                continue
            _check_number(report, group, "w", gt, wm.GROUP_DEFAULTS, label)
            _check_number(report, group, "b", gt, wm.GROUP_DEFAULTS, label)
            count = _check_int(report, group, "c", gt, wm.GROUP_DEFAULTS, label, low=0,
                               what="expected a count of 0 or more")
            queued += count or 0
            e = _field(group, "e", wm.GROUP_DEFAULTS)
            if "e" not in group:
                report.add(f"{gt}/e", "missing: every group names its enemy", label)
            elif not _is_int(e):
                report.add(f"{gt}/e", "expected an integer", label)
            elif not 0 <= e < len(enemies):
                report.add(f"{gt}/e", f"enemy index {e} is out of range: the list has "
                                      f"{len(enemies)} enemies", label)
            if count and _is_int(e) and e in kinds:
                queued_kinds.add(kinds[e])
            elif count:
                kinds_known = False
            p = _field(group, "p", wm.GROUP_DEFAULTS)
            if not _is_int(p):
                report.add(f"{gt}/p", "expected an integer", label)
            elif not -1 <= p < len(paths):
                report.add(f"{gt}/p", f"path index {p} is out of range: the list has "
                                      f"{len(paths)} paths (-1 for none)", label)
            elif stage == "MAIN" and count:
                # Main-stage enemies move along their path; without one they sit at the bottom
                # centre of the field for good.
                if p == -1:
                    report.add(f"{gt}/p", "needs a path: main-stage enemies move along one",
                               label)
                elif isinstance(paths[p], dict) and not paths[p].get("points"):
                    report.add(f"{gt}/p", f"path {p} is empty: main-stage enemies need a "
                                          f"point to go to", label)
        if queued == 0:
            report.add(f"{at}/e", "queues no enemy", label)
        elif stage == "MAIN" and kinds_known and f is not None:
            _check_kinds(report, at, label, wm.FILTERS[f], queued_kinds)


def _check_special_coverage(report, special_patterns):
    present = set()
    if isinstance(special_patterns, list):
        for pattern in special_patterns:
            if isinstance(pattern, dict) and _is_int(pattern.get("f", 0)):
                present.add(pattern.get("f", 0))
    for name, when in coverage.reached_special_filters().items():
        if wm.FILTER_VALUE[name] not in present:
            report.add("/specialPatterns", f"no pattern for {name}: {when} needs one")


def _windows_text(tried):
    return ", then ".join("no window (intensity 0)" if w is None else
                          f"{coverage.number(w[1])} to {coverage.number(w[2])} (intensity {w[0]})"
                          for w in tried)


def _check_intensity_coverage(report, data, config):
    """Every intensity a run reaches must find a regular pattern, as GetEnemyPattern looks."""
    patterns = data.get("patterns")
    if not isinstance(patterns, list) or not all(isinstance(p, dict) for p in patterns):
        return  # already reported
    for key in ["minDifficulty", "maxDifficulty"]:
        if not _is_int(data.get(key, 0)):
            return
    for value, where in coverage.reached_intensities(config).items():
        if max(coverage.pattern_count(config, value, style) for style in wm.STYLES) <= 0:
            continue  # the visit draws no pattern there
        found, tried = coverage.candidates(data, config, value)
        if not found:
            report.add("/patterns", f"no LEVEL_NORMAL pattern for intensity {value} ({where}): "
                                    f"the difficulty windows {_windows_text(tried)} are all "
                                    f"empty")


def coverage_table(data, config):
    """[(intensity, where, windows tried, candidate indices, picks per visit by style)]."""
    rows = []
    for value, where in coverage.reached_intensities(config).items():
        found, tried = coverage.candidates(data, config, value)
        picks = {style: coverage.pattern_count(config, value, style) for style in wm.STYLES}
        rows.append((value, where, tried, found, picks))
    return rows


def validate(data, source, stage, names=None, prefab_dir=None, config=None, notes=None):
    """Returns the problems of a compact list as lines, none when it is good.

    stage: "MAIN", "DODGE", "MIRROR" or "CIRCLE". names: {(list name, index): authoring name}.
    prefab_dir: data/prefabs, where the templates are checked (None: not checked).
    config: the values coverage.read_config returns; the intensity coverage is proved only when
    it is given. notes: a list that receives what was left unchecked and why.
    """
    report = _Report(source)
    if notes is not None:
        report.notes = notes
    if not _check_keys(report, data, "", wm.LIST_FIELDS):
        return report.errors
    for key in ["minDifficulty", "maxDifficulty"]:
        _check_int(report, data, key, "", wm.LIST_DEFAULTS)
    paths = _check_paths(report, data.get("paths", []))
    enemies = data.get("enemies", [])
    kinds = _check_enemies(report, enemies, prefab_dir)
    if not isinstance(paths, list):
        paths = []
    if not isinstance(enemies, list):
        enemies = []
    for list_name in ["specialPatterns", "patterns"]:
        _check_patterns(report, list_name, data.get(list_name, []), paths, enemies, stage, names,
                        kinds)
    if stage == "MAIN":
        _check_special_coverage(report, data.get("specialPatterns", []))
    if config is not None:
        _check_intensity_coverage(report, data, config)
    return report.errors


def load_and_validate(path, source, stage, names=None, prefab_dir=None, config=None,
                      notes=None):
    try:
        data = json.loads(Path(path).read_text(encoding="utf-8"))
    except FileNotFoundError:
        return [f"{source}: file not found"]
    except json.JSONDecodeError as error:
        return [f"{source}: line {error.lineno} column {error.colno}: {error.msg}"]
    return validate(data, source, stage, names, prefab_dir, config, notes)
