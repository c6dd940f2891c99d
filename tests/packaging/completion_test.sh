#!/usr/bin/env bash
# The bash completion offers the options for what is typed, and nothing after --seed.
set -u
# The completion under test, named by the caller.
# shellcheck source=/dev/null
source "$1"
failed=0
check() {  # the words typed, the last one being completed; then the expected offers
  local words=$1 want=$2
  read -r -a COMP_WORDS <<<"$words"
  [[ $words == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _mudfangs
  local got="${COMPREPLY[*]}"
  if [[ $got != "$want" ]]; then
    echo "after '$words': offered '$got', expected '$want'"
    failed=1
  fi
}
check "mudfangs --s" "--seed --screen"
check "mudfangs --p" "--plain"
check "mudfangs --" "--help --version --seed --plain --screen"
check "mudfangs --plain -" "--help --version --seed --plain --screen -h -V"
check "mudfangs --seed " ""
check "mudfangs --seed -" ""
[[ $(complete -p mudfangs) == "complete -F _mudfangs mudfangs" ]] || { echo "not registered"; failed=1; }
exit $failed
