#!/usr/bin/env python3
"""Writes the placeholder deal files and the daily day-to-deal table.

Until the generated and proven deal set replaces them, the game ships five shuffled deals per
folder so that every loading path has files to read:

    content/Data/Type1/Map_1_0.json .. Map_1_4.json    one suit  (spades: NumberIDs 0, 4, .. 48)
    content/Data/Type2/Map_2_0.json .. Map_2_4.json    two suits (spades and hearts)
    content/Data/Type4/Map_4_0.json .. Map_4_4.json    four suits
    content/Data/DailyChallenge/Daily_0.json .. Daily_4.json   suits 1, 1, 2, 2, 4
    content/config/daily_challenge.json                366 days, Daily_0..4 in turn

A deal file is {"ListCard": [104 NumberIDs]}; element i is the card whose ID is i. The shuffle is
seeded, so running the script again writes the same files.

usage: scripts/make-placeholder-deals.py [--seed N] [--content DIR]
"""
import argparse
import json
import random
from pathlib import Path

CARDS = 104


def deck_for(suits):
    """The 104 NumberIDs of a deal with `suits` suits (suit = NumberID % 4, rank = NumberID // 4)."""
    suit_ids = {1: [0], 2: [0, 1], 4: [0, 1, 2, 3]}[suits]
    copies = CARDS // (13 * len(suit_ids))
    return [rank * 4 + suit for suit in suit_ids for rank in range(13) for _ in range(copies)]


def write_deal(path, cards):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps({"ListCard": cards}) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seed", type=int, default=20261223)
    parser.add_argument("--content", default=str(Path(__file__).resolve().parent.parent / "content"))
    args = parser.parse_args()
    rng = random.Random(args.seed)
    content = Path(args.content)

    for suits in (1, 2, 4):
        for number in range(5):
            cards = deck_for(suits)
            rng.shuffle(cards)
            write_deal(content / "Data" / f"Type{suits}" / f"Map_{suits}_{number}.json", cards)

    daily_suits = [1, 1, 2, 2, 4]
    for number, suits in enumerate(daily_suits):
        cards = deck_for(suits)
        rng.shuffle(cards)
        write_deal(content / "Data" / "DailyChallenge" / f"Daily_{number}.json", cards)

    # One row per day of a leap year, so 29 February has its deal too.
    days_in_month = [31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]
    rows = []
    for month, days in enumerate(days_in_month, start=1):
        for day in range(1, days + 1):
            rows.append({"MapID": f"Daily_{len(rows) % len(daily_suits)}", "Day": f"{day:02d}/{month:02d}"})
    table = content / "config" / "daily_challenge.json"
    table.parent.mkdir(parents=True, exist_ok=True)
    with table.open("w") as out:
        out.write('{\n  "ListMapDataChallenge": [\n')
        out.write(",\n".join("    " + json.dumps(row) for row in rows))
        out.write("\n  ]\n}\n")


if __name__ == "__main__":
    main()
