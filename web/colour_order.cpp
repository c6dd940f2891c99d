// Writes the page's module of the game's colour order: the ANSI colour (0 to 7, and 8 to 15 for
// the bright ones) that the game's ANSI encoder sends for each of the game's colour numbers, from
// the encoder's own table, so that the page's two views cannot disagree with it.
//     node mudfangs_colour_order.js OUT.mjs
#include <cstdio>

#include "console/ansi_encoder.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: mudfangs_colour_order OUT.mjs\n", stderr);
    return 2;
  }
  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  std::fputs(
      "// Made by the web build (web/colour_order.cpp) from the game's ANSI encoder: the ANSI\n"
      "// colour index of each of the game's colour numbers, 0 to 15.\n"
      "export const ansiIndex = [",
      out);
  const char* separator = "";
  for (const int ansi : mudfangs::ansi_colour_of) {
    std::fprintf(out, "%s%d", separator, ansi);
    separator = ", ";
  }
  std::fputs("];\n", out);
  if (std::ferror(out) != 0 || std::fclose(out) != 0) {
    std::perror(argv[1]);
    std::remove(argv[1]);
    return 1;
  }
  return 0;
}
