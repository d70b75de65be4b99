#!/usr/bin/env python3
"""Authors the Snow location's level scenes, content/scenes/Snow_1.json ... Snow_5.json.

Each Snow scene shares the level scenes' frame with the Desert scene of the same number (player,
camera, HUD, panels, win screen, pools, light) and carries its own ground: an ice field between
rock ridges with flanking lanes behind them, low and tall covers (the enemies' turned toward the
player), ice blocks and fuel drums, and one level object of the Peaks region with its waves,
patrols, spots, scripted advances and view volumes. The catalogue is the whole game's; only
Snow/Peaks level N points at this scene's level object.

Run from the repository root after changing a Desert scene's frame or this layout:
    tools/levels/author_snow.py && build/default/app/redoubt level check Snow_1 Snow_2 Snow_3 Snow_4 Snow_5
"""
import copy
import json
import os
import re

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
SCENES = os.path.join(ROOT, "content", "scenes")

# Geometry of the Desert frame that each Snow scene replaces with its own.
DESERT_GROUND = re.compile(r"^(Floor|Wall_.*|Cover_.*|Crates|Ruin|Drum_.*)$")

# Per level: rewards (the Peaks are the hard region), the enemies' spots A to E as (x, z, tall) with
# a cover each (a low one just in front of its spot, toward the player; a tall one beside it, the
# spot at its left end as the enemy faces the player), ice blocks and rock ridges as (name, x, z,
# sx, sz, height) with the flanking lanes between the ridges and the walls, drums as (name, x, z),
# and the waves added after the frame's own (template waves at the last stand).
LEVELS = {
    1: dict(xp=60, win=600, kill=30, chest=600,
            spots=dict(A=(-5, 5.8, False), B=(2.25, 7.8, True), C=(5, 5.8, False), D=(-9, 9.8, False), E=(9, 9.8, False)),
            blocks=[("Ice_Block", 12, -2, 3, 3, 2), ("Rock_Ridge_West", -15.5, 6, 1.5, 8, 2.5),
                    ("Rock_Ridge_East", 15.5, 6, 1.5, 8, 2.5)],
            drums=[("Drum_Centre", 2.5, 4), ("Drum_Left", -8, 8.5), ("Drum_Right", 11, 11.5)],
            extra_waves=[]),
    2: dict(xp=65, win=650, kill=32, chest=650,
            spots=dict(A=(-4, 5.8, False), B=(3, 7.8, True), C=(5.5, 5.8, False), D=(-10, 9.8, False), E=(11, 9.8, True)),
            blocks=[("Ice_Block", -12, -1, 3, 3, 2), ("Rock_Ridge_West", -16, 7, 1.5, 9, 2.5),
                    ("Rock_Ridge_East", 16, 7, 1.5, 9, 2.5)],
            drums=[("Drum_Centre", 1, 4.5), ("Drum_Left", -9, 8), ("Drum_Right", 8, 10.5)],
            extra_waves=[[("Enemy_Sniper", 1, "D", "Sniper"), ("Enemy_Rifle", 3, "E", "Rifle")]]),
    3: dict(xp=70, win=700, kill=34, chest=700,
            spots=dict(A=(-3.75, 5.8, True), B=(0, 7.8, False), C=(6, 5.8, False), D=(-6.75, 9.8, True), E=(9, 9.8, False)),
            blocks=[("Ice_Block", 9.5, 1, 3, 3, 2), ("Rock_Ridge_West", -15.5, 5, 1.5, 8, 2.5),
                    ("Rock_Ridge_East", 15.5, 5, 1.5, 8, 2.5)],
            drums=[("Drum_Centre", 1.5, 3), ("Drum_Left", -8, 7.5), ("Drum_Right", 7.5, 11)],
            # No graph-AI soldiers here yet: behind its tall covers they outlast the autopilot.
            soldiers=True,
            extra_waves=[]),
    4: dict(xp=75, win=750, kill=36, chest=750,
            # C low: a tall cover there hid the flank's tall cover E from the player's forward covers,
            # and whoever fought from beside E outlasted his aim.
            spots=dict(A=(-5, 5.8, False), B=(0, 7.8, False), C=(7.25, 5.8, False), D=(-10, 9.8, False), E=(11, 9.8, True)),
            blocks=[("Ice_Block", 12.5, 2, 3, 3, 2), ("Rock_Ridge_West", -16, 6, 1.5, 8, 2.5),
                    ("Rock_Ridge_East", 16, 6, 1.5, 8, 2.5)],
            drums=[("Drum_Centre", 1.5, 3.5), ("Drum_Left", -8, 7.5), ("Drum_Right", 6, 10.5)],
            # One guard only, on the left: the right-hand one, engaging from beside the flank's
            # cover, could outlast the player's aim for good.
            drop_guards=["Guard_Right"],
            # No graph-AI soldiers here yet: beside its tall covers they outlast the autopilot.
            soldiers=True,
            extra_waves=[]),
    5: dict(xp=90, win=900, kill=40, chest=900,
            # D out on the left: its cover shields the soldier from the player's start, not from the
            # right-hand forward cover he advances to while the soldiers come in; the soldier, on
            # that side, takes it first and has to change cover once the player is there.
            spots=dict(A=(-4, 5.8, False), B=(2.25, 7.8, True), C=(4, 5.8, False), D=(-13.5, 7.8, False), E=(11, 9.8, True)),
            soldiers_at=dict(Soldier=(-12, 12, [(-14, 12.5), (-9, 13)])),
            blocks=[("Ice_Block", 12.5, 3, 3, 3, 2), ("Rock_Ridge_West", -16, 6, 1.5, 9, 2.5),
                    ("Rock_Ridge_East", 16, 6, 1.5, 9, 2.5)],
            drums=[("Drum_Centre", 1.5, 3), ("Drum_Left", -8, 7.5), ("Drum_Right", 9, 11.5)],
            extra_waves=[[("Enemy_Shotgun", 2, "B", "ShotGun"), ("Enemy_Sniper", 3, "E", "Sniper"),
                          ("Enemy_Rifle", 1, "D", "Rifle")]]),
}


def walk(objects):
    for o in objects:
        yield o
        yield from walk(o.get("children", []))


def component(obj, kind):
    for c in obj.get("components", []):
        if c["type"] == kind:
            return c
    return None


def rename_ids(node, old, new):
    """Every id and reference starting with `old` (d1_) starts with `new` (s0_)."""
    if isinstance(node, dict):
        for k, v in list(node.items()):
            if k in ("id", "ref") and isinstance(v, str) and v.startswith(old):
                node[k] = new + v[len(old):]
            else:
                rename_ids(v, old, new)
    elif isinstance(node, list):
        for v in node:
            rename_ids(v, old, new)


def box(name, pos, size, layer=0, center=None, extra=()):
    fields = {"size": size}
    if center is not None:
        fields["center"] = center
    return {"name": name, "layer": layer, "position": pos,
            "components": [{"type": "BoxCollider", "fields": fields}, *extra]}


# Search zones of every Snow level as (name, centre (x, z), size (x, z)).
SEARCH_ZONES = [("Search_Field", (0, 2.5), (16, 3)), ("Search_Rear", (0, 13.5), (20, 4))]


def ground(n, frame_cover, frame_drum):
    """The ice field: floor and walls, the player's side as in the frame, the enemy side per level."""
    L = LEVELS[n]
    out = [box("Floor", [0, -0.1, 0], [44, 0.2, 44])]
    for name, pos, size in [("Wall_North", [0, 1.5, 22.0], [44, 3, 1]), ("Wall_South", [0, 1.5, -22.0], [44, 3, 1]),
                            ("Wall_East", [22.0, 1.5, 0], [1, 3, 44]), ("Wall_West", [-22.0, 1.5, 0], [1, 3, 44])]:
        out.append(box(name, pos, size))
    impact = copy.deepcopy(component(frame_cover, "ImpactInteractable"))

    def cover(name, x, z, tall, facing_player):
        size = [1.5, 2, 0.5] if tall else [2.0, 1, 0.5]
        center = [0, 1.0, 0] if tall else [0, 0.5, 0]
        o = box(name, [x, 0, z], size, 8, center,
                [{"type": "Cover", "fields": {"Size": size, "Center": center}}, copy.deepcopy(impact)])
        o["components"].insert(0, o["components"].pop(1))
        if facing_player:
            # Its users hide on the far side: the side facing the player is the threat's.
            o["rotation"] = [0, 180, 0]
        return o

    # The player's side keeps the frame's places: the advances' paths are walked between them.
    out += [cover("Cover_Low_PlayerLeft", -4, -7, False, False), cover("Cover_Low_PlayerRight", 4, -7, False, False),
            cover("Cover_Tall_Player", -6, -4, True, False)]
    for letter, (x, z, tall) in sorted(L["spots"].items()):
        if tall:
            out.append(cover("Cover_Tall_" + letter, x - 2.25, z - 0.8, True, True))
        else:
            out.append(cover("Cover_Low_" + letter, x, z - 0.8, False, True))
    for name, x in (("Cover_Low_Forward_First", 2.5), ("Cover_Low_Forward_Second", -2.5)):
        out.append(cover(name, x, -0.5, False, False))
    # Places to search for a player who went out of sight, beside the covers' open ends the search
    # cache takes on its own: the open ice between the two sides and the enemies' rear, both in the
    # player's view. None behind the player or in the flank lanes behind the ridges, where a soldier
    # searching would be out of his sight for good.
    for name, (x, z), (sx, sz) in SEARCH_ZONES:
        out.append({"name": name, "layer": 11, "position": [x, 0.5, z], "components": [
            {"type": "BoxCollider", "fields": {"size": [sx, 1, sz], "isTrigger": True}},
            {"type": "SearchZone"}]})
    for name, x, z, sx, sz, h in L["blocks"]:
        out.append(box(name, [x, h / 2, z], [sx, h, sz], extra=[copy.deepcopy(impact)]))
    for i, (name, x, z) in enumerate(L["drums"]):
        d = copy.deepcopy(frame_drum)
        d["name"] = name
        d["id"] = "drum%d" % (i + 1)
        d["position"] = [x, 0.5, z]
        out.append(d)
    return out


# The graph-AI soldiers of each level's scene wave: (name, brain, x, z, patrol points as (x, z)).
SOLDIERS = [("Soldier", "soldier", -3, 13.5, [(-6, 13.5), (0, 14)]),
            ("Sniper", "sniper", 4, 14.5, [(6, 14.5), (2, 15)]),
            ("Rusher", "rusher", -1, 12.5, [(-4, 12.5), (3, 13)])]


# The soldiers' fire: a waypoint enemy's damage a round, and the aim a little wider than the kit
# character's (they fire in long bursts and take cover well; the player must be able to outlast
# three of them beside the waves' waypoint enemies). The rusher's butt stroke.
SOLDIER_DAMAGE = 5
SOLDIER_AIM_ERROR = 4
BUTT_DAMAGE = 15


def soldier(name, brain, x, z, patrol):
    """A graph-AI soldier as a scene enemy: the kit character the AI drives (AI_Soldier's parts) with
    the game's health in front of it (hit zones damage it; its death counts for the level, leaves the
    aim assistance and brings the character down), its floating bar and its patrol."""
    kit = json.load(open(os.path.join(ROOT, "content", "templates", "AI_Soldier.json")))
    ident = "s0_" + name.lower()
    o = copy.deepcopy(kit)
    rename_ids(o, "soldier", ident)
    o.update(name=name, id=ident, layer=12, active=False, position=[x, 0, z], rotation=[0, 180, 0])
    rifle = {"ref": ident + "_rifle"}
    # The rusher strikes with the butt of its rifle within reach: the rifle's melee part.
    weapon = {"Gun": rifle, "RightMelee": {"ref": ident + "_butt"}} if brain == "rusher" else {"Gun": rifle}
    for c in o["components"]:
        if c["type"] == "AIController":
            c["fields"]["Brain"] = brain
            c["fields"]["AimError"] = SOLDIER_AIM_ERROR
        if c["type"] == "CharacterHealth":
            # The soldier lives and dies by the game's health below: hit zones damage that one, and its
            # death brings this one down. This one is deep so that what strikes the body directly (a
            # guard's stray bullet, a missile) cannot down the character while the level still counts
            # it among the living.
            c["id"] = ident + "_kit"
            c["fields"].update(Health=100000, MaxHealth=100000)
        if c["type"] == "CharacterMotor":
            c["fields"]["Weapon"] = copy.deepcopy(weapon)
        if c["type"] == "CharacterInventory":
            c["fields"]["Weapons"] = [copy.deepcopy(weapon)]
    for child in o["children"]:
        if child["name"] == "Head":
            child.update(id=ident + "_head", layer=12)
        gun = component(child, "Gun")
        if gun:
            # Enough rounds for a whole level of fighting: a soldier with an empty rifle would hide
            # behind its cover for good.
            gun["fields"]["TotalBulletCount"] = 3000
            gun["fields"]["Damage"] = SOLDIER_DAMAGE
    if brain == "rusher":
        o["children"].append({"name": "RifleButt", "position": [0.25, 1.3, 0.5], "components": [
            {"type": "BaseMelee", "id": ident + "_butt",
             "fields": {"Type": "RifleMelee", "Kind": "Rifle", "Damage": BUTT_DAMAGE, "Reach": 1.4}}]})
    o["children"].append({"name": "Spine", "id": ident + "_spine", "position": [0, 1.3, 0]})
    o["components"] += [
        # A little less than a waypoint enemy's 200: the soldiers take cover and flank, so they are
        # hit less often.
        {"type": "Character_Health", "id": ident + "_health", "fields": {
            "Health": 140, "MaxHealth": 140,
            "onDieEvent": [
                {"target": {"ref": ident}, "component": "Enemy", "method": "TuorialDie"},
                {"target": {"ref": ident + "_kit"}, "method": "Deal", "arg": 1000000},
                {"target": {"ref": ident}, "component": "CapsuleCollider", "method": "SetEnabled", "arg": False},
                {"target": {"ref": ident + "_head"}, "component": "SphereCollider", "method": "SetEnabled",
                 "arg": False}]}},
        {"type": "Enemy", "fields": {"IsAlive": True, "aimPoint": {"ref": ident + "_spine"}}},
        {"type": "HealthBar", "fields": {
            "healthLink": {"targetScript": {"ref": ident + "_health"}, "fieldName": "Health"},
            "HealthbarPrefab": {"template": "HealthBar_Enemy"}, "yOffset": 2.1, "keepSize": True, "scale": 14}},
        {"type": "WaypointList", "fields": {"Points": [
            {"Position": [px, 0, pz], "Run": False, "Pause": 1.5} for px, pz in patrol]}},
    ]
    return o


def template_wave(n, wave_no, enemies):
    return {
        "spawnFromPrefab": True, "releaseWait": 1.5,
        "enemyClassificationObjects": [{
            "enemyPrefab": [{"template": t}], "instantiatePosition": {"ref": "s0_spawn%d" % spawn},
            "initialPoint": {"ref": "s0_spot" + spot}, "onReachState": "LowCover",
            "toShiftStates": ["Move", "Crouched", "LowCover"], "WeapontType": weapon,
            "minBurstSequences": 2, "usekIk": True} for t, spawn, spot, weapon in enemies],
        "thisWayPointManger": {"ref": "s0_spots"}, "isFinalWave": True, "Delay": True, "delaytime": 2.0,
        "OnWaveEnd": [{"target": {"ref": "gm"}, "method": "SendFireBaseEvent", "arg": "Snow_%d_Wave_%d" % (n, wave_no)}],
    }


def author(n):
    frame = json.load(open(os.path.join(SCENES, "Desert_%d.json" % n)))
    L = LEVELS[n]
    objects = frame["objects"]
    canyon = next(o for o in objects if o.get("id") == "d1_level")
    frame_cover = next(o for o in objects if o["name"] == "Cover_Low_PlayerLeft")
    frame_drum = next(o for o in objects if o["name"] == "Drum_Centre")

    # The level object: the frame's second region's level, as the Peaks level of this number.
    level = copy.deepcopy(canyon)
    rename_ids(level, "d1_", "s0_")
    level["id"] = "s0_level"
    level["name"] = "Peaks_Level_%d" % n
    manager = component(level, "LevelManager")["fields"]
    manager["LevelSceneName"] = "Snow_%d" % n
    manager.update(XpPoints=L["xp"], WinReward=L["win"], KillReward=L["kill"], ChestReward=L["chest"])
    for o in walk([level]):
        spot = o["name"][len("Spot_"):] if o["name"].startswith("Spot_") else None
        if spot in L["spots"]:
            x, z, tall = L["spots"][spot]
            o["position"] = [x, 0, z]
            fields = component(o, "TargetSpot").setdefault("fields", {})
            fields.update(IsUseMyRotation=True, IsHighCover=tall, IsLeftCover=tall)
    waves = manager["waves"]
    # The graph-AI soldiers join the level's scene wave.
    scene_wave = next(w for w in waves if not w.get("spawnFromPrefab", True))
    for name, brain, x, z, patrol in SOLDIERS if L.get("soldiers", True) else []:
        x, z, patrol = L.get("soldiers_at", {}).get(name, (x, z, patrol))
        level["children"].append(soldier(name, brain, x, z, patrol))
        scene_wave["enemiesToEnable"].append({"ref": "s0_" + name.lower()})
    scene_wave["enemyCount"] = len(scene_wave["enemiesToEnable"])
    for extra in L["extra_waves"]:
        waves[-1]["isFinalWave"] = False
        waves.append(template_wave(n, len(waves) + 1, extra))
    for i, w in enumerate(waves):
        for call in w.get("OnWaveEnd", []):
            if call["method"] == "SendFireBaseEvent":
                call["arg"] = "Snow_%d_Wave_%d" % (n, i + 1)
    for o in walk([level]):
        if o["name"].startswith("d1_guard"):
            o["name"] = {"L": "Guard_Left", "R": "Guard_Right"}.get(o["name"][len("d1_guard"):], "Guard")
    for name in L.get("drop_guards", []):
        guard = next(o for o in level["children"] if o["name"] == name)
        level["children"].remove(guard)
        for w in waves:
            if not w.get("spawnFromPrefab", True):
                w["enemiesToEnable"] = [r for r in w["enemiesToEnable"] if r["ref"] != guard["id"]]
                w["enemyCount"] = len(w["enemiesToEnable"])
    text = json.dumps(level).replace("EnemySkinDesert", "EnemySkinSnow")
    level = json.loads(text)

    out = []
    for o in objects:
        if o.get("id") in ("d0_level", "d1_level") or DESERT_GROUND.match(o["name"]):
            continue
        out.append(copy.deepcopy(o))
    player = next(o for o in out if o.get("id") == "player")
    # The soldiers' side sees the player as a combat participant of side 0.
    player["components"].append({"type": "BaseActor", "fields": {"Side": 0}})
    gm_object = out[0]
    gm = component(gm_object, "GameManager")["fields"]
    gm["levelEneviornmentName"] = "Snow"
    gm.pop("Currentbriefcase", None)
    for loc in gm["locations"]:
        for region in loc["regions"]:
            for lv in region["levels"]:
                lv["levelObject"] = None
        if loc["locationName"] == "Snow":
            loc["LocationBgSound"] = "music_snow"
            loc["regions"][0]["levels"][n - 1]["levelObject"] = {"ref": "s0_level"}
    scene = {"name": "Snow_%d" % n, "navigation": frame["navigation"],
             "objects": [gm_object] + ground(n, frame_cover, frame_drum) + out[1:] + [level]}
    # The frame's sun and lights stay last, as in the frame.
    with open(os.path.join(SCENES, "Snow_%d.json" % n), "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    for n in LEVELS:
        author(n)
