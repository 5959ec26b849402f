#!/usr/bin/env python3
"""Tests of tools/patterns: the authoring compiler, the validator and the command line.

Run by CTest (patterns_tool) and on its own: python3 tests/tools/patterns_test.py
"""

import copy
import json
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
TOOL = ROOT / "tools" / "patterns" / "patterns.py"
# The build runs this from the source tree: leave no bytecode caches there.
sys.dont_write_bytecode = True
sys.path.insert(0, str(TOOL.parent))

import authoring  # noqa: E402
import validate  # noqa: E402
import wave_model as wm  # noqa: E402


def main_authoring():
    """A small main-stage authoring file with a pattern for every special filter."""
    specials = []
    for name in wm.MAIN_STAGE_FILTERS:
        rune = name.startswith("RUNE_NORMAL") or name in ("RUNE_BOSS", "RUNE_TUTORIAL")
        specials.append({
            "name": name.lower(), "filter": name, "group": "specials",
            "enemies": [{"enemyBase": "rune" if rune else "scout",
                         "path": "spot" if rune else "orbit", "waitToStart": 1.0}]})
    return {
        "stageType": "MAIN", "minDifficulty": 0, "maxDifficulty": 60,
        "enemies": {"scout": "enemies/scout", "light": "enemies/light", "rune": "enemies/rune"},
        "paths": {
            "column": {"pathType": "LINE_VERTICAL", "points": [[-2, 21], [-2, -1]]},
            "column_mirrored": {"from": "column", "mirror": True, "shift": [0, -1]},
            "orbit": {"pathType": "LOOP_MEDIUM", "points": [
                [-6, 16], {"at": [-3, 16], "label": "ring"}, [0, 13],
                {"at": [3, 16], "waitTime": 0.5, "loopTo": "ring"}]},
            "spot": {"pathType": "SPOT", "points": [[0, 15]]},
        },
        "patterns": [
            {"name": "scout_column", "difficulty": 2, "group": "scouts", "category": 7,
             "template": "column",
             "enemies": [{"enemyBase": "scout", "path": "column", "count": 3, "waitBetween": 0.5}]},
            {"name": "light_column", "difficulty": 5, "group": "lights", "category": "columns",
             "value": 3,
             "enemies": [{"enemyBase": "light", "path": "column_mirrored", "count": 2,
                          "waitToStart": 1.0, "waitBetween": 0.7}]},
        ] + specials,
    }


def run_tool(*args):
    return subprocess.run([sys.executable, str(TOOL), *map(str, args)],
                          capture_output=True, text=True)


class CompileTest(unittest.TestCase):
    def test_names_become_indices_and_defaults_stay_out(self):
        compact, names, stage, warnings = authoring.compile_data(main_authoring(), "a.json")
        self.assertEqual(stage, "MAIN")
        self.assertEqual(warnings, [])
        self.assertEqual(compact["enemies"],
                         ["prefab:enemies/scout", "prefab:enemies/light", "prefab:enemies/rune"])
        # Only the paths some pattern uses, in declaration order.
        self.assertEqual(len(compact["paths"]), 4)
        self.assertEqual(compact["paths"][1], {"pathType": 3, "points": [
            {"p": [2, 20]}, {"p": [2, -2]}]})
        self.assertEqual(compact["paths"][2]["points"][3], {"p": [3, 16], "w": 0.5, "l": 1})
        self.assertEqual(compact["patterns"], [
            # Named keys count from 1; a number stays as written.
            {"f": 0, "g": 1, "c": 7, "t": 1, "d": 2, "e": [{"c": 3, "b": 0.5, "p": 0, "e": 0}]},
            {"f": 0, "g": 2, "c": 1, "d": 5, "v": 3,
             "e": [{"w": 1.0, "c": 2, "b": 0.7, "p": 1, "e": 1}]},
        ])
        self.assertEqual(len(compact["specialPatterns"]), len(wm.MAIN_STAGE_FILTERS))
        self.assertEqual(compact["specialPatterns"][0]["f"], wm.FILTER_VALUE["RUNE_NORMAL_0"])
        self.assertEqual(names[("patterns", 1)], "light_column")
        self.assertEqual(names[("specialPatterns", 7)], "rune_fill_normal_0")

    def test_authoring_mistakes_name_the_pattern_and_the_field(self):
        cases = [
            ("unknown enemy", lambda a: a["patterns"][1]["enemies"][0].update(enemyBase="heavy"),
             'a.json: /patterns/1/enemies/0/enemyBase: pattern "light_column": unknown enemy '
             "'heavy'"),
            ("unknown path", lambda a: a["patterns"][0]["enemies"][0].update(path="zigzag"),
             'a.json: /patterns/0/enemies/0/path: pattern "scout_column": unknown path'),
            ("loop forward", lambda a: a["paths"]["orbit"]["points"][1].update(loopTo=3),
             "a.json: /paths/orbit/points/1/loopTo: expected the label or index of this point"),
            ("bad filter", lambda a: a["patterns"][0].update(filter="RUNE_NORMAL_9"),
             'a.json: /patterns/0/filter: pattern "scout_column": expected a filter'),
            ("same name", lambda a: a["patterns"][1].update(name="scout_column"),
             'a.json: /patterns/1/name: pattern "scout_column": another pattern has this name'),
            ("unknown field", lambda a: a["patterns"][0].update(delay=2),
             'a.json: /patterns/0/delay: pattern "scout_column": unknown field'),
            ("negative wait", lambda a: a["patterns"][0]["enemies"][0].update(waitBetween=-1),
             'a.json: /patterns/0/enemies/0/waitBetween: pattern "scout_column": expected '
             "seconds"),
        ]
        for what, change, expected in cases:
            with self.subTest(what):
                data = main_authoring()
                change(data)
                with self.assertRaises(authoring.AuthoringError) as caught:
                    authoring.compile_data(data, "a.json")
                self.assertTrue(any(line.startswith(expected) for line in caught.exception.lines),
                                caught.exception.lines)


class ValidateTest(unittest.TestCase):
    def setUp(self):
        self.compact, self.names, _, _ = authoring.compile_data(main_authoring(), "a.json")

    def problems(self, change, stage="MAIN", names=True, prefab_dir=None):
        data = copy.deepcopy(self.compact)
        change(data)
        return validate.validate(data, "data/patterns/main.json", stage,
                                 self.names if names else None, prefab_dir)

    def test_the_compiled_list_passes(self):
        self.assertEqual(self.problems(lambda d: None), [])

    def test_a_broken_list_is_rejected_naming_the_pattern_and_the_field(self):
        special = {wm.FILTERS[p["f"]]: i for i, p in enumerate(self.compact["specialPatterns"])}
        rune1 = special["RUNE_NORMAL_1"]

        def drop(filter_name):
            return lambda d: d["specialPatterns"].pop(special[filter_name])

        def empty_path(d):
            d["paths"][0]["points"] = []

        cases = [
            ("enemy index", lambda d: d["patterns"][0]["e"][0].update(e=9),
             'data/patterns/main.json: /patterns/0/e/0/e: pattern "scout_column" '
             "(LEVEL_NORMAL): enemy index 9 is out of range: the list has 3 enemies"),
            ("negative enemy index", lambda d: d["patterns"][1]["e"][0].update(e=-1),
             'data/patterns/main.json: /patterns/1/e/0/e: pattern "light_column" '
             "(LEVEL_NORMAL): enemy index -1 is out of range"),
            ("path index", lambda d: d["specialPatterns"][rune1]["e"][0].update(p=4),
             f"data/patterns/main.json: /specialPatterns/{rune1}/e/0/p: pattern "
             '"rune_normal_1" (RUNE_NORMAL_1): path index 4 is out of range: the list has 4 '
             "paths (-1 for none)"),
            ("empty path", empty_path,
             'data/patterns/main.json: /patterns/0/e/0/p: pattern "scout_column" '
             "(LEVEL_NORMAL): path 0 is empty"),
            ("no path on the main stage", lambda d: d["patterns"][0]["e"][0].update(p=-1),
             'data/patterns/main.json: /patterns/0/e/0/p: pattern "scout_column" '
             "(LEVEL_NORMAL): needs a path"),
            ("missing rune", drop("RUNE_NORMAL_3"),
             "data/patterns/main.json: /specialPatterns: no pattern for RUNE_NORMAL_3: the rune "
             "of level 3 needs one"),
            ("missing boss", drop("RUNE_BOSS"),
             "data/patterns/main.json: /specialPatterns: no pattern for RUNE_BOSS"),
            ("missing fill", drop("RUNE_FILL_TUTORIAL"),
             "data/patterns/main.json: /specialPatterns: no pattern for RUNE_FILL_TUTORIAL"),
            ("missing tutorial", drop("SHIELD_TUTORIAL"),
             "data/patterns/main.json: /specialPatterns: no pattern for SHIELD_TUTORIAL: the "
             "shield tutorial step needs one"),
            ("loop target", lambda d: d["paths"][2]["points"][1].update(l=3),
             "data/patterns/main.json: /paths/2/points/1/l: loops back to point 3"),
            ("regular filter among the special", lambda d: d["specialPatterns"][0].update(f=0),
             'data/patterns/main.json: /specialPatterns/0/f: pattern "rune_normal_0" '
             '(LEVEL_NORMAL): LEVEL_NORMAL patterns belong in "patterns"'),
            ("unknown field", lambda d: d["patterns"][0].update(delay=1),
             'data/patterns/main.json: /patterns/0/delay: pattern "scout_column" '
             "(LEVEL_NORMAL): unknown field"),
            ("empty pattern", lambda d: d["patterns"][1]["e"][0].update(c=0),
             'data/patterns/main.json: /patterns/1/e: pattern "light_column" (LEVEL_NORMAL): '
             "queues no enemy"),
            ("template", lambda d: d["enemies"].__setitem__(1, "enemies/light"),
             'data/patterns/main.json: /enemies/1: expected "prefab:NAME"'),
        ]
        for what, change, expected in cases:
            with self.subTest(what):
                problems = self.problems(change)
                self.assertTrue(any(line.startswith(expected) for line in problems), problems)

    def test_without_authoring_names_the_pattern_by_list_and_index(self):
        problems = self.problems(lambda d: d["patterns"][1]["e"][0].update(e=3), names=False)
        self.assertEqual(problems, [
            "data/patterns/main.json: /patterns/1/e/0/e: pattern 1 of patterns (LEVEL_NORMAL): "
            "enemy index 3 is out of range: the list has 3 enemies"])

    def test_side_stages_need_no_paths_and_no_special_patterns(self):
        def side(d):
            d["specialPatterns"] = []
            for pattern in d["patterns"]:
                for group in pattern["e"]:
                    group.pop("p", None)
        self.assertEqual(self.problems(side, stage="DODGE", names=False), [])

    def test_existing_templates_must_be_enemies(self):
        with tempfile.TemporaryDirectory() as tmp:
            prefabs = Path(tmp)
            (prefabs / "enemies").mkdir()
            (prefabs / "enemies" / "base.json").write_text(json.dumps(
                {"name": "Base", "components": [{"type": "MainEnemy_Scout"}]}))
            (prefabs / "enemies" / "scout.json").write_text(json.dumps({"prefab": "enemies/base"}))
            (prefabs / "enemies" / "light.json").write_text(json.dumps(
                {"name": "Light", "components": [{"type": "SpriteRenderer"}]}))
            problems = self.problems(lambda d: None, prefab_dir=prefabs)
            # The scout is one through its base; the rune's file does not exist yet.
            self.assertEqual(problems, [
                "data/patterns/main.json: /enemies/1: template 'enemies/light' has no enemy "
                "component (its components: SpriteRenderer)"])
            (prefabs / "enemies" / "light.json").write_text("{ broken")
            problems = self.problems(lambda d: None, prefab_dir=prefabs)
            self.assertEqual(len(problems), 1)
            self.assertIn("does not read as JSON", problems[0])


class CommandLineTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.data = Path(self.tmp.name) / "data"
        (self.data / "patterns" / "authoring").mkdir(parents=True)
        self.source = self.data / "patterns" / "authoring" / "main.json"
        self.source.write_text(json.dumps(main_authoring(), indent=2))
        self.list = self.data / "patterns" / "main.json"

    def tearDown(self):
        self.tmp.cleanup()

    def test_build_then_check_passes_and_stamps(self):
        built = run_tool("build", self.source)
        self.assertEqual(built.returncode, 0, built.stderr)
        stamp = Path(self.tmp.name) / "stamp"
        checked = run_tool("check", "--stamp", stamp, self.list)
        self.assertEqual(checked.returncode, 0, checked.stderr)
        self.assertTrue(stamp.exists())

    def test_a_broken_file_fails_the_check_naming_pattern_and_field(self):
        run_tool("build", self.source)
        data = json.loads(self.list.read_text())
        data["patterns"][1]["e"][0]["e"] = 5
        self.list.write_text(json.dumps(data))
        stamp = Path(self.tmp.name) / "stamp"
        checked = run_tool("check", "--stamp", stamp, self.list)
        self.assertEqual(checked.returncode, 1)
        self.assertFalse(stamp.exists())
        lines = checked.stderr.splitlines()
        self.assertTrue(lines[0].endswith(
            'data/patterns/main.json: /patterns/1/e/0/e: pattern "light_column" (LEVEL_NORMAL): '
            "enemy index 5 is out of range: the list has 3 enemies"), lines)
        # The hand edit also left the list behind its authoring file.
        self.assertIn("is not what", lines[-1])
        self.assertIn("patterns.py build", lines[-1])

    def test_build_writes_nothing_when_the_result_would_fail(self):
        run_tool("build", self.source)
        before = self.list.read_text()
        data = main_authoring()
        data["patterns"] = [p for p in data["patterns"] if p.get("filter") != "CHARGE_TUTORIAL"]
        self.source.write_text(json.dumps(data))
        built = run_tool("build", self.source)
        self.assertEqual(built.returncode, 1)
        self.assertIn("no pattern for CHARGE_TUTORIAL", built.stderr)
        self.assertEqual(self.list.read_text(), before)

    def test_the_shipped_lists_pass(self):
        lists = sorted((ROOT / "data" / "patterns").glob("*.json"))
        self.assertEqual([p.stem for p in lists], ["circle", "dodge", "main", "mirror"])
        checked = run_tool("check", *lists)
        self.assertEqual(checked.returncode, 0, checked.stderr)


if __name__ == "__main__":
    unittest.main()
