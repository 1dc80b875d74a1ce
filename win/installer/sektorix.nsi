; The Windows installer of Sektorix: the window (sektorix.exe), the command
; line (sektorix-cli.exe), LIESMICH.txt, FELDTEST.txt and LICENSE, a
; Start-menu folder with "Sektorix", "Sektorix (Administrator)" (the window
; started through the elevation prompt, which raw modules need) and
; "Sektorix deinstallieren", the entry under "Apps" (Add/Remove Programs),
; the uninstaller, and .LCI files opened with Sektorix. The last page offers
; LIESMICH.txt and links the field test (FELDTEST.txt).
;
;   makensis -INPUTCHARSET UTF8 -DVERSION=1.0.0 -DSTAGE=<folder> \
;            -DOUTFILE=<setup.exe> sektorix.nsi
;
; STAGE holds the five files. win/installer/pack stages them and calls this.
;
; Install modes (MultiUser.nsh):
; - for the current user (the default): no administrator rights, into
;   %LOCALAPPDATA%\Programs\Sektorix, registry under HKCU;
; - for all users: when the installer runs as administrator (its first page
;   then offers both, all users preselected) or with /AllUsers, into
;   %ProgramFiles%\Sektorix, registry under HKLM. /AllUsers without
;   administrator rights starts the installer anew through the elevation
;   prompt.
; Silent: setup.exe /S [/CurrentUser | /AllUsers] [/D=FOLDER]  (/D= last)
;         uninstall.exe /S  (the mode of the installation it belongs to)
;
; The association: ProgID Sektorix.LCI ("Sektorix-Imagedatei", the icon of
; sektorix.exe, open: "<folder>\sektorix.exe" "%1"), listed under
; .LCI\OpenWithProgids and made the default of .LCI unless another program
; owns it already. The uninstaller removes what this installer wrote and
; nothing else: files it did not put in the folder, another program's
; association and keys that others share stay.

!ifndef VERSION | STAGE | OUTFILE
  !error "makensis -DVERSION=x.y.z -DSTAGE=<folder> -DOUTFILE=<setup.exe> sektorix.nsi"
!endif

Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true

!define PRODUCT "Sektorix"
!define PUBLISHER "Das Sektorix-Team"
!define PROGID "Sektorix.LCI"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Sektorix"
!define UNINSTALLER "uninstall.exe"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=1031 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1031 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1031 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1031 "FileDescription" "${PRODUCT} ${VERSION} – Installation"
VIAddVersionKey /LANG=1031 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1031 "LegalCopyright" "© 2026 ${PUBLISHER} (MIT-Lizenz)"

; MultiUser.nsh: both modes, /AllUsers and /CurrentUser on the command line,
; the folder and the mode of an earlier installation from its Add/Remove
; entry. "Highest" lets the library offer all users when it has the rights;
; the installer itself asks for none (RequestExecutionLevel user below), so
; that a normal start installs for the current user without an elevation
; prompt.
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "${PRODUCT}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_FUNCTION KeepFolderFromCommandLine
; The uninstaller finds its mode itself (un.onInit).
!define MULTIUSER_NOUNINSTALL
!define MULTIUSER_INIT_TEXT_ADMINREQUIRED "Die Installation braucht Administratorrechte."
!define MULTIUSER_INIT_TEXT_POWERREQUIRED "Die Installation braucht Administratorrechte."
!define MULTIUSER_INIT_TEXT_ALLUSERSNOTPOSSIBLE "Für alle Benutzer dieses Computers kann ${PRODUCT} nur mit Administratorrechten installiert werden."
!include MultiUser.nsh
RequestExecutionLevel user

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include Integration.nsh

!define MUI_ICON "${__FILEDIR__}/../res/sektorix.ico"
!define MUI_UNICON "${__FILEDIR__}/../res/sektorix.ico"
!define MUI_ABORTWARNING

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}/LICENSE"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\sektorix.exe"
!define MUI_FINISHPAGE_RUN_TEXT "${PRODUCT} starten"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\LIESMICH.txt"
!define MUI_FINISHPAGE_SHOWREADME_TEXT "LIESMICH.txt anzeigen"
!define MUI_FINISHPAGE_LINK "Feldtest: ${PRODUCT} mit dem eigenen Modul prüfen (FELDTEST.txt)"
!define MUI_FINISHPAGE_LINK_LOCATION "$INSTDIR\FELDTEST.txt"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "German"

Var CommandLineFolder  ; /D=FOLDER, which the mode functions would replace
Var Mode               ; AllUsers or CurrentUser in the uninstaller

; Without administrator rights: starts PROGRAM anew through the elevation
; prompt with ARGS and /Elevated, and ends this instance (exit status 0, the
; new start does the work). When the prompt is refused, or in the new start
; itself (/Elevated: the rights are still missing), a message and exit
; status 5 (ERROR_ACCESS_DENIED). $CMDLINE lacks /D= and _?=, so ARGS names
; the folder where needed.
!macro ElevateForAllUsers UN PROGRAM ARGS ACTION
  UserInfo::GetAccountType
  Pop $1
  ${If} $1 != "Admin"
  ${AndIf} $1 != "Power"
    ${${UN}GetParameters} $1
    ClearErrors
    ${${UN}GetOptions} $1 "/Elevated" $2
    ${If} ${Errors}
      ClearErrors
      ExecShell "runas" "${PROGRAM}" "/Elevated ${ARGS}"
      ${IfNot} ${Errors}
        Quit
      ${EndIf}
    ${EndIf}
    MessageBox MB_OK|MB_ICONSTOP "Für alle Benutzer dieses Computers kann ${PRODUCT} nur mit Administratorrechten ${ACTION} werden." /SD IDOK
    SetErrorLevel 5
    Quit
  ${EndIf}
!macroend

Function .onInit
  StrCpy $CommandLineFolder $INSTDIR
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/AllUsers" $1
  ${IfNot} ${Errors}
    ${If} $CommandLineFolder != ""
      StrCpy $0 "$0 /D=$CommandLineFolder"
    ${EndIf}
    !insertmacro ElevateForAllUsers "" "$EXEPATH" "$0" "installiert"
  ${EndIf}
  !insertmacro MULTIUSER_INIT
FunctionEnd

Function KeepFolderFromCommandLine
  ${If} $CommandLineFolder != ""
    StrCpy $INSTDIR $CommandLineFolder
  ${EndIf}
FunctionEnd

; Marks a shell link to start its program through the elevation prompt:
; the flag SLDF_RUNAS_USER (0x2000) of the link's LinkFlags, the DWORD at
; offset 0x14 of the .lnk file (bit 5 of byte 0x15), as "Als Administrator
; ausführen" in the link's properties sets it.
!macro RunAsAdministrator LINK
  FileOpen $0 "${LINK}" a
  FileSeek $0 0x15 SET
  FileReadByte $0 $1
  IntOp $1 $1 | 0x20
  FileSeek $0 0x15 SET
  FileWriteByte $0 $1
  FileClose $0
!macroend

!macro Associate ROOT
  WriteRegStr ${ROOT} "Software\Classes\${PROGID}" "" "Sektorix-Imagedatei"
  WriteRegStr ${ROOT} "Software\Classes\${PROGID}\DefaultIcon" "" '"$INSTDIR\sektorix.exe",0'
  WriteRegStr ${ROOT} "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\sektorix.exe" "%1"'
  WriteRegStr ${ROOT} "Software\Classes\.LCI\OpenWithProgids" "${PROGID}" ""
  ClearErrors
  ReadRegStr $0 ${ROOT} "Software\Classes\.LCI" ""
  ${If} $0 == ""
    WriteRegStr ${ROOT} "Software\Classes\.LCI" "" "${PROGID}"
  ${EndIf}
!macroend

!macro AddRemoveEntry ROOT SWITCH
  WriteRegStr ${ROOT} "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr ${ROOT} "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr ${ROOT} "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr ${ROOT} "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\sektorix.exe",0'
  WriteRegStr ${ROOT} "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr ${ROOT} "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}" ${SWITCH}'
  WriteRegStr ${ROOT} "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" ${SWITCH} /S'
  WriteRegDWORD ${ROOT} "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD ${ROOT} "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD ${ROOT} "${UNINSTALL_KEY}" "EstimatedSize" "$0"
!macroend

Section "${PRODUCT}"
  SetOutPath "$INSTDIR"
  File "${STAGE}/sektorix.exe"
  File "${STAGE}/sektorix-cli.exe"
  File "${STAGE}/LIESMICH.txt"
  File "${STAGE}/FELDTEST.txt"
  File "${STAGE}/LICENSE"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

  ${If} $MultiUser.InstallMode == "AllUsers"
    StrCpy $Mode "/AllUsers"
  ${Else}
    StrCpy $Mode "/CurrentUser"
  ${EndIf}
  ; $SMPROGRAMS follows the mode (SetShellVarContext in MultiUser.nsh).
  CreateDirectory "$SMPROGRAMS\${PRODUCT}"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk" "$INSTDIR\sektorix.exe" "" \
    "$INSTDIR\sektorix.exe" 0
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\${PRODUCT} (Administrator).lnk" \
    "$INSTDIR\sektorix.exe" "" "$INSTDIR\sektorix.exe" 0
  !insertmacro RunAsAdministrator "$SMPROGRAMS\${PRODUCT}\${PRODUCT} (Administrator).lnk"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\${PRODUCT} deinstallieren.lnk" \
    "$INSTDIR\${UNINSTALLER}" "$Mode" "$INSTDIR\${UNINSTALLER}" 0

  ${If} $MultiUser.InstallMode == "AllUsers"
    !insertmacro Associate HKLM
    !insertmacro AddRemoveEntry HKLM "/AllUsers"
  ${Else}
    !insertmacro Associate HKCU
    !insertmacro AddRemoveEntry HKCU "/CurrentUser"
  ${EndIf}
  ${NotifyShell_AssocChanged}
SectionEnd

; The uninstaller's mode: /AllUsers or /CurrentUser as the entry and the
; Start-menu link give it; without either, all users when the machine-wide
; entry names this folder. It runs from a copy in %TEMP%; a new start for
; the elevation goes to the uninstaller in the folder.
Function un.onInit
  ${un.GetParameters} $0
  StrCpy $Mode ""
  ClearErrors
  ${un.GetOptions} $0 "/CurrentUser" $1
  ${IfNot} ${Errors}
    StrCpy $Mode "CurrentUser"
  ${EndIf}
  ClearErrors
  ${un.GetOptions} $0 "/AllUsers" $1
  ${IfNot} ${Errors}
    StrCpy $Mode "AllUsers"
  ${EndIf}
  ${If} $Mode == ""
    ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $1 == $INSTDIR
      StrCpy $Mode "AllUsers"
      StrCpy $0 "/AllUsers $0"
    ${Else}
      StrCpy $Mode "CurrentUser"
    ${EndIf}
  ${EndIf}

  ${If} $Mode == "AllUsers"
    !insertmacro ElevateForAllUsers "un." "$INSTDIR\${UNINSTALLER}" "$0" "entfernt"
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
  ${EndIf}
FunctionEnd

; Deletes KEY when it holds neither values nor subkeys (DeleteRegKey
; /ifempty looks at the subkeys alone). The default value has the empty
; name, as EnumRegValue's end does; ReadRegStr tells them apart.
!macro DeleteKeyIfEmpty ROOT KEY
  ClearErrors
  ReadRegStr $1 ${ROOT} "${KEY}" ""
  ${If} ${Errors}
    EnumRegValue $1 ${ROOT} "${KEY}" 0
    EnumRegKey $2 ${ROOT} "${KEY}" 0
    ${If} $1 == ""
    ${AndIf} $2 == ""
      DeleteRegKey /ifempty ${ROOT} "${KEY}"
    ${EndIf}
  ${EndIf}
!macroend

!macro Unassociate ROOT
  DeleteRegKey ${ROOT} "Software\Classes\${PROGID}"
  DeleteRegValue ${ROOT} "Software\Classes\.LCI\OpenWithProgids" "${PROGID}"
  ReadRegStr $0 ${ROOT} "Software\Classes\.LCI" ""
  ${If} $0 == "${PROGID}"
    DeleteRegValue ${ROOT} "Software\Classes\.LCI" ""
  ${EndIf}
  !insertmacro DeleteKeyIfEmpty ${ROOT} "Software\Classes\.LCI\OpenWithProgids"
  !insertmacro DeleteKeyIfEmpty ${ROOT} "Software\Classes\.LCI"
!macroend

; This runs in the copy in %TEMP%, started by the uninstaller in the folder
; as it ends; until it has ended, its file is in use and cannot be deleted.
; Waits for that (up to 30 s), then leaves the file to the next restart.
!macro DeleteUninstaller
  StrCpy $R0 0
  ${Do}
    ClearErrors
    Delete "$INSTDIR\${UNINSTALLER}"  ; no error once the file is gone
    ${IfNot} ${Errors}
      ${ExitDo}
    ${EndIf}
    IntOp $R0 $R0 + 1
    ${If} $R0 >= 300
      Delete /REBOOTOK "$INSTDIR\${UNINSTALLER}"
      ${ExitDo}
    ${EndIf}
    Sleep 100
  ${Loop}
!macroend

Section "Uninstall"
  Delete "$INSTDIR\sektorix.exe"
  Delete "$INSTDIR\sektorix-cli.exe"
  Delete "$INSTDIR\LIESMICH.txt"
  Delete "$INSTDIR\FELDTEST.txt"
  Delete "$INSTDIR\LICENSE"
  !insertmacro DeleteUninstaller
  RMDir "$INSTDIR"  ; only when empty: files of the user's stay

  Delete "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\${PRODUCT} (Administrator).lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\${PRODUCT} deinstallieren.lnk"
  RMDir "$SMPROGRAMS\${PRODUCT}"

  ${If} $Mode == "AllUsers"
    !insertmacro Unassociate HKLM
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ${Else}
    !insertmacro Unassociate HKCU
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ${EndIf}
  ${NotifyShell_AssocChanged}
SectionEnd
