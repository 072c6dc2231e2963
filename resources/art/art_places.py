# The glyphs of the terminal's places (run by make_sources.py with its helpers in scope,
# before the plan and the tiles, which both draw with them): one mark per kind of place on
# a 100 unit grid, so the terminal plan's boxes and the directory tiles show the same
# coffee cup, bag or pharmacy cross. Draws no picture itself.


def place_glyph(kind, color, paper=CARD):
    """The mark of a kind of place in `color`; `paper` fills the holes drawn over it."""
    s = f'stroke="{color}" stroke-width="7" fill="none" stroke-linecap="round" stroke-linejoin="round"'
    if kind == "coffee":
        return (f'<path d="M20 40 L70 40 L66 78 C64 86 58 90 50 90 L40 90 C32 90 26 86 24 78 Z" fill="{color}"/>'
                f'<path d="M70 50 C86 50 86 72 68 72" {s}/>'
                f'<path d="M36 30 C30 22 42 18 36 8 M52 30 C46 22 58 18 52 8" {s}/>')
    if kind == "restaurant":
        return (f'<circle cx="50" cy="54" r="26" {s}/><circle cx="50" cy="54" r="12" fill="{color}"/>'
                f'<path d="M12 20 L12 84 M6 20 L6 36 C6 42 18 42 18 36 L18 20" {s}/>'
                f'<path d="M90 84 L90 20 C82 26 80 42 90 50" {s}/>')
    if kind == "bar":
        return (f'<path d="M24 14 L76 14 L50 50 Z" fill="{color}"/><path d="M50 50 L50 84 M34 88 L66 88" {s}/>'
                f'<circle cx="66" cy="22" r="5" fill="{paper}"/>')
    if kind == "noodles":
        return (f'<path d="M12 46 L88 46 C88 70 72 86 50 86 C28 86 12 70 12 46 Z" fill="{color}"/>'
                f'<path d="M58 38 L86 8 M68 40 L94 14" {s}/>'
                f'<path d="M26 56 C36 50 44 62 54 56 C64 50 70 60 76 56" stroke="{paper}" stroke-width="5" '
                'fill="none" stroke-linecap="round"/>')
    if kind == "bag":
        return (f'<path d="M20 34 L80 34 L84 90 L16 90 Z" fill="{color}"/>'
                f'<path d="M36 42 L36 28 C36 10 64 10 64 28 L64 42" {s}/>'
                f'<circle cx="36" cy="44" r="4" fill="{paper}"/><circle cx="64" cy="44" r="4" fill="{paper}"/>')
    if kind == "amber":
        return (f'<path d="M18 12 C26 40 74 40 82 12" {s}/>'
                f'<path d="M50 44 L72 62 L50 92 L28 62 Z" fill="{color}"/>'
                f'<path d="M28 62 L72 62 M50 44 L42 62 L50 92 L58 62 Z" stroke="{paper}" stroke-width="3" '
                'fill="none" stroke-linejoin="round"/>')
    if kind == "press":
        return (f'<path d="M14 18 L72 18 L72 82 C72 88 78 90 84 88 L22 88 C16 88 14 84 14 80 Z" fill="{color}"/>'
                f'<path d="M72 34 L86 34 L86 82 C86 88 78 90 76 84" {s}/>'
                f'<rect x="22" y="28" width="40" height="18" fill="{paper}"/>'
                f'<path d="M24 58 L62 58 M24 70 L62 70" stroke="{paper}" stroke-width="5" stroke-linecap="round"/>')
    if kind == "info":
        return (f'<circle cx="50" cy="50" r="40" fill="{color}"/><circle cx="50" cy="28" r="7" fill="{paper}"/>'
                f'<path d="M50 44 L50 74" stroke="{paper}" stroke-width="11" stroke-linecap="round"/>')
    if kind == "lost":
        return (f'<rect x="12" y="32" width="76" height="56" rx="9" fill="{color}"/>'
                f'<path d="M36 32 L36 20 L64 20 L64 32" {s}/>'
                f'<path d="M42 50 C42 40 58 40 58 50 C58 58 50 58 50 66" stroke="{paper}" stroke-width="7" '
                'fill="none" stroke-linecap="round"/><circle cx="50" cy="78" r="4.5" fill="{paper}"/>')
    if kind == "currency":
        return (f'<rect x="6" y="20" width="64" height="40" rx="6" fill="{color}" transform="rotate(-12 38 40)"/>'
                f'<circle cx="36" cy="42" r="10" fill="{paper}" transform="rotate(-12 38 40)"/>'
                f'<circle cx="68" cy="66" r="24" fill="{color}" stroke="{paper}" stroke-width="4"/>'
                f'<path d="M76 56 C66 50 56 58 58 66 C58 76 68 80 78 74 M52 62 L70 62 M52 70 L68 70" '
                f'stroke="{paper}" stroke-width="4" fill="none" stroke-linecap="round"/>')
    if kind == "pharmacy":
        return (f'<rect x="10" y="10" width="80" height="80" rx="14" fill="{color}"/>'
                f'<path d="M40 22 L60 22 L60 40 L78 40 L78 60 L60 60 L60 78 L40 78 L40 60 L22 60 L22 40 L40 40 Z" '
                f'fill="{paper}"/>')
    if kind == "toilets":
        return (f'<circle cx="28" cy="16" r="8" fill="{color}"/><circle cx="72" cy="16" r="8" fill="{color}"/>'
                f'<path d="M20 30 L36 30 L38 60 L34 60 L34 90 L22 90 L22 60 L18 60 Z" fill="{color}"/>'
                f'<path d="M66 30 L78 30 L90 66 L80 66 L80 90 L64 90 L64 66 L54 66 Z" fill="{color}"/>'
                f'<path d="M50 10 L50 92" stroke="{color}" stroke-width="3"/>')
    if kind == "security":
        return (f'<path d="M16 90 L16 18 L84 18 L84 90" {s}/><path d="M16 30 L84 30" {s}/>'
                f'<circle cx="50" cy="46" r="7" fill="{color}"/>'
                f'<path d="M50 54 L50 74 M50 74 L42 90 M50 74 L58 90 M38 62 L62 62" {s}/>')
    if kind == "gate":
        return icon_glyph("gate", color)
    if kind == "belt":
        return icon_glyph("belt", color)
    if kind == "checkin":
        return (f'<rect x="8" y="52" width="84" height="36" rx="5" fill="{color}"/>'
                f'<rect x="30" y="18" width="40" height="34" rx="5" {s}/><path d="M42 18 L42 10 L58 10 L58 18" {s}/>')
    raise KeyError(kind)
