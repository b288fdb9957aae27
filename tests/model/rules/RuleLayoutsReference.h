#pragma once
// The rule frame layouts worked out in python3, apart from the arranger, as the reference of
// its property tests: written to a temporary file and run once over all cases.

// clang-format off
constexpr const char* kRuleLayoutsReference = R"PY(
# The rule frame layouts worked out independently of the arranger:
#   rule_layouts_reference.py INPUT OUTPUT
# INPUT: cases, each a line "case layout left top right bottom hgap vgap direction position"
# then one frame a line, "label left top right bottom". OUTPUT: for each case "ok" or
# "fail", then each frame's final bounds in the input's order (a failed layout leaves them
# where they were).
import functools
import sys

EPS = 1e-8


def le(a, b):
    return a <= b + EPS


def lt(a, b):
    return a < b - EPS


def gt(a, b):
    return a > b + EPS


def width(r):
    return r[2] - r[0]


def height(r):
    return r[3] - r[1]


def union(rects):
    return [min(r[0] for r in rects), min(r[1] for r in rects), max(r[2] for r in rects), max(r[3] for r in rects)]


def intersects(a, b):
    return lt(a[0], b[2]) and lt(b[0], a[2]) and lt(a[1], b[3]) and lt(b[1], a[3])


def by_name(frames):
    return sorted(frames, key=lambda f: f["label"].lower())


def by_top_left(frames):
    def less(a, b):
        ra, rb = a["bounds"], b["bounds"]
        if lt(abs(ra[1] - rb[1]), (height(ra) + height(rb)) / 2):
            return lt(ra[0], rb[0])
        return lt(ra[1], rb[1])

    def cmp(a, b):
        return -1 if less(a, b) else (1 if less(b, a) else 0)

    return sorted(frames, key=functools.cmp_to_key(cmp))


def detect_rows(frames):
    # Every record against every band, as the layouts define rows.
    u = union([f["bounds"] for f in frames])
    for f in frames:
        f["row"] = 0
    row = 1
    for f in frames:
        if f["row"]:
            continue
        h = height(f["bounds"])
        band = [u[0], f["bounds"][1] + h / 4, u[2], f["bounds"][1] + h / 4 + h / 2]
        for g in frames:
            if not g["row"] and intersects(g["bounds"], band):
                g["row"] = row
        if not f["row"]:
            f["row"] = row
        row += 1


def shift(frames, rect, position):
    if position < 1 or position > 9:
        return False
    u = union([f["bounds"] for f in frames])
    if not (gt(width(rect), 0) and gt(height(rect), 0) and gt(width(u), 0) and gt(height(u), 0)):
        return False
    if gt(width(u), width(rect)) or gt(height(u), height(rect)):
        return False
    dx, dy = width(rect) - width(u), height(rect) - height(u)
    if gt(dx, 0) or gt(dy, 0):
        sx = [0, dx / 2, dx][(position - 1) % 3]
        sy = [0, dy / 2, dy][(position - 1) // 3]
        for f in frames:
            b = f["bounds"]
            f["bounds"] = [b[0] + sx, b[1] + sy, b[2] + sx, b[3] + sy]
    return True


class Flow:
    def __init__(self, rect):
        self.x, self.y = rect[0], rect[1]
        self.prev = [0, 0, 0, 0]
        self.max_bottom = self.max_right = 0
        self.first = True

    def place(self, f, w, h):
        f["bounds"] = [self.x, self.y, self.x + w, self.y + h]
        self.prev = f["bounds"]
        if self.first or gt(f["bounds"][3], self.max_bottom):
            self.max_bottom = f["bounds"][3]
        if self.first or gt(f["bounds"][2], self.max_right):
            self.max_right = f["bounds"][2]
        self.first = False


def align_within(frames, rect, hgap, vgap, direction, position):
    order = by_name(frames)
    flow = Flow(rect)
    for i, f in enumerate(order):
        w, h = width(f["bounds"]), height(f["bounds"])
        if i and direction == "left-right":
            x = flow.x + width(flow.prev) + hgap
            if le(x + w, rect[2]):
                flow.x = x
            else:
                y = flow.max_bottom + vgap
                if not le(y + h, rect[3]):
                    return False
                flow.x, flow.y = rect[0], y
        elif i:
            y = flow.y + height(flow.prev) + vgap
            if le(y + h, rect[3]):
                flow.y = y
            else:
                x = flow.max_right + hgap
                if not le(x + w, rect[2]):
                    return False
                flow.x, flow.y = x, rect[1]
        flow.place(f, w, h)
    shift(frames, rect, position)
    return True


def keep_order(frames, rect, hgap, vgap, position, size=None):
    order = by_top_left(frames)
    detect_rows(order)
    flow = Flow(rect)
    current = 1
    for i, f in enumerate(order):
        w, h = size(f) if size else (width(f["bounds"]), height(f["bounds"]))
        if i and f["row"] == current:
            x = flow.x + width(flow.prev) + hgap
            if not le(x + w, rect[2]):
                return False
            flow.x = x
        elif i and f["row"] == current + 1:
            y = flow.max_bottom + vgap
            if not le(y + h, rect[3]):
                return False
            flow.x, flow.y = rect[0], y
            current += 1
        flow.place(f, w, h)
    if size is None:
        shift(frames, rect, position)
    return True


def fit_within(frames, rect, hgap, vgap):
    order = by_top_left(frames)
    detect_rows(order)
    rows = max(f["row"] for f in order)
    counts = [sum(1 for f in order if f["row"] == r) for r in range(1, rows + 1)]

    def size(f):
        n = counts[f["row"] - 1]
        w = width(rect) if n <= 1 else (width(rect) - hgap * (n - 1)) / n
        h = height(rect) if rows <= 1 else (height(rect) - vgap * (rows - 1)) / rows
        return w, h

    return keep_order(frames, rect, hgap, vgap, 1, size)


def position_within(frames, rect, position):
    u = union([f["bounds"] for f in frames])
    for f in frames:
        b = f["bounds"]
        dx, dy = rect[0] - u[0], rect[1] - u[1]
        f["bounds"] = [b[0] + dx, b[1] + dy, b[2] + dx, b[3] + dy]
    return shift(frames, rect, position)


def run(head, rows):
    layout, rect = head[0], [float(v) for v in head[1:5]]
    hgap, vgap, direction, position = float(head[5]), float(head[6]), head[7], int(head[8])
    frames = [{"label": l[0], "bounds": [float(v) for v in l[1:5]]} for l in rows]
    before = [list(f["bounds"]) for f in frames]
    if layout == "flow":
        ok = align_within(frames, rect, hgap, vgap, direction, position)
    elif layout == "keeporder":
        ok = keep_order(frames, rect, hgap, vgap, position)
    elif layout == "fit":
        ok = fit_within(frames, rect, hgap, vgap)
    else:
        ok = position_within(frames, rect, position)
    out = ["ok" if ok else "fail"]
    for f, old in zip(frames, before):
        b = f["bounds"] if ok else old
        out.append("%s %.10f %.10f %.10f %.10f" % (f["label"], b[0], b[1], b[2], b[3]))
    return out


def main():
    with open(sys.argv[1]) as source:
        lines = [line.split() for line in source if line.strip()]
    cases = []
    for line in lines:
        if line[0] == "case":
            cases.append((line[1:], []))
        else:
            cases[-1][1].append(line)
    with open(sys.argv[2], "w") as out:
        for head, rows in cases:
            out.write("\n".join(run(head, rows)) + "\n")


main()
)PY";
// clang-format on
