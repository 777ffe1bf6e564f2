; Installer of the Windows program: orvane.exe, orvane-table.exe, the README
; and the licence texts, a Start-menu entry, the file type of profiles
; (*.orvane, ProgID Orvane.Profile.1) and an uninstaller that removes exactly
; what was installed. Built by scripts/windows-package.sh, which passes the
; folder of the files to ship (/DSTAGE=...), the version (/DVERSION=...) and
; the output (/DOUTFILE=...).
;
; For the current user (the default: under the user's own programs folder,
; %LOCALAPPDATA%\Programs\Orvane, keys under HKCU) or for all users (Program
; Files, keys under HKLM), by NSIS's MultiUser: the installer asks for the
; highest rights the user has, so a user without administrator rights installs
; for himself without any prompt, and an administrator is offered both.
; /S installs or uninstalls without asking; /AllUsers or /CurrentUser chooses
; the mode on the command line. The uninstaller takes the mode of its install.

; A 64-bit installer for a 64-bit program: no 32-bit layer needed to run it.
Target amd64-unicode
SetCompressor /SOLID lzma

!define PRODUCT "Orvane"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvane"
; The profile's file type: a versioned ProgID, so that a later format can
; register beside it.
!define PROGID "Orvane.Profile.1"
!define CLASSES "Software\Classes"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_DEFAULT_CURRENTUSER
!define MULTIUSER_INSTALLMODE_INSTDIR "${PRODUCT}"
!define MULTIUSER_USE_PROGRAMFILES64
!include "MultiUser.nsh"
!include "MUI2.nsh"
!include "x64.nsh"
!include "Integration.nsh"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"

!define MUI_ICON "${STAGE}/orvane.ico"
!define MUI_UNICON "${STAGE}/orvane.ico"
!insertmacro MUI_PAGE_LICENSE "${STAGE}/licenses/LGPL-3.0-only.txt"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_ICONSTOP "${PRODUCT} needs 64-bit Windows."
    Abort
  ${EndIf}
  SetRegView 64
  !insertmacro MULTIUSER_INIT
FunctionEnd

; The uninstaller removes the install it belongs to: the all-users one when
; HKLM names its folder, else the current user's.
Function un.onInit
  SetRegView 64
  !insertmacro MULTIUSER_UNINIT
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    ${If} $MultiUser.Privileges != "Admin"
    ${AndIf} $MultiUser.Privileges != "Power"
      MessageBox MB_ICONSTOP "${PRODUCT} was installed for all users: removing it needs administrator rights."
      Abort
    ${EndIf}
    Call un.MultiUser.InstallMode.AllUsers
  ${Else}
    Call un.MultiUser.InstallMode.CurrentUser
  ${EndIf}
FunctionEnd

Section "Orvane"
  SetOutPath "$INSTDIR"
  File "${STAGE}/orvane.exe"
  File "${STAGE}/orvane-table.exe"
  File "${STAGE}/orvane.ico"
  File "${STAGE}/README.md"
  File "${STAGE}/LICENSES.txt"
  SetOutPath "$INSTDIR\licenses"
  File /r "${STAGE}/licenses/*.*"
  SetOutPath "$INSTDIR"

  ; SHCTX and $SMPROGRAMS are HKLM and all users' menu, or HKCU and the
  ; user's own, as MultiUser chose.
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\orvane.exe" "" "$INSTDIR\orvane.ico"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\orvane.ico"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1

  ; Profiles open in the window: the ProgID, and .orvane pointing at it.
  WriteRegStr SHCTX "${CLASSES}\${PROGID}" "" "Orvane cam profile"
  WriteRegStr SHCTX "${CLASSES}\${PROGID}\DefaultIcon" "" "$INSTDIR\orvane.ico"
  WriteRegStr SHCTX "${CLASSES}\${PROGID}\shell\open\command" "" '"$INSTDIR\orvane.exe" "%1"'
  WriteRegStr SHCTX "${CLASSES}\.orvane" "" "${PROGID}"
  WriteRegStr SHCTX "${CLASSES}\.orvane" "Content Type" "application/x-orvane-profile"
  WriteRegStr SHCTX "${CLASSES}\.orvane\OpenWithProgids" "${PROGID}" ""
  ${NotifyShell_AssocChanged}
SectionEnd

; Only what the installer wrote: a user's own files in the folder stay, and
; .orvane keeps another program's claim made since.
Section "Uninstall"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Delete "$INSTDIR\orvane.exe"
  Delete "$INSTDIR\orvane-table.exe"
  Delete "$INSTDIR\orvane.ico"
  Delete "$INSTDIR\README.md"
  Delete "$INSTDIR\LICENSES.txt"
  RMDir /r "$INSTDIR\licenses"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"

  DeleteRegKey SHCTX "${CLASSES}\${PROGID}"
  DeleteRegValue SHCTX "${CLASSES}\.orvane\OpenWithProgids" "${PROGID}"
  DeleteRegKey /IfEmpty SHCTX "${CLASSES}\.orvane\OpenWithProgids"
  ReadRegStr $0 SHCTX "${CLASSES}\.orvane" ""
  ${If} $0 == "${PROGID}"
    DeleteRegValue SHCTX "${CLASSES}\.orvane" ""
    DeleteRegValue SHCTX "${CLASSES}\.orvane" "Content Type"
  ${EndIf}
  DeleteRegKey /IfEmpty SHCTX "${CLASSES}\.orvane"
  ${NotifyShell_AssocChanged}
SectionEnd
