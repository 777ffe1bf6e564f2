; Installer of the Windows program: orvane.exe, orvane-table.exe, the README
; and the licence texts under Program Files, a Start-menu entry and an
; uninstaller that removes exactly what was installed. Built by
; scripts/windows-package.sh, which passes the folder of the files to ship
; (/DSTAGE=...), the version (/DVERSION=...) and the output (/DOUTFILE=...).
; /S installs or uninstalls without asking.

; A 64-bit installer for a 64-bit program: no 32-bit layer needed to run it.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include "MUI2.nsh"
!include "x64.nsh"

!define PRODUCT "Orvane"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvane"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
InstallDirRegKey HKLM "Software\${PRODUCT}" "InstallDir"

!define MUI_ICON "${STAGE}/orvane.ico"
!define MUI_UNICON "${STAGE}/orvane.ico"
!insertmacro MUI_PAGE_LICENSE "${STAGE}/licenses/LGPL-3.0-only.txt"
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
  ; Installed for every user of the machine, so is the Start-menu entry.
  SetShellVarContext all
FunctionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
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

  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\orvane.exe" "" "$INSTDIR\orvane.ico"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  WriteRegStr HKLM "Software\${PRODUCT}" "InstallDir" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\orvane.ico"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Only the files the installer wrote: a user's own files in the folder stay.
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
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  DeleteRegKey HKLM "Software\${PRODUCT}"
SectionEnd
