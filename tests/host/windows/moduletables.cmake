# The Windows module's export and import tables, read from the built DLL with objdump -p: it exports
# exactly GetPluginFactory, InitDll and ExitDll, and imports from system DLLs only (its C and C++
# runtimes and winpthreads are linked in statically, so no MinGW-w64 DLL needs to travel with it).
#   cmake -DOBJDUMP=<x86_64-w64-mingw32-objdump> -DMODULE=<the DLL> -P moduletables.cmake
cmake_minimum_required(VERSION 3.22)
execute_process(COMMAND "${OBJDUMP}" -p "${MODULE}" OUTPUT_VARIABLE dump RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} cannot read ${MODULE}")
endif()

# Exported names are the "[n] Name" lines of the export directory's name table.
string(REGEX MATCHALL "\t\\[ *[0-9]+\\] [A-Za-z_][A-Za-z0-9_@]*\n" lines "${dump}")
set(exports "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^\t\\[ *[0-9]+\\] ([^\n]*)\n$" "\\1" name "${line}")
  list(APPEND exports "${name}")
endforeach()
list(SORT exports)
if(NOT exports STREQUAL "ExitDll;GetPluginFactory;InitDll")
  message(FATAL_ERROR "exports: '${exports}', expected exactly ExitDll, GetPluginFactory, InitDll")
endif()

# Windows' own DLLs that a plug-in module may import.
set(system_dlls advapi32 comdlg32 d2d1 dwrite gdi32 imm32 kernel32 msvcrt ntdll ole32 oleaut32
  shell32 shlwapi user32 uxtheme version windowscodecs ws2_32 xmllite)
string(REGEX MATCHALL "DLL Name: [^\n]+" lines "${dump}")
set(imports "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^DLL Name: (.+)\\.[dD][lL][lL]$" "\\1" dll "${line}")
  string(TOLOWER "${dll}" dll)
  list(APPEND imports "${dll}")
  if(NOT dll IN_LIST system_dlls)
    message(FATAL_ERROR "imports '${line}', which is not a Windows system DLL (all imports: ${imports})")
  endif()
endforeach()
if(NOT "kernel32" IN_LIST imports)
  message(FATAL_ERROR "no import table found (imports: '${imports}')")
endif()
message(STATUS "exports: ${exports}; imports: ${imports}")
