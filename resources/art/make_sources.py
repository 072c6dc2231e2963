#!/usr/bin/env python3
"""Writes the SVG sources of every picture and the picture list beside them.

Run it after changing a drawing below; the SVGs and pictures.txt it writes are kept in
the repository, and the build renders only the SVGs that changed.
Usage: python3 make_sources.py   (writes into the folder of this script)
"""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
SVG_DIR = os.path.join(HERE, "svg")

# The palette: deep navy, white cards, one warm accent for remarks and highlights.
NAVY = "#0B1F3A"
NAVY2 = "#163A63"
BLUE = "#2C6BA8"
SKY = "#8CC3EC"
CARD = "#FFFFFF"
MIST = "#E9EEF4"
GREY = "#7D8A99"
ACCENT = "#F26528"
DUSK = "#F7A25B"
FONT = "font-family=\"Roboto\""

pictures = []  # (name, width, height, source)
for sub in ("", "splash_seq", "weather"):
    os.makedirs(os.path.join(SVG_DIR, sub), exist_ok=True)


def svg(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">\n{body}\n</svg>\n')


def add(name, w, h, body, source=None):
    # Page families share some pictures (icons, the white map button): the first drawing
    # of a name stands.
    if any(p[0] == name for p in pictures):
        return
    source = source or (os.path.splitext(name)[0].replace("/", "__") + ".svg")
    path = os.path.join(SVG_DIR, source)
    text = svg(w, h, body)
    old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
    if old != text:  # untouched sources keep their time stamps, so nothing re-renders
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    pictures.append((name, w, h, source))


def text(x, y, s, size, fill=CARD, weight=400, anchor="middle", extra=""):
    s = s.replace("&", "&amp;")
    return (f'<text x="{x}" y="{y}" {FONT} font-size="{size}" font-weight="{weight}" '
            f'fill="{fill}" text-anchor="{anchor}" {extra}>{s}</text>')


def shadow_below(w, y, h, gid):
    """A soft shadow under a bar, fading out; it keeps bars from ending in a hard edge."""
    return (sky_gradient(gid, "#000000", "#00000000") +
            f'<rect x="0" y="{y}" width="{w}" height="{h}" fill="url(#{gid})" opacity="0.3"/>')


# ---- icons (drawn on a 100 unit grid, scaled to the picture) ----
def plane(color, angle=0):
    return (f'<g transform="rotate({angle} 50 50)" fill="{color}">'
            '<path d="M50 8 C54 8 56 13 56 18 L56 40 L88 58 L88 66 L56 56 L56 78 L66 86 L66 92 '
            'L50 87 L34 92 L34 86 L44 78 L44 56 L12 66 L12 58 L44 40 L44 18 C44 13 46 8 50 8Z"/></g>')


def icon_glyph(kind, color):
    s = f'stroke="{color}" stroke-width="7" fill="none" stroke-linecap="round" stroke-linejoin="round"'
    if kind == "plane":
        return plane(color, 45)
    if kind == "arrival":
        return plane(color, 135)
    if kind == "clock":
        return f'<circle cx="50" cy="50" r="36" {s}/><path d="M50 28 L50 50 L66 60" {s}/>'
    if kind == "gate":
        return (f'<rect x="24" y="14" width="52" height="74" rx="4" {s}/>'
                f'<path d="M36 88 L36 34 L64 34 L64 88" {s}/><circle cx="58" cy="60" r="3" fill="{color}"/>')
    if kind == "belt":
        return (f'<rect x="30" y="22" width="40" height="34" rx="6" {s}/><path d="M42 22 L42 14 L58 14 L58 22" {s}/>'
                f'<path d="M10 72 L90 72" {s}/><circle cx="24" cy="84" r="5" fill="{color}"/>'
                f'<circle cx="50" cy="84" r="5" fill="{color}"/><circle cx="76" cy="84" r="5" fill="{color}"/>')
    if kind == "parking":
        return (f'<rect x="14" y="14" width="72" height="72" rx="14" {s}/>'
                f'<path d="M40 72 L40 30 L54 30 C70 30 70 54 54 54 L40 54" {s}/>')
    if kind == "bus":
        return (f'<rect x="20" y="12" width="60" height="66" rx="10" {s}/><path d="M20 48 L80 48" {s}/>'
                f'<path d="M30 78 L30 88 M70 78 L70 88" {s}/><circle cx="33" cy="63" r="4" fill="{color}"/>'
                f'<circle cx="67" cy="63" r="4" fill="{color}"/><path d="M34 24 L66 24" {s}/>')
    if kind == "share":
        return (f'<circle cx="72" cy="24" r="10" fill="{color}"/><circle cx="28" cy="50" r="10" fill="{color}"/>'
                f'<circle cx="72" cy="76" r="10" fill="{color}"/><path d="M72 24 L28 50 L72 76" {s}/>')
    if kind in ("bell_on", "bell_off"):
        g = (f'<path d="M26 70 L26 46 C26 30 36 20 50 20 C64 20 74 30 74 46 L74 70 L82 78 L18 78 Z" {s}/>'
             f'<path d="M42 86 C44 92 56 92 58 86" {s}/><path d="M50 12 L50 20" {s}/>')
        if kind == "bell_off":
            g += f'<path d="M16 16 L84 84" {s}/>'
        else:
            g += f'<path d="M12 36 C12 26 16 20 22 14 M88 36 C88 26 84 20 78 14" {s}/>'
        return g
    if kind == "delete":
        return (f'<path d="M22 28 L78 28 M40 28 L40 18 L60 18 L60 28" {s}/>'
                f'<path d="M28 28 L32 86 L68 86 L72 28" {s}/><path d="M44 42 L44 72 M56 42 L56 72" {s}/>')
    if kind == "pin":
        return (f'<path d="M50 94 C38 74 20 58 20 38 C20 20 34 8 50 8 C66 8 80 20 80 38 C80 58 62 74 50 94Z" '
                f'fill="{color}"/><circle cx="50" cy="38" r="12" fill="{CARD}"/>')
    if kind == "close":
        return f'<path d="M26 26 L74 74 M74 26 L26 74" {s}/>'
    if kind == "settings":
        teeth = "".join(f'<rect x="44" y="12" width="12" height="14" rx="3" fill="{color}" '
                        f'transform="rotate({a} 50 50)"/>' for a in range(0, 360, 45))
        return teeth + f'<circle cx="50" cy="50" r="28" fill="{color}"/><circle cx="50" cy="50" r="11" fill="{NAVY}"/>'
    if kind == "bird":
        return (f'<path d="M8 52 C24 36 38 38 50 54 C62 38 76 36 92 52 C76 46 62 50 50 66 C38 50 24 46 8 52Z" '
                f'fill="{color}"/>')
    if kind == "wifi_off":
        return (f'<path d="M14 40 C34 20 66 20 86 40 M26 54 C40 40 60 40 74 54 M38 68 C46 60 54 60 62 68" {s}/>'
                f'<circle cx="50" cy="80" r="6" fill="{color}"/><path d="M18 14 L82 90" {s}/>')
    if kind == "check":
        return f'<path d="M22 52 L42 72 L80 30" {s}/>'
    if kind == "plus":
        return f'<path d="M50 22 L50 78 M22 50 L78 50" {s}/>'
    if kind == "info":
        return (f'<circle cx="50" cy="50" r="36" {s}/><path d="M50 46 L50 72" {s}/>'
                f'<circle cx="50" cy="32" r="5" fill="{color}"/>')
    if kind == "map":
        return (f'<path d="M12 22 L36 14 L64 24 L88 16 L88 78 L64 86 L36 76 L12 84 Z" {s}/>'
                f'<path d="M36 14 L36 76 M64 24 L64 86" {s}/>')
    if kind == "shop":
        return f'<path d="M24 36 L76 36 L72 86 L28 86 Z" {s}/><path d="M38 40 L38 28 C38 14 62 14 62 28 L62 40" {s}/>'
    if kind == "food":
        return (f'<path d="M30 12 L30 88 M22 12 L22 34 C22 42 38 42 38 34 L38 12" {s}/>'
                f'<path d="M68 88 L68 12 C58 20 56 40 68 50" {s}/>')
    if kind == "info_desk":
        return icon_glyph("info", color)
    if kind == "star":
        pts = " ".join(f"{50 + (38 if i % 2 == 0 else 16) * math.sin(i * math.pi / 5):.1f},"
                       f"{52 - (38 if i % 2 == 0 else 16) * math.cos(i * math.pi / 5):.1f}" for i in range(10))
        return f'<polygon points="{pts}" fill="{color}"/>'
    if kind == "wheelchair":
        return (f'<circle cx="46" cy="16" r="8" fill="{color}"/><path d="M46 28 L46 58 L70 58 L78 80" {s}/>'
                f'<path d="M34 44 C18 52 20 86 44 86 C56 86 62 78 64 70" {s}/>')
    raise KeyError(kind)


def icon(name, w, h, kind, color, bg=None):
    body = ""
    if bg:
        body += f'<circle cx="50" cy="50" r="50" fill="{bg}"/>'
        body += f'<g transform="translate(20 20) scale(0.6)">{icon_glyph(kind, color)}</g>'
    else:
        body += icon_glyph(kind, color)
    add(name, w, h, f'<g transform="scale({w / 100} {h / 100})">{body}</g>')


# ---- scenes ----
def sky_gradient(gid, top, bottom):
    return (f'<defs><linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient></defs>')


def birds(points, color, size=1.0):
    out = ""
    for x, y, s in points:
        k = s * size
        out += (f'<path d="M{x - 14 * k} {y} Q{x - 7 * k} {y - 8 * k} {x} {y} Q{x + 7 * k} {y - 8 * k} {x + 14 * k} {y}" '
                f'stroke="{color}" stroke-width="{2.4 * k:.1f}" fill="none" stroke-linecap="round"/>')
    return out


def terminal_hall(w, h, tint):
    """A terminal hall at dusk: glass facade with mullions over a polished floor. The glass
    darkens from its tint to navy and the floor stays navy, so white letters read anywhere
    on it; nothing decorative stands in the middle, where pages put their texts."""
    b = (f'<defs><linearGradient id="hall" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{tint}"/>'
         f'<stop offset="0.62" stop-color="{NAVY}"/></linearGradient>'
         f'<linearGradient id="floor" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{NAVY2}"/>'
         f'<stop offset="1" stop-color="{NAVY}"/></linearGradient></defs>')
    b += f'<rect width="{w}" height="{h}" fill="url(#hall)"/>'
    b += f'<rect width="{w}" height="{h * 0.62:.0f}" fill="{NAVY}" opacity="0.45"/>'
    for i in range(0, w + 1, w // 6):
        b += f'<rect x="{i - 3}" y="0" width="6" height="{h * 0.62:.0f}" fill="{SKY}" opacity="0.12"/>'
    for j in (0.18, 0.36, 0.54):
        b += f'<rect x="0" y="{h * j:.0f}" width="{w}" height="4" fill="{SKY}" opacity="0.1"/>'
    # The floor runs to the bottom edge: its joints lead to a vanishing point on the glass.
    top = h * 0.62
    b += f'<rect x="0" y="{top:.0f}" width="{w}" height="{h - top:.0f}" fill="url(#floor)"/>'
    b += f'<rect x="0" y="{top:.0f}" width="{w}" height="6" fill="{SKY}" opacity="0.18"/>'
    for k in range(-6, 13):
        x = w * k / 6
        b += (f'<path d="M{w / 2:.0f} {top:.0f} L{x:.0f} {h}" stroke="{SKY}" stroke-width="2" '
              f'opacity="0.08"/>')
    for j in (0.7, 0.8, 0.93):
        b += f'<rect x="0" y="{h * j:.0f}" width="{w}" height="2" fill="{SKY}" opacity="0.08"/>'
    return b


def apron_dusk(w, h):
    """The apron at dusk: the sky deepens from the horizon's glow to navy, the sun sits on the
    horizon low in the picture and the runway lights run along the ground."""
    b = (f'<defs><linearGradient id="dusk" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{NAVY}"/>'
         f'<stop offset="0.55" stop-color="#3E2C4A"/><stop offset="0.8" stop-color="{DUSK}"/>'
         '</linearGradient></defs>')
    b += f'<rect width="{w}" height="{h}" fill="url(#dusk)"/>'
    b += f'<circle cx="{w * 0.7:.0f}" cy="{h * 0.79:.0f}" r="{w * 0.1:.0f}" fill="{ACCENT}" opacity="0.8"/>'
    b += f'<rect x="0" y="{h * 0.78:.0f}" width="{w}" height="{h * 0.22:.0f}" fill="{NAVY}"/>'
    b += (f'<path d="M0 {h * 0.78:.0f} L{w * 0.35:.0f} {h * 0.78:.0f} L{w * 0.35:.0f} {h * 0.72:.0f} '
          f'L{w * 0.4:.0f} {h * 0.69:.0f} L{w * 0.45:.0f} {h * 0.72:.0f} L{w * 0.45:.0f} {h * 0.78:.0f} Z" '
          f'fill="{NAVY2}"/>')
    for i in range(8):
        x = w * (0.05 + i * 0.12)
        b += f'<circle cx="{x:.0f}" cy="{h * 0.86:.0f}" r="3" fill="{DUSK}"/>'
    return b


def sky_birds(w, h, top=NAVY2, bottom=BLUE, flock=True, clouds=True):
    """Open sky: a deep gradient with clouds low on the horizon (below three quarters of the
    height, under the texts of every page) and a small flock high up."""
    b = sky_gradient("sky", top, bottom)
    b += f'<rect width="{w}" height="{h}" fill="url(#sky)"/>'
    if clouds:
        for cx, cy, r in ((0.2, 0.9, 0.2), (0.5, 0.95, 0.26), (0.85, 0.91, 0.18)):
            b += f'<circle cx="{w * cx:.0f}" cy="{h * cy:.0f}" r="{w * r:.0f}" fill="{CARD}" opacity="0.55"/>'
        b += f'<rect x="0" y="{h * 0.94:.0f}" width="{w}" height="{h * 0.06:.0f}" fill="{CARD}" opacity="0.6"/>'
    if flock:
        b += birds([(w * 0.3, h * 0.12, 1.2), (w * 0.4, h * 0.09, 1), (w * 0.36, h * 0.15, 0.8),
                    (w * 0.7, h * 0.07, 1.0)], SKY, w / 480)
    return b


# ---- splash ----
add("bg_1.jpg", 480, 854, sky_birds(480, 854, NAVY, BLUE, flock=False))
# Layers 2 and 3 are drawn at scale 1.3334, so they are made 360 x 640 to fill the screen.
add("bg_2.png", 360, 640,
    f'<path d="M0 470 C80 430 160 450 220 470 C280 490 320 460 360 450 L360 640 L0 640 Z" fill="{NAVY2}"/>')
add("bg_3.png", 360, 640,
    f'<path d="M0 540 C90 510 180 530 260 520 C300 515 340 505 360 500 L360 640 L0 640 Z" fill="{NAVY}"/>'
    f'<rect x="40" y="500" width="120" height="40" fill="{NAVY}"/><rect x="90" y="470" width="12" height="40" fill="{NAVY}"/>'
    f'<rect x="80" y="456" width="32" height="16" rx="4" fill="{NAVY}"/>')
add("splash_bg.jpg", 480, 854, f'<rect width="480" height="854" fill="{NAVY}"/>')
add("white_layer.jpg", 480, 854, f'<rect width="480" height="854" fill="{CARD}"/>')
for i, (col, k) in enumerate(((CARD, 1.0), (SKY, 0.8), (ACCENT, 0.6)), start=1):
    add(f"splash_{i}.png", 240, 200, f'<g transform="translate(20 20) scale({2.0 * k} {1.6 * k})">'
        f'{icon_glyph("bird", col)}</g>')
add("splash_text_1.png", 440, 64, text(220, 50, "Rirared Airport", 44, CARD, 500))
add("splash_text_2.png", 440, 40, text(220, 30, "Tere tulemast · Welcome", 26, SKY, 300))
for n in range(63):
    t = n / 62.0
    x = -140 + t * 400
    y = 560 - t * 280
    body = f'<rect width="480" height="854" fill="{CARD}" opacity="{0.95 * (1 - t):.3f}"/>'
    body += (f'<g transform="translate({x:.1f} {y:.1f}) scale(1.4)">{plane(NAVY, 60)}</g>'
             f'<path d="M{x - 40:.1f} {y + 100:.1f} L{x + 40:.1f} {y + 80:.1f}" stroke="{SKY}" stroke-width="4" '
             f'opacity="{min(1.0, t * 2):.2f}" stroke-linecap="round"/>')
    if n > 40:
        a = (n - 40) / 22.0
        body += text(240, 640, "Rirared Airport", 40, NAVY, 500, extra=f'opacity="{a:.2f}"')
    add(f"splash_seq/Splash_Seq_{n:02d}.png", 480, 854, body, source=f"splash_seq/frame_{n:02d}.svg")

# ---- full-screen backgrounds ----
# Darkened for the white settings labels; the hall's floor runs to the bottom edge, so the
# language step and the settings screen have a picture all the way down.
add("settings_bg.jpg", 480, 854, terminal_hall(480, 854, NAVY2)
    + f'<rect width="480" height="854" fill="{NAVY}" opacity="0.3"/>')
# No clouds: the white hint cards stand over the lower half with clean edges.
add("hints/hints_bg.jpg", 480, 854, sky_birds(480, 854, NAVY, NAVY2, flock=True, clouds=False))
add("internet_lost.png", 480, 854,
    f'<rect width="480" height="854" fill="{NAVY}" opacity="0.96"/>'
    f'<g transform="translate(170 260) scale(1.4)">{icon_glyph("wifi_off", CARD)}</g>'
    + text(240, 480, "No connection", 34, CARD, 500) + text(240, 520, "Ühendus puudub", 28, SKY, 300)
    + f'<rect x="140" y="580" width="200" height="56" rx="28" fill="{ACCENT}"/>'
    + text(240, 617, "Retry · Proovi uuesti", 20, CARD, 500))
SCENES = [
    ("terminal", NAVY2), ("dusk", None), ("sky", None), ("terminal", BLUE), ("dusk", None),
    ("sky", None), ("terminal", NAVY), ("dusk", None), ("sky", None), ("terminal", SKY)]
for i, (kind, tint) in enumerate(SCENES, start=2):  # section i - 1 takes background i
    body = terminal_hall(480, 854, tint) if kind == "terminal" else (
        apron_dusk(480, 854) if kind == "dusk" else sky_birds(480, 854))
    add(f"backgrounds/bg_{i}.jpg", 480, 854, body)
# The lead page's day phases pan slowly from side to side, so they are wider than the screen.
# Their upper half holds the clock, the weather and the tracked flight in white: each keeps
# it deep enough for them, and none draws a plane or a bird behind them.
LEAD = [sky_birds(640, 854, "#3B2B4F", "#C77B4A", flock=False), sky_birds(640, 854, flock=False),
        apron_dusk(640, 854),
        sky_birds(640, 854, NAVY, NAVY2, flock=False), apron_dusk(640, 854)]
for i, body in enumerate(LEAD, start=1):
    add(f"lead_bgs/{i}.jpg", 640, 854, body)

# ---- shared shell pictures ----
add("page_shadow.png", 520, 894, '<defs><filter id="b"><feGaussianBlur stdDeviation="10"/></filter></defs>'
    '<rect x="20" y="20" width="480" height="854" rx="6" fill="#000" opacity="0.45" filter="url(#b)"/>')
add("page_mask.png", 480, 854, '<rect width="480" height="854" rx="14" fill="#fff"/>')
add("article_mask.png", 480, 854, '<rect width="480" height="854" rx="14" fill="#fff"/>')
add("loadwheel.png", 64, 64, "".join(
    f'<rect x="29" y="4" width="6" height="16" rx="3" fill="{NAVY2}" opacity="{(i + 1) / 12:.2f}" '
    f'transform="rotate({i * 30} 32 32)"/>' for i in range(12)))
add("lead_shadow.png", 480, 854, sky_gradient("ls", "#00000000", "#000000") +
    '<rect width="480" height="854" fill="url(#ls)" opacity="0.55"/>')
add("page_marker.png", 16, 16, f'<circle cx="8" cy="8" r="6" fill="{CARD}"/>')
add("selector.png", 16, 16, f'<circle cx="8" cy="8" r="6" fill="{CARD}" stroke="{NAVY}" stroke-width="1.5"/>')
add("close.png", 80, 80, f'<circle cx="40" cy="40" r="36" fill="{NAVY}" opacity="0.85"/>'
    f'<g transform="translate(16 16) scale(0.48)">{icon_glyph("close", CARD)}</g>')
# The terminal plan "map.png" is drawn by art_plan.py from terminal.json.
add("parking_map.jpg", 960, 1200, f'<rect width="960" height="1200" fill="{MIST}"/>'
    + "".join(f'<rect x="{100 + (k % 4) * 200}" y="{200 + (k // 4) * 300}" width="160" height="240" rx="10" '
              f'fill="{BLUE}"/>' + text(180 + (k % 4) * 200, 340 + (k // 4) * 300, f"P{k + 1}", 56, CARD, 700)
              for k in range(12))
    + text(480, 120, "Parking · Parkla", 52, NAVY, 500))
add("bus_map.jpg", 960, 1200, f'<rect width="960" height="1200" fill="{MIST}"/>'
    f'<path d="M120 1000 C300 700 600 700 840 200" stroke="{ACCENT}" stroke-width="18" fill="none" stroke-linecap="round"/>'
    + "".join(f'<circle cx="{x}" cy="{y}" r="26" fill="{NAVY}"/>' for x, y in ((120, 1000), (400, 760), (650, 600), (840, 200)))
    + text(480, 120, "Bus · Buss", 52, NAVY, 500))

# ---- content ----
add("content/flight_list_bg.png", 480, 120, f'<rect x="6" y="3" width="468" height="114" rx="10" fill="{CARD}"/>')
add("content/departure_active_bg.png", 480, 120, f'<rect x="6" y="3" width="468" height="114" rx="10" fill="{MIST}"/>'
    f'<rect x="6" y="3" width="8" height="114" rx="4" fill="{ACCENT}"/>')
add("content/arrival_active_bg.png", 480, 120, f'<rect x="6" y="3" width="468" height="114" rx="10" fill="{MIST}"/>'
    f'<rect x="6" y="3" width="8" height="114" rx="4" fill="{BLUE}"/>')
add("content/list_shadow.png", 480, 20, sky_gradient("s1", "#000000", "#00000000") +
    '<rect width="480" height="20" fill="url(#s1)" opacity="0.25"/>')
add("content/list_shadow2.png", 480, 20, sky_gradient("s2", "#00000000", "#000000") +
    '<rect width="480" height="20" fill="url(#s2)" opacity="0.25"/>')
icon("content/shared_active.png", 80, 80, "star", CARD, ACCENT)
icon("content/shared_inactive.png", 80, 80, "star", GREY, MIST)
icon("content/suggest_active.png", 80, 80, "check", CARD, ACCENT)
icon("content/suggest_inactive.png", 80, 80, "check", GREY, MIST)
icon("content/map_icon.png", 64, 80, "pin", ACCENT)
# The bubble's name is drawn white over it: a dark card.
add("content/map_tooltip.png", 300, 120, f'<rect x="2" y="2" width="296" height="116" rx="14" fill="{NAVY2}" '
    f'stroke="{ACCENT}" stroke-width="2"/>')
add("content/map_tooltip_pointer.png", 40, 20, f'<path d="M0 0 L40 0 L20 20 Z" fill="{NAVY2}"/>')
add("content/seperator.png", 440, 2, '<defs><linearGradient id="sp"><stop offset="0" stop-color="#C9D3DE" stop-opacity="0"/>'
    '<stop offset="0.15" stop-color="#C9D3DE"/><stop offset="0.85" stop-color="#C9D3DE"/>'
    '<stop offset="1" stop-color="#C9D3DE" stop-opacity="0"/></linearGradient></defs>'
    '<rect width="440" height="2" fill="url(#sp)"/>')
add("content/offer_bg.png", 480, 200, f'<rect x="6" y="4" width="468" height="192" rx="14" fill="{NAVY2}"/>'
    f'<rect x="6" y="4" width="10" height="192" rx="5" fill="{ACCENT}"/>')
add("content/settings_icon_bg.png", 120, 120, f'<circle cx="60" cy="60" r="56" fill="{CARD}" opacity="0.15"/>'
    f'<circle cx="60" cy="60" r="56" fill="none" stroke="{CARD}" stroke-width="3"/>')
add("content/custom_mask.png", 220, 220, '<rect width="220" height="220" rx="16" fill="#fff"/>')
add("content/error_popup.png", 400, 300, f'<rect x="4" y="4" width="392" height="292" rx="20" fill="{NAVY2}"/>'
    f'<rect x="4" y="4" width="392" height="10" rx="5" fill="{ACCENT}"/>')
add("content/ok.png", 240, 96, f'<rect x="4" y="4" width="232" height="88" rx="44" fill="{ACCENT}"/>'
    + text(120, 63, "OK", 40, CARD, 500))
# The no-connection badge: the shell puts the picture's corner 10 units from the top left,
# where the lead page's settings gear stands (48 units square), so the badge is drawn at the
# picture's right end and shows beside the gear; the rest of the picture is clear.
add("content/no_wifi.png", 360, 160, '<g transform="translate(200 0) scale(1.6)">'
    f'<circle cx="50" cy="50" r="50" fill="{ACCENT}"/>'
    f'<g transform="translate(20 20) scale(0.6)">{icon_glyph("wifi_off", CARD)}</g></g>')
add("content/alert_header.png", 480, 100, f'<rect width="480" height="92" fill="{NAVY}"/>'
    f'<rect y="88" width="480" height="4" fill="{ACCENT}"/>' + shadow_below(480, 92, 8, "as") +
    f'<g transform="translate(14 22) scale(0.56)">{icon_glyph("bell_on", ACCENT)}</g>')
add("content/gesture_zoom.png", 300, 300, f'<circle cx="150" cy="150" r="140" fill="{NAVY}" opacity="0.6"/>'
    f'<path d="M150 70 L150 230 M120 100 L150 70 L180 100 M120 200 L150 230 L180 200" stroke="{CARD}" '
    f'stroke-width="12" fill="none" stroke-linecap="round" stroke-linejoin="round"/>'
    f'<circle cx="150" cy="150" r="22" fill="{ACCENT}"/>')
add("content/web_header.png", 480, 80, f'<rect width="480" height="72" fill="{NAVY}"/>' + shadow_below(480, 72, 8, "ws"))
# Navy with orange edges: its white text and a tracked flight's orange remark both read on it.
add("content/emergency_bg.jpg", 480, 60, f'<rect width="480" height="60" fill="{NAVY}"/>'
    f'<rect width="480" height="3" fill="{ACCENT}"/><rect y="57" width="480" height="3" fill="{ACCENT}"/>')
for suffix, add_txt, info_txt in (("", "LISA MINU LENNUKS", "LENNUFIRMA INFO"), ("_en", "ADD TO MY FLIGHT", "AIRLINE INFO")):
    add(f"content/add_flight{suffix}.png", 560, 100, f'<rect x="4" y="4" width="552" height="92" rx="46" fill="{ACCENT}"/>'
        f'<g transform="translate(30 22) scale(0.56)">{icon_glyph("plus", CARD)}</g>' + text(300, 64, add_txt, 34, CARD, 500))
    add(f"content/airline_info{suffix}.png", 560, 100, f'<rect x="4" y="4" width="552" height="92" rx="46" fill="{NAVY2}"/>'
        f'<g transform="translate(30 22) scale(0.56)">{icon_glyph("info", CARD)}</g>' + text(300, 64, info_txt, 34, CARD, 500))

# ---- icons ----
# On a white disc: it closes the web view on the navy header and removes my flight on the page.
icon("icons/delete.png", 96, 96, "delete", NAVY, CARD)
icon("icons/fb_share.png", 96, 96, "share", NAVY)
icon("icons/notif_off.png", 96, 96, "bell_off", GREY)
icon("icons/notif_on.png", 96, 96, "bell_on", ACCENT)
icon("icons/parking.png", 96, 96, "parking", NAVY)
icon("icons/transportation.png", 96, 96, "bus", NAVY)
icon("icons/settings.png", 96, 96, "settings", CARD)
icon("icons/lead_departure.png", 64, 64, "plane", CARD)
icon("icons/lead_arrival.png", 64, 64, "arrival", CARD)
icon("icons/bird.png", 60, 48, "bird", CARD)
add("airport-logo.png", 480, 160, f'<g transform="translate(20 30) scale(1)">{plane(CARD, 45)}</g>'
    + text(290, 90, "RIRARED", 64, CARD, 500) + text(290, 130, "AIRPORT · LENNUJAAM", 22, SKY, 300))

# ---- section art: one icon and one header per section ----
SECTION_ICONS = ["plane", "plane", "arrival", "food", "shop", "info", "plane", "bus", "wheelchair", "map"]
for i, kind in enumerate(SECTION_ICONS, start=1):
    icon(f"categories/{i}.png", 128, 128, kind, CARD, NAVY2)
    add(f"articles/header_{i}.png", 960, 200, f'<rect width="960" height="184" fill="{NAVY}"/>'
        f'<rect y="178" width="960" height="6" fill="{ACCENT}"/>' + shadow_below(960, 184, 16, "hs") +
        f'<g transform="translate(40 40) scale(1.2)">{icon_glyph(kind, CARD)}</g>'
        + birds([(700, 80, 2.0), (780, 60, 1.5), (860, 100, 1.2)], SKY))
HEADERS = {"departure": ("VÄLJUVAD LENNUD", "DEPARTURES", "plane"),
           "arrival": ("SAABUVAD LENNUD", "ARRIVALS", "arrival"),
           "myflight": ("MINU LEND", "MY FLIGHT", "plane")}
# The boards' and my flight's headers end at 164 of their 200 rows (82 units shown), with a
# short shadow under the orange line: the first row's remark starts below it, in the clear.
for key, (ee, en, kind) in HEADERS.items():
    for suffix, label in (("", ee), ("_en", en)):
        add(f"headers/header_{key}{suffix}.png", 960, 200, f'<rect width="960" height="164" fill="{NAVY}"/>'
            f'<rect y="158" width="960" height="6" fill="{ACCENT}"/>' + shadow_below(960, 164, 12, "hs") +
            f'<g transform="translate(44 30) scale(1.1)">{icon_glyph(kind, ACCENT)}</g>'
            + text(190, 108, label, 64, CARD, 500, anchor="start"))

# ---- hints tutorial, in the local language (no suffix) and in English ("_en") ----
HINTS = [
    ("Tere tulemast!", "Welcome!", "Kõik lennud ühes kohas", "All flights in one place", "plane"),
    ("Libista sektsioone", "Swipe through sections", "Sõrmega vasakule või paremale", "Left or right with a finger", "map"),
    ("Vali lend", "Pick a flight", "Puuduta rida üksikasjade jaoks", "Tap a row for its details", "clock"),
    ("Lisa oma lend", "Add your flight", "Jälgi väravat ja aegu", "Follow its gate and times", "plus"),
    ("Saa teateid", "Get alerts", "Väravamuudatus või hilinemine", "Gate changes or delays", "bell_on"),
    ("Ülevaade", "Overview", "Lohista leht alla, et näha kõiki", "Drag a page down to see all", "gate"),
    ("Leia tee", "Find your way", "Värav ja pagasilint kaardil", "Gate and baggage belt on the map", "pin"),
    ("Head lendu!", "Have a good flight!", "", "", "plane"),
]
for i, (t_ee, t_en, c_ee, c_en, kind) in enumerate(HINTS, start=1):
    for suffix, title, line in (("", t_ee, c_ee), ("_en", t_en, c_en)):
        add(f"hints/title_{i}{suffix}.png", 440, 80, text(220, 56, title, 40, CARD, 500))
        if i <= 7:
            # The card ends 20 rows above the picture's foot: the tutorial stands the
            # picture on the screen's bottom edge, and the card keeps clear of it.
            add(f"hints/card_{i}{suffix}.png", 400, 400, f'<rect x="4" y="4" width="392" height="372" rx="24" fill="{CARD}" '
                f'stroke="{MIST}" stroke-width="2"/>'
                f'<circle cx="200" cy="160" r="90" fill="{MIST}"/>'
                f'<g transform="translate(140 100) scale(1.2)">{icon_glyph(kind, ACCENT if kind != "pin" else ACCENT)}</g>'
                + text(200, 320, line, 22, NAVY, 400))
for i in (2, 3, 4, 6, 7):
    add(f"hints/gesture_{i}.png", 120, 120, f'<circle cx="60" cy="60" r="40" fill="{CARD}" opacity="0.35"/>'
        f'<circle cx="60" cy="60" r="22" fill="{CARD}"/>')
add("hints/close_hint.png", 64, 64, f'<circle cx="32" cy="32" r="28" fill="{CARD}" opacity="0.25"/>'
    f'<g transform="translate(12 12) scale(0.4)">{icon_glyph("close", CARD)}</g>')

# ---- weather icons: white on the lead page, orange on the my flight page ----
DAY_NIGHT = [113, 116, 176, 179, 263, 293, 299, 305, 323, 329, 335]
CODES = [113, 116, 119, 122, 143, 176, 179, 182, 185, 200, 227, 230, 248, 260, 263, 266, 281, 284, 293, 296,
         299, 302, 305, 308, 311, 314, 317, 320, 323, 326, 329, 332, 335, 338, 350, 353, 356, 359, 362, 365,
         368, 371, 374, 377, 386, 389, 392, 395]


def weather_glyph(code, phase, color):
    body = ""
    sun = phase != "_night"
    if code in (113, 116, 176, 179, 263, 293, 299, 305, 323, 329, 335) or code == 113:
        if sun:
            body += f'<circle cx="40" cy="38" r="18" fill="{color}"/>' + "".join(
                f'<rect x="38" y="6" width="4" height="10" rx="2" fill="{color}" transform="rotate({a} 40 38)"/>'
                for a in range(0, 360, 45))
        else:
            body += f'<path d="M44 14 A24 24 0 1 0 66 48 A18 18 0 1 1 44 14Z" fill="{color}"/>'
    if code != 113:
        body += (f'<path d="M26 76 C14 76 12 58 26 56 C28 42 48 40 54 52 C60 44 76 48 74 60 C86 62 84 76 74 76 Z" '
                 f'fill="{color}" opacity="{0.7 if code in (116, 119, 122, 143, 248, 260) else 1}"/>')
    if code in (176, 263, 266, 281, 284, 293, 296, 299, 302, 305, 308, 311, 314, 353, 356, 359, 386, 389):
        body += "".join(f'<path d="M{x} 82 L{x - 4} 94" stroke="{color}" stroke-width="4" stroke-linecap="round"/>'
                        for x in (34, 50, 66))
    if code in (179, 182, 185, 227, 230, 317, 320, 323, 326, 329, 332, 335, 338, 350, 362, 365, 368, 371,
                374, 377, 392, 395):
        body += "".join(f'<circle cx="{x}" cy="88" r="4" fill="{color}"/>' for x in (34, 50, 66))
    if code in (200, 386, 389, 392, 395):
        body += f'<path d="M52 78 L44 90 L54 90 L46 100" stroke="{ACCENT if color == CARD else NAVY}" ' \
                f'stroke-width="4" fill="none"/>'
    return body


for folder, color in (("white", CARD), ("orange", ACCENT)):
    for code in CODES:
        for phase in (("_day", "_night") if code in DAY_NIGHT else ("",)):
            add(f"weather_icons/{folder}/{code}{phase}.png", 128, 128,
                f'<g transform="scale(1.28)">{weather_glyph(code, phase, color)}</g>',
                source=f"weather/{folder}_{code}{phase}.svg")

# Each page family keeps its drawings in a file of its own, art_<family>.py, run here with
# the helpers above in scope.
for extra in sorted(n for n in os.listdir(HERE) if n.startswith("art_") and n.endswith(".py")):
    with open(os.path.join(HERE, extra), encoding="utf-8") as script:
        exec(compile(script.read(), extra, "exec"), globals())

with open(os.path.join(HERE, "pictures.txt"), "w", encoding="utf-8") as f:
    f.write("# name width height source (written by make_sources.py; sizes in logical pixels of the 480-wide screen)\n")
    for name, w, h, source in sorted(pictures):
        f.write(f"{name} {w} {h} {source}\n")
