#!/usr/bin/env python3
"""Writes the endless mission pool, the resource "MissionsSetup"
(data/resources/MissionsSetup.json):

    python3 tools/gen_missions_setup.py

from the repository root; the output is committed with the script.

The first-time missions are offered for world 0 on the very first start;
the pool fills every world slot after that. Every category is used at least
once, every mission carries a lock condition (empty unless it belongs to
certain worlds), and each id is unique, since a mission's stored state is
kept under keys that start with its id. Missions pay coins or experience
when the run they were completed in is left.
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scene_kit import ROOT, with_generated_note  # noqa: E402


def mission(mid, category, unit, text, kind, goal, reward="Exp", worlds=(), levels=()):
    start, step, cap = goal
    m = {"id": mid, "category": category, "type": kind, "description": text, "startGoalValue": start,
         "incrementGoalValue": step, "maxGoalValue": cap, "unit": unit, "rewardType": reward,
         "lockedBy": {"lockByWorld": list(worlds), "lockByVehicle": "None", "lockByMission": "None"}}
    if levels:
        m["playerLevelLock"] = [{"levelBounds": [lo, hi], "data": list(d)} for lo, hi, d in levels]
    return m


FIRST_TIME = [
    mission("DailyMissionrunfor_first", "RunFor", "Meters", "Drive For meters", "DriveForMetersMedium",
            (1000, 0, -1), "Coins"),
    mission("DailyMissiondestraff_first", "DestroyTraffic", "Times", "Destroy Traffic", "DestroyTraffic",
            (10, 0, -1), "Coins"),
    # The same mission a second time (twice as likely), under an id of its own.
    mission("DailyMissiondestraff_first_b", "DestroyTraffic", "Times", "Destroy Traffic", "DestroyTraffic",
            (10, 0, -1), "Coins"),
    mission("DailyMissionbonbigcoins_first", "CollectBigCoins", "Times", "Collect Special Money",
            "CollectSpecialCoins", (5, 0, -1), "Coins"),
]

POOL = [
    mission("DailyMissionRun", "RunFor", "Meters", "Run Meters", "DriveForMetersMedium", (3000, 500, 25000), "Coins",
            levels=[(5, 99, (4000, 500, 25000))]),
    mission("DailyMissionMileStone", "Milestone", "Times", "Pass Mile Stone", "MilestoneReached", (4, 1, 15)),
    mission("DailyMissionCoins", "CollectCoins", "Times", "Collect Coins", "CollectCoins", (50, 10, 400), "Coins"),
    mission("DailyMissionSpecialCOins", "CollectBigCoins", "Times", "Collect Special Coins", "CollectSpecialCoins",
            (12, 2, 100)),
    mission("DailyMissionRunInLane3", "CentralLaneFor", "Meters", "Drive in Central Lane", "CentralLaneMeters",
            (2000, 250, 18000)),
    mission("DailyMissionMoveInLane5", "LeftLaneFor", "Meters", "Drive for", "LeftLaneMeters", (2000, 250, 18000)),
    mission("DailyMissionMoveInLane3", "RightLaneFor", "Meters", "Drive for", "RightLaneMeters", (2000, 250, 18000),
            "Coins"),
    mission("DailyMissionDestroyCars", "DestroyTraffic", "Times", "Destroy Traffic", "DestroyTraffic", (30, 3, 250)),
    mission("DailyMissionDestoryInNitro", "DestroyCarsWithNitro", "Times", "Destroy in Nitro", "DestroyCarsWithNitro",
            (15, 3, 200)),
    mission("DailyMissionDesDestriyInNitro2", "DestroyCarsWithNitroWrongLane", "Times", "Destroy in Nitro Wrong Lane",
            "DestroyCarsWithNitroWrongLane", (8, 2, 150), worlds=(1,)),
    mission("DailyMissionDestroyPolice", "DestroyPolice", "Times", "Destroy Police Car", "DestroyPolice", (1, 1, 6),
            "Coins"),
    mission("DailyMissionAvoidRoadBlock", "AvoidBarriers", "Meters", "Drive Avoid Road Barrier", "AvoidBarriers",
            (3000, 250, 25000), worlds=(1, 2)),
    mission("DailyMissionReachBackwash4", "ReachCombo", "Times", "Reach Combo", "ReachCombo4", (1, 0, -1)),
    mission("DailyMissionReachBackwash5", "ReachCombo", "Times", "Reach Combo", "ReachCombo5", (1, 0, -1)),
    mission("DailyMissionReachBackwash6", "ReachCombo", "Times", "Reach Combo", "ReachCombo6", (1, 0, -1)),
    mission("DailyMissionReachBackwash7", "ReachCombo", "Times", "Reach Combo", "ReachCombo7", (1, 0, -1), "Coins"),
]


def main():
    ids = [m["id"] for m in FIRST_TIME + POOL]
    assert len(ids) == len(set(ids)), "two missions share an id"
    doc = with_generated_note({"format": "resource", "version": 1, "type": "MissionsSetup", "data": {
        "missions": POOL,
        "reachComboList": [m["id"] for m in POOL if m["category"] == "ReachCombo"],
        "firstTimeMissions": FIRST_TIME}})
    path = os.path.join(ROOT, "data", "resources", "MissionsSetup.json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")
    print("wrote data/resources/MissionsSetup.json")


if __name__ == "__main__":
    main()
