#!/usr/bin/env python3
"""Checks the stores play_in_browser.cjs wrote along its run:

  - the order paid before the reload is in the store: its coins were added
    and the level went up by one;
  - the reload kept both: in the middle of the next order the page holds the
    same coins and level;
  - leaving the tab in the middle of that order lost nothing: the copy in
    IndexedDB holds every row the page held;
  - the page opened again plays that order at the same level, and its coins
    are added to the kept ones.

    check_store.py <folder of play_in_browser.cjs>
"""
import json
import re
import shutil
import sqlite3
import sys
import tempfile
from pathlib import Path

ORDER_LINE = re.compile(r"^order \d+: level (\d+), contour \d+, coins (-?\d+)")
CHEST_COINS = re.compile(r", chests \d+ \((\d+) coins")


def read_rows(folder, name):
    """Every row of a store (database and -wal), read from a copy."""
    with tempfile.TemporaryDirectory() as scratch:
        for suffix in ("", "-wal"):
            if (folder / (name + suffix)).exists():
                shutil.copy(folder / (name + suffix), Path(scratch) / (name + suffix))
        con = sqlite3.connect(Path(scratch) / name)
        try:
            if con.execute("PRAGMA integrity_check").fetchall() != [("ok",)]:
                sys.exit(f"{name}: the store is damaged")
            return {key: (kind, value) for key, kind, value in con.execute("SELECT key, type, value FROM prefs")}
        finally:
            con.close()


def number(rows, key):
    return int(rows[key][1]) if key in rows else 0


def paid(line):
    """(level, coins paid, chest coins) of an order's line."""
    m = ORDER_LINE.match(line)
    if not m:
        sys.exit(f"not an order line: {line}")
    chest = CHEST_COINS.search(line)
    return int(m.group(1)), int(m.group(2)), int(chest.group(1)) if chest else 0


def main():
    folder = Path(sys.argv[1])
    figures = json.loads((folder / "figures.json").read_text())
    stores = {name: read_rows(folder, f"store-{name}.db")
              for name in ("start", "after-order", "mid-order", "mid-order-kept", "after-replay")}
    failures = []

    def expect(what, got, want):
        if got != want:
            failures.append(f"{what}: {got}, expected {want}")

    level, coins, chest = paid(figures["firstOrder"])
    start, after = stores["start"], stores["after-order"]
    expect("coins after the first order", number(after, "PlayerMoney"), number(start, "PlayerMoney") + coins + chest)
    expect("level of the first order", level, number(start, "current_level"))
    expect("level after the first order", number(after, "current_level"), level + 1)

    mid = stores["mid-order"]
    for key in ("PlayerMoney", "current_level", "progress_level"):
        expect(f"{key} after the reload", number(mid, key), number(after, key))

    kept = stores["mid-order-kept"]
    lost = sorted(key for key in mid if kept.get(key) != mid[key])
    if lost:
        failures.append("rows the page held but IndexedDB lost or changed: " + ", ".join(lost))

    level2, coins2, chest2 = paid(figures["orderAfterReturn"])
    expect("level of the order played again", level2, level + 1)
    expect("coins after it", number(stores["after-replay"], "PlayerMoney"), number(mid, "PlayerMoney") + coins2 + chest2)

    if failures:
        sys.exit("store check failed:\n  " + "\n  ".join(failures))
    print(f"stores kept: level {level} paid {coins} coins; the reload kept {number(mid, 'PlayerMoney')} coins and "
          f"level {number(mid, 'current_level')}; leaving mid-order kept all {len(mid)} rows; "
          f"level {level2} played again paid {coins2}")


if __name__ == "__main__":
    main()
