#!/usr/bin/env bash
# Installs the dependencies, builds the plug-in in Release, installs the bundle into ~/.vst3, the
# LV2 bundle into ~/.lv2 and the factory presets into ~/.vst3/presets/Tessaly/qx Morvane, and shows
# it working through the command-line host.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

qx_apt_install "${QX_BUILD_PACKAGES[@]}"
qx_build release
build="$QX_ROOT/build/release"

# Install the bundle the way VST 3 hosts on Linux look for it, the whole folder in ~/.vst3, through
# the build's install rule (the release preset installs into the home folder). A bundle installed
# before is removed first, so that none of its files outlive it. The factory presets go into the
# user's VST 3 preset location, where they replace files of the same names and leave the user's own
# presets there as they are.
# The LV2 bundle goes the same way into ~/.lv2, where LV2 hosts look.
installed="$HOME/.vst3/QX_Morvane.vst3"
lv2_installed="$HOME/.lv2/QX_Morvane.lv2"
rm -rf "$installed" "$lv2_installed"
cmake --install "$build"
echo "==> installed the plug-in bundle into $installed"
echo "==> installed the LV2 bundle into $lv2_installed"
echo "==> installed the factory presets into $HOME/.vst3/presets/Tessaly/qx Morvane"

# Show it working: what a host's scanner sees, then a demo file equalised through the installed
# bundle (a sweep with the 1 kHz band raised by 12 dB and the 63 Hz band cut by 6 dB).
qxhost="$build/tools/qxhost/qxhost"
echo "==> qxhost info $installed"
"$qxhost" info --bundle "$installed"
echo "==> qxhost presets"
"$qxhost" presets
demo="$build/demo"
mkdir -p "$demo"
echo "==> rendering a demo file"
"$qxhost" tone "$demo/sweep.wav" --seconds 4
"$qxhost" render "$demo/sweep.wav" "$demo/sweep-eq.wav" --bundle "$installed" \
  --band 18=+12dB --band 6=-6dB --level -3dB
echo "==> done: the installed plug-in loads and renders; listen to $demo/sweep-eq.wav"
