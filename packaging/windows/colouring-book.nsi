; The book's installer for 64-bit Windows. The Windows build makes it (target windows-setup,
; which scripts/windows builds) from the tree `cmake --install` lays out:
;   makensis -DCB_VERSION=1.0.0 -DCB_VERSION4=1.0.0.0 -DCB_TREE=<tree> -DCB_ICON=<.ico>
;            -DCB_OUTFILE=<setup.exe> colouring-book.nsi
;
; Nobody needs to be an administrator: run as it comes, it installs for the user who runs it,
; into %LOCALAPPDATA%\Programs\Colouring Book, with a Start-menu entry and an entry in Add/Remove
; Programs of that user's. Run elevated ("Run as administrator"), or with /ALLUSERS (Windows
; then asks for an administrator), it installs for every user into Program Files;
; /CURRENTUSER keeps it to the user even when elevated. /S installs silently, /D=<folder>
; (last, unquoted) chooses the folder.
; The uninstaller removes what was installed and nothing else: the print's scratch copy that
; the book keeps for each user in %LOCALAPPDATA%\colouring-book\ stays, as the user's own.

Unicode true
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma

!ifndef CB_VERSION | CB_VERSION4 | CB_TREE | CB_ICON | CB_OUTFILE
  !error "makensis needs -DCB_VERSION, -DCB_VERSION4, -DCB_TREE, -DCB_ICON and -DCB_OUTFILE"
!endif

!define CB_NAME "Colouring Book"
!define CB_PROGRAM "colouring-book.exe"
!define CB_SHORTCUT "$SMPROGRAMS\${CB_NAME}.lnk"
!define CB_UNINSTALLER "uninstall.exe"
!define CB_UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\colouring-book"
; Windows' answer to a program that needs an administrator and has none.
!define CB_ELEVATION_REQUIRED 740

Name "${CB_NAME}"
OutFile "${CB_OUTFILE}"
BrandingText "${CB_NAME} ${CB_VERSION}"
VIProductVersion ${CB_VERSION4}
VIAddVersionKey ProductName "${CB_NAME}"
VIAddVersionKey ProductVersion "${CB_VERSION}"
VIAddVersionKey FileVersion "${CB_VERSION}"
VIAddVersionKey FileDescription "${CB_NAME} ${CB_VERSION} setup"
VIAddVersionKey LegalCopyright "Copyright (c) 2026 the Colouring Book developers (MIT License)"

; MultiUser picks the folder, the Start menu and the registry root of each kind of install.
; "Standard" asks Windows for no administrator; the choice of all users is this script's own
; (.onInit) since MultiUser ties it to asking for one.
!define MULTIUSER_EXECUTIONLEVEL Standard
!define MULTIUSER_INSTALLMODE_INSTDIR "${CB_NAME}"
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${CB_UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME InstallLocation
!define MULTIUSER_MUI
!include MultiUser.nsh
!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define MUI_ICON "${CB_ICON}"
!define MUI_UNICON "${CB_ICON}"
; The book started from the last page runs as the user, not elevated as an installer for all
; users is: Explorer starts it.
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION StartTheBook
!define MUI_FINISHPAGE_RUN_TEXT "Start ${CB_NAME} now"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE English

; Starts this same program again, elevated: Windows asks for an administrator. Waits for it and
; ends this one.
!macro CB_RUN_ELEVATED PARAMETERS
  ExecShellWait runas "$EXEPATH" "${PARAMETERS}"
  Quit
!macroend

Function StartTheBook
  Exec '"$WINDIR\explorer.exe" "$INSTDIR\${CB_PROGRAM}"'
FunctionEnd

Function .onInit
  ; MultiUser puts its own folder in place of the one /D gave.
  StrCpy $R9 $INSTDIR
  !insertmacro MULTIUSER_INIT
  Call KeepChosenFolder
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 /ALLUSERS $R1
  ${IfNot} ${Errors}
    ${If} $MultiUser.Privileges != Admin
      !insertmacro CB_RUN_ELEVATED $R0
    ${EndIf}
    Call MultiUser.InstallMode.AllUsers
    Call KeepChosenFolder
    Return
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 /CURRENTUSER $R1
  ${If} ${Errors}
  ${AndIf} $MultiUser.Privileges == Admin
    Call MultiUser.InstallMode.AllUsers
    Call KeepChosenFolder
  ${EndIf}
FunctionEnd

Function KeepChosenFolder
  ${If} $R9 != ""
    StrCpy $INSTDIR $R9
  ${EndIf}
FunctionEnd

Section
  SetOutPath "$INSTDIR"
  File /r "${CB_TREE}/*"
  ; The tree's empty folder for the print's scratch copy (File leaves empty folders out).
  CreateDirectory "$INSTDIR\MY_PICTURE"
  WriteUninstaller "$INSTDIR\${CB_UNINSTALLER}"
  CreateShortcut "${CB_SHORTCUT}" "$INSTDIR\${CB_PROGRAM}" "" "$INSTDIR\colouring-book.ico" 0

  ; Add/Remove Programs: the user's list for a per-user install, the machine's for all users.
  ${If} $MultiUser.InstallMode == AllUsers
    StrCpy $R0 /ALLUSERS
  ${Else}
    StrCpy $R0 /CURRENTUSER
  ${EndIf}
  WriteRegStr SHCTX "${CB_UNINSTALL_KEY}" DisplayName "${CB_NAME}"
  WriteRegStr SHCTX "${CB_UNINSTALL_KEY}" DisplayVersion "${CB_VERSION}"
  WriteRegStr SHCTX "${CB_UNINSTALL_KEY}" DisplayIcon "$INSTDIR\colouring-book.ico"
  WriteRegStr SHCTX "${CB_UNINSTALL_KEY}" Publisher "the Colouring Book developers"
  WriteRegStr SHCTX "${CB_UNINSTALL_KEY}" InstallLocation "$INSTDIR"
  WriteRegStr SHCTX "${CB_UNINSTALL_KEY}" UninstallString '"$INSTDIR\${CB_UNINSTALLER}" $R0'
  WriteRegStr SHCTX "${CB_UNINSTALL_KEY}" QuietUninstallString \
    '"$INSTDIR\${CB_UNINSTALLER}" $R0 /S'
  WriteRegDWORD SHCTX "${CB_UNINSTALL_KEY}" NoModify 1
  WriteRegDWORD SHCTX "${CB_UNINSTALL_KEY}" NoRepair 1
  ${GetSize} "$INSTDIR" "/S=0K" $R1 $R2 $R3
  WriteRegDWORD SHCTX "${CB_UNINSTALL_KEY}" EstimatedSize $R1
SectionEnd

; The uninstaller finds out which install it belongs to from Add/Remove Programs: the machine's
; entry names its folder when it was installed for all users, which needs an administrator to
; remove.
Function un.onInit
  !insertmacro MULTIUSER_UNINIT
  ReadRegStr $R0 HKLM "${CB_UNINSTALL_KEY}" InstallLocation
  ${If} $R0 == $INSTDIR
    ${If} $MultiUser.Privileges != Admin
      ${GetParameters} $R1
      !insertmacro CB_RUN_ELEVATED $R1
    ${EndIf}
    Call un.MultiUser.InstallMode.AllUsers
  ${Else}
    Call un.MultiUser.InstallMode.CurrentUser
  ${EndIf}
FunctionEnd

Section Uninstall
  Delete "${CB_SHORTCUT}"
  ; What the installer put there, by name: a folder chosen by hand may hold other files.
  Delete "$INSTDIR\${CB_PROGRAM}"
  Delete "$INSTDIR\COLORS.EXE"
  Delete "$INSTDIR\colouring-book.ico"
  RMDir /r "$INSTDIR\PICTURE"
  RMDir /r "$INSTDIR\SOUND"
  RMDir /r "$INSTDIR\MUSIC"
  RMDir /r "$INSTDIR\PARENTS"
  RMDir /r "$INSTDIR\MY_PICTURE"
  Delete "$INSTDIR\${CB_UNINSTALLER}"
  RMDir "$INSTDIR"
  DeleteRegKey SHCTX "${CB_UNINSTALL_KEY}"
SectionEnd
