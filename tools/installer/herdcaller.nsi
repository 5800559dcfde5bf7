; The Windows installer, built by tools/make-installer.sh with makensis:
;   makensis -DVERSION=<version> -DSTAGE=<folder with the files> -DOUTFILE=<installer> herdcaller.nsi
; It installs for the current user alone, without administrator rights, into
; the user's own programs folder, with a Start-menu shortcut and an entry in
; the user's installed programs. Uninstalling removes the program, the
; shortcut and the start-with-Windows value, and keeps the player's settings
; unless "remove my settings" is ticked (a silent uninstall keeps them).

; The Wine of the project's tests is 64-bit only: a 32-bit installer dies
; there at its start. The target implies Unicode.
Target amd64-unicode

!define PRODUCT "Herdcaller"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Herdcaller"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
; Where QSettings keeps the organisation "HerdCaller" on Windows.
!define SETTINGS_KEY "Software\HerdCaller"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
SetCompressor /SOLID lzma
ShowInstDetails show
ShowUninstDetails show

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage components
UninstPage instfiles

Section "${PRODUCT}"
  SectionIn RO
  SetOutPath "$INSTDIR"
  File "${STAGE}\herdcaller.exe"
  File "${STAGE}\guide.html"
  File "${STAGE}\troubleshooting.html"
  File "${STAGE}\gaming.html"
  File "${STAGE}\LICENSE"
  File "${STAGE}\THIRD-PARTY-NOTICES.md"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The user's own Start menu: nothing is installed for other users.
  SetShellVarContext current
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\herdcaller.exe"
  CreateShortcut "$SMPROGRAMS\${PRODUCT} guide.lnk" "$INSTDIR\guide.html"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\herdcaller.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "un.${PRODUCT}"
  SectionIn RO
  Delete "$INSTDIR\herdcaller.exe"
  Delete "$INSTDIR\guide.html"
  Delete "$INSTDIR\troubleshooting.html"
  Delete "$INSTDIR\gaming.html"
  Delete "$INSTDIR\LICENSE"
  Delete "$INSTDIR\THIRD-PARTY-NOTICES.md"
  Delete "$INSTDIR\uninstall.exe"
  ; Only when empty: whatever the player put there stays.
  RMDir "$INSTDIR"

  SetShellVarContext current
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Delete "$SMPROGRAMS\${PRODUCT} guide.lnk"

  ; "Start with Windows" must not outlive the program.
  DeleteRegValue HKCU "${RUN_KEY}" "Herdcaller"
SectionEnd

; Off unless ticked, and a silent uninstall never ticks it.
Section /o "un.remove my settings"
  DeleteRegKey HKCU "${SETTINGS_KEY}"
SectionEnd

; Last, once every part chosen is done: the entry going says that the
; uninstall has finished (the uninstaller runs from a copy of itself, so
; whoever started it cannot wait for it).
Function un.onUninstSuccess
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
FunctionEnd
