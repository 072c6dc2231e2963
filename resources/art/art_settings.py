# The settings screen, its popup pages, the feedback form and the text-size slider.
# Runs inside make_sources.py (add, svg, text, icon and the palette in scope).


def settings_glyph(kind, color):
    s = f'stroke="{color}" stroke-width="6" fill="none" stroke-linecap="round" stroke-linejoin="round"'
    if kind == "language":
        return (f'<circle cx="50" cy="50" r="36" {s}/><ellipse cx="50" cy="50" rx="15" ry="36" {s}/>'
                f'<path d="M14 50 L86 50 M20 30 L80 30 M20 70 L80 70" {s}/>')
    if kind == "about":
        return (f'<circle cx="50" cy="50" r="36" {s}/><path d="M50 46 L50 72" {s}/>'
                f'<circle cx="50" cy="32" r="5" fill="{color}"/>')
    if kind == "feedback":
        return (f'<path d="M16 22 L84 22 L84 66 L44 66 L26 82 L28 66 L16 66 Z" {s}/>'
                f'<path d="M30 38 L70 38 M30 50 L58 50" {s}/>')
    if kind == "hints":
        return (f'<path d="M36 66 C36 54 24 50 24 36 C24 20 36 10 50 10 C64 10 76 20 76 36 C76 50 64 54 64 66 Z" {s}/>'
                f'<path d="M38 78 L62 78 M42 88 L58 88" {s}/>')
    raise KeyError(kind)


for number, kind in ((1, "language"), (2, "about"), (3, "feedback"), (4, "hints")):
    add(f"icons/settings_{number}.png", 120, 120,
        f'<g transform="scale(1.2)">{settings_glyph(kind, CARD)}</g>')

add("content/settings_logo.png", 200, 36,
    f'<rect x="0" y="0" width="200" height="36" rx="18" fill="{NAVY}" opacity="0.35"/>' +
    text(100, 25, "Rirared Airport", 18, CARD, 300, extra='letter-spacing="1"'))

add("content/settings_popup_bg.png", 480, 854,
    f'<rect x="0" y="0" width="480" height="854" fill="{NAVY}" opacity="0.92"/>')

add("content/settings_close.png", 48, 48,
    f'<circle cx="24" cy="24" r="22" fill="{CARD}" opacity="0.2"/>'
    f'<path d="M15 15 L33 33 M33 15 L15 33" stroke="{CARD}" stroke-width="4" stroke-linecap="round"/>')

add("content/settings_header.jpg", 480, 100,
    sky_gradient("settings_header", NAVY2, NAVY) +
    '<rect x="0" y="0" width="480" height="100" fill="url(#settings_header)"/>'
    f'<rect x="0" y="97" width="480" height="3" fill="{ACCENT}"/>')

# The field's caps: 19 high, so the middle of a field is its height less 38.
add("content/settings_field_up.png", 395, 19,
    f'<path d="M0 19 L0 10 Q0 0 10 0 L385 0 Q395 0 395 10 L395 19 Z" fill="{CARD}" opacity="0.25"/>')
add("content/settings_field_down.png", 395, 19,
    f'<path d="M0 0 L0 9 Q0 19 10 19 L385 19 Q395 19 395 9 L395 0 Z" fill="{CARD}" opacity="0.25"/>')

add("content/feedback_send.png", 160, 50, f'<rect x="0" y="0" width="160" height="50" rx="25" fill="{ACCENT}"/>')

add("slider_circle.png", 40, 40,
    f'<circle cx="20" cy="20" r="18" fill="{CARD}"/><circle cx="20" cy="20" r="7" fill="{ACCENT}"/>')
