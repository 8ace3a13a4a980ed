#!/usr/bin/env python3
"""The level funnel report over a few made-up logs: two data folders of the game (one session with a damaged line
and a torn last line, one with two sessions) and a collector's store that holds an event twice. Checks the
counts in the table, that damaged lines are skipped and counted, and that a picture is drawn."""

import csv
import json
import os
import subprocess
import sys
import tempfile
import unittest

TOOL = os.path.join(os.path.dirname(__file__), "..", "..", "tools", "funnel.py")


def line(service, call, **fields):
    return json.dumps(dict({"time": "2024-05-01T12:00:00.000Z", "service": service, "call": call}, **fields))


def progress(status, n, **extra):
    return line("ProgressAnalytics", "ProgressionEvent", status=status, statusCode=STATUS[status], part1="world1",
                part2="Level_%d" % n, **extra)


def publisher(status, n):
    return line("PublisherSdk", "ProgressionEvent", status=status, statusCode=STATUS[status],
                progression="Level %d" % n, score=0)


def race_end(n, result, seconds, place):
    return line("Local", "RaceEnd", level=n, scene="Level%d" % n, result=result, raceSeconds=seconds, place=place,
                runners=6)


STATUS = {"Start": 1, "Complete": 2, "Fail": 3}
INIT = line("ProgressAnalytics", "Initialize")


def won(n, seconds, place):
    # the publisher's copy of each progression event must not count twice; "Level_Passed" not at all
    return [progress("Start", n), publisher("Start", n), progress("Complete", n), publisher("Complete", n),
            line("EventAnalytics", "LogEvent", name="Level_Passed", properties={"Level_Number": n}),
            race_end(n, "Complete", seconds, place)]


def lost(n):
    return [progress("Start", n), progress("Fail", n),
            line("EventAnalytics", "LogEvent", name="Level_Passed", properties={"Level_Number": n}),
            race_end(n, "Fail", 12.0, 5)]


class Funnel(unittest.TestCase):
    def run_tool(self, *args):
        return subprocess.run([sys.executable, TOOL] + list(args), capture_output=True, text=True)

    def test_counts_sessions_levels_and_skips_damaged_lines(self):
        with tempfile.TemporaryDirectory() as tmp:
            sessions = os.path.join(tmp, "sessions")
            a = os.path.join(sessions, "a")
            b = os.path.join(sessions, "b")
            os.makedirs(a)
            os.makedirs(b)
            with open(os.path.join(a, "analytics_events.jsonl"), "w") as f:
                f.write("\n".join([INIT] + won(1, 40.0, 2) + ["{not json", "[1, 2]"] + won(2, 44.0, 1) + lost(3))
                        + "\n" + '{"time":"2024-05-01T12:0')          # torn by a kill: no line end
            with open(os.path.join(b, "analytics_events.jsonl"), "w") as f:
                f.write("\n".join([INIT] + won(1, 38.0, 3) + lost(2) + [INIT] + won(1, 36.0, 1) + lost(2)
                                  + won(2, 50.0, 4)) + "\n")
            # a recording beside the log is not an event log
            with open(os.path.join(b, "replay.jsonl"), "w") as f:
                f.write(progress("Start", 9) + "\n")
            store = os.path.join(tmp, "store.jsonl")
            with open(store, "w") as f:
                # a third phone through the collector: events carry ids, one of them received twice
                for i, text in enumerate([INIT] + lost(1)):
                    event = json.loads(text)
                    event["id"] = "phone-3:%d" % i
                    f.write(json.dumps(event) + "\n")
                    if i == 1:
                        f.write(json.dumps(event) + "\n")
            out = os.path.join(tmp, "out")
            done = self.run_tool(sessions, store, "--out", out)
            self.assertEqual(done.returncode, 0, done.stderr)
            self.assertIn("3 damaged lines skipped", done.stdout)
            self.assertIn("1 duplicates dropped", done.stdout)
            self.assertIn("4 sessions", done.stdout)
            self.assertGreater(os.path.getsize(os.path.join(out, "funnel.png")), 1000)
            with open(os.path.join(out, "funnel.csv")) as f:
                rows = {int(r["level"]): r for r in csv.DictReader(f)}
            self.assertEqual(sorted(rows), [1, 2, 3])
            expect = {  # sessions started, won, failed; starts, wins, failures; median time, best place
                1: ("4", "3", "1", "4", "3", "1", "38.0", "1"),
                2: ("3", "2", "2", "4", "2", "2", "47.0", "1"),
                3: ("1", "0", "1", "1", "0", "1", "", ""),
            }
            for n, figures in expect.items():
                r = rows[n]
                self.assertEqual((r["sessions_started"], r["sessions_won"], r["sessions_failed"], r["starts"],
                                  r["wins"], r["failures"], r["median_race_seconds"], r["best_place"]), figures, n)
            self.assertEqual((rows[1]["place_1"], rows[1]["place_2"], rows[1]["place_3"]), ("1", "1", "1"))
            self.assertEqual(rows[2]["scene"], "Level2")

    def test_refuses_inputs_without_logs(self):
        with tempfile.TemporaryDirectory() as tmp:
            done = self.run_tool(tmp, "--out", os.path.join(tmp, "out"))
            self.assertEqual(done.returncode, 1)
            self.assertIn("holds no event log", done.stderr)


if __name__ == "__main__":
    unittest.main()
