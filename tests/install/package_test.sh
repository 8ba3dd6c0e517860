#!/usr/bin/env bash
# `cpack -G DEB` makes the Debian package; lintian finds nothing wrong with it; unpacked into
# a scratch root with dpkg -x, it holds the installed tree under /usr, its programs run from
# there, and every shared library they need belongs to a package that it depends on.
#
#   package_test.sh CPACK BUILD_DIR VERSION PACKAGE_VERSION
set -euo pipefail
cpack=$1 build=$2 version=$3 package_version=$4
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/install_checks.sh"
for tool in dpkg-deb dpkg-shlibdeps readelf ldd lintian; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is missing (dpkg-dev, binutils, lintian)"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
    fail "cpack failed: $(cat "$work/cpack.log")"
deb=$(ls "$work/package"/*.deb)
[ "$(basename "$deb")" = "dotweave_${package_version}_$(dpkg --print-architecture).deb" ] || fail "the package is named $(basename "$deb")"
[ "$(dpkg-deb -f "$deb" Package)" = dotweave ] || fail "the package is called $(dpkg-deb -f "$deb" Package)"
[ "$(dpkg-deb -f "$deb" Version)" = "$package_version" ] || fail "the package's version is $(dpkg-deb -f "$deb" Version)"

# Errors and warnings alike: a warning is fixed, or overridden in packaging/lintian-overrides
# with its reason.
lintian --fail-on error,warning --no-tag-display-limit "$deb" >"$work/lintian.log" 2>&1 ||
    fail "lintian finds fault with the package: $(cat "$work/lintian.log")"

depends=$(dpkg-deb -f "$deb" Depends)
# The package names in Depends, without versions, one a line.
depended=$(tr ',|' '\n\n' <<<"$depends" | sed -E 's/\(.*\)//; s/^ +//; s/ +$//')
depends_on() { grep -qxF -- "$1" <<<"$depended"; }
for needed in libsdl2-2.0-0 libpng16-16; do
    depends_on "$needed" || fail "the package does not depend on $needed: $depends"
done
[[ $depends != *-dev* ]] || fail "the package depends on development packages: $depends"

root="$work/root"
dpkg -x "$deb" "$root"
[ "$(ls "$root")" = usr ] || fail "the package puts files outside /usr: $(ls "$root" | tr '\n' ' ')"
[ -s "$root/usr/share/doc/dotweave/copyright" ] || fail "the package has no copyright file"
check_tree "$root/usr"
check_man_pages "$root/usr/share/man/man1"
[ -s "$root/usr/share/doc/dotweave/changelog.Debian.gz" ] || fail "the package has no changelog"
zcat "$root/usr/share/doc/dotweave/changelog.Debian.gz" | head -n 1 | grep -qF "dotweave ($package_version)" ||
    fail "the changelog's last entry is not for $package_version: $(zcat "$root/usr/share/doc/dotweave/changelog.Debian.gz" | head -n 1)"
check_desktop_entry "$root/usr" /usr
check_programs_run "$root/usr/bin" "$root/usr/share/dotweave/samples" "$version"
check_desktop_launcher "$root/usr/libexec/dotweave/dotweave-desktop" "$root/usr/share/dotweave/samples"

# The package holding a file, whichever spelling dpkg has of it under a merged /usr.
owner_of() {
    local path=$1 spelling
    for spelling in "$path" "$(realpath "$path")" "${path#/usr}" "/usr$path"; do
        dpkg -S "$spelling" 2>/dev/null | head -n 1 | cut -d: -f1 && return
    done
}

# Each library a program loads comes from a package named in Depends.
for program in "$root"/usr/bin/*; do
    for library in $(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
        # awk reads all of ldd's output: leaving early would end ldd by SIGPIPE, and pipefail
        # would take that for a failure.
        path=$(ldd "$program" | awk -v library="$library" '
            found { next }
            $1 == library && $2 == "=>" { print $3; found = 1 }
            substr($1, length($1) - length(library)) == "/" library { print $1; found = 1 }')
        [ -n "$path" ] || fail "$(basename "$program") needs $library, which is not found"
        owner=$(owner_of "$path")
        [ -n "$owner" ] || fail "$(basename "$program") needs $path, which no installed package holds"
        depends_on "$owner" ||
            fail "$(basename "$program") needs $library from $owner, which the package does not depend on"
    done
done
# Debian's own libpng and zlib, never copies of them inside the programs.
for program in dotweave dotweave-convert; do
    for library in libpng16.so.16:libpng16-16 libz.so.1:zlib1g; do
        path=$(ldd "$root/usr/bin/$program" | awk -v library="${library%%:*}" '$1 == library && $2 == "=>" { print $3 }')
        [ -n "$path" ] || fail "$program does not load ${library%%:*}"
        [ "$(owner_of "$path")" = "${library#*:}" ] || fail "$program loads $path, not ${library#*:}'s"
    done
done
echo "the package unpacks into /usr, its programs run, and it depends on all they load"
