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
# runs of the real binary are covered by the release build above). LeakSanitizer's exit-time
# scan now and then crashes on its own while Mesa's worker threads wind down, after the test has
# passed; a failed test is run once more so that such a crash is told apart from a real fault,
# and a test that fails twice still fails the run.
cmake --preset debug-sanitize
cmake --build --preset debug-sanitize
ctest --preset debug-sanitize -j "$(nproc)" -E '^e2e_' --repeat until-pass:2
# Each fuzz target for about 20 s from its seed corpus under the same sanitizers (clang,
# libFuzzer); a crash, a sanitizer report or a broken invariant fails its test.
cmake --preset fuzz
cmake --build --preset fuzz
ctest --preset fuzz -j "$(nproc)"
