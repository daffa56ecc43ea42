#!/usr/bin/env bash
# Sets up, builds everything (game, tests, benchmarks) and runs every test, then fuzzes each
# parser for a short while.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake --preset release
cmake --build --preset release
ctest --preset release -j "$(nproc)"
# The same tests again under the address and undefined-behaviour sanitizers (the end-to-end
# runs of the real binary are covered by the release build above).
cmake --preset debug-sanitize
cmake --build --preset debug-sanitize
ctest --preset debug-sanitize -j "$(nproc)" -E '^e2e_'
# Each fuzz target for about 20 s from its seed corpus under the same sanitizers (clang,
# libFuzzer); a crash, a sanitizer report or a broken invariant fails its test.
cmake --preset fuzz
cmake --build --preset fuzz
ctest --preset fuzz -j "$(nproc)"
