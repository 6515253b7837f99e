#!/usr/bin/env bash
# Installs the MinGW-w64 cross-compiler and builds the Windows x86_64 plug-in in Release:
# build/windows/QX_Morvane.vst3 (the bundle; its DLL is Contents/x86_64-win/QX_Morvane.vst3) and
# build/windows/tools/qxhost/qxhost.exe, the editor included.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

qx_apt_install "${QX_WINDOWS_PACKAGES[@]}"
build="$QX_ROOT/build/windows"
qx_build windows
echo "==> the Windows bundle is $build/QX_Morvane.vst3"
echo "    install it by copying the whole folder into C:\\Program Files\\Common Files\\VST3\\"
