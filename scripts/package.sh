#!/usr/bin/env bash
# Builds the Debian package and checks it without touching this machine: its fields and
# files, that every picture and file its README links is in it, that what it depends on
# are installed packages of this Debian, that its manual page renders without a warning,
# and that the program taken out of it with dpkg-deb -x runs --version and --list-calls on
# a fresh demo site (finding LOGLENS.CFG in the user's configuration directory, as an
# installed program does). Only what the package holds is built, in parallel; cpack
# itself builds nothing.
#
#   scripts/package.sh [build dir]     (default build/release-gcc; configured when new)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release-gcc}
jobs=$(nproc 2>/dev/null || echo 2)
fail() { echo "package check: $*" >&2; exit 1; }

# An existing build directory keeps its settings; configured again, it knows the targets
# of this tree.
if [ -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" >/dev/null
else
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DLOGLENS_WERROR=ON >/dev/null
fi
cmake --build "$build" -j "$jobs" --target installed_files demosite
rm -rf "$build/package"
stamp=$build/cpack.started
: >"$stamp"
(cd "$build" && cpack -G DEB >/dev/null)
built=$(find "$build" -newer "$stamp" -type f ! -path "$build/package/*" \
    ! -path "$build/_CPack_Packages/*" ! -name 'install_manifest*.txt' -print -quit)
rm -f "$stamp"
[ -z "$built" ] || fail "cpack built $built (and what else installed_files leaves out) serially"
debs=("$build"/package/loglens_*_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "expected one package in $build/package" >&2; exit 1; }
deb=${debs[0]}
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "loglens_${version}_${arch}.deb" ] || { echo "unexpected name $deb" >&2; exit 1; }

echo "== dpkg-deb --info $deb"
dpkg-deb --info "$deb"
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = loglens ] || fail "Package field"
[ "$(field Version)" = "$version" ] || fail "Version field"
field Maintainer | grep -q "LOGLENS" || fail "the maintainer does not name the project"
field Description | grep -q "FidoNet" || fail "the description does not say what the program is"

echo "== dpkg-deb --contents"
contents=$(dpkg-deb --contents "$deb")
echo "$contents"
for file in ./usr/bin/loglens ./usr/share/man/man1/loglens.1.gz \
    ./usr/share/doc/loglens/LOGLENS.CFG ./usr/share/doc/loglens/README.md; do
    echo "$contents" | awk '{ print $6 }' | grep -qxF "$file" || fail "$file is not in the package"
done

# Each dependency (of alternatives, one) is a package installed here, in a version that
# satisfies it.
depends=$(field Depends)
[ -n "$depends" ] || fail "no run-time dependencies were computed"
echo "== dependencies: $depends"
IFS=',' read -ra clauses <<<"$depends"
for clause in "${clauses[@]}"; do
    met=no
    IFS='|' read -ra alternatives <<<"$clause"
    for alternative in "${alternatives[@]}"; do
        read -r name relation wanted <<<"$(echo "$alternative" | tr -d '()')"
        installed=$(dpkg-query -W -f='${Status} ${Version}' "$name" 2>/dev/null || true)
        case $installed in "install ok installed "*) ;; *) continue ;; esac
        if [ -z "${relation:-}" ] || dpkg --compare-versions "${installed##* }" "$relation" "$wanted"; then
            met=yes
        fi
    done
    [ "$met" = yes ] || fail "dependency '$clause' is not installed here"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/loglens-package-XXXXXX")
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work/root"
program=$work/root/usr/bin/loglens

echo "== the README's links"
doc=$work/root/usr/share/doc/loglens
links=$(grep -o '](\([^)]*\))' "$doc/README.md" | sed 's/^](//; s/)$//' || true)
for link in $links; do
    case $link in *://* | '#'*) continue ;; esac
    [ -f "$doc/${link%%#*}" ] || fail "README.md links $link, which is not in the package"
    echo "$link"
done

echo "== the manual page"
warnings=$(groff -ww -z -man docs/loglens.1 2>&1)
[ -z "$warnings" ] || fail "groff warns: $warnings"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$work/root/usr/share/man/man1/loglens.1.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man warns: $warnings"
LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$work/root/usr/share/man/man1/loglens.1.gz" 2>/dev/null | head -12

echo "== the program from the package"
"$program" --version
[ "$("$program" --version)" = "LOGLENS $version" ] || fail "--version"
"$build/tools/demosite/demosite" "$work/demo" "$build/src/loglens" >"$work/env"
mkdir -p "$work/config/loglens"
cp "$work/demo/bin/LOGLENS.CFG" "$work/config/loglens/"
calls=$(env -i PATH="$PATH" HOME="$work" XDG_CONFIG_HOME="$work/config" "$program" --list-calls)
expected=$("$work/demo/bin/loglens" --list-calls)
[ -n "$calls" ] && [ "$calls" = "$expected" ] || fail "--list-calls on the demo site gave another list"
echo "$calls" | head -5
echo "   ... $(echo "$calls" | wc -l) calls, as the built program lists them"
echo "package check: $deb is fine"
