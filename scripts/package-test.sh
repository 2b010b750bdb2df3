#!/bin/sh
# SPDX-FileCopyrightText: 2026 TuoCompletion authors
# SPDX-License-Identifier: MIT
# Builds the Debian packages, checks their contents and dependencies, unpacks them into a
# temporary root with `dpkg -x` and builds the CMake and the pkg-config consumers against that root.
# The packages stay in ${BUILD_DIR:-build-package}; extra arguments go to the configure step.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-package}
jobs=$(nproc 2>/dev/null || echo 2)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

fail() {
    echo "package-test: $*" >&2
    exit 1
}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DBUILD_TESTING=OFF -DTUO_BUILD_EXAMPLES=OFF "$@"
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
if grep -q 'qt6/plugins/designer/' "$work/dev.list"; then echo "dev package holds the Designer plugin"; fi

# An install rule without a component would be missing from both packages.
cmake --install "$build" --prefix "$work/full/usr" >/dev/null
(cd "$work/full" && find . ! -type d | sort) >"$work/installed.list"
cat "$work/runtime.list" "$work/dev.list" | grep -v '/$' | grep -v '^\./usr/share/doc/' | sort >"$work/packaged.list"
if ! diff -u "$work/installed.list" "$work/packaged.list"; then
    fail "the packages do not hold exactly what cmake --install installs"
fi

dpkg -x "$runtime" "$work/root"
dpkg -x "$dev" "$work/root"
export QT_QPA_PLATFORM=offscreen

# CMake consumer: find_package(TuoCompletion) from the unpacked tree.
cmake -S "$root/tests/install/consumer" -B "$work/consumer" -DCMAKE_PREFIX_PATH="$work/root/usr"
cmake --build "$work/consumer"
"$work/consumer/consumer"

# pkg-config consumer: the .pc file finds its prefix from where it lies.
pcdir=$(dirname "$(find "$work/root" -name tuocompletion.pc)")
flags=$(PKG_CONFIG_PATH=$pcdir pkg-config --cflags --libs tuocompletion)
case $flags in *"-I$work/root/"*) ;; *) fail "pkg-config flags do not lead into the unpacked root: $flags" ;; esac
# shellcheck disable=SC2086 # the flags are meant to split
c++ -std=c++17 "$root/tests/install/pkgconfig/main.cpp" $flags -o "$work/pkgconfig-consumer"
LD_LIBRARY_PATH=$(PKG_CONFIG_PATH=$pcdir pkg-config --variable=libdir tuocompletion) "$work/pkgconfig-consumer"

# The packaged Designer plugin loads against the packaged library.
plugin=$(find "$work/root" -path '*/plugins/designer/*.so' | head -n 1)
if [ -n "$plugin" ]; then
    cat >"$work/loadplugin.cpp" <<'CPP'
#include <QCoreApplication>
#include <QPluginLoader>
#include <cstdio>
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QPluginLoader loader(QString::fromLocal8Bit(argv[1]));
    if (!loader.instance()) {
        std::fprintf(stderr, "%s\n", qPrintable(loader.errorString()));
        return 1;
    }
    std::printf("loaded %s\n", qPrintable(loader.metaData().value(QStringLiteral("className")).toString()));
    return 0;
}
CPP
    # shellcheck disable=SC2046 # the flags are meant to split
    c++ -std=c++17 -fPIC "$work/loadplugin.cpp" $(pkg-config --cflags --libs Qt6Core) -o "$work/loadplugin"
    LD_LIBRARY_PATH=$(dirname "$(find "$work/root" -name 'libTuoCompletion.so.6')") "$work/loadplugin" "$plugin"
fi

echo "package-test: $(basename "$runtime") and $(basename "$dev") pass"
