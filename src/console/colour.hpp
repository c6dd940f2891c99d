#pragma once

#include <cstdint>

namespace mudfangs {

// The 16 colours of the game's palette, numbered as the screen stores them.
enum class Colour : std::uint8_t {
  black,
  blue,
  green,
  cyan,
  red,
  magenta,
  brown,
  white,
  grey,
  light_blue,
  light_green,
  light_cyan,
  light_red,
  light_magenta,
  yellow,
  bright_white,
};

constexpr std::uint8_t colour_index(Colour colour) {
  return static_cast<std::uint8_t>(colour);
}

}  // namespace mudfangs
