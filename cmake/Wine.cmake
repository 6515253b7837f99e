# The Windows build's programs run under Wine: test discovery at build time and ctest go through
# cmake/wine.sh with the Wine prefix of this build tree. Run `cmake/wine.sh start <prefix>` before
# and `cmake/wine.sh stop <prefix>` after a session of builds and test runs (scripts/test.sh does),
# so that one wineserver serves them all; without it each program starts a wineserver of its own.
if(WIN32 AND CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR AND EXISTS /usr/lib/wine/wine64)
  set(QX_WINE_PREFIX "${CMAKE_BINARY_DIR}/wineprefix" CACHE PATH "Wine prefix for the Windows build's programs")
  set(CMAKE_CROSSCOMPILING_EMULATOR "${PROJECT_SOURCE_DIR}/cmake/wine.sh;test;${QX_WINE_PREFIX}")
endif()
