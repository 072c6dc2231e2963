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

# Each tile: a sky of the airline's colours with a plane crossing it and the name lettered
# at the top right, clear of the title that the page writes over the foot of the tile.
AIRLINE_TILES = [
    ("NORDVIA601", "NORDVIA", "#123F6E", "#6FA8DC", 30),
    ("BALTICCREST602", "BALTIC CREST", "#0E4D4A", "#7FC8BF", 20),
    ("AEROLIS603", "AEROLIS", "#5B1F3F", "#E59AB8", 40),
    ("ESTRAVA604", "ESTRAVA", "#2E2A6B", "#A39BE8", 25),
    ("POLARISWINGS605", "POLARIS WINGS", "#0B2F4F", "#BFE3F7", 35),
    ("MERIDIANAIR606", "MERIDIAN AIR", "#6B3410", "#F2B57A", 15),
    ("HALCYONAIR607", "HALCYON AIR", "#154A2B", "#96D6A8", 45),
    ("LUMERA608", "LUMERA", "#4A1410", "#F28B6E", 28),
]
for key, label, top, bottom, angle in AIRLINE_TILES:
    gid = "sky" + key.lower()
    body = sky_gradient(gid, top, bottom) + f'<rect width="480" height="256" fill="url(#{gid})"/>'
    body += (f'<path d="M0 200 C120 170 260 190 480 150 L480 256 L0 256 Z" fill="{CARD}" opacity="0.18"/>'
             f'<g transform="translate(250 40) scale(1.5)">{plane(CARD, 60 + angle)}</g>'
             + text(460, 50, label, 30, CARD, 500, anchor="end")
             + birds([(80, 60, 1.0), (120, 44, 0.8), (150, 70, 0.6)], CARD))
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
