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

# Build jobs: JOBS, else CMake's own CMAKE_BUILD_PARALLEL_LEVEL, else every core.
kobaru_jobs() {
    local name value
    for name in JOBS CMAKE_BUILD_PARALLEL_LEVEL; do
        value=${!name:-}
        [ -z "$value" ] && continue
        if [[ "$value" =~ ^[1-9][0-9]*$ ]]; then
            echo "$value"
            return 0
        fi
        echo "Ignoring $name=$value (not a positive whole number)." >&2
    done
    nproc 2>/dev/null || echo 2
}

# Configures PRESET and builds TARGETS with the output in LOG only; on failure shows the log's end.
kobaru_build_quietly() {
    local preset=$1 log=$2
    shift 2
    local jobs started
    jobs=$(kobaru_jobs)
    started=$SECONDS
    mkdir -p "$(dirname "$log")"
    echo "Building $* ($preset, $jobs jobs; full log: ${log#"$KOBARU_ROOT"/}) ..."
    if ! { cmake --preset "$preset" && cmake --build --preset "$preset" -j "$jobs" --target "$@"; } >"$log" 2>&1; then
        echo "The build failed. The end of ${log#"$KOBARU_ROOT"/}:" >&2
        tail -n 40 "$log" >&2
        exit 1
    fi
    echo "Built in $((SECONDS - started)) s."
}
