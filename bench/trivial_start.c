/* The yardstick for start-up time: a C program that clears the screen, shows a prompt and waits
   for a line, as the game's title does. */
#include <unistd.h>

int main(void) {
  static const char prompt[] = "\x1b[H\x1b[2JWhich do you choose? ";
  char line[256];
  if (write(STDOUT_FILENO, prompt, sizeof prompt - 1) < 0) return 1;
  return read(STDIN_FILENO, line, sizeof line) < 0;
}
