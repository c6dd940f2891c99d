#!/usr/bin/env bash
# scripts/check-layers on small trees: it passes a tree that keeps its layers and fails one whose
# include reaches up a layer, skips to a layer not built on, or closes a cycle of folders, or
# whose layer libraries are not the README's graph.
set -u
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
failed=0

# A tree with the README's table and one file per folder, each including the given header.
make_tree() {  # low_includes mid_includes side_includes top_includes
  rm -rf "${tree:?}"/*
  mkdir -p "$tree/src/low" "$tree/src/mid" "$tree/src/side" "$tree/src/top/part"
  cat >"$tree/README.md" <<'TABLE'
## Layers

    layer  holds (in src/)  builds on
    low    low              -
    side   side             -
    mid    mid              low
    top    top              mid side

## After
TABLE
  cat >"$tree/CMakeLists.txt" <<'LIBRARIES'
set(MUDFANGS_LAYERS low side mid top)
set(mudfangs_low_folders low)
set(mudfangs_low_below)
set(mudfangs_side_folders side)
set(mudfangs_side_below)
set(mudfangs_mid_folders mid)
set(mudfangs_mid_below low)
set(mudfangs_top_folders top)
set(mudfangs_top_below side mid)
LIBRARIES
  printf '%s\n' "$1" >"$tree/src/low/a.hpp"
  printf '%s\n' "$2" >"$tree/src/mid/b.hpp"
  printf '%s\n' "$3" >"$tree/src/side/c.hpp"
  printf '%s\n' "$4" >"$tree/src/top/part/d.cpp"
}

expect() {  # name, wanted status (pass or fail), what the output must hold
  local output status=pass
  output=$("$check" "$tree" 2>&1) || status=fail
  if [[ $status != "$2" || $output != *"$3"* ]]; then
    echo "FAIL $1: $status, wanted $2 with '$3'; said: $output"
    failed=1
  fi
}

make_tree '' '#include "low/a.hpp"' '' '#include "mid/b.hpp"
#include "side/c.hpp"
#include "low/a.hpp"'
expect "layers kept, through a layer below" pass ""

make_tree '#include "mid/b.hpp"' '' '' ''
expect "up a layer" fail "src/low/a.hpp: includes mid/b.hpp: layer low does not build on mid"

make_tree '' '#include "side/c.hpp"' '' ''
expect "a layer not built on" fail "layer mid does not build on side"

make_tree '' '' '' '#include "nowhere/e.hpp"'
expect "a header in no layer" fail "includes nowhere/e.hpp, in no layer"

make_tree '' '' '' ''
printf '#include "top/part/d.cpp"\n' >"$tree/src/top/f.hpp"
printf '#include "top/f.hpp"\n' >>"$tree/src/top/part/d.cpp"
expect "two folders of a layer include each other" fail "folders include each other: top -> top/part -> top"

make_tree '' '' '' ''
sed -i 's/^set(mudfangs_mid_below low)$/set(mudfangs_mid_below low side)/' "$tree/CMakeLists.txt"
expect "a library linking a layer the table does not name" fail "mudfangs_mid_below is"

make_tree '' '' '' ''
sed -i 's/^set(MUDFANGS_LAYERS low side mid top)$/set(MUDFANGS_LAYERS low mid side top)/' \
  "$tree/CMakeLists.txt"
expect "the layers in another order" fail "CMakeLists.txt builds the layers"

exit $failed
