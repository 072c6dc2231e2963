# The picture-tile directories: the headers of food, stores and services, the entry
# pictures of the fallback feed's entries, and the panel's buttons.
TILE_HEADERS = {"food": ("SÖÖGIKOHAD", "FOOD & DRINK", "food"),
                "shops": ("KAUPLUSED", "SHOPS", "shop"),
                "services": ("TEENUSED", "SERVICES", "info")}
for key, (ee, en, kind) in TILE_HEADERS.items():
    for suffix, label in (("", ee), ("_en", en)):
        add(f"headers/header_{key}{suffix}.png", 960, 200, f'<rect width="960" height="184" fill="{NAVY}"/>'
            f'<rect y="178" width="960" height="6" fill="{ACCENT}"/>' + shadow_below(960, 184, 16, "hs") +
            f'<g transform="translate(40 40) scale(1.2)">{icon_glyph(kind, ACCENT)}</g>'
            + text(190, 122, label, 64, CARD, 500, anchor="start"))


# Each entry's tile is a scene of its own, drawn around the place's mark (art_places.py)
# in the upper part, clear of the name that the page writes over the tile's foot.
def tile_ground(gid, top, bottom, floor):
    return (sky_gradient(gid, top, bottom) + f'<rect width="480" height="256" fill="url(#{gid})"/>'
            f'<rect y="186" width="480" height="70" fill="{floor}"/>')


def glyph_at(kind, x, y, size, color, paper):
    k = size / 100
    return f'<g transform="translate({x} {y}) scale({k:.3f})">{place_glyph(kind, color, paper)}</g>'


def cloud(x, y, k, color, opacity):
    return (f'<g transform="translate({x} {y}) scale({k})" fill="{color}" opacity="{opacity}">'
            '<circle cx="30" cy="40" r="22"/><circle cx="60" cy="28" r="28"/><circle cx="92" cy="42" r="20"/>'
            '<rect x="30" y="40" width="62" height="22"/></g>')


def steam(x, y, color):
    return "".join(f'<path d="M{x + dx} {y} C{x + dx - 12} {y - 18} {x + dx + 12} {y - 30} {x + dx} {y - 50}" '
                   f'stroke="{color}" stroke-width="6" fill="none" stroke-linecap="round" opacity="0.8"/>'
                   for dx in (-24, 0, 24))


TILE_SCENES = {
    # Cloud Café: a steaming cup on its saucer under a cloud.
    "food/kohvik_pilv.jpg": tile_ground("t1", "#F6D7B0", "#E9B98A", "#7A4A2A")
    + cloud(40, 20, 1.5, CARD, 0.9) + cloud(300, 60, 0.8, CARD, 0.6)
    + '<ellipse cx="330" cy="186" rx="110" ry="16" fill="#FFFFFF"/>'
    + glyph_at("coffee", 250, 40, 150, "#5B3A22", "#F6D7B0") + steam(318, 70, CARD),
    # Northern Table: a laid plate between cutlery on a dark table, a candle beside it.
    "food/302.jpg": tile_ground("t2", "#1E4D5C", "#0F2E3A", "#3B2A20")
    + '<rect x="0" y="150" width="480" height="40" fill="#5A4030"/>'
    + glyph_at("restaurant", 230, 20, 170, "#F4EFE6", "#1E4D5C")
    + f'<rect x="90" y="80" width="22" height="72" rx="4" fill="#F4EFE6"/>'
    f'<path d="M101 78 C92 66 100 56 101 46 C104 56 112 66 101 78Z" fill="{DUSK}"/>',
    # Gate Bar 13: a cocktail glass and a beer mug on the counter, bottles on the shelf.
    "food/gate_bar.jpg": tile_ground("t3", "#3A1538", "#220A22", "#4A2A18")
    + '<rect x="0" y="66" width="480" height="8" fill="#6B3F1F"/>'
    + "".join(f'<rect x="{30 + i * 52}" y="{20 + (i % 2) * 8}" width="22" height="{46 - (i % 2) * 8}" rx="5" '
              f'fill="{c}" opacity="0.9"/>' for i, c in enumerate(("#7FC8BF", DUSK, "#E59AB8", SKY, "#96D6A8",
                                                                    "#F28B6E", "#A39BE8", "#F2C94C", "#7FC8BF")))
    + glyph_at("bar", 200, 70, 116, "#E59AB8", "#3A1538")
    + '<path d="M330 100 L392 100 L388 186 L334 186 Z" fill="#F2C94C"/><path d="M392 120 C420 120 420 166 390 166" '
    'stroke="#F2C94C" stroke-width="10" fill="none"/><path d="M326 84 C336 70 386 70 396 84 L396 104 L326 104 Z" '
    'fill="#FFFFFF"/>',
    # Noodle Stop: a steaming bowl with chopsticks under a paper lantern.
    "food/304.jpg": tile_ground("t4", "#C0392B", "#8E2418", "#2B1B17")
    + '<ellipse cx="90" cy="70" rx="40" ry="48" fill="#F2C94C"/><rect x="70" y="16" width="40" height="10" '
    'fill="#2B1B17"/><rect x="70" y="114" width="40" height="10" fill="#2B1B17"/>'
    + '<path d="M60 70 L120 70 M64 50 L116 50 M64 90 L116 90" stroke="#C0392B" stroke-width="3"/>'
    + glyph_at("noodles", 230, 30, 170, "#FFFFFF", "#C0392B") + steam(300, 90, "#FFE7C2"),
    # Duty Free: shopping bags in three colours beside a perfume bottle.
    "shops/duty_free.jpg": tile_ground("t5", "#16324F", "#0B1F3A", "#23486E")
    + glyph_at("bag", 200, 50, 136, "#E59AB8", "#16324F") + glyph_at("bag", 300, 30, 156, SKY, "#16324F")
    + '<rect x="80" y="90" width="70" height="96" rx="14" fill="#BFE3F7" opacity="0.9"/>'
    '<rect x="100" y="64" width="30" height="28" rx="4" fill="#F2C94C"/><rect x="92" y="120" width="46" height="26" '
    'rx="4" fill="#16324F"/>',
    # Amber & Linen: an amber pendant on its chain over folded linen.
    "shops/402.jpg": tile_ground("t6", "#F1E6D2", "#DCC9A8", "#B49A76")
    + "".join(f'<rect x="60" y="{150 - i * 26}" width="160" height="24" rx="8" fill="{c}"/>'
              for i, c in enumerate(("#C9B79C", "#E8DCC8", "#A8B8A0", "#FFFFFF")))
    + glyph_at("amber", 270, 10, 176, "#D98A1E", "#FBE3A8"),
    # Press Corner: a rack of newspapers and magazines with coloured covers.
    "shops/press_corner.jpg": tile_ground("t7", "#E3E8EE", "#C4CDD8", "#7D8A99")
    + "".join(f'<g transform="rotate({a} {x + 40} 180)"><rect x="{x}" y="{y}" width="80" height="110" rx="4" '
              f'fill="{c}"/><rect x="{x + 10}" y="{y + 12}" width="60" height="14" fill="#FFFFFF"/></g>'
              for x, y, a, c in ((40, 70, -6, "#C0392B"), (120, 64, 3, "#2C6BA8"), (200, 74, -2, "#2E7D32")))
    + glyph_at("press", 300, 30, 150, NAVY, "#E3E8EE"),
    # Information desk: the round information sign over the desk.
    "services/107.jpg": tile_ground("t8", "#2C6BA8", "#163A63", "#0B1F3A")
    + '<rect x="60" y="140" width="360" height="46" rx="6" fill="#E9EEF4"/>'
    + '<path d="M240 0 L240 24" stroke="#E9EEF4" stroke-width="6"/>'
    + glyph_at("info", 180, 20, 120, "#FFFFFF", "#2C6BA8"),
    # Lost and found: a suitcase with a question-mark tag and an umbrella left beside it.
    "services/110.jpg": tile_ground("t9", "#5D6D7E", "#34495E", "#22313F")
    + glyph_at("lost", 210, 30, 160, "#F2C94C", "#34495E")
    + '<path d="M120 60 C120 20 190 20 190 60 Z" fill="#E59AB8"/><path d="M155 60 L155 150 C155 166 140 166 138 152" '
    'stroke="#E9EEF4" stroke-width="6" fill="none" stroke-linecap="round"/>',
    # Currency exchange: banknotes and a coin with the euro sign.
    "services/valuuta.jpg": tile_ground("t10", "#1B5E20", "#0D3B12", "#12301A")
    + glyph_at("currency", 190, 10, 180, "#A5D6A7", "#1B5E20")
    + '<rect x="50" y="110" width="110" height="60" rx="6" fill="#C8E6C9" transform="rotate(8 105 140)"/>'
    '<circle cx="105" cy="140" r="16" fill="#1B5E20" transform="rotate(8 105 140)"/>',
    # Pharmacy: the green cross sign over a shelf with a pill and a bottle.
    "services/502.jpg": tile_ground("t11", "#E8F5E9", "#C8E6C9", "#81A784")
    + glyph_at("pharmacy", 250, 20, 150, "#2E7D32", "#E8F5E9")
    + '<rect x="70" y="100" width="56" height="86" rx="10" fill="#FFFFFF" stroke="#2E7D32" stroke-width="4"/>'
    '<rect x="80" y="82" width="36" height="20" rx="4" fill="#2E7D32"/>'
    '<g transform="rotate(-30 170 160)"><rect x="140" y="146" width="60" height="28" rx="14" fill="#C0392B"/>'
    '<rect x="170" y="146" width="30" height="28" rx="14" fill="#FFFFFF"/></g>',
}
for name, body in TILE_SCENES.items():
    add(name, 480, 256, body)

# Panel buttons: the white map pin with its word, the web and call buttons, and the like
# toggle in English.
for suffix, word in (("", "KAART"), ("_en", "MAP")):
    add(f"content/map_icon_white{suffix}.png", 120, 120, f'<circle cx="60" cy="46" r="40" fill="{CARD}" opacity="0.18"/>'
        f'<g transform="translate(32 14) scale(0.56)">{icon_glyph("pin", CARD)}</g>' + text(60, 112, word, 20, CARD, 500))
add("icons/www.png", 160, 160, f'<circle cx="80" cy="80" r="74" fill="{BLUE}"/>'
    f'<circle cx="80" cy="80" r="44" stroke="{CARD}" stroke-width="7" fill="none"/>'
    f'<ellipse cx="80" cy="80" rx="18" ry="44" stroke="{CARD}" stroke-width="6" fill="none"/>'
    f'<path d="M36 80 L124 80 M44 58 L116 58 M44 102 L116 102" stroke="{CARD}" stroke-width="5"/>')
add("icons/call.png", 160, 160, f'<circle cx="80" cy="80" r="74" fill="{ACCENT}"/>'
    f'<path d="M56 40 C48 44 44 54 48 66 C56 92 72 108 96 116 C108 120 118 114 120 106 L110 92 C106 88 100 88 96 92 '
    f'L90 98 C80 94 68 82 64 72 L70 66 C74 62 74 56 70 52 Z" fill="{CARD}"/>')
icon("content/suggest_active_en.png", 80, 80, "check", CARD, ACCENT)
icon("content/suggest_inactive_en.png", 80, 80, "check", GREY, MIST)
