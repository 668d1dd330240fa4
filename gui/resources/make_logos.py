#!/usr/bin/python3
# Draws the two raster logos of the application (run once; the PNGs are committed).
from PIL import Image, ImageDraw, ImageFont
import os
here = os.path.dirname(os.path.abspath(__file__))

def disc(size):
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    m = size // 16
    d.ellipse([m, m, size - m, size - m], fill=(24, 45, 92, 255))
    r = size // 5
    c = size // 2
    d.ellipse([c - r, c - r, c + r, c + r], fill=(245, 183, 0, 255))
    d.arc([m * 3, size // 3, size - m * 3, size - size // 3], 200, 340, fill=(200, 220, 255, 255), width=max(1, size // 24))
    return img

disc(64).save(os.path.join(here, "logo", "quelvar.png"))

w, h = 360, 96
img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
img.paste(disc(80), (8, 8), disc(80))
d = ImageDraw.Draw(img)
try:
    font = ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 44)
except OSError:
    font = ImageFont.load_default()
d.text((104, 20), "Quelvar", font=font, fill=(24, 45, 92, 255))
img.save(os.path.join(here, "logo", "qlv_logo_txt_sans.png"))
