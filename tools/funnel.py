#!/usr/bin/env python3
"""The level funnel: where players stop.

Reads the analytics event logs of many sessions and draws, per level, how many sessions started it, won it and
failed it, with the median race time and the places reached, as a picture (funnel.png) and as a table
(funnel.csv):

    python3 tools/funnel.py DATA_DIR... --out DIR

Each input is one of
  - a data folder of the game (it holds analytics_events.jsonl),
  - a folder of such folders (searched all the way down),
  - an event log file (*.jsonl), e.g. the development collector's store, or a folder of them (a folder that holds
    analytics_events.jsonl files anywhere below it is read for those only).

What is counted:
  - starts, wins and failures come from the progression events (service "ProgressAnalytics", call
    "ProgressionEvent", status Start, Complete or Fail, "Level_<n>" in part2); the publisher's progression events
    are used only for a session that has none of those. The event "Level_Passed" is not counted: the game sends
    it for a failure too.
  - the race time and the place come from the game's "RaceEnd" lines (service "Local"), which no analytics
    service receives; the local event log and the development collector's store hold them.
  - a session is one run of the game: lines that carry a session id ("session", or the part of an "id" before its
    last separator, as the collector stores them) are grouped by it; otherwise a log is cut into sessions at each
    "Initialize" line of ProgressAnalytics, which every run writes first.
  - lines with an "id" seen before (the collector may hold an event twice) are counted once.
  - a damaged or partial line (not a JSON object) is skipped and counted, never fatal.
"""

import argparse
import csv
import json
import os
import re
import statistics
import sys

LOG_NAME = "analytics_events.jsonl"
STATUSES = ("Start", "Complete", "Fail")


# -- reading ----------------------------------------------------------------------------------------------------------

def find_logs(inputs):
    """The event log files named by the inputs, in a stable order; the inputs that name nothing readable."""
    logs, missing = [], []
    for item in inputs:
        if os.path.isfile(item):
            logs.append(item)
            continue
        if not os.path.isdir(item):
            missing.append(item)
            continue
        found = []
        for folder, dirs, files in os.walk(item):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(".jsonl"):
                    found.append(os.path.join(folder, name))
        # A data folder may hold other JSON-lines files (recordings): where event logs are found, only they count.
        named = [p for p in found if os.path.basename(p) == LOG_NAME]
        found = named or found
        if not found:
            missing.append(item)
        logs += found
    return logs, missing


def session_of_id(event_id):
    """The session part of a collector's event id ("<session>:<sequence>" and the like), or None."""
    if not isinstance(event_id, str):
        return None
    m = re.match(r"^(.+)[-:/.#_](\d+)$", event_id)
    return m.group(1) if m else None


class Reader:
    def __init__(self):
        self.sessions = {}      # key -> list of events, in file order
        self.skipped = 0        # damaged lines
        self.duplicates = 0     # lines whose id was seen before
        self.lines = 0          # events read
        self._ids = set()

    def read(self, path):
        cut = 0                 # the sessions of a log without session ids, cut at each Initialize
        try:
            f = open(path, "rb")
        except OSError as e:
            print("funnel: cannot read %s: %s" % (path, e.strerror), file=sys.stderr)
            return
        with f:
            for raw in f:
                text = raw.decode("utf-8", errors="replace").strip()
                if not text:
                    continue
                try:
                    event = json.loads(text)
                except ValueError:
                    event = None
                if not isinstance(event, dict):
                    self.skipped += 1
                    continue
                event_id = event.get("id")
                if event_id is not None:
                    key = json.dumps(event_id, sort_keys=True)
                    if key in self._ids:
                        self.duplicates += 1
                        continue
                    self._ids.add(key)
                self.lines += 1
                session = event.get("session") or event.get("sessionId") or session_of_id(event_id)
                if session is None:
                    if event.get("service") == "ProgressAnalytics" and event.get("call") == "Initialize":
                        cut += 1
                    session = (path, cut)
                else:
                    session = ("id", str(session))
                self.sessions.setdefault(session, []).append(event)


# -- counting ---------------------------------------------------------------------------------------------------------

def level_of(text, prefix):
    if not isinstance(text, str) or not text.startswith(prefix):
        return None
    try:
        return int(text[len(prefix):])
    except ValueError:
        return None


def progression(events):
    """(status, level) of a session's progression events: those of ProgressAnalytics, else the publisher's."""
    own, publisher = [], []
    for e in events:
        if e.get("call") != "ProgressionEvent" or e.get("status") not in STATUSES:
            continue
        if e.get("service") == "ProgressAnalytics":
            n = level_of(e.get("part2"), "Level_")
            if n is not None:
                own.append((e["status"], n))
        elif e.get("service") == "PublisherSdk":
            n = level_of(e.get("progression"), "Level ")
            if n is not None:
                publisher.append((e["status"], n))
    return own or publisher


class Level:
    def __init__(self, n):
        self.n = n
        self.scene = ""
        self.counts = {s: 0 for s in STATUSES}            # events
        self.sessions = {s: set() for s in STATUSES}      # sessions with at least one
        self.times = []                                   # seconds of the races won
        self.places = {}                                  # place -> races won there
        self.runners = 0


def count(reader):
    levels = {}

    def level(n):
        return levels.setdefault(n, Level(n))

    for key, events in reader.sessions.items():
        for status, n in progression(events):
            lv = level(n)
            lv.counts[status] += 1
            lv.sessions[status].add(key)
        for e in events:
            if e.get("service") != "Local" or e.get("call") != "RaceEnd":
                continue
            n = e.get("level")
            if not isinstance(n, int) or isinstance(n, bool):
                continue
            lv = level(n)
            if isinstance(e.get("scene"), str):
                lv.scene = e["scene"]
            if e.get("result") != "Complete":
                continue
            seconds, place = e.get("raceSeconds"), e.get("place")
            if isinstance(seconds, (int, float)) and not isinstance(seconds, bool) and seconds > 0:
                lv.times.append(float(seconds))
            if isinstance(place, int) and not isinstance(place, bool) and place > 0:
                lv.places[place] = lv.places.get(place, 0) + 1
            if isinstance(e.get("runners"), int):
                lv.runners = max(lv.runners, e["runners"])
    return [levels[n] for n in sorted(levels)]


# -- writing ----------------------------------------------------------------------------------------------------------

def table(levels):
    most = max([max(lv.places) for lv in levels if lv.places] + [lv.runners for lv in levels] + [1])
    header = ["level", "scene", "sessions_started", "sessions_won", "sessions_failed", "starts", "wins", "failures",
              "races_timed", "median_race_seconds", "best_place"] + ["place_%d" % p for p in range(1, most + 1)]
    rows = []
    for lv in levels:
        median = round(statistics.median(lv.times), 2) if lv.times else ""
        rows.append([lv.n, lv.scene, len(lv.sessions["Start"]), len(lv.sessions["Complete"]),
                     len(lv.sessions["Fail"]), lv.counts["Start"], lv.counts["Complete"], lv.counts["Fail"],
                     len(lv.times), median, min(lv.places) if lv.places else ""]
                    + [lv.places.get(p, 0) for p in range(1, most + 1)])
    return header, rows, most


def write_csv(path, header, rows):
    with open(path, "w", newline="", encoding="utf-8") as f:
        w = csv.writer(f)
        w.writerow(header)
        w.writerows(rows)


def draw(path, levels, most, sessions, note):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    names = ["%d" % lv.n + ("\n%s" % lv.scene if lv.scene else "") for lv in levels]
    xs = list(range(len(levels)))
    started = [len(lv.sessions["Start"]) for lv in levels]
    won = [len(lv.sessions["Complete"]) for lv in levels]
    failed = [len(lv.sessions["Fail"]) for lv in levels]

    fig, (top, bottom) = plt.subplots(2, 1, figsize=(max(8, 1.0 * len(levels) + 3), 9), sharex=True,
                                      gridspec_kw={"height_ratios": [3, 2]})
    fig.suptitle("Level funnel: %d sessions" % sessions, fontsize=14, fontweight="bold")
    w = 0.27
    top.bar([x - w for x in xs], started, w, label="started", color="#5c7cfa")
    top.bar(xs, won, w, label="won", color="#40c057")
    top.bar([x + w for x in xs], failed, w, label="failed", color="#fa5252")
    for x, s, v, f in zip(xs, started, won, failed):
        for dx, value in ((-w, s), (0, v), (w, f)):
            if value:
                top.text(x + dx, value, str(value), ha="center", va="bottom", fontsize=8)
    top.set_ylabel("sessions")
    top.set_ylim(0, max(started + [1]) * 1.15)
    top.legend(loc="upper right")
    top.grid(axis="y", alpha=0.3)

    # the places reached in the races won, stacked, and the median race time on its own axis
    colours = plt.get_cmap("viridis")
    base = [0] * len(levels)
    for p in range(1, most + 1):
        heights = [lv.places.get(p, 0) for lv in levels]
        if any(heights):
            bottom.bar(xs, heights, 0.6, bottom=base, label="place %d" % p,
                       color=colours((p - 1) / max(1, most - 1)))
            base = [b + h for b, h in zip(base, heights)]
    bottom.set_ylim(0, max(base + [1]) * 1.45)  # room for the legend above the bars
    bottom.set_ylabel("races won, by place")
    bottom.set_xlabel("level")
    bottom.grid(axis="y", alpha=0.3)
    times = bottom.twinx()
    medians = [statistics.median(lv.times) if lv.times else float("nan") for lv in levels]
    times.plot(xs, medians, "o-", color="#e8590c", label="median race time")
    for x, m in zip(xs, medians):
        if m == m:
            # On a white tag: the line crosses the stacked bars, and orange on teal does not read.
            times.annotate("%.1f s" % m, (x, m), textcoords="offset points", xytext=(0, 7), ha="center",
                           fontsize=8, color="#e8590c",
                           bbox=dict(boxstyle="round,pad=0.2", facecolor="white", edgecolor="none", alpha=0.85))
    times.set_ylabel("median race time (s)", color="#e8590c")
    top_max = max([m for m in medians if m == m] + [1])
    times.set_ylim(0, top_max * 1.3)
    handles, labels = bottom.get_legend_handles_labels()
    h2, l2 = times.get_legend_handles_labels()
    if handles or h2:
        bottom.legend(handles + h2, labels + l2, loc="upper left", fontsize=8, ncol=4)
    bottom.set_xticks(xs)
    bottom.set_xticklabels(names, fontsize=8)
    fig.text(0.01, 0.005, note, fontsize=8, color="#666666")
    fig.tight_layout(rect=(0, 0.02, 1, 0.97))
    fig.savefig(path, dpi=100)
    plt.close(fig)


def main(argv=None):
    parser = argparse.ArgumentParser(description="Draws the level funnel (PNG) and writes its table (CSV) from the "
                                                 "analytics event logs of many sessions.")
    parser.add_argument("inputs", nargs="+", metavar="DATA_DIR",
                        help="a data folder, a folder of data folders, an event log (*.jsonl) or a folder of them")
    parser.add_argument("--out", required=True, metavar="DIR", help="folder for funnel.png and funnel.csv")
    args = parser.parse_args(argv)
    picture = True
    try:
        import matplotlib  # noqa: F401 (checked first; the table is written in any case)
    except ImportError:
        # Run from another Python (a virtual environment, pyenv): the system's has Debian's matplotlib.
        system = "/usr/bin/python3"
        if os.path.realpath(sys.executable) != os.path.realpath(system) and os.path.exists(system) and \
                not os.environ.get("FUNNEL_NO_REEXEC"):
            os.environ["FUNNEL_NO_REEXEC"] = "1"
            os.execv(system, [system, os.path.abspath(__file__)] + (argv if argv is not None else sys.argv[1:]))
        picture = False

    logs, missing = find_logs(args.inputs)
    for item in missing:
        print("funnel: %s holds no event log (*.jsonl)" % item, file=sys.stderr)
    if not logs:
        print("funnel: no event log to read", file=sys.stderr)
        return 1
    reader = Reader()
    for path in logs:
        reader.read(path)
    levels = count(reader)
    note = "%d events from %d logs; %d damaged lines skipped; %d duplicates dropped" % (
        reader.lines, len(logs), reader.skipped, reader.duplicates)
    print("funnel: " + note + "; %d sessions, %d levels" % (len(reader.sessions), len(levels)))
    if not levels:
        print("funnel: the logs hold no progression events", file=sys.stderr)
        return 1

    os.makedirs(args.out, exist_ok=True)
    header, rows, most = table(levels)
    csv_path = os.path.join(args.out, "funnel.csv")
    write_csv(csv_path, header, rows)
    if not picture:
        print("funnel: wrote %s; no picture: Python's matplotlib is missing (scripts/setup.sh installs "
              "python3-matplotlib)" % csv_path, file=sys.stderr)
        return 1
    png_path = os.path.join(args.out, "funnel.png")
    draw(png_path, levels, most, len(reader.sessions), note)
    print("funnel: wrote %s and %s" % (png_path, csv_path))
    return 0


if __name__ == "__main__":
    sys.exit(main())
