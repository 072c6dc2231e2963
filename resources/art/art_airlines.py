# The airlines page: its header, one tile picture per airline of the fallback feeds (named
# by the airline's key: the name before " (", upper-cased, without blanks, then the ID),
# and the panel's buttons. Runs inside make_sources.py (add, svg, text, icon, the palette).


def add_once(name, w, h, body):
    """Pictures other pages share (the web button, the white map button) are made once."""
    if not any(p[0] == name for p in pictures):
        add(name, w, h, body)


for suffix, label in (("", "LENNUFIRMAD"), ("_en", "AIRLINES")):
    add(f"headers/header_airlines{suffix}.png", 960, 200, f'<rect width="960" height="184" fill="{NAVY}"/>'
        f'<rect y="178" width="960" height="6" fill="{ACCENT}"/>' + shadow_below(960, 184, 16, "hs") +
        f'<g transform="translate(40 40) scale(1.2)">{icon_glyph("plane", ACCENT)}</g>'
        + text(190, 122, label, 64, CARD, 500, anchor="start"))

# Each tile: the airline's tail fin in its own colours with its own mark, against a sky of
# the airline's second colour, the name lettered at the top right, clear of the title that
# the page writes over the foot of the tile.
def tail_mark(kind, color):
    """The airline's mark, drawn on the fin around (0, 0), about 90 units across."""
    if kind == "north star":
        return (f'<path d="M0 -48 L10 -10 L48 0 L10 10 L0 48 L-10 10 L-48 0 L-10 -10 Z" fill="{color}"/>'
                f'<circle r="6" fill="{color}"/>')
    if kind == "waves":
        return "".join(f'<path d="M-46 {y} C-30 {y - 20} -14 {y - 20} 0 {y} C14 {y - 20} 30 {y - 20} 46 {y}" '
                       f'stroke="{color}" stroke-width="9" fill="none" stroke-linecap="round"/>' for y in (-18, 6, 30))
    if kind == "sun":
        return (f'<circle r="22" fill="{color}"/>' + "".join(
            f'<rect x="-4" y="-48" width="8" height="16" rx="4" fill="{color}" transform="rotate({a})"/>'
            for a in range(0, 360, 30)))
    if kind == "star":
        pts = " ".join(f"{(44 if i % 2 == 0 else 18) * math.sin(i * math.pi / 5):.1f},"
                       f"{-(44 if i % 2 == 0 else 18) * math.cos(i * math.pi / 5):.1f}" for i in range(10))
        return (f'<polygon points="{pts}" fill="{color}"/>'
                f'<path d="M-50 40 C-10 20 20 30 50 10" stroke="{color}" stroke-width="7" fill="none"/>')
    if kind == "wings":
        return (f'<path d="M-4 0 C-20 -30 -40 -36 -52 -30 C-40 -20 -30 -10 -26 0 C-34 0 -44 6 -48 14 '
                f'C-30 14 -14 10 -4 4 Z" fill="{color}"/>'
                f'<path d="M4 0 C20 -30 40 -36 52 -30 C40 -20 30 -10 26 0 C34 0 44 6 48 14 '
                f'C30 14 14 10 4 4 Z" fill="{color}"/><circle cy="-4" r="7" fill="{color}"/>')
    if kind == "globe":
        return (f'<circle r="40" stroke="{color}" stroke-width="7" fill="none"/>'
                f'<ellipse rx="16" ry="40" stroke="{color}" stroke-width="6" fill="none"/>'
                f'<path d="M-40 0 L40 0 M-34 -20 L34 -20 M-34 20 L34 20" stroke="{color}" stroke-width="5"/>')
    if kind == "kingfisher":
        return (f'<path d="M-46 10 C-30 -24 10 -30 30 -14 L54 -18 L34 -4 C34 20 10 34 -14 30 C-26 28 -38 22 -46 10 Z" '
                f'fill="{color}"/><path d="M-20 10 C-4 4 10 8 20 18" stroke="#00000033" stroke-width="5" fill="none"/>')
    if kind == "light":
        return (f'<path d="M0 -46 L16 0 L0 46 L-16 0 Z" fill="{color}"/>' + "".join(
            f'<path d="M0 0 L{44 * math.cos(a):.1f} {44 * math.sin(a):.1f}" stroke="{color}" stroke-width="5" '
            'stroke-linecap="round"/>' for a in (0.3, 1.0, 2.1, 2.85, 3.45, 4.25, 5.2, 5.9)))
    raise KeyError(kind)


# key, name, fin colour, sky colour, mark, mark colour, then the livery: which side the
# tail stands on, its sweep and height, and the fin's band.
AIRLINE_TILES = [
    ("NORDVIA601", "NORDVIA", "#123F6E", "#6FA8DC", "north star", "#FFFFFF", "left", 70, 14, "tip"),
    ("BALTICCREST602", "BALTIC CREST", "#0E4D4A", "#7FC8BF", "waves", "#DFF3EF", "right", 110, 40, "split"),
    ("AEROLIS603", "AEROLIS", "#5B1F3F", "#E59AB8", "sun", "#F2C94C", "left", 130, 44, "band"),
    ("ESTRAVA604", "ESTRAVA", "#2E2A6B", "#A39BE8", "star", "#F7A25B", "right", 60, 10, "tip"),
    ("POLARISWINGS605", "POLARIS WINGS", "#0B2F4F", "#BFE3F7", "wings", "#BFE3F7", "left", 96, 70, "split"),
    ("MERIDIANAIR606", "MERIDIAN AIR", "#6B3410", "#F2B57A", "globe", "#FFF1DE", "right", 100, 24, "band"),
    ("HALCYONAIR607", "HALCYON AIR", "#154A2B", "#96D6A8", "kingfisher", "#4FC3F7", "left", 40, 30, "split"),
    ("LUMERA608", "LUMERA", "#4A1410", "#F28B6E", "light", "#FFD36E", "right", 84, 56, "tip"),
]
for i, (key, label, fin, sky, mark, mark_color, side, sweep, top, band) in enumerate(AIRLINE_TILES):
    gid = "sky" + key.lower()
    foot = (178, 214, 192, 226, 184, 206, 198, 220)[i]
    # The fin drawn for a tail on the left; a tail on the right is its mirror image, and
    # the name then stands at the top left.
    x0 = 30
    fin_path = f"M{x0} {foot} L{x0 + sweep} {top} L{x0 + sweep + 110} {top} L{x0 + 170} {foot} Z"
    livery = ""
    if band == "tip":
        livery = (f'<path d="M{x0 + sweep - 6} {top + 24} L{x0 + sweep + 104} {top + 24} L{x0 + sweep + 110} {top} '
                  f'L{x0 + sweep} {top} Z" fill="{mark_color}"/>')
    elif band == "split":
        livery = f'<path d="M{x0} {foot} L{x0 + 170} {foot} L{x0 + 150 + sweep * 0.2:.0f} {foot - 60} Z" fill="{sky}"/>'
    else:
        livery = f'<path d="M{x0 + 20} {foot - 40} L{x0 + 190} {foot - 90} L{x0 + 186} {foot - 70} L{x0 + 16} {foot - 20} Z" ' \
                 f'fill="{mark_color}"/>'
    mark_x = x0 + (sweep + 170 + 110) / 3
    mark_y = (foot + top) / 2 - 6
    tail = (f'<clipPath id="c{gid}"><path d="{fin_path}"/></clipPath>'
            f'<path d="{fin_path}" fill="{fin}"/><g clip-path="url(#c{gid})">{livery}</g>'
            f'<g transform="translate({mark_x:.0f} {mark_y:.0f}) scale(0.8)">{tail_mark(mark, mark_color)}</g>')
    body = sky_gradient(gid, sky, CARD) + f'<rect width="480" height="256" fill="url(#{gid})"/>'
    body += f'<path d="M-20 {foot + 12} L420 {foot - 8} C450 {foot - 10} 470 {foot + 2} 480 {foot + 16} L480 256 L-20 256 Z" ' \
            f'fill="{CARD}"/>'
    if side == "right":
        # The mark itself is not mirrored: a star or a globe reads the same, and a bird
        # should fly forward.
        tail = tail.replace(f'translate({mark_x:.0f} {mark_y:.0f}) scale(0.8)', f'translate({mark_x:.0f} {mark_y:.0f}) scale(-0.8 0.8)')
        body += f'<g transform="translate(480 0) scale(-1 1)">{tail}</g>'
        body += text(20, 50, label, 30, fin, 700, anchor="start")
        body += f'<rect x="20" y="62" width="{18 * len(label)}" height="5" fill="{mark_color}"/>'
    else:
        body += tail + text(460, 50, label, 30, fin, 700, anchor="end")
        body += f'<rect x="{460 - 18 * len(label)}" y="62" width="{18 * len(label)}" height="5" fill="{mark_color}"/>'
    add(f"airlines/{key}.jpg", 480, 256, body)

# The panel's buttons, drawn at 0.7 (web, check-in) and 0.5 (map) on the dark panel.
add_once("icons/www.png", 128, 128,
         f'<circle cx="64" cy="64" r="60" fill="{CARD}"/>'
         f'<g transform="translate(24 24) scale(0.8)" stroke="{NAVY}" stroke-width="7" fill="none">'
         '<circle cx="50" cy="50" r="38"/><path d="M12 50 L88 50 M50 12 C30 30 30 70 50 88 '
         'M50 12 C70 30 70 70 50 88 M20 30 L80 30 M20 70 L80 70"/></g>')
add_once("icons/checkin.png", 128, 128,
         f'<circle cx="64" cy="64" r="60" fill="{ACCENT}"/>'
         f'<g transform="translate(24 24) scale(0.8)" stroke="{CARD}" stroke-width="7" fill="none" '
         'stroke-linecap="round" stroke-linejoin="round">'
         '<rect x="18" y="14" width="64" height="72" rx="8"/><path d="M32 50 L46 64 L70 36"/></g>')
add_once("content/map_icon_white.png", 128, 128,
         f'<g transform="translate(14 14)">{icon_glyph("map", CARD)}</g>')
