#!/usr/bin/env bash
# `lx3d locate` killed with SIGKILL at random moments, over and over: init.ini must always be
# the positioning before the run or the one the run writes, never a mix, and the temporary
# files that killed runs leave behind go at the next write that completes.
#   usage: tests/cli/kill_during_locate.sh PATH/TO/lx3d [RUNS]
set -euo pipefail

lx3d=${1:?usage: kill_during_locate.sh PATH/TO/lx3d [RUNS]}
runs=${2:-300}
work=$(mktemp -d "${TMPDIR:-/tmp}/lx3d-kill.XXXXXX")
trap 'rm -rf "$work"' EXIT
export LX3D_DRIVES="D:=$work"

data=$work/data
mkdir -p "$data"
first=(--photo1 1.5,2.5,3.5 --model1 500004,3000005,6 --photo2 70,80,9 --model2 500010,3000011,12)
second=(--photo1 100,200,300 --model1 500400,3000500,600)
printf '; survey notes\r\n[Survey]\r\nbenchmark=BM-12\r\n' >"$data/init.ini"
# After one write of each, the file alternates between exactly these two texts.
"$lx3d" locate "$data" "${first[@]}" >/dev/null
"$lx3d" locate "$data" "${second[@]}" >/dev/null
cp "$data/init.ini" "$work/second.ini"
"$lx3d" locate "$data" "${first[@]}" >/dev/null
cp "$data/init.ini" "$work/first.ini"

old=0 new=0 torn=0
for ((run = 0; run < runs; run++)); do
  if ((run % 2 == 0)); then positioning=("${second[@]}") before=first after=second
  else positioning=("${first[@]}") before=second after=first; fi
  cp "$data/init.ini" "$work/before.ini"
  "$lx3d" locate "$data" "${positioning[@]}" >/dev/null 2>&1 &
  child=$!
  # 0 to 4 ms: from before the program has started to after it has finished.
  sleep "0.00$((RANDOM % 4))$((RANDOM % 10))"
  kill -KILL "$child" 2>/dev/null || true
  wait "$child" 2>/dev/null || true
  if cmp -s "$data/init.ini" "$work/before.ini"; then
    old=$((old + 1))
  elif cmp -s "$data/init.ini" "$work/$after.ini"; then
    new=$((new + 1))
  else
    torn=$((torn + 1))
    echo "run $run: init.ini is neither the $before nor the $after positioning:" >&2
    od -c "$data/init.ini" | head -20 >&2
    # Go on from a known file.
    cp "$work/before.ini" "$data/init.ini"
  fi
  # Keep the two texts alternating: the next run writes the other positioning over this one.
  if ! cmp -s "$data/init.ini" "$work/$after.ini"; then
    "$lx3d" locate "$data" "${positioning[@]}" >/dev/null
  fi
done
echo "kill_during_locate: $runs runs killed at random moments: $old old, $new new, $torn torn"

leftover=$(find "$data" -name '.init.ini.tmp*' | wc -l)
"$lx3d" locate "$data" "${first[@]}" >/dev/null
remaining=$(find "$data" -name '.init.ini.tmp*' | wc -l)
echo "kill_during_locate: temporary files left by killed runs: $leftover; after the next write: $remaining"
if ((torn > 0 || remaining > 0)); then
  exit 1
fi
