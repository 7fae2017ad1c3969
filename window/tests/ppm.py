"""Screenshots of the X display, read from ImageMagick's binary PPM."""

import subprocess


class Screenshot:
    """The root window of DISPLAY (the environment's unless given) as RGB pixels."""

    def __init__(self, display=None):
        command = ["import", *(["-display", display] if display else []), "-window", "root",
                   "-depth", "8", "ppm:-"]
        data = subprocess.run(command, check=True, capture_output=True).stdout
        # The header: magic number, width, height and largest value, each followed by whitespace.
        fields, offset = [], 0
        while len(fields) < 4:
            while data[offset:offset + 1].isspace():
                offset += 1
            end = offset
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[offset:end])
            offset = end
        assert fields[0] == b"P6" and fields[3] == b"255", fields
        self.width, self.height = int(fields[1]), int(fields[2])
        self.pixels = data[offset + 1:]

    def at(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.pixels[i:i + 3])

    def region(self, x, y, width, height):
        return [self.at(px, py) for py in range(y, y + height) for px in range(x, x + width)]
