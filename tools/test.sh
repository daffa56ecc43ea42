#!/usr/bin/env bash
# Sets up, builds everything (game, tests, benchmarks) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake --preset release
cmake --build --preset release
ctest --preset release -j "$(nproc)"
