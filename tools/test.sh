#!/usr/bin/env bash
# Sets up, builds everything (game, tests, benchmarks) and runs every test.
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
