#!/bin/sh
# The stress run's shrink of a large failure, timed whole: a candidate wrong only where a vertex
# number needs more than 16 bits, on the hidden kind at n = 70,000, two tries at once. Prints the
# test it was shrunk to and the seconds the whole run took.
#   bench/run_shrink.sh [BUILD]   (default: build/bench; its bench/ holds the candidate)
set -eu
build=${1:-build/bench}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
start=$(date +%s.%N)
"$OLDPWD/$build/verdict-stress" -j 2 --kinds hidden --sizes 70000 --count 5 --shrink -- \
  "$OLDPWD/$build/bench/verdict-shrink-candidate" > /dev/null 2> errors.txt || true
end=$(date +%s.%N)
grep -o 'made smaller in [^)]*' errors.txt || { cat errors.txt; exit 1; }
awk -v s="$start" -v e="$end" 'BEGIN { printf "seconds: %.1f\n", e - s }'
