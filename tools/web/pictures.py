"""Two pictures compared as the display tests compare two renderers' frames.

A pixel matches when every channel is within the tolerance of the other picture's pixel at the same
place or right beside it (two rasterisers round the edges of scaled pictures differently); a share of
a picture's pixels may be off. A picture placed, cut or coloured wrongly is off over its whole area.
"""
TOLERANCE = 8
SHARE_OFF = 0.02


class Picture:
    def __init__(self, width, height, rgb):
        self.width = width
        self.height = height
        self.rgb = rgb  # bytes, 3 per pixel, rows from the top

    def row(self, y):
        return self.rgb[y * self.width * 3:(y + 1) * self.width * 3]


def _distance(a, i, b, j):
    return max(abs(a[i] - b[j]), abs(a[i + 1] - b[j + 1]), abs(a[i + 2] - b[j + 2]))


def pixels_off(a, b, tolerance=TOLERANCE):
    """How many pixels of two pictures of one size differ beyond the tolerance, each given the chance
    to match a neighbour of the other; every pixel when the sizes differ."""
    if (a.width, a.height) != (b.width, b.height):
        return max(a.width * a.height, b.width * b.height)
    width, height, off = a.width, a.height, 0
    for y in range(height):
        if a.row(y) == b.row(y):
            continue
        for x in range(width):
            i = (y * width + x) * 3
            if _distance(a.rgb, i, b.rgb, i) <= tolerance:
                continue
            matched = False
            for ny in range(max(0, y - 1), min(height, y + 2)):
                for nx in range(max(0, x - 1), min(width, x + 2)):
                    j = (ny * width + nx) * 3
                    if _distance(a.rgb, i, b.rgb, j) <= tolerance or _distance(a.rgb, j, b.rgb, i) <= tolerance:
                        matched = True
                        break
                if matched:
                    break
            off += not matched
    return off


def without_rows(picture, top, bottom):
    """The picture with its rows top to bottom (exclusive) cut out."""
    rows = [picture.row(y) for y in range(picture.height) if not top <= y < bottom]
    return Picture(picture.width, len(rows), b"".join(rows))
