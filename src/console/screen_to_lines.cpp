/*
 * Emits the code for the LineSink instantiation the header declares extern.
 */
#include "console/screen_to_lines.hpp"

namespace mudfangs {

template class ScreenToLinesFor<LineSink>;

}  // namespace mudfangs
