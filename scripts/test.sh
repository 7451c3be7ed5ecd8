#!/usr/bin/env bash
# Checks that every C++ file keeps to .clang-format, then builds everything with
# AddressSanitizer and UndefinedBehaviorSanitizer and runs every test, a second time under a
# temporary directory whose path is 150 characters long.
# Also builds the tree in Release with g++ and with clang++: neither may give a warning.
# Then builds the Debian package from the g++ build and checks it (scripts/package.sh), and
# ends with the fuzz targets (scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
loglens_ensure_packages
jobs=$(nproc 2>/dev/null || echo 2)

# Every C++ file keeps to .clang-format; checked first, so that a drift fails before the builds.
find src tests bench fuzz tools \( -name '*.cpp' -o -name '*.h' \) -print0 |
    xargs -0 clang-format --dry-run -Werror

build() {  # build <dir> <cmake options...>
    local dir=$1
    shift
    cmake -S . -B "$dir" -DLOGLENS_WERROR=ON "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
}

build build/test -DCMAKE_BUILD_TYPE=Debug -DLOGLENS_SANITIZE=ON
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build/test --output-on-failure -j "$jobs"

# No test may depend on how long the paths of its files are: a box that wraps them, an input
# line of 80 characters, a tool that cuts them.
long_tmp=$(mktemp -d "${TMPDIR:-/tmp}/loglens-long.XXXXXX")
trap 'rm -rf "$long_tmp"' EXIT
fill=$((149 - ${#long_tmp}))
long_dir=$long_tmp/$(head -c $((fill > 0 ? fill : 1)) /dev/zero | tr '\0' x)
mkdir "$long_dir"
TMPDIR=$long_dir ctest --test-dir build/test --output-on-failure -j "$jobs"
rm -rf "$long_tmp"
trap - EXIT

build build/release-gcc -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++ -DLOGLENS_BENCH=ON
build build/release-clang -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ -DLOGLENS_BENCH=ON

scripts/package.sh build/release-gcc

# Every reader of outside input under the fuzzer, a fixed number of executions each.
scripts/fuzz.sh
