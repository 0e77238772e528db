# Shared by the scripts: installs the project's Debian packages when they are missing.
# Sourced, not run.

KOBARU_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

kobaru_missing_packages() {
    local pkg
    while read -r pkg; do
        case "$pkg" in '' | '#'*) continue ;; esac
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || printf '%s\n' "$pkg"
    done <"$KOBARU_ROOT/scripts/packages.txt"
}

kobaru_ensure_packages() {
    local missing
    missing=$(kobaru_missing_packages | tr '\n' ' ')
    [ -z "${missing// /}" ] && return 0
    local cmd="apt-get update && apt-get install -y --no-install-recommends $missing"
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages. Run as root:" >&2
        echo "  $cmd" >&2
        exit 2
    fi
    echo "Installing: $missing"
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing
}

kobaru_jobs() {
    nproc 2>/dev/null || echo 2
}
