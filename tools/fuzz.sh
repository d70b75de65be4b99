#!/usr/bin/env bash
# Runs every fuzz target in turn, at most four at a time, each for N minutes (default 1), and
# prints each one's executions and findings.
#
#   tools/fuzz.sh [--minutes N] [--jobs J] [TARGET...]
#   tools/fuzz.sh --replay [TARGET...]   builds, and runs each target once over its seed corpus (CI)
#
# Builds the fuzz preset first (clang with libFuzzer, AddressSanitizer and UBSan). Each target
# starts from its seed corpus fuzz/corpus/NAME (the shipped files and the findings fixed so far)
# with the dictionary fuzz/dict/NAME.dict, and takes inputs up to 64 KB (4 KB for the command
# line), where nesting and size faults show. New interesting inputs go to build/fuzz/corpus/NAME,
# not into the source tree; a finding (crash, leak, timeout) is written to
# build/fuzz/findings/NAME/. Once it is fixed, copy it into fuzz/corpus/NAME: the normal test run
# replays that folder.
#
# Exit code: 0 when no target found anything, 1 otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."

minutes=1
jobs=4
replay=0
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --replay) replay=1; shift ;;
    --minutes) minutes="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    -h|--help) sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) targets+=("$1"); shift ;;
  esac
done
if ! [[ "$minutes" =~ ^[0-9]+$ ]] || [ "$minutes" -lt 1 ]; then
  echo "fuzz.sh: --minutes expects a whole number >= 1, got $minutes" >&2
  exit 2
fi
if ! [[ "$jobs" =~ ^[0-9]+$ ]] || [ "$jobs" -lt 1 ] || [ "$jobs" -gt 4 ]; then
  echo "fuzz.sh: --jobs expects 1 to 4 (the machine is shared), got $jobs" >&2
  exit 2
fi

# The targets and the corpus each one starts from (fuzz/CMakeLists.txt names the same pairs).
declare -A corpus=(
  [scene_loader_fuzz]=scene [prefs_fuzz]=prefs [animator_fuzz]=animator [services_fuzz]=services
  [remote_config_fuzz]=remote_config [store_settings_fuzz]=store [graph_asset_fuzz]=graph
  [device_settings_fuzz]=device_settings [scenario_fuzz]=scenario [ad_settings_fuzz]=ad_settings
  [build_list_fuzz]=build_list [assets_fuzz]=assets [materials_fuzz]=materials
  [review_settings_fuzz]=review_settings [command_line_fuzz]=command_line [brain_compact_fuzz]=brain_compact
)
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(printf '%s\n' "${!corpus[@]}" | sort)
fi
for t in "${targets[@]}"; do
  if [ -z "${corpus[$t]:-}" ]; then
    echo "fuzz.sh: no fuzz target $t (known: ${!corpus[*]})" >&2
    exit 2
  fi
done

if [ ! -f build/fuzz/build.ninja ]; then cmake --preset fuzz >&2; fi
cmake --build build/fuzz --target "${targets[@]}" >&2

if [ "$replay" -eq 1 ]; then
  failed=0
  for t in "${targets[@]}"; do
    if build/fuzz/fuzz/"$t" -runs=0 -max_len=65536 "fuzz/corpus/${corpus[$t]}" >"build/fuzz/$t.replay.log" 2>&1; then
      echo "replayed $t: $(find "fuzz/corpus/${corpus[$t]}" -type f | wc -l) inputs"
    else
      failed=1
      echo "replay of $t failed; the end of build/fuzz/$t.replay.log:"
      tail -20 "build/fuzz/$t.replay.log" | sed 's/^/    /'
    fi
  done
  exit "$failed"
fi

out=build/fuzz/runs
rm -rf "$out"
mkdir -p "$out"
seconds=$((minutes * 60))

# Allocation stacks cost more than the rest of a run; a finding is replayed with them for its report.
export ASAN_OPTIONS="${ASAN_OPTIONS:-malloc_context_size=0}"

run_one() {
  local t="$1" name="${corpus[$1]}"
  # JSON loaders take 64 KB, where nesting and size faults show; a command line is short.
  local max_len=65536
  [ "$name" = command_line ] && max_len=4096
  local work="build/fuzz/corpus/$name" findings="build/fuzz/findings/$name"
  rm -rf "$findings"
  mkdir -p "$work" "$findings"
  # -timeout: one input taking 10 s is a finding; -rss_limit_mb keeps four runs within the machine.
  local dict=()
  [ -f "fuzz/dict/$name.dict" ] && dict=(-dict="fuzz/dict/$name.dict")
  build/fuzz/fuzz/"$t" "$work" "fuzz/corpus/$name" "${dict[@]}" -max_len="$max_len" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings/" -close_fd_mask=1 >"$out/$t.log" 2>&1 || true
}

running=0
for t in "${targets[@]}"; do
  run_one "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

found=0
printf '%-24s %14s %9s  %s\n' target executions findings "findings folder"
for t in "${targets[@]}"; do
  name="${corpus[$t]}"
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/$t.log" | grep -o '[0-9]*$' | tail -1)
  n=$(find "build/fuzz/findings/$name" -type f | wc -l)
  [ "$n" -gt 0 ] && found=1
  printf '%-24s %14s %9s  %s\n' "$t" "${execs:-?}" "$n" "build/fuzz/findings/$name"
  if [ -z "$execs" ]; then
    found=1
    echo "  $t did not finish its run; the end of $out/$t.log:"
    tail -5 "$out/$t.log" | sed 's/^/    /'
  fi
done
exit "$found"
