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


def tile_scene(kind, top, bottom, accent):
    """A tile picture: a lit counter under a soft gradient with the place's sign."""
    b = sky_gradient("tg", top, bottom)
    b += '<rect width="480" height="256" fill="url(#tg)"/>'
    for i in range(6):
        b += f'<rect x="{20 + i * 80}" y="40" width="56" height="110" rx="6" fill="{CARD}" opacity="0.12"/>'
    b += f'<rect x="0" y="170" width="480" height="86" fill="{NAVY}" opacity="0.55"/>'
    b += f'<rect x="0" y="166" width="480" height="6" fill="{accent}"/>'
    b += f'<circle cx="380" cy="90" r="56" fill="{CARD}" opacity="0.9"/>'
    b += f'<g transform="translate(340 50) scale(0.8)">{icon_glyph(kind, accent)}</g>'
    return b


TILE_PICTURES = [
    ("food/kohvik_pilv.jpg", "food", "#F3B37A", NAVY2, ACCENT),
    ("food/302.jpg", "food", BLUE, NAVY, DUSK),
    ("food/gate_bar.jpg", "food", NAVY2, NAVY, ACCENT),
    ("food/304.jpg", "food", DUSK, NAVY2, NAVY),
    ("shops/duty_free.jpg", "shop", SKY, NAVY2, ACCENT),
    ("shops/402.jpg", "shop", "#F3B37A", NAVY, NAVY2),
    ("shops/press_corner.jpg", "shop", BLUE, NAVY2, DUSK),
    ("services/107.jpg", "info", SKY, BLUE, NAVY),
    ("services/110.jpg", "info", BLUE, NAVY2, ACCENT),
    ("services/valuuta.jpg", "star", DUSK, NAVY2, NAVY),
    ("services/502.jpg", "plus", SKY, NAVY2, ACCENT),
]
for name, kind, top, bottom, accent in TILE_PICTURES:
    add(name, 480, 256, tile_scene(kind, top, bottom, accent))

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
