; The Windows installer of Korvalen, built by tools/build-installer with
; Debian's makensis. It installs for the current user without administrator
; rights (the default) or for all users with them; /CurrentUser and /AllUsers
; choose on the command line, /S installs (and, given to the uninstaller,
; uninstalls) silently.
;
; Defines given by tools/build-installer:
;   VERSION   the version, three numbers (1.1.0)
;   TARGET    makensis' target, amd64-unicode or x86-unicode
;   FILES     the generated list of the folder's files: the macros
;             InstallFiles and RemoveFiles, in a fixed order
;   LICENSE   the licence text, CRLF
;   ICON      the program's icon
;   OUTFILE   the installer to write

!ifndef VERSION | TARGET | FILES | LICENSE | ICON | OUTFILE
  !error "build with tools/build-installer"
!endif

Unicode true
Target ${TARGET}
SetCompressor /SOLID lzma
ManifestDPIAware true
ManifestSupportedOS all
; Elevation is asked for only when the user chooses all users (see Elevate).
RequestExecutionLevel user

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include nsDialogs.nsh
!include ${FILES}

!define PRODUCT "Korvalen"
!define PUBLISHER "Korvalen contributors"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Korvalen"
!define UNINSTALLER "Uninstall.exe"
; Beside the program: it tells korvalen.exe that each user's settings belong
; in %APPDATA%\Korvalen, as its folder is the installer's to replace.
!define MARKER "Installed.txt"
!if ${TARGET} == "amd64-unicode"
  !define PROGRAM_FILES "$PROGRAMFILES64"
!else
  !define PROGRAM_FILES "$PROGRAMFILES"
!endif

Name "${PRODUCT}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "LegalCopyright" "Copyright 2026 ${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

Var AllUsers      ; 1: for all users of the machine
Var GivenFolder   ; 1: the folder came with /D=, which then wins
Var ScopeGiven    ; 1: /AllUsers or /CurrentUser was on the command line
Var CurrentUserButton
Var AllUsersButton

Page custom ScopePage ScopePageLeave
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\korvalen.exe"
!define MUI_PAGE_CUSTOMFUNCTION_SHOW FinishPageShow
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The system's language picks the pages' language: Russian on a Russian
; system, English (the first) on any other.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Russian"

LangString ScopeTitle ${LANG_ENGLISH} "Choose Users"
LangString ScopeTitle ${LANG_RUSSIAN} "Выбор пользователей"
LangString ScopeSubtitle ${LANG_ENGLISH} "Install ${PRODUCT} for you alone or for every user of this computer."
LangString ScopeSubtitle ${LANG_RUSSIAN} "Установить ${PRODUCT} только для вас или для всех пользователей компьютера."
LangString ScopeCurrentUser ${LANG_ENGLISH} "Only for me (no administrator rights needed)"
LangString ScopeCurrentUser ${LANG_RUSSIAN} "Только для меня (права администратора не нужны)"
LangString ScopeAllUsers ${LANG_ENGLISH} "For all users of this computer (needs administrator rights)"
LangString ScopeAllUsers ${LANG_RUSSIAN} "Для всех пользователей компьютера (нужны права администратора)"
LangString ScopeSettings ${LANG_ENGLISH} "Each user's settings are kept in their own %APPDATA%\Korvalen folder, which updates and removal leave alone."
LangString ScopeSettings ${LANG_RUSSIAN} "Настройки каждого пользователя хранятся в его папке %APPDATA%\Korvalen; обновление и удаление программы их не затрагивают."
LangString NoAdminRights ${LANG_ENGLISH} "${PRODUCT} was not installed for all users: administrator rights were not granted."
LangString NoAdminRights ${LANG_RUSSIAN} "${PRODUCT} не установлен для всех пользователей: права администратора не получены."
LangString UnNoAdminRights ${LANG_ENGLISH} "${PRODUCT} was not removed: removing it for all users needs administrator rights."
LangString UnNoAdminRights ${LANG_RUSSIAN} "${PRODUCT} не удалён: для удаления у всех пользователей нужны права администратора."

; The scope's folders: $SMPROGRAMS and the registry root SHCTX follow it.
; $LOCALAPPDATA is read while the context is the user's own.
!macro SetScope UN
  Function ${UN}SetScope
    ${If} $AllUsers == 1
      SetShellVarContext all
    ${Else}
      SetShellVarContext current
    ${EndIf}
  FunctionEnd
!macroend
!insertmacro SetScope ""
!insertmacro SetScope "un."

; The folder of the scope: where an earlier install of it is, else the
; default, unless /D= named one.
Function DefaultFolder
  ${If} $GivenFolder == 1
    Return
  ${EndIf}
  ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
    StrCpy $INSTDIR $0
  ${ElseIf} $AllUsers == 1
    StrCpy $INSTDIR "${PROGRAM_FILES}\${PRODUCT}"
  ${Else}
    SetShellVarContext current
    StrCpy $INSTDIR "$LOCALAPPDATA\Programs\${PRODUCT}"
  ${EndIf}
FunctionEnd

!macro IsAdmin OUT
  UserInfo::GetAccountType
  Pop ${OUT}
!macroend

; Starts this installer again with administrator rights for all users and
; waits for it. Its answer is read back from the registry, as ShellExecute
; gives no exit code: the exit code is 0 only when this version is there.
Function Elevate
  StrCpy $1 "/AllUsers"
  ${If} ${Silent}
    StrCpy $1 "$1 /S"
  ${EndIf}
  ${If} $GivenFolder == 1
    StrCpy $1 "$1 /D=$INSTDIR"  ; /D= must come last
  ${EndIf}
  HideWindow
  ClearErrors
  ExecShellWait "runas" "$EXEPATH" "$1"
  ${If} ${Errors}
    ${IfNot} ${Silent}
      MessageBox MB_ICONSTOP|MB_OK "$(NoAdminRights)"
    ${EndIf}
    SetErrorLevel 5
    Quit
  ${EndIf}
  SetShellVarContext all
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "DisplayVersion"
  ${If} $0 == "${VERSION}"
    SetErrorLevel 0
  ${Else}
    SetErrorLevel 1
  ${EndIf}
  Quit
FunctionEnd

Function .onInit
  StrCpy $GivenFolder 0
  ${If} $INSTDIR != ""
    StrCpy $GivenFolder 1
  ${EndIf}
  ; An upgrade stays in the scope installed: all users only when they alone
  ; have Korvalen.
  StrCpy $AllUsers 0
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == ""
  ${AndIf} $1 != ""
    StrCpy $AllUsers 1
  ${EndIf}
  StrCpy $ScopeGiven 0
  ${GetParameters} $2
  ClearErrors
  ${GetOptions} $2 "/AllUsers" $3
  ${IfNot} ${Errors}
    StrCpy $AllUsers 1
    StrCpy $ScopeGiven 1
  ${EndIf}
  ClearErrors
  ${GetOptions} $2 "/CurrentUser" $3
  ${IfNot} ${Errors}
    StrCpy $AllUsers 0
    StrCpy $ScopeGiven 1
  ${EndIf}
  Call SetScope
  Call DefaultFolder
  ; Without the page (the command line chose, or /S skips it) the rights are
  ; asked for now; with it, when the user leaves it.
  ${If} $ScopeGiven == 1
  ${OrIf} ${Silent}
    ${If} $AllUsers == 1
      !insertmacro IsAdmin $0
      ${If} $0 != "Admin"
        Call Elevate
      ${EndIf}
    ${EndIf}
  ${EndIf}
FunctionEnd

Function ScopePage
  ${If} $ScopeGiven == 1
    Abort  ; the command line chose
  ${EndIf}
  !insertmacro MUI_HEADER_TEXT "$(ScopeTitle)" "$(ScopeSubtitle)"
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateRadioButton} 0 10u 100% 12u "$(ScopeCurrentUser)"
  Pop $CurrentUserButton
  ${NSD_CreateRadioButton} 0 30u 100% 12u "$(ScopeAllUsers)"
  Pop $AllUsersButton
  ${NSD_CreateLabel} 0 60u 100% 30u "$(ScopeSettings)"
  Pop $0
  ${If} $AllUsers == 1
    ${NSD_Check} $AllUsersButton
  ${Else}
    ${NSD_Check} $CurrentUserButton
  ${EndIf}
  nsDialogs::Show
FunctionEnd

Function ScopePageLeave
  ${NSD_GetState} $AllUsersButton $0
  ${If} $0 == ${BST_CHECKED}
    StrCpy $AllUsers 1
  ${Else}
    StrCpy $AllUsers 0
  ${EndIf}
  Call SetScope
  Call DefaultFolder
  ${If} $AllUsers == 1
    !insertmacro IsAdmin $0
    ${If} $0 != "Admin"
      Call Elevate
    ${EndIf}
  ${EndIf}
FunctionEnd

; Started from an installer with administrator rights, the program would run
; with them too: for all users, the user starts it from the Start menu.
Function FinishPageShow
  ${If} $AllUsers == 1
    SendMessage $mui.FinishPage.Run ${BM_SETCHECK} ${BST_UNCHECKED} 0
    ShowWindow $mui.FinishPage.Run ${SW_HIDE}
  ${EndIf}
FunctionEnd

Section
  ; An earlier install of this scope is removed first, by its own
  ; uninstaller run in its folder, so that nothing of it stays behind (a file
  ; this version no longer has) and one uninstall entry remains.
  ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
  ${AndIf} ${FileExists} "$0\${UNINSTALLER}"
    ExecWait '"$0\${UNINSTALLER}" /S _?=$0'
    Delete "$0\${UNINSTALLER}"
    RMDir "$0"
  ${EndIf}

  !insertmacro InstallFiles
  SetOutPath "$INSTDIR"
  FileOpen $0 "$INSTDIR\${MARKER}" w
  FileWrite $0 "Installed by the ${PRODUCT} ${VERSION} installer: each user's settings are kept in$\r$\n"
  FileWrite $0 "%APPDATA%\Korvalen\Settings.ini, and the Settings.ini here gives only their first values.$\r$\n"
  FileClose $0
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\korvalen.exe" "" "$INSTDIR\korvalen.exe" 0

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\korvalen.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; The uninstaller's scope is the one whose entry names its folder.
Function un.onInit
  StrCpy $AllUsers 0
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ReadRegStr $1 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
  ${AndIf} $1 != $INSTDIR
    StrCpy $AllUsers 1
    !insertmacro IsAdmin $2
    ${If} $2 != "Admin"
      ; Run again with the rights, in this folder (the copy of itself that
      ; an uninstaller runs from the temporary folder is $EXEPATH).
      StrCpy $3 "_?=$INSTDIR"
      ${If} ${Silent}
        StrCpy $3 "/S $3"
      ${EndIf}
      HideWindow
      ClearErrors
      ExecShellWait "runas" "$EXEPATH" "$3"
      ${If} ${Errors}
        ${IfNot} ${Silent}
          MessageBox MB_ICONSTOP|MB_OK "$(UnNoAdminRights)"
        ${EndIf}
        SetErrorLevel 5
      ${EndIf}
      Quit
    ${EndIf}
  ${EndIf}
  Call un.SetScope
FunctionEnd

; Everything the installer made, and nothing else: the user's own files in
; the folder and every user's %APPDATA%\Korvalen stay.
Section Uninstall
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  !insertmacro RemoveFiles
  Delete "$INSTDIR\${MARKER}"
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"
  ${If} $AllUsers == 0
    ; Made for the first program a user installs; gone only if empty.
    RMDir "$LOCALAPPDATA\Programs"
  ${EndIf}
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  ; The uninstaller runs from a copy of itself in %TEMP%, which NSIS deletes
  ; at the next restart of Windows; its folder goes then too where the
  ; uninstaller may schedule that (an all-users one, with the rights).
  ${If} $EXEDIR != $INSTDIR
    RMDir /REBOOTOK "$EXEDIR"
  ${EndIf}
SectionEnd
