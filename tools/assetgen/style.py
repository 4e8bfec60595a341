"""The shared look: one palette and a few sizes that every picture module draws with.

Colours are (r, g, b) or (r, g, b, a) tuples of 0-255 integers; cairo users divide by 255.
"""

# Dusk sky over rocky ground.
SKY_TOP = (32, 28, 74)
SKY_MID = (122, 66, 120)
SKY_HORIZON = (242, 142, 92)
ROCK_DARK = (58, 44, 40)
ROCK = (98, 74, 60)
ROCK_LIGHT = (146, 112, 84)
GRASS_DRY = (120, 110, 62)

# The moon and its eye.
MOON = (236, 232, 214)
MOON_SHADE = (186, 180, 164)
MOON_CRATER = (160, 152, 138)
EYE_WHITE = (250, 250, 244)
EYE_IRIS = (60, 170, 220)
EYE_PUPIL = (16, 20, 30)
ORBIT = (150, 210, 255)

# The player's stone-and-brass base.
STONE = (150, 144, 132)
STONE_DARK = (96, 90, 84)
BRASS = (214, 168, 72)
BRASS_DARK = (140, 100, 40)
BRASS_LIGHT = (250, 216, 130)

# Robots: steel, rust and warning lights.
STEEL = (128, 138, 150)
STEEL_DARK = (70, 78, 90)
STEEL_LIGHT = (196, 204, 214)
RUST = (164, 84, 44)
RUST_DARK = (104, 50, 28)
WARNING_RED = (255, 56, 40)
WARNING_AMBER = (255, 190, 30)
SIGNAL_GREEN = (90, 240, 120)

# Weapons and effects.
STAR_CORE = (255, 255, 220)
STAR_GLOW = (255, 220, 90)
LASER_LOW = (120, 220, 255)
LASER_MID = (90, 255, 160)
LASER_HIGH = (255, 90, 200)
METEOR_CORE = (255, 170, 60)
METEOR_ROCK = (110, 70, 50)
FIRE_WHITE = (255, 250, 220)
FIRE_YELLOW = (255, 210, 60)
FIRE_ORANGE = (255, 120, 30)
FIRE_RED = (200, 40, 20)
SMOKE = (70, 64, 64)

# Interface: chunky frames in one style.
FRAME_OUTER = (40, 30, 26)
FRAME_BRASS = BRASS
PANEL = (54, 48, 66)
PANEL_LIGHT = (84, 76, 100)
TEXT = (255, 244, 220)
TEXT_SHADOW = (30, 20, 16)
BUTTON_NORMAL = (220, 150, 50)
BUTTON_PRESSED = (150, 90, 30)
BUTTON_DISABLED = (110, 110, 110)
GOOD = (110, 220, 90)
BAD = (230, 70, 60)

# The design screen: 1024 x 600, where the level scale is 1.
SCREEN_W = 1024
SCREEN_H = 600
GROUND_H = 90

# Robots: outline, glass and energy (added for the enemy pictures).
ROBOT_OUTLINE = (26, 20, 28)
ROBOT_GLASS = (96, 200, 230)
ENERGY_VIOLET = (190, 90, 255)

# Interface: window interiors, and the colours the game gives the labels drawn on them
# (added for the interface pictures).
WINDOW_SAND_LIGHT = (236, 222, 188)
WINDOW_SAND = (214, 194, 152)
WINDOW_SAND_DARK = (176, 152, 112)
WINDOW_SLATE = (44, 40, 56)
WINDOW_SLATE_LIGHT = (70, 64, 88)
LABEL_DARK_BROWN = (73, 51, 38)    # main-menu labels, upgrade-window money
LABEL_BROWN = (105, 87, 64)        # stock counts in the HUD and the windows
LABEL_MONEY = (97, 76, 59)         # the HUD's money counter
