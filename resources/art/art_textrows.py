# The text-row directory's pictures: the headers of sections 8 to 10, the white map
# button of its panels and the call and web buttons of its contact lines.
TEXTROW_HEADERS = {"transport": ("TRANSPORT JA PARKIMINE", "TRANSPORT AND PARKING", "bus"),
                   "passengerinfo": ("REISIJAINFO", "PASSENGER INFO", "info"),
                   "maps": ("KAARDID", "MAPS", "map")}
for key, (ee, en, kind) in TEXTROW_HEADERS.items():
    for suffix, label in (("", ee), ("_en", en)):
        add(f"headers/header_{key}{suffix}.png", 960, 200, f'<rect width="960" height="184" fill="{NAVY}"/>'
            f'<rect y="178" width="960" height="6" fill="{ACCENT}"/>' + shadow_below(960, 184, 16, "hs") +
            f'<g transform="translate(40 40) scale(1.2)">{icon_glyph(kind, ACCENT)}</g>'
            + text(190, 122, label, 60, CARD, 500, anchor="start"))

# Drawn at half scale: 64 x 80 on the screen, a map glyph over its word.
for suffix, word in (("", "KAART"), ("_en", "MAP")):
    add(f"content/map_icon_white{suffix}.png", 128, 160,
        f'<rect x="4" y="4" width="120" height="152" rx="18" fill="{CARD}" opacity="0.12"/>'
        f'<g transform="translate(24 14) scale(0.8)">{icon_glyph("map", CARD)}</g>'
        + text(64, 140, word, 26, CARD, 500))

# Another page family may draw these too: the first drawing stands.
_names = {p[0] for p in pictures}
for name, kind in (("icons/call.png", "call"), ("icons/www.png", "www")):
    if name in _names:
        continue
    s = f'stroke="{CARD}" stroke-width="7" fill="none" stroke-linecap="round" stroke-linejoin="round"'
    if kind == "call":
        glyph = (f'<path d="M30 18 L42 18 L48 36 L40 42 C44 54 50 60 60 64 L66 56 L84 62 L84 74 '
                 f'C84 80 78 86 70 84 C44 78 24 58 18 32 C16 24 22 18 30 18Z" fill="{CARD}"/>')
    else:
        glyph = (f'<circle cx="50" cy="50" r="34" {s}/><ellipse cx="50" cy="50" rx="14" ry="34" {s}/>'
                 f'<path d="M16 50 L84 50 M22 32 L78 32 M22 68 L78 68" {s}/>')
    add(name, 96, 96, f'<circle cx="48" cy="48" r="46" fill="{ACCENT}"/>'
        f'<g transform="translate(14 14) scale(0.68)">{glyph}</g>')
