# The ad pages (run by make_sources.py with its helpers in scope): the arrows of the ad
# page's navigation strip, drawn like the overlay's close button (a navy disc with a white
# mark), 80 wide and 70 high so they fit both the 70-unit and the 80-unit strip.


def ad_arrow(pointing_left):
    a, b = (46, 34) if pointing_left else (34, 46)
    return (f'<circle cx="40" cy="36" r="31" fill="#000000" opacity="0.18"/>'
            f'<circle cx="40" cy="35" r="31" fill="{NAVY}" opacity="0.85"/>'
            f'<path d="M{a} 21 L{b} 35 L{a} 49" stroke="{CARD}" stroke-width="6" fill="none" '
            'stroke-linecap="round" stroke-linejoin="round"/>')


add("ad_left.png", 80, 70, ad_arrow(True))
add("ad_right.png", 80, 70, ad_arrow(False))
