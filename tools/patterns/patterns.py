#!/usr/bin/env python3
"""Pattern lists: build them from their authoring files and check them.

  patterns.py build data/patterns/authoring/main.json [...]
      Compiles each authoring file into data/patterns/<same name>.json (or --out DIR), after
      checking the result as "check" does. Nothing is written when there is a problem.

  patterns.py check data/patterns/main.json [...]
      Checks each compact list: indices in range, paths where the main stage needs them, a
      regular pattern for every intensity a run reaches (by the game's window rule, with the
      values of data/config/level.json, or --config FILE), a pattern for every rune, fill and
      tutorial filter on the main stage, templates that exist under data/prefabs/.
      A list with an authoring file (data/patterns/authoring/<same name>.json) must also be
      what that file compiles to, and its problems name the patterns by their authoring names.
      --stamp FILE is touched when everything passes (the build's record of the check).

  patterns.py coverage data/patterns/main.json
      Prints, for every intensity a run reaches, the difficulty window, the patterns that fit
      it and how many a visit draws: what the designer tunes the difficulties against.

Problems go to stderr, one a line, naming the file, the JSON path and the pattern; the exit
status is 1 when there is any. The game's build runs "check" over data/patterns/*.json.
"""

import argparse
import json
import sys
from pathlib import Path

# The build runs this from the source tree: leave no bytecode caches there.
sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent))

import authoring  # noqa: E402
import coverage  # noqa: E402
import validate  # noqa: E402
import wave_model as wm  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]


def shown(path):
    """A path as messages show it: relative to the source tree when inside it."""
    path = Path(path).resolve()
    try:
        return path.relative_to(ROOT).as_posix()
    except ValueError:
        return str(path)


def prefab_dir_for(list_path, given):
    if given:
        return Path(given)
    # data/patterns/NAME.json -> data/prefabs
    return Path(list_path).resolve().parent.parent / "prefabs"


def config_path_for(list_path, given):
    if given:
        return Path(given)
    # data/patterns/NAME.json -> data/config/level.json
    return Path(list_path).resolve().parent.parent / "config" / "level.json"


def load_config(path, stage):
    """(values for the coverage proof, None) or (None, the problem as a line)."""
    try:
        data = json.loads(Path(path).read_text(encoding="utf-8"))
    except FileNotFoundError:
        return None, (f"{shown(path)}: not found: the intensity coverage needs the game's "
                      f"configuration (pass --config FILE)")
    except json.JSONDecodeError as error:
        return None, f"{shown(path)}: line {error.lineno} column {error.colno}: {error.msg}"
    try:
        return coverage.read_config(data, stage), None
    except coverage.ConfigError as error:
        return None, f"{shown(path)}: {error}"


def authoring_for(list_path):
    candidate = Path(list_path).resolve().parent / "authoring" / Path(list_path).name
    return candidate if candidate.exists() else None


def stage_from_name(path):
    stem = Path(path).stem.upper()
    return stem if stem in wm.STAGES else None


def check_one(list_path, stage, authoring_path, prefab_dir, config_path, notes):
    problems = []
    names = None
    expected_text = None
    if authoring_path:
        try:
            compact, names, authored_stage, _ = authoring.compile_file(
                authoring_path, shown(authoring_path))
            expected_text = authoring.dump_list(compact)
            stage = stage or authored_stage
        except authoring.AuthoringError as error:
            problems += error.lines
    stage = stage or stage_from_name(list_path)
    if not stage:
        return problems + [f"{shown(list_path)}: cannot tell the stage: name the file after it "
                           f"or pass --stage {'|'.join(s.lower() for s in wm.STAGES)}"]
    try:
        data = json.loads(Path(list_path).read_text(encoding="utf-8"))
    except FileNotFoundError:
        return problems + [f"{shown(list_path)}: file not found"]
    except json.JSONDecodeError as error:
        return problems + [f"{shown(list_path)}: line {error.lineno} column {error.colno}: "
                           f"{error.msg}"]
    # Authoring names only fit a list of the same shape.
    if names is not None and isinstance(data, dict):
        counts = {key: sum(1 for k in names if k[0] == key)
                  for key in ["patterns", "specialPatterns"]}
        if any(not isinstance(data.get(key), list) or len(data[key]) != counts[key]
               for key in counts):
            names = None
    config, problem = load_config(config_path, stage)
    if problem:
        problems.append(problem)
    problems += validate.validate(data, shown(list_path), stage, names, prefab_dir, config, notes)
    if expected_text is not None and Path(list_path).read_text(encoding="utf-8") != expected_text:
        problems.append(f"{shown(list_path)}: is not what {shown(authoring_path)} compiles to: "
                        f"run python3 tools/patterns/patterns.py build {shown(authoring_path)}")
    return problems


def cmd_check(args):
    if args.authoring and len(args.lists) != 1:
        sys.exit("patterns.py: --authoring goes with a single list")
    stage = args.stage.upper() if args.stage else None
    problems, notes = [], []
    for list_path in args.lists:
        authoring_path = Path(args.authoring) if args.authoring else authoring_for(list_path)
        problems += check_one(list_path, stage, authoring_path,
                              prefab_dir_for(list_path, args.prefabs),
                              config_path_for(list_path, args.config), notes)
    for line in notes:
        print("note: " + line, file=sys.stderr)
    for line in problems:
        print(line, file=sys.stderr)
    if problems:
        return 1
    if args.stamp:
        Path(args.stamp).parent.mkdir(parents=True, exist_ok=True)
        Path(args.stamp).write_text("checked: " + " ".join(shown(p) for p in args.lists) + "\n")
    return 0


def cmd_build(args):
    failed = False
    for authoring_path in args.files:
        authoring_path = Path(authoring_path)
        out_dir = Path(args.out) if args.out else authoring_path.resolve().parent.parent
        out = out_dir / authoring_path.name
        try:
            compact, names, stage, warnings = authoring.compile_file(
                authoring_path, shown(authoring_path))
        except authoring.AuthoringError as error:
            for line in error.lines:
                print(line, file=sys.stderr)
            failed = True
            continue
        config, problem = load_config(config_path_for(out, args.config), stage)
        if config:
            warnings += slid_windows(compact, config, names, shown(authoring_path))
        for line in warnings:
            print("warning: " + line, file=sys.stderr)
        notes = []
        problems = validate.validate(compact, shown(out), stage, names,
                                     prefab_dir_for(out, args.prefabs), config, notes)
        if problem:
            problems.insert(0, problem)
        for line in notes:
            print("note: " + line, file=sys.stderr)
        if problems:
            for line in problems:
                print(line, file=sys.stderr)
            failed = True
            continue
        out_dir.mkdir(parents=True, exist_ok=True)
        temporary = out.with_name(out.name + ".tmp")
        temporary.write_text(authoring.dump_list(compact), encoding="utf-8")
        temporary.replace(out)
        print(f"{shown(out)}: {len(compact['patterns'])} patterns, "
              f"{len(compact['specialPatterns'])} special patterns, "
              f"{len(compact['paths'])} paths, {len(compact['enemies'])} templates")
    return 1 if failed else 0


def slid_windows(compact, config, names, source):
    """Warnings for intensities whose own window is empty: the game then slides down to easier
    patterns, which is legal but rarely meant."""
    lines = []
    for value, where, tried, found, _ in validate.coverage_table(compact, config):
        if found and len(tried) > 1:
            picked = ", ".join(names.get(("patterns", i), f"#{i}") for i in found)
            lines.append(f"{source}: intensity {value} ({where}): no pattern in its window "
                         f"{coverage.number(tried[0][1])} to {coverage.number(tried[0][2])}; "
                         f"the game slides down to intensity {tried[-1][0]} ({picked})")
    return lines


def cmd_coverage(args):
    failed = False
    for list_path in args.lists:
        stage = (args.stage.upper() if args.stage else None) or stage_from_name(list_path)
        authoring_path = authoring_for(list_path)
        names = {}
        if authoring_path:
            try:
                names = authoring.compile_file(authoring_path, shown(authoring_path))[1]
            except authoring.AuthoringError:
                names = {}
        try:
            data = json.loads(Path(list_path).read_text(encoding="utf-8"))
        except (OSError, json.JSONDecodeError) as error:
            print(f"{shown(list_path)}: {error}", file=sys.stderr)
            failed = True
            continue
        config, problem = load_config(config_path_for(list_path, args.config), stage or "MAIN")
        if problem:
            print(problem, file=sys.stderr)
            failed = True
            continue
        print(f"{shown(list_path)}:")
        for value, where, tried, found, picks in validate.coverage_table(data, config):
            lo, hi = tried[-1][1:] if tried[-1] else (None, None)
            window = "any" if lo is None else f"{coverage.number(lo)}..{coverage.number(hi)}"
            slid = f" (slid from {tried[0][0]})" if len(tried) > 1 else ""
            chosen = ", ".join(names.get(("patterns", i), f"#{i}") for i in found) or "NONE"
            counts = sorted(set(picks.values()))
            print(f"  {value:3d}  window {window}{slid}, {'/'.join(map(str, counts))} picks: "
                  f"{chosen}   [{where}]")
    return 1 if failed else 0


def main(argv=None):
    parser = argparse.ArgumentParser(prog="patterns.py", description=__doc__.split("\n")[0])
    sub = parser.add_subparsers(dest="command", required=True)
    build = sub.add_parser("build", help="compile authoring files into pattern lists")
    build.add_argument("files", nargs="+")
    build.add_argument("--out", help="folder of the lists (default: the authoring folder's parent)")
    build.add_argument("--prefabs", help="template folder (default: data/prefabs)")
    build.add_argument("--config", help="level configuration (default: data/config/level.json)")
    build.set_defaults(run=cmd_build)
    check = sub.add_parser("check", help="check pattern lists")
    check.add_argument("lists", nargs="+")
    check.add_argument("--stage", choices=[s.lower() for s in wm.STAGES] + wm.STAGES)
    check.add_argument("--authoring", help="the list's authoring file (default: found by name)")
    check.add_argument("--prefabs", help="template folder (default: data/prefabs)")
    check.add_argument("--config", help="level configuration (default: data/config/level.json)")
    check.add_argument("--stamp", help="file touched when every list passes")
    check.set_defaults(run=cmd_check)
    cover = sub.add_parser("coverage", help="show the patterns each reachable intensity draws from")
    cover.add_argument("lists", nargs="+")
    cover.add_argument("--stage", choices=[s.lower() for s in wm.STAGES] + wm.STAGES)
    cover.add_argument("--config", help="level configuration (default: data/config/level.json)")
    cover.set_defaults(run=cmd_coverage)
    args = parser.parse_args(argv)
    return args.run(args)


if __name__ == "__main__":
    sys.exit(main())
