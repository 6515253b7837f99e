; The Windows installer of qx Morvane (64-bit): puts the bundle QX_Morvane.vst3 into the common
; VST 3 folder (%CommonProgramFiles%\VST3), where Windows VST 3 hosts look for plug-ins, and
; registers an uninstaller in "Apps & features" that removes exactly what was installed. /S runs
; either of them silently.
;
; Made by the Windows build's qx_installer target:
;   makensis -DVERSION=2.0.2 -DBUNDLE_FILES=bundlefiles.nsh -DOUTFILE=setup.exe installer.nsi
; where bundlefiles.nsh (cmake/NsisBundleFiles.cmake) lists the built bundle's files.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!include LogicLib.nsh
!include FileFunc.nsh
!include MUI2.nsh

!define PRODUCT "qx Morvane"
!define PUBLISHER "Tessaly"
!define VST3_DIR "$COMMONFILES64\VST3"
!define BUNDLE_DIR "${VST3_DIR}\QX_Morvane.vst3"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\QX_Morvane"
!define UNINSTALLER "uninstall.exe"
!include "${BUNDLE_FILES}"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
; The folder of the uninstaller; the bundle itself always goes into the common VST 3 folder.
InstallDir "$PROGRAMFILES64\${PUBLISHER}\${PRODUCT}"
RequestExecutionLevel admin
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} ${VERSION} installer"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright ${PUBLISHER}"

!define MUI_WELCOMEPAGE_TEXT "This installs the ${PRODUCT} ${VERSION} VST 3 plug-in into $\r$\n$\r$\n\
  ${BUNDLE_DIR}$\r$\n$\r$\nwhere VST 3 hosts find it."
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function .onInit
  SetRegView 64
FunctionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

Section "-${PRODUCT}"
  ; An earlier installation goes first, through its own uninstaller, so that files it had and this
  ; version has not do not stay behind. _?= keeps it from handing over to a copy of itself and
  ; returning at once, so it is done before this goes on; it runs from a copy in the plug-ins
  ; folder, so that the file it deletes is not the program running.
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
  ${AndIf} ${FileExists} "$0\${UNINSTALLER}"
    InitPluginsDir
    CopyFiles /SILENT "$0\${UNINSTALLER}" "$PLUGINSDIR\old-${UNINSTALLER}"
    ExecWait '"$PLUGINSDIR\old-${UNINSTALLER}" /S _?=$0'
    Delete "$PLUGINSDIR\old-${UNINSTALLER}"
  ${EndIf}

  ; Whether this installation makes the VST 3 folder: then its uninstaller removes it again (when
  ; nothing else has been put there since).
  StrCpy $1 0
  ${IfNot} ${FileExists} "${VST3_DIR}\*.*"
    StrCpy $1 1
  ${EndIf}

  ; The uninstaller first: without it the installation fails before it puts anything in place.
  SetOutPath "$INSTDIR"
  ClearErrors
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  ${If} ${Errors}
    SetErrorLevel 2
    Abort "Cannot write the uninstaller $INSTDIR\${UNINSTALLER}"
  ${EndIf}

  !insertmacro QX_INSTALL_BUNDLE

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "URLInfoAbout" "https://www.tessaly.com"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${BUNDLE_SIZE_KB}
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "MadeVST3Folder" $1
SectionEnd

Section "Uninstall"
  ReadRegDWORD $1 HKLM "${UNINSTALL_KEY}" "MadeVST3Folder"
  !insertmacro QX_UNINSTALL_BUNDLE
  ${If} $1 = 1
    RMDir "${VST3_DIR}"
  ${EndIf}
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"
  ${GetParent} "$INSTDIR" $0
  RMDir "$0"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
