"""The benchmarks' table: lost attempts count against a goal, programs' figure lines become rows, and a
benchmark without figures still has a row."""

import contextlib
import io
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import run_programs  # noqa: E402
import table  # noqa: E402


def rows_of(report, *args, **kwargs):
    out = io.StringIO()
    with contextlib.redirect_stdout(out):
        report(*args, **kwargs)
    return table.parse(out.getvalue().splitlines())


class Goal(unittest.TestCase):
    def test_lost_attempts_count_as_slower_than_the_goal(self):
        fast = [1.0] * 99
        cases = [  # (samples, lost, met)
            (fast + [2.0], 0, True),
            (fast, 1, True),       # 1 of 100 lost: the 99th percentile is still a finished one
            (fast[:98], 2, False),  # 2 of 100 lost
            ([], 5, False),
            (fast + [40.0, 40.0], 0, False),
        ]
        for samples, lost, met in cases:
            with self.subTest(samples=len(samples), lost=lost):
                (r,) = rows_of(table.row, "m", samples, lost=lost, goal_ms=33.0)
                self.assertEqual(r["met"], met)
                self.assertEqual((r["samples"], r["lost"]), (len(samples), lost))

    def test_a_goal_on_losses_alone_is_met_by_no_more_losses(self):
        cases = [  # (samples, lost, met)
            ([900.0] * 100, 0, True),  # however slow
            ([1.0] * 100, 1, False),
            ([], 0, False),  # nothing measured
        ]
        for samples, lost, met in cases:
            with self.subTest(samples=len(samples), lost=lost):
                (r,) = rows_of(table.row, "m", samples, lost=lost, lost_goal=0)
                self.assertEqual(r["met"], met)
                self.assertIn("0 lost", table.render([r]).splitlines()[1])

    def test_a_wait_of_the_link_adds_to_the_goal_and_is_named(self):
        # Samples spread over a 20 ms receive step plus 3 ms of handling meet "20 + 5", not the bare 5.
        spread = [i / 5.0 + 3.0 for i in range(100)]
        cases = [  # (samples, lost, met)
            (spread, 0, True),
            (spread[:-1] + [25.5], 0, True),
            (spread[:-2] + [25.5, 25.5], 0, False),
            ([], 3, False),
        ]
        for samples, lost, met in cases:
            with self.subTest(samples=len(samples), lost=lost):
                (r,) = rows_of(table.row, "m", samples, lost=lost, goal_ms=5.0, wait=table.RECEIVE_STEP)
                self.assertEqual((r["goal"], r["met"]), (25.0, met))
                self.assertIn("20 receive step + 5.0", table.render([r]).splitlines()[1])
        (r,) = rows_of(table.row, "m", spread, goal_ms=5.0, wait=table.KEY_SLOT)
        self.assertIn("30 key slot and receive cycle + 5.0", table.render([r]).splitlines()[1])

    def test_a_floor_and_a_goal_must_both_hold_and_are_both_named(self):
        # A period: never sooner than 80 ms, and at the 99th percentile within its wait and 5 ms.
        period = [80.0 + i / 10.0 for i in range(100)]
        cases = [  # (samples, met)
            (period, True),
            (period[:-1] + [79.5], False),
            (period[:-2] + [110.0, 110.0], False),
        ]
        for samples, met in cases:
            with self.subTest(least=min(samples), most=max(samples)):
                (r,) = rows_of(table.row, "m", samples, goal_ms=5.0, wait=table.KEY_PERIOD,
                               floor_ms=table.KEY_PERIOD_MS - 0.1)
                self.assertEqual(r["met"], met)
                self.assertIn(">= 79.9, 98 key packet period and a receive cycle + 5.0",
                              table.render([r]).splitlines()[1])

    def test_no_goal_is_neither_met_nor_missed(self):
        (r,) = rows_of(table.row, "m", [5.0], lost=3)
        self.assertIsNone(r["met"])
        self.assertIn(" -", table.render([r]).splitlines()[1])


class ProgramOutput(unittest.TestCase):
    def test_figure_line_becomes_a_row_and_unfinished_runs_are_lost(self):
        out = "noise\ntop button -> sub-menu painted   n=28 median 6.15 ms  p99 25.84 ms  max 30.00 ms\n"
        (r,) = rows_of(table.relay, out, "top button -> sub-menu painted", 30, goal_ms=33.0)
        self.assertEqual((r["samples"], r["lost"], r["p99"], r["max"]), (28, 2, 25.84, 30.0))

    def test_missing_figure_line_is_a_row_that_says_so(self):
        (r,) = rows_of(table.relay, "top button -> sub-menu painted: no run painted\n",
                       "top button -> sub-menu painted", 30, goal_ms=33.0)
        self.assertEqual((r["samples"], r["lost"], r["met"]), (0, 30, False))
        self.assertIn("no figures", r["note"])

    def test_message_list_runs_are_read_between_the_step_figures(self):
        out = "[0.10 1.00 2.00] [0.20 1.50 2.50] 3.10 4.20 \n255 messages: runs 3, median 3.10 ms, max 4.20 ms\n"
        (r,) = rows_of(run_programs.message_area, out, 3)
        self.assertEqual((r["samples"], r["lost"], r["max"]), (2, 1, 4.2))

    def test_rows_survive_other_lines_and_render_as_one_table(self):
        lines = ["== header", 'bench-row {"measure": "a", "median": 1, "p99": 2, "max": 3, "samples": 4, "lost": 0, '
                 '"goal": 5, "met": true}', "bench-row {broken", ""]
        rows = table.parse(lines)
        self.assertEqual([r["measure"] for r in rows], ["a"])
        self.assertEqual(table.render(rows).splitlines()[1].split(), ["a", "1.00", "2.00", "3.00", "4", "0", "5.0",
                                                                      "yes"])


if __name__ == "__main__":
    unittest.main()
