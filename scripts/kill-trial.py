#!/usr/bin/env python3
"""Crash-safety trial: plays the game by autoplay and kills it (SIGKILL) at
random moments, many times, on a few data folders; after each kill it checks
the store against what the game had committed and reported.

    scripts/kill-trial.py [--kills 500] [--chains 10] [--max-minutes 40]
                          [--binary build/release/app/jewelry] [--seed 1]

Each chain is one data folder played on by run after run (each run a new
seed), every run killed at a random moment: some in the first fraction of a
second (opening the store, loading the screen), the rest anywhere in play.
After each kill, before the next start, prefs.db must
  - pass PRAGMA integrity_check, and no damaged store be set aside
    (prefs.db.corrupt-*), else the kill counts as a damaged store;
  - hold progress_level no lower than before the run and no lower than the
    level of the last order the run reported, else a lost level;
  - hold PlayerMoney no lower than at the run's start plus the coins of every
    order the run reported paid, and PlayerMoney + pending_payout (the coins
    owed by an order whose final screen was showing) no lower than before the
    run, less what the bot spent in the shop (the contours it bought, counted
    by shapes_bought_count, and one whose delivery shop_pending_contour still
    awaits): any other drop is a lost payout.
  - PlayerMoney rise by no more than the run's reported orders, the payout
    owed at its start and one more order (a second credit of a payout would
    show as more), else a payout paid twice.
At the end of each chain one more run plays an order to its end from the
folder, which shows the store still opens and the game goes on.

Prints the figures: kills, lost coins, lost levels, damaged stores, time.
Exits 1 when any figure that must be 0 is not.
"""

import argparse
import os
import random
import re
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

ORDER_LINE = re.compile(r"^order (\d+): level (\d+), contour \d+, coins (-?\d+)")
CHEST_COINS = re.compile(r", chests \d+ \((\d+) coins")
KEYS = ("PlayerMoney", "progress_level", "pending_payout", "shapes_bought_count", "shop_pending_contour")
# The shop's contour prices: purchase n (from 0) costs SHAPE_PRICES[min(n, 3)].
SHAPE_PRICES = (500, 1000, 1500, 2000)


def shop_spend(before, after):
    """(least, most) coins the contours bought between two stores cost: the
    delivered ones, and at most the one still awaiting delivery."""
    bought0 = before.get("shapes_bought_count", 0)
    bought = after.get("shapes_bought_count", 0)
    delivered = sum(SHAPE_PRICES[min(n, 3)] for n in range(bought0, bought))
    waiting = SHAPE_PRICES[min(bought, 3)] if "shop_pending_contour" in after else 0
    waited = SHAPE_PRICES[min(bought0, 3)] if "shop_pending_contour" in before else 0
    # A purchase awaiting delivery before the run was paid before it.
    return max(delivered - waited, 0), delivered + waiting


def read_store(folder):
    """(values by key, None) or (None, why the store is damaged)."""
    db = folder / "prefs.db"
    if not db.exists():
        return {}, None
    try:
        con = sqlite3.connect(f"file:{db}?mode=rw", uri=True, timeout=10)
        try:
            verdict = con.execute("PRAGMA integrity_check").fetchall()
            if verdict != [("ok",)]:
                return None, f"integrity_check: {verdict[:3]}"
            rows = con.execute(
                "SELECT key, value FROM prefs WHERE key IN (" + ", ".join("?" * len(KEYS)) + ")", KEYS
            ).fetchall()
        finally:
            con.close()
    except sqlite3.Error as e:
        return None, f"sqlite: {e}"
    return {k: int(v) for k, v in rows}, None


def set_aside(folder):
    return sorted(p.name for p in folder.glob("prefs.db.corrupt-*"))


class Run:
    """One start of the game; its stdout is read as it comes."""

    def __init__(self, binary, folder, seed, orders):
        self.lines = []
        self.proc = subprocess.Popen(
            [str(binary), "--headless", "--autoplay", str(orders), "--seed", str(seed),
             "--data-dir", str(folder)],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
            env=dict(os.environ, SDL_VIDEODRIVER="offscreen"))
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in self.proc.stdout:
            self.lines.append(line.rstrip("\n"))

    def kill_after(self, seconds):
        """True when killed, False when the run had already ended."""
        try:
            self.proc.wait(timeout=seconds)
            ended = True
        except subprocess.TimeoutExpired:
            self.proc.send_signal(signal.SIGKILL)
            self.proc.wait()
            ended = False
        self.reader.join(timeout=10)
        return not ended

    def wait(self, timeout):
        self.proc.wait(timeout=timeout)
        self.reader.join(timeout=10)

    def reports(self):
        """(level, coins) of every order the run reported paid."""
        found = []
        for line in self.lines:
            m = ORDER_LINE.match(line)
            if m:
                found.append((int(m.group(2)), int(m.group(3))))
        return found

    def chest_coins(self):
        """The coins of the chests the run's orders reported opening."""
        return sum(int(m.group(1)) for line in self.lines for m in [CHEST_COINS.search(line)] if m)


class Figures:
    def __init__(self):
        self.kills = 0
        self.ended_before_kill = 0
        self.lost_coins = 0
        self.lost_levels = 0
        self.damaged = 0
        self.orders_reported = 0
        self.failed_final_runs = 0
        self.twice = 0
        self.problems = []

    def problem(self, kind, text):
        self.problems.append(f"{kind}: {text}")
        print(f"  !! {kind}: {text}", flush=True)


def trial(args):
    rng = random.Random(args.seed)
    figures = Figures()
    started = time.monotonic()
    deadline = started + args.max_minutes * 60
    per_chain = max(1, (args.kills + args.chains - 1) // args.chains)
    root = Path(tempfile.mkdtemp(prefix="kill-trial-"))
    largest_pay = 0  # the most one reported order paid, an upper bound on one unreported order
    for chain in range(args.chains):
        if figures.kills >= args.kills or time.monotonic() > deadline:
            break
        folder = root / f"chain{chain}"
        folder.mkdir()
        before = {}
        for _ in range(per_chain):
            if figures.kills >= args.kills or time.monotonic() > deadline:
                break
            money0 = before.get("PlayerMoney", 0)
            pending0 = before.get("pending_payout", 0)
            level0 = before.get("progress_level", 0)
            # Early kills hit the start (store open, recovery, screen load);
            # the rest land anywhere in play, payouts included.
            delay = rng.uniform(0.0, 0.4) if rng.random() < 0.25 else rng.uniform(0.0, args.max_delay)
            run = Run(args.binary, folder, rng.randrange(1, 1 << 30), 1000)
            killed = run.kill_after(delay)
            if killed:
                figures.kills += 1
            else:
                figures.ended_before_kill += 1
            reports = run.reports()
            figures.orders_reported += len(reports)
            for _, coins in reports:
                largest_pay = max(largest_pay, coins)
            where = f"chain {chain} kill {figures.kills} after {delay:.2f}s"

            after, damage = read_store(folder)
            aside = set_aside(folder)
            if damage or aside:
                figures.damaged += 1
                figures.problem("damaged store", f"{where}: {damage or aside}")
                break  # the folder's history is void; the next chain starts anew
            money = after.get("PlayerMoney", 0)
            pending = after.get("pending_payout", 0)
            level = after.get("progress_level", 0)
            reported_pay = sum(c for _, c in reports)
            reported_level = max((lv for lv, _ in reports), default=0)

            if level < level0 or level < reported_level:
                figures.lost_levels += 1
                figures.problem("lost level", f"{where}: progress_level {level} after {level0}, "
                                f"last reported order at level {reported_level}")
            spent_least, spent_most = shop_spend(before, after)
            lost = max(money0 + reported_pay - spent_most - money, money0 + pending0 - spent_most - money - pending, 0)
            if lost:
                figures.lost_coins += lost
                figures.problem("lost coins", f"{where}: money {money} + pending {pending} after "
                                f"{money0} + {pending0}, reported paid {reported_pay}")
            # Paid once: money rises by no more than the orders the run
            # reported, the payout that was owed and one order killed between
            # its credit and its report (a coarse bound: that order may be
            # tripled and of a higher level than any reported yet).
            gained = money - money0 + spent_least - run.chest_coins()
            if largest_pay and gained > max(pending0, 0) + reported_pay + 6 * largest_pay:
                figures.twice += 1
                figures.problem("paid twice", f"{where}: money {money} from {money0} + pending {pending0}, "
                                f"reported paid {reported_pay}")
            before = after
        # The folder still plays: one order to its end.
        final = Run(args.binary, folder, rng.randrange(1, 1 << 30), 1)
        try:
            final.wait(timeout=args.final_timeout)
            ok = final.proc.returncode == 0 and final.reports()
        except subprocess.TimeoutExpired:
            final.proc.kill()
            final.wait(timeout=10)
            ok = False
        after, damage = read_store(folder)
        if not ok or damage:
            figures.failed_final_runs += 1
            figures.problem("final run", f"chain {chain}: exit {final.proc.returncode}, {damage or ''}")
        print(f"chain {chain}: {figures.kills} kills so far, store {after}", flush=True)
    figures.seconds = time.monotonic() - started
    return figures, root


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--kills", type=int, default=500)
    parser.add_argument("--chains", type=int, default=10)
    parser.add_argument("--max-minutes", type=float, default=40)
    parser.add_argument("--max-delay", type=float, default=3.0, help="latest kill, seconds after start")
    parser.add_argument("--final-timeout", type=float, default=120)
    parser.add_argument("--binary", type=Path, default=Path("build/release/app/jewelry"))
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--keep", action="store_true", help="keep the data folders")
    args = parser.parse_args()
    if not args.binary.exists():
        sys.exit(f"no game binary {args.binary}")

    figures, root = trial(args)
    twice = figures.twice
    print()
    print(f"kills:            {figures.kills} ({figures.ended_before_kill} runs ended before their kill)")
    print(f"orders reported:  {figures.orders_reported}")
    print(f"lost coins:       {figures.lost_coins}")
    print(f"lost levels:      {figures.lost_levels}")
    print(f"payouts twice:    {twice}")
    print(f"damaged stores:   {figures.damaged}")
    print(f"failed restarts:  {figures.failed_final_runs}")
    print(f"time:             {figures.seconds:.0f} s")
    if not args.keep:
        subprocess.run(["rm", "-rf", str(root)], check=False)
    else:
        print(f"data folders:     {root}")
    bad = figures.lost_coins or figures.lost_levels or figures.damaged or figures.failed_final_runs or twice
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
