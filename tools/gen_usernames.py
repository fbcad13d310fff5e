#!/usr/bin/env python3
"""Writes the made-up usernames of the rank board (data/usernames.txt), one per line.

Line k is the name of rank k on the result rank list, so the file needs a line for every
rank a rival row can show: from the first-install rank (900) plus the rows of the list.
The names are built from invented syllables by a fixed-seed generator of its own, so the
same command always writes the same file, whatever the Python version.

    tools/gen_usernames.py [--count N] [--seed S] [--out PATH]
"""
import argparse
import os
import sys

ONSETS = ["b", "d", "f", "g", "k", "l", "m", "n", "p", "r", "s", "t", "v", "z",
          "br", "dr", "kr", "tr", "sh", "th", "ch", "qu", "fl", "gl", "sk", "st"]
VOWELS = ["a", "e", "i", "o", "u", "ai", "ou", "ea", "y"]
CODAS = ["", "", "", "n", "r", "l", "x", "s", "k", "m", "th"]
WORDS = ["fox", "moon", "pixel", "storm", "comet", "maple", "ember", "otter", "nova", "pebble",
         "quartz", "drift", "echo", "lumen", "rook", "sprout", "tango", "wisp", "yarn", "zephyr"]


class Pcg32:
    """The PCG-XSH-RR generator: small, and identical on every platform."""

    MASK64 = (1 << 64) - 1

    def __init__(self, seed):
        self.state = 0
        self.inc = (seed << 1 | 1) & self.MASK64
        self.next()
        self.state = (self.state + seed) & self.MASK64
        self.next()

    def next(self):
        old = self.state
        self.state = (old * 6364136223846793005 + self.inc) & self.MASK64
        xorshifted = (((old >> 18) ^ old) >> 27) & 0xFFFFFFFF
        rot = old >> 59
        return ((xorshifted >> rot) | (xorshifted << ((-rot) & 31))) & 0xFFFFFFFF

    def below(self, n):
        # Rejection keeps the draw uniform.
        limit = (1 << 32) - (1 << 32) % n
        while True:
            v = self.next()
            if v < limit:
                return v % n

    def pick(self, items):
        return items[self.below(len(items))]


def syllables(rng, count):
    return "".join(rng.pick(ONSETS) + rng.pick(VOWELS) + rng.pick(CODAS) for _ in range(count))


def make_name(rng):
    style = rng.below(6)
    if style == 0:  # Kaloreth
        return syllables(rng, 2 + rng.below(2)).capitalize()
    if style == 1:  # dravo_42
        return syllables(rng, 2) + "_" + str(rng.below(100))
    if style == 2:  # MoonTesk
        return rng.pick(WORDS).capitalize() + syllables(rng, 1).capitalize()
    if style == 3:  # xXzumaXx
        return "x" + syllables(rng, 2).capitalize() + "x"
    if style == 4:  # pixel.rona
        return rng.pick(WORDS) + "." + syllables(rng, 1 + rng.below(2))
    return syllables(rng, 1).capitalize() + syllables(rng, 1).capitalize() + str(1990 + rng.below(30))


def generate(count, seed):
    rng = Pcg32(seed)
    seen = set()
    names = []
    while len(names) < count:
        name = make_name(rng)
        if name not in seen and 3 <= len(name) <= 16:
            seen.add(name)
            names.append(name)
    return names


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--count", type=int, default=1000)
    parser.add_argument("--seed", type=int, default=20240611)
    parser.add_argument("--out", default=os.path.join(here, "..", "data", "usernames.txt"))
    args = parser.parse_args(argv)
    names = generate(args.count, args.seed)
    with open(args.out, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(names) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
