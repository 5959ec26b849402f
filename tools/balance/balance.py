#!/usr/bin/python3
"""The balance report: the bot plays one run per seed, style and ship with `velmaric-sim --bot`,
in parallel, and the runs' logs become a Markdown table and a PNG chart of where runs end.

    tools/balance/balance.py --seeds 50 --styles standard --ships 0 --out docs/balance

Debian's Python runs it (the shebang names /usr/bin/python3), since the chart needs Debian's
python3-matplotlib. Each run starts from a save with every ship and style open (tests/fixtures/prefs/master) and is
read up to the end of its first run (the bot plays again afterwards; that is not counted).
"""

import argparse
import concurrent.futures
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
from collections import Counter, defaultdict

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
STYLES = ["standard", "laser", "onedimension", "patient", "infinite"]
LEVELS = 5  # the boss is the rune sublevel of level index 4

LEVEL_LINE = re.compile(r"^bot: level (\d+) sublevel (\d+) stage (\d+) health (-?\d+) coins (-?\d+) time (\d+)")
HIT_LINE = re.compile(r"^bot: hit at level (\d+) sublevel (\d+) by ([^;]+);")
VISIT_LINE = re.compile(
    r"^bot: main visit at level (\d+) sublevel (\d+): ([\d.]+) s, ([\d.]+) enemies on screen, "
    r"([\d.]+) % empty, longest empty ([\d.]+) s")
BOUGHT_LINE = re.compile(r"^bot: bought (.+) for (\d+) coins")
END_LINE = re.compile(
    r"^bot: run (won|lost) at level (\d+) sublevel (\d+) after ([\d.]+) s in the (\w+) style: "
    r"(\d+) coins earned, (\d+) spent, (\d+) enemies killed")
START_LINE = re.compile(r"^bot: starting a run in the (\w+) style with ship (\d+)")


class Run:
    """What one run's log says."""

    def __init__(self, style, ship, seed):
        self.style, self.ship, self.seed = style, ship, seed
        self.started = False
        self.ended = None  # "won" / "lost", None when the time ran out first
        self.end_level = self.end_sub = None
        self.time = 0.0
        self.coins_earned = self.coins_spent = 0
        self.kills = 0
        self.level_start = {}  # level -> game time of its first main visit
        self.hits_by_level = Counter()
        self.hits_by_kind = Counter()
        self.visits = []  # (level, sublevel, seconds, mean enemies, empty share, longest gap)
        self.boss_reached = self.boss_beaten = False
        self.errors = []
        self.last_level = (0, 0)

    def read(self, lines):
        for text in lines:
            if not text.startswith("bot: "):
                continue
            m = START_LINE.match(text)
            if m:
                # The run's first main visit was logged when the menu came up, before the start.
                self.started = True
                self.level_start[0] = self.time
                continue
            m = LEVEL_LINE.match(text)
            if m and not self.started:
                self.time = float(m[6])
                continue
            if not self.started:
                continue
            if m:
                level, sub, stage = int(m[1]), int(m[2]), int(m[3])
                self.last_level = (level, sub)
                self.time = max(self.time, float(m[6]))
                if stage == 0 and sub == 0 and level not in self.level_start:
                    self.level_start[level] = float(m[6])
                continue
            m = HIT_LINE.match(text)
            if m:
                self.hits_by_level[int(m[1])] += 1
                self.hits_by_kind[m[3].strip()] += 1
                continue
            m = VISIT_LINE.match(text)
            if m:
                self.visits.append((int(m[1]), int(m[2]), float(m[3]), float(m[4]),
                                    float(m[5]) / 100.0, float(m[6])))
                continue
            m = BOUGHT_LINE.match(text)
            if m:
                continue  # the end line carries the total
            if text.startswith("bot: the boss came"):
                self.boss_reached = True
                continue
            if text.startswith("bot: the boss fell"):
                self.boss_beaten = True
                continue
            m = END_LINE.match(text)
            if m:
                self.ended = m[1]
                self.end_level, self.end_sub = int(m[2]), int(m[3])
                self.time = float(m[4])
                self.coins_earned, self.coins_spent, self.kills = int(m[6]), int(m[7]), int(m[8])
                return
        if self.started and self.ended is None:
            self.end_level, self.end_sub = self.last_level

    @property
    def label(self):
        return f"{self.style} ship {self.ship}"


def play(sim, save, style, ship, seed, seconds):
    work = tempfile.mkdtemp(prefix="velmaric-balance-")
    try:
        shutil.copy(save, os.path.join(work, "prefs.json"))
        cmd = [sim, "--scene", "Level", "--bot", "--bot-style", style, "--bot-ship", str(ship),
               "--seed", str(seed), "--seconds", str(seconds), "--prefs", work, "--dump"]
        done = subprocess.run(cmd, capture_output=True, text=True, cwd=ROOT)
        run = Run(style, ship, seed)
        if done.returncode != 0:
            run.errors.append(f"exit {done.returncode}: {done.stderr.strip()[:300]}")
            return run
        dump = json.loads(done.stdout)
        log = dump.get("log", [])
        run.errors += [l["text"] for l in log if l["level"] == "error"]
        run.read([l["text"] for l in log])
        if not run.started:
            run.errors.append("the bot never started a run")
        return run
    finally:
        shutil.rmtree(work, ignore_errors=True)


def pct(n, d):
    return f"{100.0 * n / d:.0f} %" if d else "-"


def mean(values):
    values = list(values)
    return sum(values) / len(values) if values else 0.0


def end_key(run):
    """Where a run ended: (level, sublevel), with the victory as level LEVELS."""
    if run.ended == "won":
        return (LEVELS, 0)
    return (run.end_level, run.end_sub)


def group_table(runs):
    rows = ["| style, ship | runs | level 0 cleared | reached level 2 | boss reached | boss beaten | "
            "run time (mean) | time to the boss (mean) | coins earned / spent (mean) |",
            "|---|---|---|---|---|---|---|---|---|"]
    groups = defaultdict(list)
    for r in runs:
        groups[(STYLES.index(r.style), r.ship)].append(r)
    for key in sorted(groups):
        g = groups[key]
        n = len(g)
        cleared = sum(1 for r in g if 1 in r.level_start)
        level2 = sum(1 for r in g if 2 in r.level_start)
        reached = sum(1 for r in g if r.boss_reached)
        beaten = sum(1 for r in g if r.boss_beaten)
        to_boss = [r.level_start[4] - r.level_start.get(0, 0.0) for r in g if 4 in r.level_start]
        rows.append(
            f"| {g[0].label} | {n} | {pct(cleared, n)} | {pct(level2, n)} | {pct(reached, n)} | "
            f"{pct(beaten, n)} | {mean(r.time for r in g) / 60:.1f} min | "
            f"{(f'{mean(to_boss) / 60:.1f} min' if to_boss else '-')} | "
            f"{mean(r.coins_earned for r in g):.0f} / {mean(r.coins_spent for r in g):.0f} |")
    return rows


def ending_table(runs):
    n = len(runs)
    ends = Counter(end_key(r) for r in runs)
    rows = ["| level | sublevel 0 | sublevel 1 | sublevel 2 | sublevel 3 | ended there | "
            "reached it |", "|---|---|---|---|---|---|---|"]
    max_level = max([LEVELS - 1] + [k[0] for k in ends if k[0] < LEVELS])
    for level in range(max_level + 1):
        cells = [str(ends.get((level, s), 0)) for s in range(4)]
        there = sum(ends.get((level, s), 0) for s in range(4))
        reached = sum(1 for r in runs if level in r.level_start)
        rows.append(f"| {level} | " + " | ".join(cells) + f" | {pct(there, n)} | {pct(reached, n)} |")
    won = ends.get((LEVELS, 0), 0)
    rows.append(f"| won | | | | | {pct(won, n)} | |")
    return rows


def level_table(runs):
    rows = ["| level | runs in it | time in it (mean) | health lost (mean per run in it) | "
            "enemies on screen (mean) | empty moments | longest empty gap (mean / max) |",
            "|---|---|---|---|---|---|---|"]
    for level in range(LEVELS + 1):
        inside = [r for r in runs if level in r.level_start]
        if not inside:
            continue
        times = []
        for r in inside:
            end = r.level_start.get(level + 1, r.time)
            times.append(end - r.level_start[level])
        visits = [v for r in inside for v in r.visits if v[0] == level]
        seconds = sum(v[2] for v in visits)
        enemies = sum(v[2] * v[3] for v in visits) / seconds if seconds else 0.0
        empty = sum(v[2] * v[4] for v in visits) / seconds if seconds else 0.0
        gaps = [v[5] for v in visits]
        rows.append(
            f"| {level} | {len(inside)} | {mean(times) / 60:.1f} min | "
            f"{mean(r.hits_by_level[level] for r in inside):.2f} | {enemies:.2f} | "
            f"{100 * empty:.1f} % | {mean(gaps):.1f} s / {max(gaps) if gaps else 0:.1f} s |")
    return rows


def kind_table(runs):
    kinds = Counter()
    for r in runs:
        kinds.update(r.hits_by_kind)
    total = sum(kinds.values())
    rows = ["| what hit the ship | hits | share |", "|---|---|---|"]
    for kind, hits in kinds.most_common():
        rows.append(f"| {kind} | {hits} | {pct(hits, total)} |")
    return rows


def chart(runs, path):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    groups = defaultdict(list)
    for r in runs:
        groups[(STYLES.index(r.style), r.ship)].append(r)
    keys = sorted(groups)
    cols = min(3, len(keys))
    rows = (len(keys) + cols - 1) // cols
    fig, axes = plt.subplots(rows, cols, figsize=(5.2 * cols, 3.8 * rows), squeeze=False)
    labels = [str(l) for l in range(LEVELS)] + ["won"]
    colours = ["#4c72b0", "#55a868", "#c44e52", "#8172b2"]
    for i, key in enumerate(keys):
        ax = axes[i // cols][i % cols]
        g = groups[key]
        ends = Counter(end_key(r) for r in g)
        bottom = [0] * (LEVELS + 1)
        for s in range(4):
            heights = [100.0 * ends.get((l, s), 0) / len(g) for l in range(LEVELS)] + [0.0]
            ax.bar(labels, heights, bottom=bottom, color=colours[s], label=f"sublevel {s}")
            bottom = [b + h for b, h in zip(bottom, heights)]
        won = 100.0 * ends.get((LEVELS, 0), 0) / len(g)
        ax.bar(labels, [0.0] * LEVELS + [won], color="#dd8452", label="boss beaten")
        ax.set_title(f"{g[0].label}: {len(g)} runs")
        ax.set_xlabel("level where the run ended")
        ax.set_ylabel("% of runs")
        ax.set_ylim(0, 100)
        if i == 0:
            ax.legend(fontsize=8)
    for j in range(len(keys), rows * cols):
        axes[j // cols][j % cols].axis("off")
    fig.tight_layout()
    fig.savefig(path, dpi=90)
    plt.close(fig)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--seeds", type=int, default=50, help="seeds per style and ship (default 50)")
    ap.add_argument("--first-seed", type=int, default=1)
    ap.add_argument("--styles", default="standard", help="comma list, or 'all'")
    ap.add_argument("--ships", default="0", help="comma list, or 'all' (0 to 4)")
    ap.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 2),
                    help="runs at once (default and most: 8)")
    ap.add_argument("--seconds", type=float, default=2400.0,
                    help="game seconds each program runs: one run must end in them")
    ap.add_argument("--sim", default=os.path.join(ROOT, "build/release/app/velmaric-sim"))
    ap.add_argument("--save", default=os.path.join(ROOT, "tests/fixtures/prefs/master/prefs.json"))
    ap.add_argument("--out", default="balance", help="writes OUT.md and OUT.png")
    a = ap.parse_args()

    styles = STYLES if a.styles == "all" else a.styles.split(",")
    for s in styles:
        if s not in STYLES:
            sys.exit(f"balance: unknown style '{s}' (one of {', '.join(STYLES)})")
    ships = list(range(5)) if a.ships == "all" else [int(s) for s in a.ships.split(",")]
    if not os.access(a.sim, os.X_OK):
        sys.exit(f"balance: no {a.sim} (cmake --build --preset release builds it)")
    jobs = max(1, min(a.jobs, 8))

    tasks = [(st, sh, seed) for st in styles for sh in ships
             for seed in range(a.first_seed, a.first_seed + a.seeds)]
    runs = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        futures = [pool.submit(play, a.sim, a.save, st, sh, seed, a.seconds) for st, sh, seed in tasks]
        for f in concurrent.futures.as_completed(futures):
            runs.append(f.result())
    runs.sort(key=lambda r: (STYLES.index(r.style), r.ship, r.seed))

    broken = [r for r in runs if r.errors]
    unfinished = [r for r in runs if not r.errors and r.ended is None]
    counted = [r for r in runs if not r.errors]

    command = "tools/balance/balance.py " + " ".join(sys.argv[1:])
    out = [f"# Balance: {len(counted)} bot runs", "",
           f"Made by `{command}`: one run per seed ({a.first_seed} to "
           f"{a.first_seed + a.seeds - 1}), style and ship, by `velmaric-sim --bot` from a save "
           f"with everything unlocked.", ""]
    if unfinished:
        out += [f"{len(unfinished)} runs were still going after {a.seconds:.0f} game seconds "
                "(counted where they stood).", ""]
    for r in broken:
        out.append(f"- {r.label} seed {r.seed}: {r.errors[0]}")
    if broken:
        out.append("")
    out += ["## By style and ship", ""] + group_table(counted) + [""]
    out += ["## Where runs end", "", f"Level and sublevel of the end of all {len(counted)} runs "
            "(the chart: `" + os.path.basename(a.out) + ".png`).", ""] + ending_table(counted) + [""]
    out += ["## Per level", "", "Time from the level's first main visit to the next level's (or to "
            "the run's end); health lost counts the hits; enemies on screen and empty moments are "
            "sampled every frame of the main stage's visits, from the first enemy of a visit to "
            "its last (the stage switches and the wrap-up are left out).", ""] + level_table(counted) + [""]
    out += ["## What hit the ship", ""] + kind_table(counted) + [""]
    os.makedirs(os.path.dirname(os.path.abspath(a.out)), exist_ok=True)
    with open(a.out + ".md", "w") as f:
        f.write("\n".join(out))
    if counted:
        chart(counted, a.out + ".png")
    print("\n".join(out))
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
