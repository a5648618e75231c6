#!/usr/bin/env python3
"""Builds content/Data/manifest.json and the deal tables from the generation records.

Reads build/deal-work/<set>/chunk_<k>/records.jsonl of every finished chunk (those with a
"done" mark) and writes:
  content/Data/manifest.json                 one entry per shipped deal, the tier bands and
                                             the daily rhythm
  content/config/new_deal.json               the six tier lists and TotalMapType4 (other
                                             keys of the file, such as CurrentWinRate, kept)
  content/config/daily_challenge.json        the day-to-deal table (366 rows)

Tiers: the deals of one suit count are sorted from easiest to hardest (auto-player win rate
high to low; equal rates by solver nodes, fewer first) and cut into three equal parts:
tier 0 (easiest) .. tier 2 (hardest). Each tier's band is the range of win rates it holds.

Daily rhythm, by day of the year (1 January is day 0) modulo 7:
  0 one suit easy, 1 one suit medium, 2 two suits easy, 3 one suit hard,
  4 two suits medium, 5 two suits hard, 6 four suits.
"""
import argparse
import datetime
import json
import os
import sys

SETS = {
    "Type1": ("Type1", 1), "Type2": ("Type2", 2), "Type4": ("Type4", 4),
    "Daily1": ("DailyChallenge", 1), "Daily2": ("DailyChallenge", 2),
    "Daily4": ("DailyChallenge", 4),
}
RHYTHM = [(1, 0), (1, 1), (2, 0), (1, 2), (2, 1), (2, 2), (4, None)]
TIER_LISTS = {1: ["ListNewDealType1_30", "ListNewDealType1_60", "ListNewDealType1_100"],
              2: ["ListNewDealType2_30", "ListNewDealType2_60", "ListNewDealType2_100"]}


def read_records(work, name):
    folder = os.path.join(work, name)
    records = []
    if not os.path.isdir(folder):
        return records
    chunks = sorted((d for d in os.listdir(folder) if d.startswith("chunk_")),
                    key=lambda d: int(d.split("_")[1]))
    for chunk in chunks:
        path = os.path.join(folder, chunk)
        if not os.path.exists(os.path.join(path, "done")):
            continue
        with open(os.path.join(path, "records.jsonl"), encoding="utf-8") as lines:
            for number, line in enumerate(lines, 1):
                try:
                    records.append(json.loads(line))
                except json.JSONDecodeError as error:
                    print(f"assemble-deals: {path}/records.jsonl line {number} skipped: "
                          f"{error}", file=sys.stderr)
    return records


def difficulty_order(records):
    return sorted(records, key=lambda r: (-r["WinRate"], r["SolverNodes"],
                                          int(r["MapID"].split("_")[2])))


def tiers_of(records):
    """Maps MapID to tier and gives the win-rate band of each tier."""
    ordered = difficulty_order(records)
    tier_of, bands = {}, []
    for tier in range(3):
        part = ordered[len(ordered) * tier // 3: len(ordered) * (tier + 1) // 3]
        for record in part:
            tier_of[record["MapID"]] = tier
        if part:
            bands.append({"Tier": tier, "Deals": len(part),
                          "HighestWinRate": part[0]["WinRate"],
                          "LowestWinRate": part[-1]["WinRate"]})
    return tier_of, bands


def band_tier(bands, win_rate):
    """The tier whose band holds the rate (the nearest band when none does)."""
    for band in bands:
        if band["LowestWinRate"] <= win_rate <= band["HighestWinRate"]:
            return band["Tier"]
    if not bands:
        return 1
    return min(bands, key=lambda b: min(abs(win_rate - b["LowestWinRate"]),
                                        abs(win_rate - b["HighestWinRate"])))["Tier"]


def daily_table(daily, bands):
    pools = {}
    for record in daily:
        suits = record["Suits"]
        tier = band_tier(bands.get(suits, []), record["WinRate"]) if suits != 4 else None
        pools.setdefault((suits, tier), []).append(record)
    used = {key: 0 for key in pools}
    rows = []
    start = datetime.date(2024, 1, 1)  # a leap year, so 29 February has a row
    for day in range(366):
        date = start + datetime.timedelta(days=day)
        suits, tier = RHYTHM[day % 7]
        keys = [(suits, tier)] + [(suits, t) for t in (1, 0, 2) if t != tier] + list(pools)
        key = next((k for k in keys if pools.get(k)), None)
        if key is None:
            break
        pool = pools[key]
        # Reuse a pool from its start only when it runs out (an unfinished generation run).
        record = pool[used[key] % len(pool)]
        used[key] += 1
        rows.append({"MapID": record["MapID"], "Day": date.strftime("%d/%m")})
    return rows


def write_json(path, text):
    """Writes through a temporary file, so a reader never sees half a table."""
    with open(path + ".tmp", "w", encoding="utf-8") as out:
        out.write(text)
    os.replace(path + ".tmp", path)


def table_text(value):
    """The configuration files' layout: two-space indent, one list entry a line."""
    lines = ["{"]
    items = list(value.items())
    for i, (key, item) in enumerate(items):
        comma = "," if i + 1 < len(items) else ""
        if isinstance(item, list):
            lines.append(f"  {json.dumps(key)}: [")
            for j, entry in enumerate(item):
                lines.append("    " + json.dumps(entry) + ("," if j + 1 < len(item) else ""))
            lines.append("  ]" + comma)
        else:
            lines.append(f"  {json.dumps(key)}: {json.dumps(item)}{comma}")
    return "\n".join(lines) + "\n}\n"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--work", required=True)
    parser.add_argument("--content", required=True)
    args = parser.parse_args()

    records = {name: read_records(args.work, name) for name in SETS}
    deals, bands, tier_lists = [], {}, {}
    for suits in (1, 2):
        name = f"Type{suits}"
        tier_of, bands[suits] = tiers_of(records[name])
        lists = [[] for _ in range(3)]
        for record in difficulty_order(records[name]):
            lists[tier_of[record["MapID"]]].append(
                {"MapID": record["MapID"], "Winrate": record["WinRate"]})
        for tier, key in enumerate(TIER_LISTS[suits]):
            tier_lists[key] = sorted(lists[tier], key=lambda e: int(e["MapID"].split("_")[2]))
    daily = records["Daily1"] + records["Daily2"] + records["Daily4"]
    table = daily_table(daily, bands)

    for name, (folder, _) in SETS.items():
        tier_of = tiers_of(records[name])[0] if name in ("Type1", "Type2") else {}
        for record in records[name]:
            entry = {"Folder": folder, "MapID": record["MapID"], "Suits": record["Suits"],
                     "WinRate": record["WinRate"], "Plays": record["Plays"],
                     "SolutionLength": record["SolutionLength"],
                     "SolverNodes": record["SolverNodes"], "Rule": record["Rule"],
                     "Seed": record["Seed"], "Candidate": record["Candidate"]}
            if record["MapID"] in tier_of:
                entry["Tier"] = tier_of[record["MapID"]]
            deals.append(entry)

    data = os.path.join(args.content, "Data")
    os.makedirs(data, exist_ok=True)
    manifest = {
        "Generator": "scripts/generate-deals.sh",
        "Rule": "restricted: every deal proven with dealing only onto full piles, so it is "
                "winnable with either dealing setting",
        "TierBands": {"Type1": bands[1], "Type2": bands[2]},
        "DailyRhythm": [{"DayOfYearMod7": i, "Suits": s, "Tier": t}
                        for i, (s, t) in enumerate(RHYTHM)],
        "TotalMapType4": len(records["Type4"]),
        "Deals": deals,
    }
    write_json(os.path.join(data, "manifest.json"), json.dumps(manifest, indent=1) + "\n")

    config_dir = os.path.join(args.content, "config")
    os.makedirs(config_dir, exist_ok=True)
    new_deal_path = os.path.join(config_dir, "new_deal.json")
    config = {}
    try:
        with open(new_deal_path, encoding="utf-8") as existing:
            config = json.load(existing)
    except (OSError, json.JSONDecodeError) as error:
        print(f"assemble-deals: {new_deal_path} not read ({error}); writing it afresh",
              file=sys.stderr)
    config.update(tier_lists)
    config["TotalMapType4"] = max(1, len(records["Type4"]))
    config.setdefault("CurrentWinRate", 1)
    write_json(new_deal_path, table_text(config))
    if len(table) == 366:
        write_json(os.path.join(config_dir, "daily_challenge.json"),
                   table_text({"ListMapDataChallenge": table}))
    else:
        print("assemble-deals: daily table incomplete, daily_challenge.json left as it is",
              file=sys.stderr)
    print(f"assemble-deals: {len(deals)} deals, Type4 {len(records['Type4'])}, "
          f"daily rows {len(table)}")


if __name__ == "__main__":
    main()
