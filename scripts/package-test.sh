#!/bin/sh
# SPDX-FileCopyrightText: 2026 TuoCompletion authors
# SPDX-License-Identifier: MIT
# Builds the Debian packages, checks their contents and dependencies, runs lintian on them (any error
# fails), then installs them with apt into a throwaway root (an overlay of this system, when run as
# root where overlays can be mounted; else it unpacks them with `dpkg -x`) and builds the CMake,
# pkg-config and qmake consumers and the minimal example against them, running the consumers.
# The packages stay in ${BUILD_DIR:-build-package}; extra arguments go to the configure step.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)

fail() {
    echo "package-test: $*" >&2
    exit 1
}

# Builds the consumers against the packages' files below $2 (empty: installed in /usr) in $1.
consumers() {
    out=$1
    prefix=$2/usr
    export QT_QPA_PLATFORM=offscreen
    if [ -n "$2" ]; then
        pcdir=$(dirname "$(find "$2" -name tuocompletion.pc)")
        export PKG_CONFIG_PATH="$pcdir"
        export LD_LIBRARY_PATH="$(dirname "$(find "$2" -name 'libTuoCompletion.so.6')")"
    else
        # Installed: the loader must find the library through its cache, which the trigger refreshed.
        ldconfig -p | grep -q 'libTuoCompletion\.so\.6 ' || fail "ldconfig does not know libTuoCompletion.so.6"
    fi

    # CMake consumer (every installed header) and the README's minimal program.
    cmake -S "$root/tests/install/consumer" -B "$out/consumer" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
    cmake --build "$out/consumer"
    "$out/consumer/consumer"
    cmake -S "$root/examples/minimal" -B "$out/minimal" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
    cmake --build "$out/minimal"

    # pkg-config consumer with one compiler call.
    flags=$(pkg-config --cflags --libs tuocompletion)
    inc=$(pkg-config --cflags-only-I tuocompletion | tr ' ' '\n' | sed -n 's/^-I\(.*TuoCompletion\)$/\1/p')
    [ "$(realpath "$inc")" = "$(realpath "$prefix/include/TuoCompletion")" ] ||
        fail "pkg-config flags do not lead to $prefix: $flags"
    # shellcheck disable=SC2086 # the flags are meant to split
    c++ -std=c++17 "$root/tests/install/pkgconfig/main.cpp" $flags -o "$out/pkgconfig-consumer"
    "$out/pkgconfig-consumer"

    # qmake consumer with the README's two lines.
    mkdir -p "$out/qmake"
    (cd "$out/qmake" && qmake6 "$root/tests/install/qmake/qmake_consumer.pro" >/dev/null && make -s >/dev/null)
    "$out/qmake/qmake-consumer"

    # The packaged Designer plugin loads against the packaged library; installed, where Designer and
    # QUiLoader look for it.
    cat >"$out/loadplugin.cpp" <<'CPP'
#include <QApplication>
#include <QPluginLoader>
#include <QUiLoader>
#include <cstdio>
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc > 1) {
        QPluginLoader loader(QString::fromLocal8Bit(argv[1]));
        if (!loader.instance()) {
            std::fprintf(stderr, "%s\n", qPrintable(loader.errorString()));
            return 1;
        }
        std::printf("loaded %s\n", qPrintable(loader.metaData().value(QStringLiteral("className")).toString()));
        return 0;
    }
    QUiLoader loader;
    if (!loader.availableWidgets().contains(QStringLiteral("TuoHistoryComboBox"))) {
        std::fprintf(stderr, "QUiLoader does not find the plugin in %s\n",
            qPrintable(loader.pluginPaths().join(QLatin1Char(' '))));
        return 1;
    }
    std::printf("QUiLoader finds the TuoCompletion widgets\n");
    return 0;
}
CPP
    # shellcheck disable=SC2046 # the flags are meant to split
    c++ -std=c++17 -fPIC "$out/loadplugin.cpp" $(pkg-config --cflags --libs Qt6UiTools Qt6Widgets) -o "$out/loadplugin"
    if [ -n "$2" ]; then
        "$out/loadplugin" "$(find "$2" -path '*/plugins/designer/*.so' | head -n 1)"
    else
        "$out/loadplugin"
    fi
}

if [ "${1:-}" = "--consumers" ]; then
    consumers "$2" "${3:-}"
    exit 0
fi

"$root/scripts/install-deps.sh" lintian file dpkg-dev
build=${BUILD_DIR:-$root/build-package}
jobs=$(nproc 2>/dev/null || echo 2)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

# The dev package's description promises the Designer plugin: insist on it.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DBUILD_TESTING=OFF -DTUO_BUILD_EXAMPLES=OFF -DTUO_BUILD_DESIGNER_PLUGIN=ON "$@"
cmake --build "$build" -j"$jobs"
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB)

runtime=$(ls "$build"/libtuocompletion6_*.deb)
dev=$(ls "$build"/libtuocompletion-dev_*.deb)
[ -f "$runtime" ] && [ -f "$dev" ] || fail "packages missing in $build"

# Every dependency must name an installable Debian package in a version this system has.
check_depends() {
    deps=$(dpkg-deb -f "$1" Depends)
    echo "$(basename "$1"): Depends: $deps"
    echo "$deps" | tr ',' '\n' | while read -r dep; do
        [ -n "$dep" ] || continue
        name=${dep%% *}
        case $name in libtuocompletion*) continue ;; esac
        have=$(dpkg-query -W -f='${Version}' "$name" 2>/dev/null) || fail "$name is not a package here"
        case $dep in
        *"("*)
            op=$(echo "$dep" | sed 's/.*(\([<>=]*\) *\([^)]*\)).*/\1/')
            ver=$(echo "$dep" | sed 's/.*(\([<>=]*\) *\([^)]*\)).*/\2/')
            case $op in '>=') op=ge ;; '<=') op=le ;; '=') op=eq ;; '>>') op=gt ;; '<<') op=lt ;; esac
            dpkg --compare-versions "$have" "$op" "$ver" || fail "$name $have does not satisfy $dep"
            ;;
        esac
    done
}
check_depends "$runtime"
check_depends "$dev"
# The plugin links the C library itself: its dependencies must be computed too.
dpkg-deb -f "$dev" Depends | grep -q "libc6" || fail "dev package does not depend on libc6 (the plugin's)"

# Debian's own checks; warnings are shown, errors fail.
lintian_rc=0
lintian --fail-on error --tag-display-limit 0 "$runtime" "$dev" >"$work/lintian.txt" 2>&1 || lintian_rc=$?
grep -v 'running with root privileges' "$work/lintian.txt" || true
[ "$lintian_rc" -eq 0 ] || fail "lintian reports errors (exit status $lintian_rc)"
dpkg-deb -I "$runtime" triggers | grep -qx 'activate-noawait ldconfig' || fail "runtime package lacks the ldconfig trigger"
for need in libqt6widgets6 libqt6gui6 libqt6core6; do
    dpkg-deb -f "$runtime" Depends | grep -q "$need" || fail "runtime package does not depend on $need"
done
version=$(dpkg-deb -f "$runtime" Version)
dpkg-deb -f "$dev" Depends | grep -q "libtuocompletion6 (= $version)" ||
    fail "dev package does not depend on libtuocompletion6 (= $version)"
dpkg-deb -f "$dev" Depends | grep -q "qt6-base-dev" || fail "dev package does not depend on qt6-base-dev"

# Each file in exactly the package it belongs to.
dpkg-deb -c "$runtime" | awk '{print $6}' >"$work/runtime.list"
dpkg-deb -c "$dev" | awk '{print $6}' >"$work/dev.list"
expect() {
    grep -Eq "$2" "$work/$1.list" || fail "$1 package lacks $2"
}
refuse() {
    if grep -Eq "$2" "$work/$1.list"; then fail "$1 package must not hold $2"; fi
}
expect runtime '/libTuoCompletion\.so\.6$'
expect runtime '/usr/share/doc/libtuocompletion6/copyright$'
expect runtime '/usr/share/locale/de/LC_MESSAGES/tuocompletion6_qt\.qm$'
refuse runtime '/include/|/cmake/|/pkgconfig/|\.so$'
expect dev '/usr/include/TuoCompletion/tuocompletion\.h$'
expect dev '/usr/include/TuoCompletion/TuoCompletion$'
expect dev '/usr/include/TuoCompletion/tuocompletion_export\.h$'
expect dev '/cmake/TuoCompletion/TuoCompletionConfig\.cmake$'
expect dev '/pkgconfig/tuocompletion\.pc$'
expect dev '/libTuoCompletion\.so$'
refuse dev '/libTuoCompletion\.so\.6|_p\.h$'
expect dev '/qt6/plugins/designer/libtuocompletionwidgets\.so$'
expect runtime '/usr/share/doc/libtuocompletion6/changelog\.Debian\.gz$'
expect dev '/usr/share/doc/libtuocompletion-dev/changelog\.Debian\.gz$'

# An install rule without a component would be missing from both packages.
cmake --install "$build" --prefix "$work/full/usr" >/dev/null
(cd "$work/full" && find . ! -type d | sort) >"$work/installed.list"
cat "$work/runtime.list" "$work/dev.list" | grep -v '/$' | grep -v '^\./usr/share/doc/' | sort >"$work/packaged.list"
if ! diff -u "$work/installed.list" "$work/packaged.list"; then
    fail "the packages do not hold exactly what cmake --install installs"
fi

# Installed with apt, dependencies resolved, triggers run: in a throwaway overlay of this system, so
# that nothing changes here. Without the rights for it, unpacked instead.
if "$root/scripts/throwaway-root.sh" --check; then
    "$root/scripts/throwaway-root.sh" "
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends '$runtime' '$dev' >/dev/null
        dpkg-query -W -f='\${Package} \${Version} \${Status}\n' libtuocompletion6 libtuocompletion-dev
        sh '$root/scripts/package-test.sh' --consumers '$work/apt'" ||
        fail "the packages do not install or build with apt in a throwaway root"
    how="installed with apt into a throwaway root"
else
    dpkg -x "$runtime" "$work/root"
    dpkg -x "$dev" "$work/root"
    consumers "$work/unpacked" "$work/root"
    how="unpacked with dpkg -x (no rights for a throwaway root)"
fi

echo "package-test: $(basename "$runtime") and $(basename "$dev") pass lintian and, $how, build the consumers"
