; What the installer and the uninstaller of qx Morvane share: where things go, their exit codes, and
; the check that no other program holds the installed bundle's files.
;
; Exit codes (both programs; the README lists them too):
;   0  done
;   1  cancelled by the user (NSIS)
;   2  failed: a file could not be written or deleted, or an earlier installation's uninstaller
;      failed; the message (or, silent, the exit code) says so, and the registration tells what is
;      installed
;   3  a file of the installed plug-in is in use by another program (a host has it loaded): nothing
;      was changed; close the host and run it again
;   4  (installer) the folder given with /D= cannot be used: not an absolute path, on a drive that
;      does not exist, or with a file in the way; nothing was changed
;   5  (uninstaller) the plug-in and its registration are removed; the uninstaller itself could not
;      be, and goes at the next restart

!define PRODUCT "qx Morvane"
!define PUBLISHER "Tessaly"
!define VST3_DIR "$COMMONFILES64\VST3"
!define BUNDLE_DIR "${VST3_DIR}\QX_Morvane.vst3"
; The shared factory location of the VST 3 preset locations (%PROGRAMDATA%\VST3 Presets), with
; SetShellVarContext all (both programs' .onInit); its company and plug-in folders.
!define PRESETS_ROOT "$APPDATA\VST3 Presets"
!define PRESETS_COMPANY_DIR "${PRESETS_ROOT}\${PUBLISHER}"
!define PRESETS_DIR "${PRESETS_COMPANY_DIR}\${PRODUCT}"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\QX_Morvane"
!define UNINSTALLER "uninstall.exe"
; The licence's text, beside the uninstaller.
!define LICENSE "LICENSE.txt"

!define EXIT_FAILED 2
!define EXIT_IN_USE 3
!define EXIT_BAD_FOLDER 4
!define EXIT_RESTART 5

; The file found in use by QxFindBusyFile, or "".
Var QxBusyFile
; The file of the bundle that QX_UNINSTALL_BUNDLE could not delete, or "".
Var QxLeftFile

; Sets $QxBusyFile to the first file below the installed bundle that another program holds, or to
; "". A host that has the plug-in loaded holds its DLL mapped, and Windows (Wine too) then refuses
; to open it for writing, with a sharing violation, while it still lets the file be renamed. So each
; file is opened as replacing or deleting it would: for writing and deleting, sharing only reading.
; That also fails for a file another program has open without sharing writing or deleting.
Function QxFindBusyFile
  StrCpy $QxBusyFile ""
  ${If} ${FileExists} "${BUNDLE_DIR}\*.*"
    ${Locate} "${BUNDLE_DIR}" "/L=F" QxCheckFileFree
  ${EndIf}
FunctionEnd

; ${Locate}'s callback: $R9 is a file's path.
Function QxCheckFileFree
  ; GENERIC_WRITE | DELETE, FILE_SHARE_READ, OPEN_EXISTING
  System::Call 'kernel32::CreateFileW(w R9, i 0x40010000, i 1, p 0, i 3, i 0, p 0) p .r0'
  ${If} $0 P= -1
    StrCpy $QxBusyFile $R9
    Push "StopLocate"
  ${Else}
    System::Call 'kernel32::CloseHandle(p r0)'
    Push ""
  ${EndIf}
FunctionEnd

; Returns when no file of the installed bundle is in use; changes nothing. Otherwise it names the
; file and asks for the host to be closed, with Retry and Cancel; Cancel (the silent answer) ends
; the program with the exit code EXIT_IN_USE. ${IN_USE_CANCEL_TEXT} says what Cancel leaves.
Function QxWaitUntilBundleFree
  retry:
    Call QxFindBusyFile
    StrCmp $QxBusyFile "" free
    DetailPrint "In use by another program: $QxBusyFile"
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "This file of ${PRODUCT} is in use by another \
      program:$\r$\n$\r$\n$QxBusyFile$\r$\n$\r$\nClose the host (and any other program) that has \
      ${PRODUCT} loaded, then click Retry.$\r$\n$\r$\n${IN_USE_CANCEL_TEXT}" /SD IDCANCEL IDRETRY retry
    SetErrorLevel ${EXIT_IN_USE}
    Abort "${PRODUCT} is in use by another program ($QxBusyFile); nothing was changed."
  free:
FunctionEnd
