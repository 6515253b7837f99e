; The uninstaller of qx Morvane, which the installer puts beside its registration: removes exactly
; the files the installer put into the common VST 3 folder and the VST 3 presets folder, the folders
; they leave empty (the VST 3 folder and the VST 3 presets folder only if the installer made them),
; the licence, its registration and itself. /S runs it silently. Exit
; codes: common.nsh.
;
; It is an NSIS installer program, not one that WriteUninstaller makes: those hand over to a copy
; of themselves and return 0 at once, so that a caller never learns how they ended. This one runs
; where it was started and ends with its own exit code; since a running program cannot delete its
; own file, it leaves that last step to a copy of itself in %TEMP% (started with /CLEANUP=<its
; process id> /D=<its folder>), which waits until it has ended, deletes it and its folders, and is
; itself deleted at the next restart.
;
; Made by the Windows build's qx_installer target:
;   makensis -DVERSION=2.0.2 -DBUNDLE_FILES=bundlefiles.nsh -DPRESET_FILES=presetfiles.nsh
;            -DOUTFILE=uninstall.exe uninstaller.nsi

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!include LogicLib.nsh
!include FileFunc.nsh
!include MUI2.nsh

; What Cancel leaves, when a file is in use.
!define IN_USE_CANCEL_TEXT "Cancel leaves qx Morvane installed."
!include "${__FILEDIR__}\common.nsh"
!include "${BUNDLE_FILES}"
!include "${PRESET_FILES}"

Name "${PRODUCT} ${VERSION}"
Caption "${PRODUCT} ${VERSION} Uninstall"
OutFile "${OUTFILE}"
; Replaced by the installation's folder, as registered, in .onInit.
InstallDir "$PROGRAMFILES64\${PUBLISHER}\${PRODUCT}"
RequestExecutionLevel admin
InstallButtonText "&Uninstall"
ShowInstDetails show

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} ${VERSION} uninstaller"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright ${PUBLISHER}"

!define MUI_WELCOMEPAGE_TITLE "Uninstall ${PRODUCT}"
!define MUI_WELCOMEPAGE_TEXT "This removes the ${PRODUCT} ${VERSION} VST 3 plug-in from$\r$\n$\r$\n\
  ${BUNDLE_DIR}$\r$\n$\r$\nClose every host that has it loaded first."
!insertmacro MUI_PAGE_WELCOME
!define MUI_PAGE_HEADER_TEXT "Uninstalling"
!define MUI_PAGE_HEADER_SUBTEXT "${PRODUCT} is being removed."
!define MUI_INSTFILESPAGE_FINISHHEADER_TEXT "Uninstallation complete"
!define MUI_INSTFILESPAGE_FINISHHEADER_SUBTEXT "${PRODUCT} has been removed."
!define MUI_INSTFILESPAGE_ABORTHEADER_TEXT "Uninstallation failed"
!define MUI_INSTFILESPAGE_ABORTHEADER_SUBTEXT "${PRODUCT} has not been removed."
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function .onInit
  SetRegView 64
  SetShellVarContext all
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/CLEANUP=" $1
  ${IfNot} ${Errors}
    Call QxRemoveUninstaller
    SetErrorLevel 0
    Quit
  ${EndIf}
  ; The installation's folder: as registered, or else the one this program is in.
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == ""
    StrCpy $0 $EXEDIR
  ${EndIf}
  StrCpy $INSTDIR $0
FunctionEnd

; The copy in %TEMP% (/CLEANUP=<process id> in $1, the folder in $INSTDIR): once that process has
; ended, deletes the uninstaller and the folders it leaves empty, unless an installation has been
; registered again meanwhile.
Function QxRemoveUninstaller
  SetOutPath "$TEMP"
  ; SYNCHRONIZE; INFINITE, as an interactive uninstaller waits on its last page for a click.
  System::Call 'kernel32::OpenProcess(i 0x00100000, i 0, i r1) p .r2'
  ${If} $2 P<> 0
    System::Call 'kernel32::WaitForSingleObject(p r2, i -1) i .r3'
    System::Call 'kernel32::CloseHandle(p r2)'
  ${EndIf}
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == ""
    Delete "$INSTDIR\${LICENSE}"
    Delete "$INSTDIR\${UNINSTALLER}"
    RMDir "$INSTDIR"
    ${GetParent} "$INSTDIR" $0
    RMDir "$0"
  ${EndIf}
  Delete /REBOOTOK "$EXEPATH"
FunctionEnd

Section "-Remove"
  SetOutPath "$TEMP"
  ; Nothing changes while a host has the plug-in loaded: its files could not be deleted.
  Call QxWaitUntilBundleFree

  ReadRegDWORD $1 HKLM "${UNINSTALL_KEY}" "MadeVST3Folder"
  StrCpy $QxLeftFile ""
  !insertmacro QX_UNINSTALL_BUNDLE
  ${If} $QxLeftFile != ""
    SetErrorLevel ${EXIT_FAILED}
    Abort "Cannot delete $QxLeftFile; ${PRODUCT} stays registered."
  ${EndIf}
  ${If} $1 = 1
    RMDir "${VST3_DIR}"
  ${EndIf}
  ReadRegDWORD $1 HKLM "${UNINSTALL_KEY}" "MadePresetsFolder"
  !insertmacro QX_UNINSTALL_PRESETS
  ${If} $1 = 1
    RMDir "${PRESETS_ROOT}"
  ${EndIf}
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  Delete "$INSTDIR\${LICENSE}"

  ; Run from a copy (as an installer runs the one it replaces), this deletes the uninstaller now;
  ; run from the installation's folder, it cannot, and a copy of itself does it once it has ended.
  Delete "$INSTDIR\${UNINSTALLER}"
  ${If} ${FileExists} "$INSTDIR\${UNINSTALLER}"
    System::Call 'kernel32::GetCurrentProcessId() i .r0'
    StrCpy $2 "$TEMP\qx-morvane-uninstall-$0.exe"
    ClearErrors
    CopyFiles /SILENT "$EXEPATH" "$2"
    ${IfNot} ${Errors}
      Exec '"$2" /S /CLEANUP=$0 /D=$INSTDIR'
    ${EndIf}
    ${If} ${Errors}
      Delete /REBOOTOK "$INSTDIR\${UNINSTALLER}"
      Delete /REBOOTOK "$INSTDIR\${LICENSE}"
      RMDir /REBOOTOK "$INSTDIR"
      SetErrorLevel ${EXIT_RESTART}
      DetailPrint "The uninstaller $INSTDIR\${UNINSTALLER} goes at the next restart."
    ${EndIf}
  ${Else}
    RMDir "$INSTDIR"
    ${GetParent} "$INSTDIR" $0
    RMDir "$0"
  ${EndIf}
SectionEnd
