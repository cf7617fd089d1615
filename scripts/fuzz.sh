#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz/ and runs each for SECONDS (default 60) on a
# copy of its seed corpus, one after the other. --corpus first writes the seed corpora in
# fuzz/corpus/ anew with the suite's own writers. Exit status 1 when a target found something;
# the input is kept in build-fuzz/findings/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."

make_corpus=0
if [ "${1:-}" = "--corpus" ]; then
  make_corpus=1
  shift
fi
seconds="${1:-60}"

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  "${launcher[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQORSCHED_BUILD_FUZZERS=ON \
  -DQORSCHED_BUILD_TESTS=OFF -DQORSCHED_BUILD_GUI=OFF -DQORSCHED_BUILD_BENCHMARKS=OFF >/dev/null
targets=$(sed -n 's/^ *qor_add_fuzzer(\([a-z_]*\).*/\1/p' fuzz/CMakeLists.txt)
built=()
for target in $targets; do
  [ -f "fuzz/fuzz_$target.cpp" ] && built+=("$target")
done
cmake --build build-fuzz -j2 --target fuzz_make_corpus $(printf 'fuzz_%s ' "${built[@]}")
if [ "$make_corpus" = 1 ]; then
  build-fuzz/fuzz/fuzz_make_corpus fuzz
fi

status=0
for target in "${built[@]}"; do
  work="build-fuzz/corpus/$target"
  findings="build-fuzz/findings/$target"
  rm -rf "$work"
  mkdir -p "$work" "$findings"
  [ -d "fuzz/corpus/$target" ] && cp -r "fuzz/corpus/$target/." "$work/"
  echo "== fuzz_$target for ${seconds}s"
  if ! build-fuzz/fuzz/fuzz_$target -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$findings/" "$work" 2>"build-fuzz/fuzz_$target.log"; then
    status=1
    echo "fuzz_$target found a fault:"
    tail -n 40 "build-fuzz/fuzz_$target.log"
  fi
  grep -E '^stat::number_of_executed_units|^Done' "build-fuzz/fuzz_$target.log" || true
done
exit $status
