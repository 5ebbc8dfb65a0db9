#!/usr/bin/env python3
"""Writes the game's 25 level sources (level-NN.txt).

Level n = 5 * group + stage lies on its group's terrain. Each level is
drawn by a seeded generator from the parameters of its place: the group
sets the length and how close the hazards come (more per screen, tighter
timing), the stage picks which hazards appear and how many. Each lane is
a row of features (gaps, deadly zones, blocks, runs of hazards close
together, ledges, walkers, throwers, the flyer) with items in the safe
stretches between them and on the ledges; the two lanes are drawn from
seeds of their own. Every level holds exactly fifteen items.

Run from anywhere: python3 tools/content/game/levels/make_levels.py; then
build and replan the solutions (README.md, "Levels").
"""
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
TERRAINS = ["fields", "dunes", "caves", "mountains", "beach"]
# Terrains whose pack has the bird (flyer) and landscape pieces.
HAS_BIRD = {1, 3, 4}
HAS_LANDSCAPE = {0, 1, 2}
HAS_LANDSCAPE_B = {1, 2}
CELL = 16  # pixels
# The width in pixels of a landscape piece by variant, drawn from its
# column's left edge: 0 and 2 a flower, 1 a bush three cells wide. Every
# terrain and both layers draw the same art (landscapeSprites in
# ../src/PlayArt.cpp). The play view draws the far layer, the front layer
# (landscape-b), the map's tiles, the landscape pieces, then the barriers
# and runners: a landscape piece can hide a block or a deadly zone, a
# landscape-b piece nothing. Pieces of both layers are kept off the
# hazards all the same (the content checker measures the built sprites
# and refuses a piece over or beside one), so that no hazard stands
# against scenery that blurs its outline.
PIECE_PIXELS = [13, 45, 13]
# Plain ground kept between a landscape piece and a hazard (a gap, a
# deadly zone, a block, a walker, a thrower's roof), so that the hazard's
# outline and a gap's edge stand clear of the scenery on both layers.
SCENERY_MARGIN = 1
ITEMS = 15
LEDGE_HEIGHT = 2  # cells: a jump from the ground reaches it, 45 pixels up
# A runner stands 30 pixels high and a jump rises 45: a piece whose bottom
# edge stands OUT_OF_REACH cells (80 pixels) above the ground is out of a
# ground jump's reach and within that of a jump from a ledge.
OUT_OF_REACH = LEDGE_HEIGHT + 3
# Each view shows its lane whole, lane b in the upper view on screen,
# whose top rows the top bar (the lives and the item counter) covers: 24
# pixels, as the content checker measures it on the HUD's art. A piece in
# lane b's air keeps BAR_CELLS cells of the lane's top free, so that all
# of it (a bat's bomb, 24 pixels high, the tallest) shows below the bar.
BAR_CELLS = 2
START = 2
# Plain ground before a lane's first feature: the runners set off at
# 5 pixels a 40 ms frame, so 30 columns give a new player more than three
# seconds to see the level before the first jump is needed.
RUN_IN = 30
# Every map is 20 rows high: the play scene shows each lane in a view of
# 160 pixels, half the game area, the upper runner's controls in the
# upper view and the lower runner's in the lower. A map of fewer rows
# leaves part of the screen bare and a runner's controls over the other
# runner's view, which the content checker refuses.
ROWS = 20

# The first two lands leave every tap of a solution a window of ten frames
# (eight on the second; docs/content.md, "Tap windows"): they hold no
# deadly zone on the ground
# and no block two cells high, which a jump clears in about six frames
# only; their runs of hazards lie further apart, a bat hangs over a roof
# (ROOFED) and no flyer dives, whose dives a jump passes in about four
# frames. From group TIGHT on they come as drawn.
TIGHT = 2
# A bat's bombs, which burn where they land, leave a jump past them about
# five frames: up to group ROOFED a bat hangs over a ledge that takes its
# bombs, from there on over a gap. A bat throws a bomb as it comes into
# view and every 26 frames after, and a runner reaches it three frames
# after its second throw: from BAT_HEIGHT cells that bomb is still above
# a jump's top. Lane b's view shows no row that high below the top bar:
# there a bat hangs lower, over a roof in every land.
ROOFED = 3
BAT_HEIGHT = 6
# The flyer's dives follow from where it starts: from a cell lower than a
# bat they leave 4-5 no way through.
FLYER_HEIGHT = 6
# Columns from one hazard of a run to the next, by group: a landing, a
# stretch of ground and a take-off, shorter land by land.
RUN_ROOM = [12, 10, 6, 6, 6]

# The first level: where its ledges stand and its items on the ground lie
# in each lane, clear of the jumps onto the ledges.
FIRST_LEDGES = [(34, 56), (38, 60)]
FIRST_LEDGE_WIDTH = 8
FIRST_GROUND_ITEMS = [(8, 15, 22), (12, 19, 26, 76)]

# What each stage brings, on top of what every stage has (gaps, deadly
# zones, ledges): 0 blocks, 1 blocks and a ledge to drop from, 2 runs of
# hazards close together, 3 walkers and a life, 4 throwers and the flyer.
STAGE_FEATURES = [
    ["gap", "spikes", "ledge", "block", "gap"],
    ["block", "gap", "drop", "spikes", "ledge", "block", "run"],
    ["gap", "run", "spikes", "ledge", "run", "block"],
    ["walker", "gap", "ledge-walker", "spikes", "run", "block", "walker"],
    ["thrower", "gap", "ledge", "run", "thrower", "block"],
]


class Lane:
    """One lane's pieces and the columns where items may stand."""

    def __init__(self, columns, rows, upper):
        self.columns = columns
        # The most cells above the ground at which a piece one cell high
        # (its position is its bottom edge) lies whole in its lane's view,
        # in the upper lane (b) below the top bar.
        self.headroom = rows // 2 - 3 - (BAR_CELLS if upper else 0)
        self.gaps = []
        self.pieces = []
        self.spots = []  # (column, height) an item may take
        self.taken = set()  # columns whose ground a hazard takes
        self.must = set()  # ground spots that only a drop reaches

    def add(self, *words):
        self.pieces.append(" ".join(str(w) for w in words))

    def gap(self, column, width):
        self.gaps.append((column, width))
        self.taken.update(range(column, column + width))

    def lines(self):
        out, at = [], 0
        for column, width in sorted(self.gaps):
            if column > at:
                out.append(f"ground {at} {column}")
            at = column + width
        out.append(f"ground {at} {self.columns}")
        return out + self.pieces


def place(lane, kind, x, rng, g):
    """Puts a feature at column x; returns the column after it and the
    columns an item may stand on beside it (the feature's own spots go into
    lane.spots)."""
    hard = g + 1
    if kind == "gap" or (kind == "spikes" and g < TIGHT):
        # Three cells leave a narrower take-off window: only from group
        # TIGHT on, and not on the busiest terrain, whose hazards already
        # come closest.
        width = 2 + (rng.random() < 0.2 * hard and TIGHT <= g < 4)
        lane.gap(x, width)
        return x + width
    if kind == "spikes":
        # One cell: a deadly zone stands 15 pixels high, so that a jump
        # clears a wider one only in a frame or two.
        width = 1
        lane.add("spikes", x, width)
        lane.taken.update(range(x, x + width))
        return x + width
    if kind == "block":
        # Two cells high or two wide, not both: a jump rises 45 pixels.
        width, height = rng.choice([(1, 1), (1, 2), (2, 1)] if g >= TIGHT else [(1, 1), (2, 1)])
        lane.add("block", x, width, height)
        lane.taken.update(range(x, x + width))
        return x + width
    if kind == "run":
        # Hazards close together: each landing has only a few frames of
        # ground before the next take-off.
        at = x
        for i in range(2 + (g >= 2) + (g >= 4)):
            if at > lane.columns - 20:
                break
            if i:
                at += RUN_ROOM[g] + rng.randrange(2)
            if rng.random() < 0.5 or g < TIGHT:
                lane.gap(at, 2)
                at += 2
            else:
                lane.add("spikes", at, 1)
                lane.taken.add(at)
                at += 1
        return at
    if kind in ("ledge", "ledge-walker", "drop"):
        width = 8 + rng.randrange(3) if kind != "drop" else 12
        lane.add("ledge", x, width, LEDGE_HEIGHT)
        if kind == "drop":
            # Items on the ledge's first part, items under its last part:
            # a runner that jumps on takes the first, one that drops
            # through takes the second, and only one that does both takes
            # them all.
            lane.spots += [(x + 2, LEDGE_HEIGHT), (x + 4, LEDGE_HEIGHT)]
            lane.spots += [(x + 9, 0), (x + 11, 0)]
            lane.must.update([(x + 9, 0), (x + 11, 0)])
        else:
            lane.spots += [(x + 2, LEDGE_HEIGHT), (x + width - 3, LEDGE_HEIGHT)]
            # A hazard above: spikes that only a jump from the ledge meets.
            lane.add("barrier", "spikes", 6, x + width // 2, OUT_OF_REACH)
        if kind == "ledge-walker":
            # A hazard below: a walker under the ledge's far end.
            lane.add("barrier", "hedgehog", 3, x + width - 2)
            lane.taken.update(range(x, x + width))
        return x + width
    if kind == "walker":
        lane.add("barrier", "hedgehog", 3, x)
        lane.taken.add(x)
        return x + 1
    if kind == "thrower":
        height = min(BAT_HEIGHT, lane.headroom)
        if g < ROOFED or height < BAT_HEIGHT:
            # A roof: the bombs burn on a ledge over the runner's way.
            lane.add("ledge", x, 9, LEDGE_HEIGHT)
            lane.taken.update(range(x, x + 9))
            x += 4
        else:
            lane.gap(x - 1, 2)
        lane.add("barrier", "bat", 5, x, height)
        # A bat's five bombs take sprite room that the map gives per
        # barrier: floating spikes beside every bat keep the level within it.
        lane.add("barrier", "spikes", 6, x + 6, height)
        lane.taken.update(range(x - 2, x + 3))
        return x + 2
    raise ValueError(kind)


def build_lane(lane, rng, g, stage, features, first):
    """Features in a shuffled order, spaced tighter on later groups, with
    the safe stretches between them as item spots."""
    # Nine cells at the least: a landing, room for an item, a take-off.
    low = max(9, 14 - g - stage // 2)
    spacing = (low, max(low + 1, 20 - 2 * g - stage))
    x = first
    order = features[:]
    rng.shuffle(order)
    # Repeat the stage's features until the lane is full.
    i = 0
    while True:
        kind = order[i % len(order)]
        if i >= len(order) and kind in ("drop",):
            kind = "ledge"
        width_left = lane.columns - x
        if width_left < 30:
            break
        if kind == "walker" and g == 0:
            # A walker met on the ground leaves a jump about nine frames:
            # on the first land it walks under a ledge.
            kind = "ledge-walker"
        if kind in ("ledge", "ledge-walker", "drop"):
            x += 3  # room to land from the hazard before and jump on
        end = place(lane, kind, x, rng, g)
        stretch = rng.randrange(*spacing)
        if kind == "thrower" and g == 4:
            # Two bats' bombs at once leave no way through on the busiest
            # terrain.
            stretch = max(stretch, 14)
        # Items in the stretch after the feature, clear of the jump arcs.
        for c in range(end + 4, end + stretch - 4, 4):
            lane.spots.append((c, 0))
        x = end + stretch
        i += 1
    # The last stretch to the map's end.
    for c in range(x + 2, lane.columns - 4, 5):
        lane.spots.append((c, 0))


def piece_columns(variant, column):
    """The columns a landscape piece at `column` draws over."""
    left = column * CELL
    return range(left // CELL, (left + PIECE_PIXELS[variant] - 1) // CELL + 1)


def clear_of_hazards(lane, variant, column):
    """Whether a landscape piece stands clear of every hazard: none of the
    columns it draws over, nor SCENERY_MARGIN columns either side, is taken
    by a hazard."""
    drawn = piece_columns(variant, column)
    near = range(drawn.start - SCENERY_MARGIN, drawn.stop + SCENERY_MARGIN)
    return lane.taken.isdisjoint(near)


def decorate(g, lanes, columns):
    """Landscape pieces on the ground of the terrains that have them, on
    both layers, each clear of the hazards over its whole width."""
    if g in HAS_LANDSCAPE:
        for i, column in enumerate(range(6, columns - 4, 13)):
            lane = lanes[i % 2]
            if clear_of_hazards(lane, i % 3, column):
                lane.add("landscape", i % 3, column)
    if g in HAS_LANDSCAPE_B:
        for i, column in enumerate(range(11, columns - 4, 17)):
            lane = lanes[(i + 1) % 2]
            if clear_of_hazards(lane, (i + 1) % 3, column):
                lane.add("landscape-b", (i + 1) % 3, column)


def choose_items(rng, lanes):
    """Fifteen items: every ledge and drop spot, then ground spots spread
    over both lanes."""
    raised = [(k, s) for k, lane in enumerate(lanes) for s in lane.spots if s[1] > 0]
    drop = [(k, s) for k, lane in enumerate(lanes) for s in lane.spots if s[1] == 0 and s in lane.must]
    ground = [(k, s) for k, lane in enumerate(lanes) for s in lane.spots if s[1] == 0 and s not in lane.must]
    chosen = raised + drop
    rng.shuffle(ground)
    chosen += ground[: max(0, ITEMS - len(chosen))]
    if len(chosen) < ITEMS:
        raise ValueError("too few item spots")
    chosen = chosen[:ITEMS]
    for k, (column, height) in sorted(chosen, key=lambda c: (c[0], c[1][0])):
        lanes[k].add("item", column, height) if height else lanes[k].add("item", column)


def level(n):
    g, stage = divmod(n, 5)
    rng = random.Random(1000 + 37 * n)
    columns = 110 + 30 * g + 15 * stage + (RUN_IN - 10) if n else 80
    rows = ROWS
    lanes = (Lane(columns, rows, False), Lane(columns, rows, True))
    if n == 0:
        # The first level teaches the jump: a run with no hazard, where
        # two ledges in each lane hold eight of the fifteen items. Without
        # a tap the runners gather the seven on the ground, one star; only
        # jumps of both runners onto their ledges gather all fifteen.
        for k, lane in enumerate(lanes):
            for x in FIRST_LEDGES[k]:
                lane.add("ledge", x, FIRST_LEDGE_WIDTH, LEDGE_HEIGHT)
                lane.spots += [(x + 2, LEDGE_HEIGHT), (x + FIRST_LEDGE_WIDTH - 3, LEDGE_HEIGHT)]
            lane.spots += [(c, 0) for c in FIRST_GROUND_ITEMS[k]]
        choose_items(rng, lanes)
        decorate(g, lanes, columns)
        return "ledges that hold items, no hazard", columns, rows, lanes
    features = STAGE_FEATURES[stage]
    for k, lane in enumerate(lanes):
        feats = [f for f in features if not (f == "drop" and k == 1)]
        if g in HAS_BIRD and g >= TIGHT and stage == 4 and k == 0:
            lane.add("barrier", "bird", 4, columns // 2 + rng.randrange(-10, 10), min(FLYER_HEIGHT, lane.headroom))
        build_lane(lane, rng, g, stage, feats, RUN_IN + 3 * k + rng.randrange(4))
        if stage == 3 and k == 0:
            # A life in place of the first item spot on the ground.
            spot = next(s for s in lane.spots if s[1] == 0)
            lane.spots.remove(spot)
            lane.add("life", spot[0])
    choose_items(rng, lanes)
    decorate(g, lanes, columns)
    titles = ["gaps, spikes and blocks", "blocks and a drop", "runs of hazards",
              "walkers and a life", "throwers" + (" and a flyer" if g in HAS_BIRD and g >= TIGHT else "")]
    return titles[stage], columns, rows, lanes


def write(n, title, columns, rows, lanes):
    text = [f"# level {n} (resource {2048 + n}): {TERRAINS[n // 5]}, stage {n % 5}: {title}",
            "# written by make_levels.py", f"level {n}", f"size {columns} {rows}", f"start {START}"]
    for name, lane in zip("ab", lanes):
        text.append(f"lane {name}")
        text.extend(lane.lines())
    with open(os.path.join(HERE, f"level-{n:02d}.txt"), "w") as f:
        f.write("\n".join(text) + "\n")


if __name__ == "__main__":
    for n in range(25):
        write(n, *level(n))
