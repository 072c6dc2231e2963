# The terminal plan "map.png" and the fallback places feed "../maps.json", both from one
# description, terminal.json (run by make_sources.py with its helpers in scope): the
# building, security, gates, belts, the directory's places and the marks are drawn where
# the description puts them, and each place of the feed gets the position at which the
# map overlay's pin points into its box. plan_places.json records each box as drawn, for
# the tests that look for the pins on the screen.
import json

with open(os.path.join(HERE, "terminal.json"), encoding="utf-8") as f:
    TERMINAL = json.load(f)
PLAN_W, PLAN_H = TERMINAL["size"]

GATE_BLUE = BLUE
BELT_TEAL = "#0E7C7B"
KIND_FILL = {"gate": GATE_BLUE, "belt": BELT_TEAL, "food": "#A23B72", "shop": "#6A4C93",
             "service": "#2E7D32", "mark": "#455A64"}
FLOOR = MIST
APRON = "#D3DCE5"
BOX = {"gate": (64, 52), "belt": (52, 48), "place": (64, 52), "mark": (56, 48)}
# The pin points this far above its box's centre: the place's 90 x 90 tap area, which the
# overlay puts 25 units below the pin's tip, then covers the whole box.
PIN_ABOVE_CENTRE = 12


def pin_position(tip_x, tip_y):
    """The feed's (posX, posY) that puts the pin's tip on (tip_x, tip_y) of the plan.

    The overlay centres the plan at (W / 2.5, H / 4) from its inner area's centre and the
    pin, at scale 0.75, at (posX + w - 240, posY + 2h - 427) from it, w and h being the pin's
    scaled size; the pin glyph's tip lies at 94% of its height."""
    pin_w, pin_h = next((p[1], p[2]) for p in pictures if p[0] == "content/map_icon.png")
    w, h = pin_w * 0.75, pin_h * 0.75
    centre_x = tip_x - (PLAN_W / 2 - PLAN_W / 2.5)
    centre_y = tip_y - (0.94 - 0.5) * h - (PLAN_H / 2 - PLAN_H / 4)
    return round(centre_x - w + 240), round(centre_y - 2 * h + 427)


def rect_path(r, rx, fill, extra=""):
    x, y, w, h = r
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{rx}" fill="{fill}" {extra}/>'


def labelled_box(cx, cy, size, fill, label=None, glyph=None):
    w, h = size
    r = [cx - w / 2, cy - h / 2, w, h]
    body = rect_path(r, 10, fill, f'stroke="{CARD}" stroke-width="3"')
    if label is not None:
        body += text(cx, cy + 10, label, 28, CARD, 700)
    if glyph:
        k = (h - 14) / 100
        body += (f'<g transform="translate({cx - 50 * k:.1f} {cy - 50 * k:.1f}) scale({k:.3f})">'
                 f'{place_glyph(glyph, CARD, fill)}</g>')
    return body, r


def bridge(box, parts):
    """A jet bridge from a gate's box to the nearest building edge above or below it."""
    x, y, w, h = box
    cx = x + w / 2
    best = None
    for part in parts:
        px, py, pw, ph = part["rect"]
        if not px <= cx <= px + pw:
            continue
        for edge, start in ((py, y + h), (py + ph, y)):
            gap = edge - start if edge >= start else start - edge
            if best is None or gap < best[0]:
                best = (gap, min(edge, start), max(edge, start))
    if best is None:
        return ""
    return f'<rect x="{cx - 7}" y="{best[1]}" width="14" height="{best[2] - best[1]}" fill="{GREY}"/>'


def legend(rect):
    x, y, w, h = rect
    body = rect_path(rect, 14, CARD, f'stroke="{GREY}" stroke-width="2"')
    items = [("gate", "5", None, "Värav", "Gate"), ("belt", "2", None, "Pagasilint", "Belt"),
             ("food", None, "restaurant", "Söök ja jook", "Food & drink"), ("shop", None, "bag", "Pood", "Shop"),
             ("security", None, "security", "Turvakontroll", "Security"),
             ("service", None, "pharmacy", "Teenus", "Service"), ("mark", None, "info", "Info", "Information"),
             ("mark", None, "toilets", "WC", "Toilets")]
    col_w = w / 4
    for i, (kind, label, glyph, local, english) in enumerate(items):
        cx = x + 34 + (i % 4) * col_w
        cy = y + 38 + (i // 4) * 62
        fill = KIND_FILL.get(kind, GREY)
        box, _ = labelled_box(cx, cy, (44, 40), fill, None, glyph or ("gate" if kind == "gate" else "belt"))
        if label is not None:
            box = rect_path([cx - 22, cy - 20, 44, 40], 10, fill, f'stroke="{CARD}" stroke-width="3"')
            box += text(cx, cy + 8, label, 22, CARD, 700)
        body += box
        body += text(cx + 28, cy - 2, local, 15, NAVY, 500, anchor="start")
        body += text(cx + 28, cy + 17, english, 14, GREY, 400, anchor="start")
    return body


def draw_plan():
    body = rect_path([0, 0, PLAN_W, PLAN_H], 24, APRON)
    parts = TERMINAL["building"]
    # The outline: every part stroked first, then every floor over the joins, so the parts
    # read as one building.
    for part in parts:
        body += rect_path(part["rect"], 12, FLOOR, f'stroke="{NAVY2}" stroke-width="10"')
    for part in parts:
        body += rect_path(part["rect"], 12, FLOOR)
    sx, sy, sw, sh = TERMINAL["security"]["rect"]
    body += rect_path([sx, sy, sw, sh], 0, "#C5CED8")
    body += (f'<g transform="translate({sx + 8} {sy + 5}) scale(0.4)">{place_glyph("security", NAVY)}</g>'
             + text(sx + sw / 2 + 20, sy + sh / 2 + 6, "TURVAKONTROLL", 14, NAVY, 700))
    loops = TERMINAL["belt_loops"]
    for belt in TERMINAL["belts"]:
        bx = belt["at"][0]
        body += rect_path([bx - loops["width"] / 2, loops["top"], loops["width"], loops["bottom"] - loops["top"]],
                          loops["width"] / 2, "#B9C6D2", f'stroke="{BELT_TEAL}" stroke-width="4"')
    for door_x, door_y in TERMINAL["doors"]:
        body += (f'<rect x="{door_x - 24}" y="{door_y - 6}" width="48" height="12" fill="{FLOOR}"/>'
                 f'<path d="M{door_x - 12} {door_y + 22} L{door_x} {door_y + 10} L{door_x + 12} {door_y + 22}" '
                 f'stroke="{NAVY2}" stroke-width="4" fill="none" stroke-linecap="round"/>')

    boxes = {}
    for gate in TERMINAL["gates"]:
        cx, cy = gate["at"]
        drawn, r = labelled_box(cx, cy, BOX["gate"], KIND_FILL["gate"], str(gate["number"]))
        body += bridge(r, parts) + drawn
        boxes["G" + str(gate["number"])] = (r, KIND_FILL["gate"], (cx, cy))
    for belt in TERMINAL["belts"]:
        cx, cy = belt["at"]
        drawn, r = labelled_box(cx, cy, BOX["belt"], KIND_FILL["belt"], str(belt["number"]))
        body += drawn
        boxes["B" + str(belt["number"])] = (r, KIND_FILL["belt"], (cx, cy))
    for place in TERMINAL["places"]:
        cx, cy = place["at"]
        drawn, r = labelled_box(cx, cy, BOX["place"], KIND_FILL[place["kind"]], None, place["glyph"])
        body += drawn
        boxes[place["key"]] = (r, KIND_FILL[place["kind"]], (cx, cy))
    for mark in TERMINAL["marks"]:
        cx, cy = mark["at"]
        body += labelled_box(cx, cy, BOX["mark"], KIND_FILL["mark"], None, mark["kind"])[0]
    body += legend(TERMINAL["legend"]["rect"])
    # North, top left on the apron.
    body += (f'<path d="M150 84 L162 116 L150 108 L138 116 Z" fill="{NAVY2}"/>' + text(150, 78, "N", 16, NAVY2, 700))
    add("map.png", PLAN_W, PLAN_H, body)
    return boxes


PLAN_BOXES = draw_plan()
# The feed in the description's order, which is also the order places take taps in.
maps_feed = {}
places_file = {"picture": "map.png", "size": [PLAN_W, PLAN_H], "places": {}}
for key, (r, fill, (cx, cy)) in PLAN_BOXES.items():
    pos_x, pos_y = pin_position(cx, cy - PIN_ABOVE_CENTRE)
    maps_feed[key] = {"posX": pos_x, "posY": pos_y}
    places_file["places"][key] = {"box": [round(v) for v in r], "fill": fill}
for path, content in ((os.path.join(HERE, "..", "maps.json"), maps_feed),
                      (os.path.join(HERE, "plan_places.json"), places_file)):
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(content, indent=2, ensure_ascii=False) + "\n")
