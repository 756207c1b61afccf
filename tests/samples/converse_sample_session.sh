#!/usr/bin/env bash
# Runs converse_sample under Wine while sample_keys types the scripted session into its window,
# and checks what the program got back from each conversation: the ending keys and the
# customer record as the user typed it.
#   converse_sample_session.sh <build> <sample.exe> <sample_keys.exe> <session.keys> <run folder>
set -uo pipefail
build=$1 sample=$2 keys=$3 session=$4 run=$5
wine_run=$(dirname "$0")/../../tools/wine-run.sh
mkdir -p "$run"
cd "$run" || exit 1
rm -f sample.log keys.log
mapfile -t steps < <(grep -v '^#' "$session" | grep -v '^$')

COB_LIBRARY_PATH="Z:$(printf '%s' "$build/bin" | tr / '\\')" \
  timeout 90 "$wine_run" "$build" "$sample" >sample.log 2>&1 &
sample_pid=$!
timeout 60 "$wine_run" "$build" "$keys" --wait 30 --pause 150 Customer "${steps[@]}" >keys.log 2>&1
keys_status=$?
wait "$sample_pid"
sample_status=$?
tr -d '\r' <sample.log >sample.txt
cat sample.txt
echo "--- sample_keys (exit $keys_status)"
tr -d '\r' <keys.log

failed=0
expect() {
  if ! grep -qE -- "$1" sample.txt; then
    echo "converse_sample_session: missing: $1"
    failed=1
  fi
}
expect 'conversation 0001 ended with key 13 in field CUSTOMER-BALANCE$'
expect 'number  "10042 "$'
expect 'name    "A\. Smith {22}"$'
expect 'balance "001250\.00" \(1,250\.00\)$'
expect 'customer taken$'
expect 'conversation 0002 ended with key 317 in field CUSTOMER-BALANCE$'
expect 'the user ends the program$'
expect 'converse_sample: [0-9]+ calls, 0000 mismatches$'
[ "$keys_status" = 0 ] || { echo "converse_sample_session: sample_keys answered $keys_status"; failed=1; }
[ "$sample_status" = 0 ] || { echo "converse_sample_session: converse_sample answered $sample_status"; failed=1; }
exit "$failed"
