; SPDX-License-Identifier: GPL-3.0-or-later
; The Windows installer: both programs into Program Files, a Start menu
; entry, and an uninstaller listed among the installed programs. The
; uninstaller takes the settings.ini the program kept beside itself; the
; user's settings (%APPDATA%\Korvane) are left alone.
;   makensis -DVERSION=5.1.0 -DSOURCE=folder -DOUTFILE=setup.exe korvane.nsi
; A 64-bit installer, as the programs are, so it also runs where only 64-bit
; Windows programs can.
Target amd64-unicode
!include "MUI2.nsh"

Name "Korvane ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Korvane"
InstallDirRegKey HKLM "Software\Korvane" "InstallDir"
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Korvane"

!insertmacro MUI_PAGE_LICENSE "${SOURCE}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section "Korvane"
    SetRegView 64
    SetShellVarContext all  ; the Start menu entry is for every user
    SetOutPath "$INSTDIR"
    File "${SOURCE}\korvane.exe"
    File "${SOURCE}\korvane-extract.exe"
    File "${SOURCE}\README.txt"
    File "${SOURCE}\LICENSE.txt"
    File "${SOURCE}\sample-report.txt"
    File "${SOURCE}\later-survey.txt"
    SetOutPath "$INSTDIR\licences"
    File "${SOURCE}\licences\*.*"
    SetOutPath "$INSTDIR"
    CreateShortcut "$SMPROGRAMS\Korvane.lnk" "$INSTDIR\korvane.exe"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    WriteRegStr HKLM "Software\Korvane" "InstallDir" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Korvane"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The Korvane developers"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\korvane.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    SetRegView 64
    SetShellVarContext all
    Delete "$INSTDIR\korvane.exe"
    Delete "$INSTDIR\korvane-extract.exe"
    Delete "$INSTDIR\README.txt"
    Delete "$INSTDIR\LICENSE.txt"
    Delete "$INSTDIR\sample-report.txt"
    Delete "$INSTDIR\later-survey.txt"
    RMDir /r "$INSTDIR\licences"
    Delete "$INSTDIR\uninstall.exe"
    ; What the program writes beside itself when its folder can be written:
    ; the column ends, and a save's temporary file left by a crash.
    Delete "$INSTDIR\settings.ini"
    Delete "$INSTDIR\settings.ini.*.saving"
    RMDir "$INSTDIR"
    Delete "$SMPROGRAMS\Korvane.lnk"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    DeleteRegKey HKLM "Software\Korvane"
SectionEnd
