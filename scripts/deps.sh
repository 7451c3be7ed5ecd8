# Sourced by the scripts: makes sure the build packages are present.
# As root they are installed with apt-get; otherwise the exact command is printed.
loglens_packages="cmake g++ clang clang-format libclang-rt-14-dev make pkg-config libncurses-dev libgtest-dev libgmock-dev zlib1g-dev libbenchmark-dev tmux strace python3 jq locales crashmail binkd dpkg-dev file groff-base man-db"

loglens_missing_packages() {
    local missing=""
    for p in $loglens_packages; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
    done
    echo "$missing"
}

# Debian's binkd package starts a binkd daemon (and, with inetd, a binkp service). The
# tests run binkd nodes of their own on ports of 127.0.0.1 they pick; a daemon this
# script installed only for them is stopped and kept from starting again.
loglens_quiet_binkd() {
    # Each step may find nothing to stop: none of them may end a script run with set -e.
    if [ -d /run/systemd/system ]; then
        systemctl disable --now binkd.service >/dev/null 2>&1 || true
    else
        invoke-rc.d binkd stop >/dev/null 2>&1 || true
        update-rc.d binkd disable >/dev/null 2>&1 || true
    fi
    if [ -x /usr/sbin/update-inetd ]; then update-inetd --disable binkp >/dev/null 2>&1 || true; fi
    echo "Installed binkd for the tests; its daemon is stopped and disabled."
}

loglens_ensure_packages() {
    local missing
    missing=$(loglens_missing_packages)
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -q && apt-get install -y -q --no-install-recommends $missing || {
            echo "Installing$missing failed." >&2
            return 1
        }
        case " $missing " in *" binkd "*) loglens_quiet_binkd ;; esac
    else
        echo "Missing packages:$missing" >&2
        echo "Install them as root with:" >&2
        echo "  apt-get update && apt-get install -y --no-install-recommends$missing" >&2
        return 1
    fi
}

# loglens_build_release TARGET...: the packages, then the targets in the Release build
# without tests (build/release), which the start and picture scripts share.
loglens_build_release() {
    loglens_ensure_packages
    cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DLOGLENS_TESTS=OFF >/dev/null
    cmake --build build/release -j "$(nproc 2>/dev/null || echo 2)" --target "$@"
}
