#!/usr/bin/env bash
# Builds the packages that users install, into build/packages/:
#   qx-morvane_<version>_<arch>.deb        the Debian package, made by CPack from the Release build
#                                          in build/package (the preset "package")
#   qx-morvane-<version>-win64-setup.exe   the Windows installer, made by NSIS from the Windows
#                                          build in build/windows (the preset "windows", as
#                                          build-windows.sh builds it)
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

qx_apt_install "${QX_BUILD_PACKAGES[@]}" "${QX_WINDOWS_PACKAGES[@]}" "${QX_PACKAGE_PACKAGES[@]}"
packages="$QX_ROOT/build/packages"

echo "==> Debian package"
qx_build package
(cd "$QX_ROOT/build/package" && cpack -G DEB)

echo "==> Windows installer"
qx_build windows
cmake --build "$QX_ROOT/build/windows" --target qx_installer

echo "==> packages in $packages"
ls -l "$packages"
