#!/usr/bin/env bash
# Checks the packages that scripts/package.sh made in build/packages/, from the built files:
#   - the Debian package: control fields, file list (the factory presets in the shared preset
#     location and the LV2 bundle in /usr/lib/lv2 among them), Depends against the libraries that
#     its programs link, lintian; installed into a scratch root with dpkg, the bundle loads in
#     qxhost info (also found without --bundle), the LV2 bundle in lv2info and lv2apply, and
#     removing it leaves nothing behind;
#   - the Windows installer, under Wine: run silently, it puts the bundle into the common VST 3
#     folder, where qxhost.exe info loads it, the factory presets into the shared preset location
#     (%ProgramData%\VST3 Presets\Tessaly\qx Morvane), the licence beside its uninstaller, and
#     registers its uninstaller; the silent uninstaller leaves the VST 3 folder and the presets
#     folder as they were, whether the installer made them or other plug-ins were there,
#     also after installing over an earlier installation; an installer that cannot write its
#     uninstaller fails and installs nothing; while another program has the installed plug-in
#     loaded (qx_dll_holder, a stand-in for a host), the installer and the uninstaller exit with 3
#     and change no file and no registration, and once it has ended they do their work; a folder
#     given with /D= that cannot be used is refused with exit code 4, a usable one is used; an
#     installer that cannot write a file of the bundle exits with 2, leaving nothing of it behind.
# Scratch files go into build/packages-check/.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

packages="$QX_ROOT/build/packages"
linux_build="$QX_ROOT/build/package"
windows="$QX_ROOT/build/windows"
scratch="$QX_ROOT/build/packages-check"
version="$(sed -n 's/^project(QXMorvane VERSION \([0-9.]*\).*/\1/p' "$QX_ROOT/CMakeLists.txt")"
bundle_name="QX_Morvane.vst3"
lv2_bundle_name="QX_Morvane.lv2"
lv2_uri="https://www.tessaly.com/plugins/qx-morvane"
prefix="$scratch/wineprefix"
# A wineserver left by an earlier check would still write into its prefix while it is removed.
[ ! -d "$prefix" ] || "$QX_ROOT/cmake/wine.sh" stop "$prefix" >/dev/null 2>&1 || true
rm -rf "$scratch"
mkdir -p "$scratch"

checks=0
ok() {
  checks=$((checks + 1))
  echo "ok: $*"
}
fail() {
  echo "FAILED: $*" >&2
  exit 1
}
# expect_same <what> <expected> <actual>
expect_same() {
  [ "$2" = "$3" ] || fail "$1: expected '$2', got '$3'"
}
# The files below a folder, as sorted relative paths.
files_below() {
  (cd "$1" && find . -type f | sort)
}
# qxhost info's report without its first line, which names the loaded library.
report_of() {
  tail -n +2 "$1"
}

# ---------------------------------------------------------------------------------------------------
echo "==> the Debian package"
arch="$(dpkg --print-architecture)"
deb="$packages/qx-morvane_${version}_${arch}.deb"
[ -f "$deb" ] || fail "no Debian package $deb"

field() {
  dpkg-deb --field "$deb" "$1"
}
expect_same "Package" "qx-morvane" "$(field Package)"
expect_same "Version" "$version" "$(field Version)"
expect_same "Architecture" "$arch" "$(field Architecture)"
expect_same "Section" "sound" "$(field Section)"
[[ "$(field Maintainer)" =~ ^Tessaly\ \<[^@\ ]+@[^@\ ]+\>$ ]] || fail "Maintainer: '$(field Maintainer)'"
description="$(field Description)"
[ -n "$(head -n 1 <<<"$description")" ] && [ "$(wc -l <<<"$description")" -ge 4 ] ||
  fail "Description needs a summary and a long description: '$description'"
ok "control fields: qx-morvane $version ($arch), section sound, maintainer, summary and long description"

# Every entry belongs to root, and the package holds exactly: the bundle as built (its module
# stripped), qxhost with its manual page, and the documentation.
dpkg-deb --contents "$deb" >"$scratch/contents"
owners="$(awk '{print $2}' "$scratch/contents" | sort -u)"
expect_same "owner of the package's files" "root/root" "$owners"
root="$scratch/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
# The scratch root has no other package, so dpkg is told to install without the dependencies.
dpkg --root="$root" --force-depends --install "$deb" >"$scratch/dpkg-install.log" 2>&1 ||
  { cat "$scratch/dpkg-install.log"; fail "dpkg --install into the scratch root"; }
installed="$root/usr/lib/vst3/$bundle_name"
expect_same "the installed bundle's files" "$(files_below "$linux_build/$bundle_name")" "$(files_below "$installed")"
# The factory presets, in the shared location of the VST 3 preset locations on Linux, as the build
# wrote them.
presets_installed="$root/usr/share/vst3/presets/Tessaly/qx Morvane"
expect_same "the installed factory presets" "$(files_below "$linux_build/presets")" "$(files_below "$presets_installed")"
[ "$(files_below "$presets_installed" | wc -l)" -ge 10 ] || fail "fewer than 10 factory presets installed"
while read -r file; do
  cmp -s "$linux_build/presets/$file" "$presets_installed/$file" || fail "preset $file differs from the built one"
done < <(files_below "$presets_installed")
ok "the factory presets in /usr/share/vst3/presets/Tessaly/qx Morvane as built"
# The LV2 bundle in /usr/lib/lv2, where LV2 hosts look: its Turtle as built, its shared objects
# stripped.
lv2_installed="$root/usr/lib/lv2/$lv2_bundle_name"
expect_same "the installed LV2 bundle's files" "$(files_below "$linux_build/$lv2_bundle_name")" "$(files_below "$lv2_installed")"
while read -r file; do
  case "$file" in
    *.so) file -b "$lv2_installed/$file" | grep -q ", stripped" || fail "$lv2_bundle_name/$file is not stripped" ;;
    *) cmp -s "$linux_build/$lv2_bundle_name/$file" "$lv2_installed/$file" || fail "$lv2_bundle_name/$file differs from the built one" ;;
  esac
done < <(files_below "$lv2_installed")
ok "the LV2 bundle in /usr/lib/lv2 as built, its shared objects stripped"
(cd "$root" && find usr -type f ! -path "usr/lib/vst3/$bundle_name/*" ! -path "usr/share/vst3/presets/*" \
  ! -path "usr/lib/lv2/$lv2_bundle_name/*" | sort) >"$scratch/other-files"
expect_same "the package's other files" "usr/bin/qxhost
usr/share/doc/qx-morvane/README.md
usr/share/doc/qx-morvane/changelog.gz
usr/share/doc/qx-morvane/copyright
usr/share/man/man1/qxhost.1.gz" "$(cat "$scratch/other-files")"
while read -r file; do
  case "$file" in
    *.so) file -b "$installed/$file" | grep -q ", stripped" || fail "$file is not stripped" ;;
    *) cmp -s "$linux_build/$bundle_name/$file" "$installed/$file" || fail "$file differs from the built one" ;;
  esac
done < <(files_below "$installed")
file -b "$root/usr/bin/qxhost" | grep -q ", stripped" || fail "qxhost is not stripped"
ok "file list: the bundle in /usr/lib/vst3 as built, the module and qxhost stripped; qxhost, its manual page, README, copyright, changelog"

# Depends: exactly the packages that hold the libraries the module and qxhost link, as
# dpkg-shlibdeps writes them (with the lowest versions that provide the symbols used).
library_packages() {
  local library path package
  for library in $(objdump -p "$@" | awk '$1 == "NEEDED" {print $2}' | sort -u); do
    path="$(ldconfig -p | awk -v name="$library" '$1 == name && /x86-64|AArch64/ {print $NF; exit}')"
    [ -n "$path" ] || fail "$library (linked by the packaged programs) is not on this system"
    # Debian's database names a library by the path its package ships, with or without /usr.
    package="$(dpkg -S "$path" 2>/dev/null || dpkg -S "$(realpath "$path")" 2>/dev/null || true)"
    [ -n "$package" ] || fail "no package holds $path"
    echo "${package%%:*}"
  done | sort -u
}
linked="$(library_packages "$root/usr/bin/qxhost" "$installed/Contents/"*-linux/*.so "$lv2_installed/"*.so)"
depends="$(field Depends)"
named="$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//' | sort -u)"
expect_same "the packages in Depends ($depends)" "$linked" "$named"
grep -q "libc6 (>= " <<<"$depends" || fail "Depends has no versioned libc6: '$depends'"
ok "Depends names the packages of every linked library, versioned: $depends"

lintian --fail-on error,warning "$deb" >"$scratch/lintian.log" 2>&1 ||
  { cat "$scratch/lintian.log"; fail "lintian reports errors or warnings"; }
ok "lintian: no errors, no warnings"

# The packaged qxhost loads the installed bundle, and sees in it what it sees in the built one.
"$root/usr/bin/qxhost" info "$installed" >"$scratch/info-installed" ||
  fail "qxhost info does not load the installed bundle"
head -n 1 "$scratch/info-installed" | grep -qF "$installed/Contents/" ||
  fail "qxhost info loaded another library: $(head -n 1 "$scratch/info-installed")"
"$root/usr/bin/qxhost" info "$linux_build/$bundle_name" >"$scratch/info-built"
expect_same "qxhost info of the installed bundle" "$(report_of "$scratch/info-built")" \
  "$(report_of "$scratch/info-installed")"
ok "qxhost info loads the bundle installed into the scratch root"

# LV2 hosts find the installed LV2 bundle (lilv reads LV2_PATH), and its stripped plug-in renders.
LV2_PATH="$root/usr/lib/lv2:/usr/lib/lv2" lv2info "$lv2_uri" >"$scratch/lv2info" 2>&1 ||
  { cat "$scratch/lv2info"; fail "lv2info does not find the installed LV2 bundle"; }
grep -qF "Binary:            file://$lv2_installed/qx_morvane.so" "$scratch/lv2info" ||
  fail "lv2info found another LV2 bundle: $(grep Binary: "$scratch/lv2info")"
"$root/usr/bin/qxhost" tone "$scratch/lv2-in.wav" --seconds 1 >/dev/null
LV2_PATH="$root/usr/lib/lv2:/usr/lib/lv2" lv2apply -i "$scratch/lv2-in.wav" -o "$scratch/lv2-out.wav" \
  -c band_1khz 12 "$lv2_uri" >"$scratch/lv2apply" 2>&1 && [ -s "$scratch/lv2-out.wav" ] ||
  { cat "$scratch/lv2apply"; fail "lv2apply does not render through the installed LV2 bundle"; }
ok "lv2info finds the LV2 bundle installed into the scratch root, and lv2apply renders through it"

# Without --bundle the packaged qxhost looks where hosts look, the user's folder first, and says
# which bundle it used; with none there it names the folders it looked in, /usr/lib/vst3 among them.
home="$scratch/home"
mkdir -p "$home/.vst3"
ln -s "$installed" "$home/.vst3/$bundle_name"
HOME="$home" "$root/usr/bin/qxhost" info >"$scratch/info-found" 2>&1 ||
  { cat "$scratch/info-found"; fail "qxhost info without --bundle does not load the bundle in ~/.vst3"; }
grep -qF "qxhost: using $home/.vst3/$bundle_name (found in the user VST 3 folder $home/.vst3)" "$scratch/info-found" ||
  fail "qxhost info without --bundle does not say it used ~/.vst3: $(head -n 2 "$scratch/info-found")"
rm "$home/.vst3/$bundle_name"
if [ ! -e "/usr/lib/vst3/$bundle_name" ] && [ ! -e "/usr/local/lib/vst3/$bundle_name" ]; then
  status=0
  HOME="$home" "$root/usr/bin/qxhost" info >"$scratch/info-none" 2>&1 || status=$?
  expect_same "qxhost info without a bundle anywhere: the exit code" 4 "$status"
  grep -qF "no $bundle_name in the VST 3 folders: $home/.vst3 /usr/lib/vst3 /usr/local/lib/vst3" "$scratch/info-none" ||
    fail "qxhost info without a bundle anywhere: $(cat "$scratch/info-none")"
fi
ok "without --bundle the packaged qxhost uses ~/.vst3 first and says so, and names ~/.vst3, /usr/lib/vst3 and /usr/local/lib/vst3 when none holds the bundle"

dpkg --root="$root" --remove qx-morvane >"$scratch/dpkg-remove.log" 2>&1 ||
  { cat "$scratch/dpkg-remove.log"; fail "dpkg --remove in the scratch root"; }
left="$(cd "$root" && find . -mindepth 1 -path ./var -prune -o -print)"
expect_same "what removing the package leaves" "" "$left"
ok "dpkg --remove leaves nothing behind"

# ---------------------------------------------------------------------------------------------------
echo "==> the Windows installer"
installer="$packages/qx-morvane-${version}-win64-setup.exe"
[ -f "$installer" ] || fail "no Windows installer $installer"
file -b "$installer" | grep -q "PE32+ executable.*x86-64" || fail "the installer is not a 64-bit program"
# The Windows build's preset writer (run under Wine) writes the same files as the Linux build's.
expect_same "the Windows build's factory presets" "$(files_below "$linux_build/presets")" "$(files_below "$windows/presets")"
while read -r file; do
  cmp -s "$linux_build/presets/$file" "$windows/presets/$file" || fail "preset $file differs between the Linux and the Windows build"
done < <(files_below "$windows/presets")
ok "the Windows build's factory presets are the Linux build's, byte for byte"

# A Wine prefix of its own, made anew; `wine.sh wait` lets the uninstaller finish, which carries on
# in a copy of itself after the program started has returned.
wine() {
  "$QX_ROOT/cmake/wine.sh" run "$prefix" "$@"
}
settle() {
  "$QX_ROOT/cmake/wine.sh" wait "$prefix"
}
# wine_text <variable> <program> [args...]: what a Windows program prints, into the variable. A
# program that fails ends the check with its output, so that nothing is checked against a blank.
wine_text() {
  local -n text="$1"
  shift
  wine "$@" >"$scratch/wine-output" 2>"$scratch/wine-errors" ||
    fail "$* (exit $?): $(cat "$scratch/wine-output" "$scratch/wine-errors")"
  text="$(cat "$scratch/wine-output")"
}
# unix_path <variable> <Windows path>: where a Windows path of the prefix lies here.
unix_path() {
  local -n unix="$1"
  wine_text unix winepath -u "$2"
  unix="${unix%/}"
}
wine_text common_files cmd /c echo %CommonProgramFiles%
vst3_windows="$common_files\\VST3"
unix_path vst3 "$vst3_windows"
bundle_windows="$vst3_windows\\$bundle_name"
# The shared factory location of the VST 3 preset locations on Windows.
wine_text program_data cmd /c echo %ProgramData%
presets_root_windows="$program_data\\VST3 Presets"
unix_path presets_root "$presets_root_windows"
presets_windows="$presets_root_windows\\Tessaly\\qx Morvane"
presets_here="$presets_root/Tessaly/qx Morvane"
# What the VST 3 presets folder holds, or that there is none.
presets_state() {
  if [ -d "$presets_root" ]; then (cd "$presets_root" && find . | sort); else echo "no folder"; fi
}
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\QX_Morvane'
# registry_value <name>: a value of the uninstaller's registration, into $value.
registry_value() {
  wine_text value reg query "$key" /v "$1"
  value="$(sed -n "s/^ *$1 \{2,\}REG_[A-Z_]* \{2,\}//p" <<<"$value")"
}
# What the VST 3 folder holds: folders and files, or that there is none.
vst3_state() {
  if [ -d "$vst3" ]; then (cd "$vst3" && find . | sort); else echo "no folder"; fi
}
built_windows="$windows/$bundle_name"
wine "$windows/tools/qxhost/qxhost.exe" info "$built_windows" >"$scratch/info-windows-built" ||
  fail "qxhost.exe info does not load the built Windows bundle"

# install_and_check [installer args]: runs the installer silently and checks what it installed and
# registered.
install_and_check() {
  wine "$installer" /S "$@" || fail "the installer failed"
  settle
  expect_same "the installed bundle's files" "$(files_below "$built_windows")" "$(files_below "$vst3/$bundle_name")"
  cmp -s "$built_windows/Contents/Resources/plug.uidesc" "$vst3/$bundle_name/Contents/Resources/plug.uidesc" ||
    fail "the installed plug.uidesc differs from the built one"
  wine "$windows/tools/qxhost/qxhost.exe" info "$bundle_windows" >"$scratch/info-windows-installed" ||
    fail "qxhost.exe info does not load the installed bundle"
  head -n 1 "$scratch/info-windows-installed" | grep -qF "$bundle_windows" ||
    fail "qxhost.exe info loaded another library: $(head -n 1 "$scratch/info-windows-installed")"
  expect_same "qxhost.exe info of the installed bundle" "$(report_of "$scratch/info-windows-built")" \
    "$(report_of "$scratch/info-windows-installed")"

  local value
  registry_value DisplayName
  expect_same "DisplayName" "qx Morvane" "$value"
  registry_value Publisher
  expect_same "Publisher" "Tessaly" "$value"
  registry_value DisplayVersion
  expect_same "DisplayVersion" "$version" "$value"
  local bytes
  bytes="$(find "$vst3/$bundle_name" -type f -printf '%s\n' | awk '{n += $1} END {print n}')"
  registry_value EstimatedSize
  expect_same "EstimatedSize" "$(((bytes + 1023) / 1024))" "$((value))"
  registry_value UninstallString
  [[ "$value" =~ ^\"(.+)\"$ ]] || fail "UninstallString: '$value'"
  uninstaller="${BASH_REMATCH[1]}"
  registry_value QuietUninstallString
  expect_same "QuietUninstallString" "\"$uninstaller\" /S" "$value"
  unix_path uninstaller_here "$uninstaller"
  [ -f "$uninstaller_here" ] || fail "no uninstaller at $uninstaller ($uninstaller_here)"
  cmp -s "$QX_ROOT/LICENSE" "$(dirname "$uninstaller_here")/LICENSE.txt" ||
    fail "the licence's text is not beside the uninstaller"
  expect_same "the installed factory presets" "$(files_below "$windows/presets")" "$(files_below "$presets_here")"
  while read -r file; do
    cmp -s "$windows/presets/$file" "$presets_here/$file" || fail "preset $file differs from the built one"
  done < <(files_below "$presets_here")
  wine "$windows/tools/qxhost/qxhost.exe" presets >"$scratch/presets-windows" 2>&1 ||
    fail "qxhost.exe presets failed: $(cat "$scratch/presets-windows")"
  grep -qF "shared: $presets_windows ($(files_below "$presets_here" | wc -l) files)" "$scratch/presets-windows" ||
    fail "qxhost.exe presets does not list the installed presets: $(cat "$scratch/presets-windows")"
}
uninstall_and_check() {
  local expected="$1" expected_presets="${2:-no folder}" folder
  folder="$(dirname "$uninstaller_here")"
  wine "$uninstaller" /S || fail "the uninstaller failed"
  settle
  expect_same "the VST 3 folder after uninstalling" "$expected" "$(vst3_state)"
  expect_same "the VST 3 presets folder after uninstalling" "$expected_presets" "$(presets_state)"
  [ ! -e "$folder" ] || fail "the uninstaller's folder $folder stays"
  ! wine reg query "$key" >/dev/null 2>&1 || fail "the uninstaller's registration stays"
}

# A fresh Windows has no VST 3 folder: the installer makes it, the uninstaller removes it again.
expect_same "the VST 3 folder of a fresh prefix" "no folder" "$(vst3_state)"
install_and_check
ok "installed silently into $bundle_windows, the factory presets into $presets_windows (qxhost.exe presets lists them), the licence beside the uninstaller; qxhost.exe info loads it there; registered with name, publisher, version, size, uninstall commands"
uninstall_and_check "no folder"
ok "the silent uninstaller removes the bundle, the presets, the VST 3 and presets folders it made, the licence, itself and its registration"

# Beside another plug-in, installed twice (the second over the first), then uninstalled: the VST 3
# folder is as it was.
mkdir -p "$vst3/Other.vst3/Contents/x86_64-win"
echo "another plug-in" >"$vst3/Other.vst3/Contents/x86_64-win/Other.vst3"
mkdir -p "$presets_root/Other/Other"
echo "another plug-in's preset" >"$presets_root/Other/Other/Other.vstpreset"
before="$(vst3_state)"
presets_before="$(presets_state)"
install_and_check
install_and_check
uninstall_and_check "$before" "$presets_before"
ok "installed twice beside another plug-in and its presets and uninstalled, the VST 3 folder and the VST 3 presets folder are as they were"

# An installer that cannot write its uninstaller (a folder stands in its way) fails, and installs and
# registers nothing.
mkdir -p "$uninstaller_here"
if wine "$installer" /S; then fail "the installer reports success without its uninstaller"; fi
settle
expect_same "the VST 3 folder after the failed installation" "$before" "$(vst3_state)"
expect_same "the VST 3 presets folder after the failed installation" "$presets_before" "$(presets_state)"
! wine reg query "$key" >/dev/null 2>&1 || fail "the failed installation registered an uninstaller"
ok "an installer that cannot write its uninstaller fails and installs nothing"

rm -rf "$uninstaller_here"
rmdir -p --ignore-fail-on-non-empty "$(dirname "$uninstaller_here")"

# A host that has the plug-in loaded holds its DLL: qx_dll_holder loads it and keeps it until told.
cmake --build "$windows" --target qx_dll_holder >"$scratch/holder-build.log" 2>&1 ||
  { cat "$scratch/holder-build.log"; fail "building qx_dll_holder"; }
holder_ready="$scratch/holder-ready"
holder_stop="$scratch/holder-stop"
wine_text holder_ready_windows winepath -w "$holder_ready"
wine_text holder_stop_windows winepath -w "$holder_stop"
trap 'touch "$holder_stop"' EXIT
start_holder() {
  rm -f "$holder_ready" "$holder_stop"
  wine "$windows/qx_dll_holder.exe" "$bundle_windows\\Contents\\x86_64-win\\$bundle_name" \
    "$holder_ready_windows" "$holder_stop_windows" >"$scratch/holder.log" 2>&1 &
  holder=$!
  until [ -f "$holder_ready" ]; do
    kill -0 "$holder" 2>/dev/null || fail "qx_dll_holder does not hold the plug-in: $(cat "$scratch/holder.log")"
    sleep 0.1
  done
}
stop_holder() {
  touch "$holder_stop"
  wait "$holder" || fail "qx_dll_holder failed: $(cat "$scratch/holder.log")"
}
# What an installation is: the VST 3 folder's and the presets folder's files with their contents,
# the uninstaller's folder, the registration.
installation_state() {
  (cd "$vst3" && find . -type f -print0 | sort -z | xargs -0 md5sum)
  (cd "$presets_root" && find . -type f -print0 | sort -z | xargs -0 md5sum)
  files_below "$(dirname "$uninstaller_here")"
  wine reg query "$key" 2>&1 || true
}
# expect_exit <what> <code> <program> [args...]
expect_exit() {
  local what="$1" expected="$2" status=0
  shift 2
  wine "$@" >"$scratch/wine-output" 2>&1 || status=$?
  expect_same "$what: the exit code" "$expected" "$status"
}

# Installed, then made to look like an earlier version's installation (another version registered,
# another plug.uidesc), so that an installer that went ahead would change both.
install_and_check
wine reg add "$key" /v DisplayVersion /d 0.9.0 /f >/dev/null || fail "reg add DisplayVersion"
echo "<!-- an earlier version -->" >>"$vst3/$bundle_name/Contents/Resources/plug.uidesc"
start_holder
held="$(installation_state)"
expect_exit "the installer while the plug-in is loaded" 3 "$installer" /S
expect_same "the installation after the installer ran while the plug-in was loaded" "$held" "$(installation_state)"
expect_exit "the uninstaller while the plug-in is loaded" 3 "$uninstaller" /S
expect_same "the installation after the uninstaller ran while the plug-in was loaded" "$held" "$(installation_state)"
ok "while another program has the installed plug-in loaded, the installer and the uninstaller exit with 3 and change no file and no registration"
stop_holder
install_and_check
uninstall_and_check "$before" "$presets_before"
ok "once that program has ended, the installer replaces the files and the registration, and the uninstaller removes them"

# A folder given with /D= that cannot be used is refused; nothing is installed, not even into the
# default folder.
unix_path drive_c 'C:\'
echo "a file" >"$drive_c/blocker"
[ ! -e "$prefix/dosdevices/q:" ] || fail "the Wine prefix has a drive Q:, which the check takes for missing"
for folder in 'relative\qx' '\qx' 'Q:\qx' 'C:\blocker' 'C:\blocker\qx'; do
  expect_exit "the installer with /D=$folder" 4 "$installer" /S "/D=$folder"
  expect_same "the VST 3 folder after the installer with /D=$folder" "$before" "$(vst3_state)"
  ! wine reg query "$key" >/dev/null 2>&1 || fail "the installer with /D=$folder registered an uninstaller"
  [ ! -e "$(dirname "$uninstaller_here")" ] || fail "the installer with /D=$folder made the default folder"
done
rm "$drive_c/blocker"
install_and_check '/D=C:\qx-custom'
expect_same "the uninstaller installed with /D=C:\qx-custom" 'C:\qx-custom\uninstall.exe' "$uninstaller"
uninstall_and_check "$before" "$presets_before"
ok "a folder given with /D= that is relative, without a drive, on a missing drive or behind a file is refused with exit code 4, installing nothing; a usable one is used"

# An installer that cannot write a file of the bundle (a folder in its place) fails, and takes back
# what it wrote: no file of it and no registration stay.
mkdir -p "$vst3/$bundle_name/Contents/Resources/plug.uidesc"
blocked="$(vst3_state)"
expect_exit "the installer that cannot write plug.uidesc" 2 "$installer" /S
expect_same "the VST 3 folder after the installer that cannot write plug.uidesc" "$blocked" "$(vst3_state)"
expect_same "the VST 3 presets folder after the installer that cannot write plug.uidesc" "$presets_before" "$(presets_state)"
! wine reg query "$key" >/dev/null 2>&1 || fail "the installer that cannot write plug.uidesc registered an uninstaller"
[ ! -e "$(dirname "$uninstaller_here")" ] || fail "the installer that cannot write plug.uidesc left its uninstaller"
rm -r "${vst3:?}/$bundle_name"
ok "an installer that cannot write a file of the bundle exits with 2 and takes back what it wrote"

echo "packages: $checks passed, 0 failed"
