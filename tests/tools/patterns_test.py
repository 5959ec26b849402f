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
import coverage  # noqa: E402
import validate  # noqa: E402
import wave_model as wm  # noqa: E402

SPECIAL_FILTERS = coverage.reached_special_filters()
# The game's values as this file's fixtures know them; the shipped tuning may move on.
CONFIG = {"game_startIntensity": 0, "game_intensityPerLevel": 10, "game_minIntensity": 0,
          "game_maxIntensity": 60, "game_subLevelsPerLevel": 4,
          "mainParams": {"minPatternCount": 3, "maxPatternCount": 5}}


def main_authoring():
    """A small main-stage authoring file with a pattern for every special filter."""
    specials = []
    for name in SPECIAL_FILTERS:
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
        self.assertEqual(len(compact["specialPatterns"]), len(SPECIAL_FILTERS))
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
             "sublevel of level 3 in the STANDARD style needs one"),
            ("missing boss", drop("RUNE_BOSS"),
             "data/patterns/main.json: /specialPatterns: no pattern for RUNE_BOSS: the rune "
             "sublevel of level 4 in the STANDARD style needs one"),
            ("missing endless level 4 rune", drop("RUNE_NORMAL_4"),
             "data/patterns/main.json: /specialPatterns: no pattern for RUNE_NORMAL_4: the rune "
             "sublevel of level 4 in the INFINITE style needs one"),
            ("missing fill", drop("RUNE_FILL_TUTORIAL"),
             "data/patterns/main.json: /specialPatterns: no pattern for RUNE_FILL_TUTORIAL"),
            ("missing tutorial", drop("SHIELD_TUTORIAL"),
             "data/patterns/main.json: /specialPatterns: no pattern for SHIELD_TUTORIAL: the "
             "shield tutorial step needs one"),
            ("loop target", lambda d: d["paths"][2]["points"][1].update(l=3),
             "data/patterns/main.json: /paths/2/points/1/l: loops back to point 3"),
            # Taken for good by a prop or a special pattern, it would hang the frame.
            ("loop that takes no time", lambda d: d["paths"][2]["points"][2].update(l=2),
             "data/patterns/main.json: /paths/2/points/2/l: the loop back to point 2 neither "
             "moves more than 0.05 nor waits"),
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

    def test_named_templates_must_exist_and_be_enemies(self):
        with tempfile.TemporaryDirectory() as tmp:
            prefabs = Path(tmp) / "data" / "prefabs"
            (prefabs / "enemies").mkdir(parents=True)
            (prefabs / "enemies" / "base.json").write_text(json.dumps(
                {"name": "Base", "components": [{"type": "MainEnemy_Scout"}]}))
            (prefabs / "enemies" / "scout.json").write_text(json.dumps({"prefab": "enemies/base"}))
            (prefabs / "enemies" / "light.json").write_text(json.dumps(
                {"name": "Light", "components": [{"type": "SpriteRenderer"}]}))
            problems = self.problems(lambda d: None, prefab_dir=prefabs)
            # The scout is one through its base.
            self.assertEqual(problems, [
                "data/patterns/main.json: /enemies/1: template 'enemies/light' has no enemy "
                "component (its components: SpriteRenderer)",
                "data/patterns/main.json: /enemies/2: template 'enemies/rune' does not exist: no "
                "file data/prefabs/enemies/rune.json"])
            (prefabs / "enemies" / "light.json").write_text("{ broken")
            problems = self.problems(lambda d: None, prefab_dir=prefabs)
            self.assertIn("does not read as JSON", problems[0])

    def test_templates_are_noted_not_failed_where_their_folder_is_missing(self):
        with tempfile.TemporaryDirectory() as tmp:
            for prefabs, note in [(Path(tmp) / "none", "there is no template folder"),
                                  (Path(tmp), "enemies/ not checked: the folder does not exist yet")]:
                with self.subTest(note):
                    notes = []
                    problems = validate.validate(self.compact, "main.json", "MAIN", self.names,
                                                 prefabs, notes=notes)
                    self.assertEqual(problems, [])
                    self.assertEqual(len(notes), 1)
                    self.assertIn(note, notes[0])

    def test_patterns_must_hold_what_their_sublevel_waits_for(self):
        special = {wm.FILTERS[p["f"]]: i for i, p in enumerate(self.compact["specialPatterns"])}
        kinds = {"scout": "Scout", "light": "Light", "rune": "Rune", "rock": "Rock",
                 "boss": "Boss"}

        def use(list_name, index, enemy):
            def change(d):
                for name in ["rock", "boss"]:
                    if f"prefab:enemies/{name}" not in d["enemies"]:
                        d["enemies"].append(f"prefab:enemies/{name}")
                e = d["enemies"].index(f"prefab:enemies/{enemy}")
                for group in d[list_name][index]["e"]:
                    group["e"] = e
            return change

        cases = [
            ("rune sublevel without its rune", use("specialPatterns", special["RUNE_NORMAL_2"],
                                                   "scout"),
             f"/specialPatterns/{special['RUNE_NORMAL_2']}/e: pattern \"rune_normal_2\" "
             "(RUNE_NORMAL_2): holds no rune (nor boss)"),
            ("boss sublevel with a rune", use("specialPatterns", special["RUNE_BOSS"], "rune"),
             f"/specialPatterns/{special['RUNE_BOSS']}/e: pattern \"rune_boss\" (RUNE_BOSS): "
             "holds no boss"),
            ("regular pattern of props", use("patterns", 0, "rock"),
             '/patterns/0/e: pattern "scout_column" (LEVEL_NORMAL): holds only props'),
            ("tutorial step of props", use("specialPatterns", special["CHARGE_TUTORIAL"], "rock"),
             f"/specialPatterns/{special['CHARGE_TUTORIAL']}/e: pattern \"charge_tutorial\" "
             "(CHARGE_TUTORIAL): holds only props"),
        ]
        with tempfile.TemporaryDirectory() as tmp:
            prefabs = Path(tmp)
            (prefabs / "enemies").mkdir()
            for name, kind in kinds.items():
                (prefabs / "enemies" / f"{name}.json").write_text(json.dumps(
                    {"components": [{"type": "MainEnemy"}, {"type": f"MainEnemy_{kind}"}]}))
            boss = use("specialPatterns", special["RUNE_BOSS"], "boss")
            self.assertEqual(self.problems(boss, prefab_dir=prefabs), [])
            for what, change, expected in cases:
                with self.subTest(what):
                    problems = self.problems(lambda d: (boss(d), change(d)), prefab_dir=prefabs)
                    self.assertTrue(any(line.startswith("data/patterns/main.json: " + expected)
                                        for line in problems), problems)


class CoverageTest(unittest.TestCase):
    """The game's intensity, window and count rules, and the proof built on them."""

    def test_intensities_a_run_reaches(self):
        config = dict(CONFIG, game_maxIntensity=100)
        cases = [  # (level, sublevel, tutorial run, intensity)
            (0, 0, False, 13), (0, 1, False, 16), (0, 2, False, 20), (0, 3, False, 20),
            (1, 0, False, 23), (0, 0, True, 3), (0, 1, True, 6), (0, 2, True, 10),
            (1, 0, True, 16), (1, 1, True, 23), (1, 2, True, 30), (2, 0, True, 33),
            (9, 2, False, 100),
        ]
        for level, sub_level, tutorial, expected in cases:
            with self.subTest(level=level, sub_level=sub_level, tutorial=tutorial):
                self.assertEqual(coverage.intensity(config, level, sub_level, tutorial), expected)
        # Every level up to the clamp, both kinds of run, never the rune sublevel.
        self.assertEqual(list(coverage.reached_intensities(CONFIG)),
                         [3, 6, 10, 13, 16, 20, 23, 26, 30, 33, 36, 40, 43, 46, 50, 53, 56, 60])

    def test_window_and_slide_follow_the_game(self):
        config = dict(CONFIG, game_maxIntensity=100)
        listed = {"minDifficulty": 0, "maxDifficulty": 50,
                  "patterns": [{"d": 8}, {"d": 9}, {"d": 10}, {"d": 11}]}
        self.assertEqual(coverage.window(listed, config, 20), (8.5, 10.0))
        self.assertEqual(coverage.candidates(listed, config, 20)[0], [1, 2])
        # Without 9 and 10 the window slides to intensity 17 (7 to 8.5).
        listed["patterns"] = [{"d": 8}, {"d": 11}]
        found, tried = coverage.candidates(listed, config, 20)
        self.assertEqual((found, tried), ([0], [(20, 8.5, 10.0), (17, 7.0, 8.5)]))
        # Below 4 there is no further slide; intensity 0 has no window at all.
        self.assertEqual(coverage.candidates(listed, config, 3), ([], [(3, 0.0, 1.5)]))
        self.assertEqual(coverage.candidates(listed, config, 0), ([0, 1], [None]))
        # On an edge the game's 32-bit floats decide, not the exact quotient: one difficulty
        # over 41 intensities puts the top edge just under 1, over 49 exactly on it.
        edge = {"minDifficulty": 0, "maxDifficulty": 1, "patterns": [{"d": 1}]}
        for top, expected in [(41, []), (49, [0])]:
            with self.subTest(game_maxIntensity=top):
                found, _ = coverage.candidates(edge, dict(CONFIG, game_maxIntensity=top), top)
                self.assertEqual(found, expected)

    def test_pattern_count_is_a_step(self):
        config = coverage.read_config(dict(
            CONFIG, game_maxIntensity=100, mainParams={"minPatternCount": 3, "maxPatternCount": 6}),
            "MAIN")
        for value, style, expected in [(50, "STANDARD", 3), (51, "STANDARD", 6),
                                       (50, "ONEDIMENSION", 4), (51, "ONEDIMENSION", 9)]:
            with self.subTest(value=value, style=style):
                self.assertEqual(coverage.pattern_count(config, value, style), expected)

    def test_an_intensity_gap_fails_naming_the_intensity_and_the_windows(self):
        compact, names, _, _ = authoring.compile_data(main_authoring(), "a.json")
        config = coverage.read_config(CONFIG, "MAIN")
        # Difficulties 2 and 5 reach every window, some through the slide.
        self.assertEqual(validate.validate(compact, "main.json", "MAIN", names, None, config), [])
        compact["patterns"][0]["d"] = 8
        compact["patterns"][1]["d"] = 9
        problems = validate.validate(compact, "main.json", "MAIN", names, None, config)
        self.assertEqual(problems, [
            "main.json: /patterns: no LEVEL_NORMAL pattern for intensity 3 (level 0 sublevel 0 "
            "of a tutorial run): the difficulty windows 0 to 3 (intensity 3) are all empty",
            "main.json: /patterns: no LEVEL_NORMAL pattern for intensity 6 (level 0 sublevel 1 "
            "of a tutorial run): the difficulty windows 3 to 6 (intensity 6), then 0 to 3 "
            "(intensity 3) are all empty"])
        # The side stages draw by the same rule.
        side = copy.deepcopy(compact)
        side["specialPatterns"] = []
        config = coverage.read_config(dict(CONFIG, dodgeParams=CONFIG["mainParams"]), "DODGE")
        self.assertEqual(len(validate.validate(side, "dodge.json", "DODGE", None, None, config)),
                         2)

    def test_configuration_the_proof_cannot_use(self):
        cases = [
            ("game_maxIntensity", 0, "/game_maxIntensity: must be greater than"),
            ("game_intensityPerLevel", 1.5, "/game_intensityPerLevel: expected an integer"),
            ("mainParams", {}, "/mainParams/minPatternCount: expected an integer"),
        ]
        for key, value, expected in cases:
            with self.subTest(key):
                with self.assertRaises(coverage.ConfigError) as caught:
                    coverage.read_config(dict(CONFIG, **{key: value}), "MAIN")
                self.assertTrue(str(caught.exception).startswith(expected), caught.exception)


class CommandLineTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.data = Path(self.tmp.name) / "data"
        (self.data / "patterns" / "authoring").mkdir(parents=True)
        self.source = self.data / "patterns" / "authoring" / "main.json"
        self.source.write_text(json.dumps(main_authoring(), indent=2))
        self.list = self.data / "patterns" / "main.json"
        (self.data / "config").mkdir()
        (self.data / "config" / "level.json").write_text(json.dumps(CONFIG))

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
        lines = [line for line in checked.stderr.splitlines() if not line.startswith("note: ")]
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

    def test_a_gap_stops_the_build_and_a_missing_configuration_is_named(self):
        self.assertEqual(run_tool("build", self.source).returncode, 0)
        before = self.list.read_text()
        data = main_authoring()
        for pattern in data["patterns"][:2]:
            pattern["difficulty"] = 40
        self.source.write_text(json.dumps(data))
        built = run_tool("build", self.source)
        self.assertEqual(built.returncode, 1)
        self.assertIn("main.json: /patterns: no LEVEL_NORMAL pattern for intensity 3 ",
                      built.stderr)
        self.assertEqual(self.list.read_text(), before)
        (self.data / "config" / "level.json").unlink()
        checked = run_tool("check", self.list)
        self.assertEqual(checked.returncode, 1)
        self.assertIn("data/config/level.json: not found: the intensity coverage needs",
                      checked.stderr)

    def test_the_shipped_lists_pass(self):
        lists = sorted((ROOT / "data" / "patterns").glob("*.json"))
        self.assertEqual([p.stem for p in lists], ["circle", "dodge", "main", "mirror"])
        checked = run_tool("check", *lists)
        self.assertEqual(checked.returncode, 0, checked.stderr)

    def test_every_reachable_intensity_has_a_choice_in_its_own_window(self):
        # The slide down is a fallback; on the main stage each window the run reaches offers
        # the usage balance at least two patterns to choose from.
        main = json.loads((ROOT / "data" / "patterns" / "main.json").read_text())
        config = coverage.read_config(
            json.loads((ROOT / "data" / "config" / "level.json").read_text()), "MAIN")
        for value, where, tried, found, _ in validate.coverage_table(main, config):
            with self.subTest(intensity=value):
                self.assertEqual(len(tried), 1, f"{where}: the window slides")
                self.assertGreaterEqual(len(found), 2, where)


if __name__ == "__main__":
    unittest.main()
