#!/usr/bin/env python3
"""Writes the seed corpus of real play for fuzz_game: a won game and each way to die.

    fuzz/seeds.py        (rewrites fuzz/corpus/game/play_*)

A seed is the typed lines, each ended by \\n, then a NUL byte, then one byte per random draw in
the order the game makes them (byte / 256 is the draw). After the draws run out every draw is 0:
the lowest value of every range.
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def draw(value, low, high):
    """The byte whose draw gives value among the whole numbers low to high."""
    return int((value - low + 0.5) / (high - low + 1) * 256)


class Script:
    def __init__(self):
        self.lines = []
        self.draws = []

    def type(self, *lines):
        self.lines.extend(lines)
        return self

    def pudgie(self, loot_roll, level_up):
        """A pudgie met with the saber in hand: two blows, a miss between them, the loot."""
        self.draws += [0, 0, 0, 0, draw(loot_roll, 0, 5), 0]
        self.type("", "a", "", "a", "")
        if level_up:
            self.type("")
        return self.type("")

    def seed(self):
        return "".join(line + "\n" for line in self.lines).encode() + b"\0" + bytes(self.draws)


def to_the_open_door():
    """From the title through the hidden room, the saber, the mallet and the wall puzzle."""
    game = Script()
    game.draws = [0, draw(4, 1, 8)]  # encounter_at 5; the passage under the long hall
    game.type("1", "", "")
    game.type("x", "", "t", "", "w").type("n").type("x", "", "z", "t", "").type("i", "9", "")
    game.type("w", "w", "w").pudgie(0, False)
    game.type("n", "n", "x", "", "t", "").type("s", "s", "e").pudgie(3, True)
    game.type("s", "x")
    game.draws.append(draw(2, 1, 5))  # cats have 9...
    return game.type("Lives", "")


def to_draconis():
    game = to_the_open_door()
    game.type("e", "t", "", "w", "n", "e", "e").pudgie(3, False)
    game.type("n", "m", "", "w", "t", "", "e").type("e", "e").pudgie(3, False)
    game.type("n", "c", "", "n", "w", "t", "", "e", "n").pudgie(3, True)
    return game.type("d", "").type("s", "e", "d").type("")


def victory():
    game = to_draconis()
    for turn in "aaaaahaaahaahaahaaah":
        if turn == "a":
            game.draws.append(draw(19, 5, 19))
        game.draws.append(0)
        game.type(turn, "")
    game.draws.append(draw(19, 5, 19))
    return game.type("a")


def defeat_by_draconis():
    game = to_draconis()
    for _ in range(3):
        game.draws += [0, 255]  # the hero's weakest blow, Draconis's strongest
        game.type("a", "")
    return game.type("Y", "n")


def death_by_the_vents():
    return to_the_open_door().type("e", "t", "", "v", "N", "n")


def death_at_the_puzzle():
    game = Script()
    game.draws = [draw(9, 5, 9), draw(1, 1, 8), draw(1, 1, 5)]
    game.type("1", "", "", "x", "", "t", "", "w", "n", "w", "w", "s", "x", "seeMs", "y", "3")
    return game


def death_in_battle():
    """Answers that keep a blow of 0 against a pudgie's strongest blows, at 30 hit points."""
    game = Script()
    game.draws = [0, 0, 0] + [draw(6, 0, 6)] * 5  # encounter_at 5, passage 1, a pudgie
    game.type("1", "", "", "x", "", "t", "", "w", "n", "s", "n", "s", "")
    for _ in range(4):
        game.type("x", "")
    return game.type("x", "n")


def main():
    seeds = {
        "play_victory": victory(),
        "play_defeat_by_draconis": defeat_by_draconis(),
        "play_death_by_the_vents": death_by_the_vents(),
        "play_death_at_the_puzzle": death_at_the_puzzle(),
        "play_death_in_battle": death_in_battle(),
    }
    for name, script in seeds.items():
        with open(os.path.join(HERE, "corpus", "game", name), "wb") as out:
            out.write(script.seed())


if __name__ == "__main__":
    main()
