# The photo gallery: the scrollbar's slider, a white bar with rounded ends drawn at scale 1
# on the gallery's 2 unit line.
add("slider.png", 64, 6, '<rect x="0" y="0" width="64" height="6" rx="3" fill="#FFFFFF"/>')
