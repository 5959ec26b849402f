"""Turns a designer's authoring file into the compact pattern list the game reads.

An authoring file (data/patterns/authoring/NAME.json) names everything and leaves out what it
does not need; see tools/patterns/README.md for the whole format. In short:

  {
    "stageType": "MAIN",
    "minDifficulty": 0, "maxDifficulty": 60,
    "enemies": {"scout": "enemies/scout"},
    "paths": {
      "swoop_left": {"pathType": "LOOP_MEDIUM", "points": [
        [-6.5, 17], {"at": [-2, 14], "label": "top"}, [2, 12],
        {"at": [0, 10], "waitTime": 0.5, "loopTo": "top"}, [6.5, 8]]},
      "swoop_right": {"from": "swoop_left", "mirror": true}
    },
    "patterns": [
      {"name": "scout_swoop", "difficulty": 2, "group": "scouts", "category": "swoops",
       "enemies": [{"enemyBase": "scout", "path": "swoop_left", "count": 3,
                    "waitToStart": 0.5, "waitBetween": 0.4}]}
    ]
  }

Any object may carry a "//" key as a comment. The output keeps the authoring order: regular
patterns in "patterns", the others in "specialPatterns"; only the enemies and paths that some
pattern uses, in the order they are declared.
"""

import json
from pathlib import Path

import wave_model as wm


class AuthoringError(Exception):
    def __init__(self, lines):
        super().__init__("\n".join(lines))
        self.lines = lines


def _is_int(value):
    return isinstance(value, int) and not isinstance(value, bool)


def _is_number(value):
    return isinstance(value, (int, float)) and not isinstance(value, bool)


class _Compiler:
    def __init__(self, source):
        self.source = source
        self.errors = []
        self.warnings = []

    def fail(self, pointer, problem, pattern=None):
        label = f'pattern "{pattern}": ' if pattern else ""
        self.errors.append(f"{self.source}: {pointer or '/'}: {label}{problem}")

    def keys(self, obj, pointer, allowed, pattern=None):
        if not isinstance(obj, dict):
            self.fail(pointer, "expected an object", pattern)
            return False
        for key in obj:
            if key != "//" and key not in allowed:
                self.fail(f"{pointer}/{key}",
                          f"unknown field (expected one of {', '.join(allowed)})", pattern)
        return True

    def int_field(self, obj, key, pointer, default, pattern=None, low=None):
        value = obj.get(key, default)
        if not _is_int(value) or (low is not None and value < low):
            need = "an integer" if low is None else f"an integer of {low} or more"
            self.fail(f"{pointer}/{key}", f"expected {need}", pattern)
            return default
        return value

    def seconds(self, obj, key, pointer, pattern=None):
        value = obj.get(key, 0)
        if not _is_number(value) or value < 0:
            self.fail(f"{pointer}/{key}", "expected seconds, 0 or more", pattern)
            return 0
        return value

    # --- paths ---------------------------------------------------------------------------------

    def path_type(self, value, pointer):
        if isinstance(value, str) and value in wm.PATH_TYPE_VALUE:
            return wm.PATH_TYPE_VALUE[value]
        if _is_int(value) and 0 <= value < len(wm.PATH_TYPES):
            return value
        self.fail(pointer, f"expected a path type: {', '.join(wm.PATH_TYPES)}")
        return 0

    def points(self, raw, pointer):
        if not isinstance(raw, list):
            self.fail(pointer, "expected a list of points")
            return []
        labels = {}
        out = []
        for j, point in enumerate(raw):
            at = f"{pointer}/{j}"
            if isinstance(point, list):
                point = {"at": point}
            if not self.keys(point, at, ["at", "waitTime", "loopTo", "label"]):
                continue
            xy = point.get("at")
            if not (isinstance(xy, list) and len(xy) == 2 and all(_is_number(v) for v in xy)):
                self.fail(f"{at}/at", "expected [x, y]: x from the playfield's centre, y from "
                                      "its bottom")
                xy = [0, 0]
            record = {"p": list(xy)}
            wait = self.seconds(point, "waitTime", at)
            if wait:
                record["w"] = wait
            if "label" in point:
                label = point["label"]
                if not isinstance(label, str) or label in labels:
                    self.fail(f"{at}/label", "expected a name no other point of the path has")
                else:
                    labels[label] = j
            if "loopTo" in point:
                target = point["loopTo"]
                if isinstance(target, str) and target in labels:
                    record["l"] = labels[target]
                elif _is_int(target) and 0 <= target <= j:
                    record["l"] = target
                else:
                    self.fail(f"{at}/loopTo", f"expected the label or index of this point or "
                                              f"an earlier one (labels so far: "
                                              f"{', '.join(labels) or 'none'})")
            out.append(record)
        return out

    def paths(self, raw):
        if not isinstance(raw, dict):
            self.fail("/paths", "expected an object of named paths")
            return {}
        built = {}
        resolving = set()

        def build(name):
            if name in built:
                return built[name]
            at = f"/paths/{name}"
            spec = raw[name]
            if not self.keys(spec, at, ["pathType", "points", "from", "mirror", "shift"]):
                built[name] = None
                return None
            if "from" in spec:
                base_name = spec["from"]
                if "points" in spec:
                    self.fail(f"{at}/points", "a path made \"from\" another takes its points")
                if not isinstance(base_name, str) or base_name not in raw:
                    self.fail(f"{at}/from", f"unknown path '{base_name}'")
                    built[name] = None
                    return None
                if base_name in resolving:
                    self.fail(f"{at}/from", f"path '{name}' is made from itself")
                    built[name] = None
                    return None
                resolving.add(name)
                base = build(base_name)
                resolving.discard(name)
                if base is None:
                    built[name] = None
                    return None
                mirror = spec.get("mirror", False)
                if not isinstance(mirror, bool):
                    self.fail(f"{at}/mirror", "expected true or false")
                    mirror = False
                shift = spec.get("shift", [0, 0])
                if not (isinstance(shift, list) and len(shift) == 2
                        and all(_is_number(v) for v in shift)):
                    self.fail(f"{at}/shift", "expected [dx, dy]")
                    shift = [0, 0]
                points = []
                for point in base["points"]:
                    x, y = point["p"]
                    moved = dict(point)
                    moved["p"] = [(-x if mirror else x) + shift[0], y + shift[1]]
                    points.append(moved)
                path_type = (self.path_type(spec["pathType"], f"{at}/pathType")
                             if "pathType" in spec else base["pathType"])
                built[name] = {"pathType": path_type, "points": points}
                return built[name]
            for key in ["mirror", "shift"]:
                if key in spec:
                    self.fail(f"{at}/{key}", "only a path made \"from\" another is mirrored or "
                                             "shifted")
            if "pathType" not in spec:
                self.fail(f"{at}/pathType", f"missing: one of {', '.join(wm.PATH_TYPES)}")
            path_type = self.path_type(spec.get("pathType", 0), f"{at}/pathType")
            built[name] = {"pathType": path_type,
                           "points": self.points(spec.get("points", []), f"{at}/points")}
            return built[name]

        for name in raw:
            if name != "//":
                build(name)
        return built

    # --- patterns ------------------------------------------------------------------------------

    def filter_value(self, value, pointer, pattern):
        if isinstance(value, str) and value in wm.FILTER_VALUE:
            return wm.FILTER_VALUE[value]
        if _is_int(value) and 0 <= value < len(wm.FILTERS):
            return value
        self.fail(pointer, "expected a filter: LEVEL_NORMAL, RUNE_NORMAL_0 ... CHARGE_TUTORIAL",
                  pattern)
        return 0

    def compile(self, data):
        if not self.keys(data, "", ["stageType", "minDifficulty", "maxDifficulty", "enemies",
                                    "paths", "patterns"]):
            raise AuthoringError(self.errors)
        stage = data.get("stageType")
        if stage not in wm.STAGES:
            self.fail("/stageType", f"expected one of {', '.join(wm.STAGES)}")
            stage = None
        min_d = self.int_field(data, "minDifficulty", "", 0)
        max_d = self.int_field(data, "maxDifficulty", "", 0)

        enemies = data.get("enemies", {})
        if not isinstance(enemies, dict):
            self.fail("/enemies", "expected an object: enemy name -> template (prefab) name")
            enemies = {}
        enemies = {k: v for k, v in enemies.items() if k != "//"}
        for name, prefab in enemies.items():
            if not isinstance(prefab, str) or not prefab or prefab == "prefab:":
                self.fail(f"/enemies/{name}", "expected a template name like \"enemies/scout\"")
        paths = self.paths(data.get("paths", {}))

        raw_patterns = data.get("patterns", [])
        if not isinstance(raw_patterns, list):
            self.fail("/patterns", "expected a list of patterns")
            raw_patterns = []

        # Keys given as numbers keep them; names get the next free numbers from 1, in order of
        # first use, so 0 stays the key of patterns that give none.
        key_fields = {"group": "g", "category": "c", "template": "t"}
        taken = {field: {0} for field in key_fields}
        for pattern in raw_patterns:
            if isinstance(pattern, dict):
                for field in key_fields:
                    if _is_int(pattern.get(field)):
                        taken[field].add(pattern[field])
        named = {field: {} for field in key_fields}

        def key_of(field, value, pointer, pattern):
            if _is_int(value):
                return value
            if isinstance(value, str) and value:
                if value not in named[field]:
                    number = 1
                    while number in taken[field]:
                        number += 1
                    taken[field].add(number)
                    named[field][value] = number
                return named[field][value]
            self.fail(pointer, "expected a name or a number", pattern)
            return 0

        used_enemies, used_paths = set(), set()
        compiled = []  # (pattern name, compact record with names still in e and p)
        seen_names = set()
        for i, pattern in enumerate(raw_patterns):
            at = f"/patterns/{i}"
            name = pattern.get("name") if isinstance(pattern, dict) else None
            label = name if isinstance(name, str) else f"#{i}"
            if not self.keys(pattern, at, ["name", "filter", "group", "category", "template",
                                           "difficulty", "minIntensity", "maxIntensity",
                                           "value", "enemies"], label):
                continue
            if not isinstance(name, str) or not name:
                self.fail(f"{at}/name", "missing: every pattern has a name")
            elif name in seen_names:
                self.fail(f"{at}/name", "another pattern has this name", label)
            seen_names.add(name)
            record = {"f": self.filter_value(pattern.get("filter", "LEVEL_NORMAL"),
                                             f"{at}/filter", label)}
            for field, short in key_fields.items():
                record[short] = (key_of(field, pattern[field], f"{at}/{field}", label)
                                 if field in pattern else 0)
            record["d"] = self.int_field(pattern, "difficulty", at, 0, label)
            record["mi"] = self.int_field(pattern, "minIntensity", at, 0, label)
            record["xi"] = self.int_field(pattern, "maxIntensity", at, 99, label)
            record["v"] = self.int_field(pattern, "value", at, 0, label)
            groups = pattern.get("enemies")
            if not isinstance(groups, list) or not groups:
                self.fail(f"{at}/enemies", "expected a list of enemy groups", label)
                groups = []
            record["e"] = []
            for j, group in enumerate(groups):
                gt = f"{at}/enemies/{j}"
                if not self.keys(group, gt, ["enemyBase", "count", "waitToStart",
                                             "waitBetween", "path"], label):
                    continue
                enemy = group.get("enemyBase")
                if enemy not in enemies:
                    self.fail(f"{gt}/enemyBase", f"unknown enemy '{enemy}' (declared: "
                                                 f"{', '.join(enemies) or 'none'})", label)
                else:
                    used_enemies.add(enemy)
                path = group.get("path")
                if path is not None:
                    if not isinstance(path, str) or path not in paths:
                        self.fail(f"{gt}/path", f"unknown path '{path}'", label)
                        path = None
                    else:
                        used_paths.add(path)
                record["e"].append({
                    "w": self.seconds(group, "waitToStart", gt, label),
                    "c": self.int_field(group, "count", gt, 1, label, low=0),
                    "b": self.seconds(group, "waitBetween", gt, label),
                    "p": path,
                    "e": enemy,
                })
            compiled.append((label, record))

        if self.errors:
            raise AuthoringError(self.errors)

        for name in enemies:
            if name not in used_enemies:
                self.warnings.append(f"{self.source}: /enemies/{name}: no pattern uses it")
        for name in paths:
            if name not in used_paths and not any(
                    isinstance(s, dict) and s.get("from") == name
                    for s in data.get("paths", {}).values()):
                self.warnings.append(f"{self.source}: /paths/{name}: no pattern uses it")

        enemy_order = [name for name in enemies if name in used_enemies]
        path_order = [name for name in paths if name in used_paths]
        enemy_index = {name: i for i, name in enumerate(enemy_order)}
        path_index = {name: i for i, name in enumerate(path_order)}

        result = {"minDifficulty": min_d, "maxDifficulty": max_d,
                  "paths": [paths[name] for name in path_order],
                  "enemies": [_prefab_ref(enemies[name]) for name in enemy_order],
                  "specialPatterns": [], "patterns": []}
        names = {}
        for name, record in compiled:
            for group in record["e"]:
                group["e"] = enemy_index[group["e"]]
                group["p"] = -1 if group["p"] is None else path_index[group["p"]]
            list_name = "patterns" if record["f"] == 0 else "specialPatterns"
            names[(list_name, len(result[list_name]))] = name
            result[list_name].append(record)
        return _without_defaults(result), names, stage


def _prefab_ref(name):
    return name if name.startswith("prefab:") else f"prefab:{name}"


def _strip(record, fields, defaults):
    return {k: record[k] for k in fields if k in record and not (
        k in wm.OMITTED and k in defaults and record[k] == defaults[k])}


def _without_defaults(result):
    out = _strip(result, wm.LIST_FIELDS, wm.LIST_DEFAULTS)
    out["paths"] = [
        dict(_strip(path, wm.PATH_FIELDS, wm.PATH_DEFAULTS),
             points=[_strip(pt, wm.POINT_FIELDS, wm.POINT_DEFAULTS) for pt in path["points"]])
        for path in result["paths"]]
    for list_name in ["specialPatterns", "patterns"]:
        out[list_name] = [
            dict(_strip(pattern, wm.PATTERN_FIELDS, wm.PATTERN_DEFAULTS),
                 e=[_strip(group, wm.GROUP_FIELDS, wm.GROUP_DEFAULTS) for group in pattern["e"]])
            for pattern in result[list_name]]
    return out


def compile_data(data, source):
    """Returns (compact list, {(list name, index): pattern name}, stage type, warnings)."""
    compiler = _Compiler(source)
    compact, names, stage = compiler.compile(data)
    return compact, names, stage, compiler.warnings


def compile_file(path, source):
    try:
        data = json.loads(Path(path).read_text(encoding="utf-8"))
    except FileNotFoundError:
        raise AuthoringError([f"{source}: file not found"]) from None
    except json.JSONDecodeError as error:
        raise AuthoringError(
            [f"{source}: line {error.lineno} column {error.colno}: {error.msg}"]) from None
    return compile_data(data, source)


def dump_list(compact):
    """The file text: one path, template or pattern a line, so a diff shows what changed."""
    lines = ["{"]
    keys = [k for k in wm.LIST_FIELDS if k in compact]
    for n, key in enumerate(keys):
        value = compact[key]
        end = "," if n + 1 < len(keys) else ""
        if isinstance(value, list) and value:
            lines.append(f'  "{key}": [')
            for m, element in enumerate(value):
                comma = "," if m + 1 < len(value) else ""
                lines.append("    " + json.dumps(element, separators=(", ", ": ")) + comma)
            lines.append("  ]" + end)
        else:
            lines.append(f'  "{key}": {json.dumps(value)}{end}')
    lines.append("}")
    return "\n".join(lines) + "\n"
