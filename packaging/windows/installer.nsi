; The Windows installer of qx Morvane (64-bit): puts the bundle QX_Morvane.vst3 into the common
; VST 3 folder (%CommonProgramFiles%\VST3), where Windows VST 3 hosts look for plug-ins, the
; factory presets into %PROGRAMDATA%\VST3 Presets\Tessaly\qx Morvane, where they look for presets,
; the licence beside the uninstaller, and
; registers an uninstaller in "Apps & features" that removes exactly what was installed. /S runs
; it silently; /D=<folder> (last, unquoted) chooses the uninstaller's folder. Exit codes: common.nsh.
;
; Made by the Windows build's qx_installer target, after the uninstaller (uninstaller.nsi):
;   makensis -DVERSION=2.0.2 -DBUNDLE_FILES=bundlefiles.nsh -DUNINSTALLER_EXE=uninstall.exe
;            -DLICENSE_FILE=LICENSE -DPRESET_FILES=presetfiles.nsh -DOUTFILE=setup.exe installer.nsi
; where bundlefiles.nsh (cmake/NsisBundleFiles.cmake) lists the built bundle's files and
; presetfiles.nsh (cmake/NsisPresetFiles.cmake) the factory presets.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!include LogicLib.nsh
!include FileFunc.nsh
!include MUI2.nsh

; What Cancel leaves, when a file is in use.
!define IN_USE_CANCEL_TEXT "Cancel leaves what is installed as it is."
!include "${__FILEDIR__}\common.nsh"
!include "${BUNDLE_FILES}"
!include "${PRESET_FILES}"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
; The folder of the uninstaller; the bundle itself always goes into the common VST 3 folder.
InstallDir "$PROGRAMFILES64\${PUBLISHER}\${PRODUCT}"
RequestExecutionLevel admin
ShowInstDetails show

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
!insertmacro MUI_LANGUAGE "English"

; 1 once the installation has begun to write (the old installation is gone then), until it is
; registered; whether it made the VST 3 folder, and the VST 3 presets folder.
Var QxWriting
Var QxMadeVST3Folder
Var QxMadePresetsRoot

Function .onInit
  SetRegView 64
  SetShellVarContext all
  Call QxCheckRequestedFolder
FunctionEnd

; An installation that fails while it writes (a file that cannot be written, or Abort in NSIS's own
; error message) takes back what it wrote, so that nothing stays behind unregistered.
Function .onInstFailed
  ${If} $QxWriting = 1
    SetOutPath "$TEMP"
    StrCpy $QxLeftFile ""
    !insertmacro QX_UNINSTALL_BUNDLE
    ${If} $QxMadeVST3Folder = 1
      RMDir "${VST3_DIR}"
    ${EndIf}
    !insertmacro QX_UNINSTALL_PRESETS
    ${If} $QxMadePresetsRoot = 1
      RMDir "${PRESETS_ROOT}"
    ${EndIf}
    Delete "$INSTDIR\${LICENSE}"
    Delete "$INSTDIR\${UNINSTALLER}"
    RMDir "$INSTDIR"
    ${GetParent} "$INSTDIR" $0
    RMDir "$0"
  ${EndIf}
FunctionEnd

; Ends the installer with EXIT_BAD_FOLDER, and a message, for a reason in $R1 about the folder $R0.
Function QxRefuseFolder
  MessageBox MB_OK|MB_ICONSTOP "Cannot install into$\r$\n$\r$\n$R0$\r$\n$\r$\n$R1" /SD IDOK
  SetErrorLevel ${EXIT_BAD_FOLDER}
  Quit
FunctionEnd

; NSIS replaces a folder given with /D= that it cannot use by the default folder, without a word.
; Such a folder is refused instead, before anything changes: one that is not an absolute path
; (X:\... or \\server\share\...), one on a drive that does not exist, one with a file in the way.
; NSIS has taken /D= off $CMDLINE, so it is read from the process's own command line.
Function QxCheckRequestedFolder
  System::Call 'kernel32::GetCommandLineW() w .r0'
  StrLen $1 $0
  StrCpy $2 0
  ${Do}
    ${If} $2 >= $1
      Return
    ${EndIf}
    StrCpy $3 $0 4 $2
    ${If} $3 S== " /D="
      ${Break}
    ${EndIf}
    ${If} $3 S== '"/D='
      ; NSIS reads /D= only as the last argument, unquoted; a quoted one it ignores.
      StrCpy $R0 $0 "" $2
      StrCpy $R1 "/D= must be the last argument, without quotes."
      Call QxRefuseFolder
    ${EndIf}
    IntOp $2 $2 + 1
  ${Loop}
  IntOp $2 $2 + 4
  StrCpy $R0 $0 "" $2

  StrCpy $3 $R0 2 1
  StrCpy $4 $R0 2
  ${If} $3 != ":\"
  ${AndIf} $4 != "\\"
    StrCpy $R1 "The folder must be an absolute path with its drive, such as C:\Tessaly\${PRODUCT}."
    Call QxRefuseFolder
  ${EndIf}
  ${GetRoot} $R0 $5
  ${IfNot} ${FileExists} "$5\*.*"
    StrCpy $R1 "The drive $5 does not exist."
    Call QxRefuseFolder
  ${EndIf}
  ; From the folder up to the drive, each part that exists must be a folder.
  StrCpy $6 $R0
  ${Do}
    ${If} ${FileExists} $6
    ${AndIfNot} ${FileExists} "$6\*.*"
      StrCpy $R1 "A file is in the way: $6"
      Call QxRefuseFolder
    ${EndIf}
    ${GetParent} $6 $6
  ${LoopUntil} $6 == ""
  ${If} $INSTDIR != $R0
    StrCpy $R1 "The folder cannot be used."
    Call QxRefuseFolder
  ${EndIf}
FunctionEnd

Section "-${PRODUCT}"
  ; Nothing changes while a host has the installed plug-in loaded: its files could not be replaced.
  Call QxWaitUntilBundleFree

  ; An earlier installation goes first, through its own uninstaller, so that files it had and this
  ; version has not do not stay behind. It runs from a copy in the plug-ins folder, so that the
  ; file it deletes is not the program running; _?= keeps an NSIS uninstaller of an earlier version
  ; from handing over to a copy of itself and returning at once, so it is done before this goes on.
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
  ${AndIf} ${FileExists} "$0\${UNINSTALLER}"
    InitPluginsDir
    CopyFiles /SILENT "$0\${UNINSTALLER}" "$PLUGINSDIR\old-${UNINSTALLER}"
    ClearErrors
    ExecWait '"$PLUGINSDIR\old-${UNINSTALLER}" /S _?=$0' $2
    ${If} ${Errors}
      StrCpy $2 "not run"
    ${EndIf}
    Delete "$PLUGINSDIR\old-${UNINSTALLER}"
    ${If} $2 == ${EXIT_IN_USE}
      SetErrorLevel ${EXIT_IN_USE}
      Abort "${PRODUCT} is in use by another program; nothing was changed."
    ${ElseIf} $2 != 0
      SetErrorLevel ${EXIT_FAILED}
      Abort "The uninstaller of the earlier installation failed ($2)."
    ${EndIf}
  ${EndIf}

  ; Whether this installation makes the VST 3 folder: then its uninstaller removes it again (when
  ; nothing else has been put there since).
  StrCpy $QxMadeVST3Folder 0
  ${IfNot} ${FileExists} "${VST3_DIR}\*.*"
    StrCpy $QxMadeVST3Folder 1
  ${EndIf}
  StrCpy $QxMadePresetsRoot 0
  ${IfNot} ${FileExists} "${PRESETS_ROOT}\*.*"
    StrCpy $QxMadePresetsRoot 1
  ${EndIf}

  ; The uninstaller first: without it the installation fails before it puts anything in place.
  StrCpy $QxWriting 1
  ClearErrors
  SetOutPath "$INSTDIR"
  File "/oname=${UNINSTALLER}" "${UNINSTALLER_EXE}"
  ${If} ${Errors}
    SetErrorLevel ${EXIT_FAILED}
    Abort "Cannot write the uninstaller $INSTDIR\${UNINSTALLER}"
  ${EndIf}
  ; The licence's text goes beside it.
  File "/oname=${LICENSE}" "${LICENSE_FILE}"
  ${If} ${Errors}
    SetErrorLevel ${EXIT_FAILED}
    Abort "Cannot write the licence $INSTDIR\${LICENSE}"
  ${EndIf}

  ClearErrors
  !insertmacro QX_INSTALL_BUNDLE
  ${If} ${Errors}
    SetErrorLevel ${EXIT_FAILED}
    Abort "Cannot write the plug-in into ${BUNDLE_DIR}; it is not installed."
  ${EndIf}

  ClearErrors
  !insertmacro QX_INSTALL_PRESETS
  ${If} ${Errors}
    SetErrorLevel ${EXIT_FAILED}
    Abort "Cannot write the factory presets into ${PRESETS_DIR}; ${PRODUCT} is not installed."
  ${EndIf}

  ClearErrors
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
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "MadeVST3Folder" $QxMadeVST3Folder
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "MadePresetsFolder" $QxMadePresetsRoot
  ${If} ${Errors}
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    SetErrorLevel ${EXIT_FAILED}
    Abort "Cannot register the uninstaller; ${PRODUCT} is not installed."
  ${EndIf}
  StrCpy $QxWriting 0
SectionEnd
