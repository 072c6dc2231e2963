# The parking calculator and its date and time picker (run by make_sources.py with its
# helpers in scope). Both lie over a dark backdrop, so their pictures are light on dark.


def chevron(w, h, pointing_left):
    a, b = (0.62, 0.38) if pointing_left else (0.38, 0.62)
    return (f'<path d="M{w * a:.0f} {h * 0.22:.0f} L{w * b:.0f} {h * 0.5:.0f} L{w * a:.0f} {h * 0.78:.0f}" '
            f'stroke="{CARD}" stroke-width="{w * 0.1:.0f}" fill="none" stroke-linecap="round" '
            'stroke-linejoin="round"/>')


add("timepicker/calendar_left.png", 40, 40, chevron(40, 40, True))
add("timepicker/calendar_right.png", 40, 40, chevron(40, 40, False))
add("timepicker/set.png", 200, 56, f'<rect x="2" y="2" width="196" height="52" rx="26" fill="{ACCENT}"/>')
# The car park's caption lines stand from 21 px above the picture's centre (at half size),
# so the box fills the upper part of the picture to hold them in its middle.
add("content/lot_active.png", 260, 150, f'<rect x="4" y="4" width="252" height="112" rx="18" fill="{ACCENT}"/>'
    f'<rect x="4" y="4" width="252" height="112" rx="18" fill="none" stroke="{CARD}" stroke-width="4"/>')
add("content/lot_inactive.png", 260, 150, f'<rect x="4" y="4" width="252" height="112" rx="18" fill="{NAVY2}" '
    f'opacity="0.6"/><rect x="4" y="4" width="252" height="112" rx="18" fill="none" stroke="{GREY}" '
    'stroke-width="4"/>')
icon("icons/clock.png", 96, 96, "clock", CARD)
icon("icons/clock_active.png", 96, 96, "clock", "#FFC800")
add("content/close_calculator.png", 240, 48, f'<rect x="2" y="2" width="236" height="44" rx="22" fill="none" '
    f'stroke="{CARD}" stroke-width="3"/>')
