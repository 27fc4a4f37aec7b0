; The Windows installer of Korvalen, built by tools/build-installer with
; Debian's makensis. It installs for the current user without administrator
; rights (the default) or for all users with them; /CurrentUser and /AllUsers
; choose on the command line, /S installs (and, given to the uninstaller,
; uninstalls) silently, /Downgrade lets /S install over a newer version.
; A silent run that changes nothing says why in its exit code: 2 Korvalen
; runs from the folder, 3 the folder is not one to install into, 4 a newer
; version is installed, 5 no administrator rights.
;
; Defines given by tools/build-installer:
;   VERSION   the version, three numbers (1.1.0)
;   TARGET    makensis' target, amd64-unicode or x86-unicode
;   FILES     the generated list of the folder's files, in a fixed order:
;             the macros InstallFiles, ForEachFile and RemoveFolders and
;             INSTALLED_KIB, their size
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
!include WordFunc.nsh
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
; A file that cannot be written stops the install rather than being skipped.
AllowSkipFiles off

Var AllUsers      ; 1: for all users of the machine
Var GivenFolder   ; 1: the folder came with /D=, which then wins
Var ScopeGiven    ; 1: /AllUsers or /CurrentUser was on the command line
Var CurrentUserButton
Var AllUsersButton
Var DefaultDir    ; the folder DefaultFolder chose, to tell a typed one
Var OtherLabel    ; the scope page's line on the other scope's install
Var RemoveOtherBox
Var RemoveOther   ; 1: the other scope's install is removed by this one
Var Kind          ; what $INSTDIR is: new, empty, install, zip or other

Page custom ScopePage ScopePageLeave
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE DirectoryPageLeave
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

LangString Running ${LANG_ENGLISH} "${PRODUCT} is running from $R0 (its file $R1 is in use). Close it, then choose Retry."
LangString Running ${LANG_RUSSIAN} "${PRODUCT} запущен из папки $R0 (его файл $R1 занят). Закройте его и нажмите «Повтор»."
LangString NotOurFolder ${LANG_ENGLISH} "The folder $INSTDIR holds files that are not ${PRODUCT}'s, which installing would overwrite. Choose an empty folder, a new one, or the folder of a ${PRODUCT} install."
LangString NotOurFolder ${LANG_RUSSIAN} "В папке $INSTDIR есть файлы, которые не принадлежат ${PRODUCT}, и установка записала бы поверх них. Выберите пустую папку, новую или папку установленного ${PRODUCT}."
LangString OtherScopeFolder ${LANG_ENGLISH} "The folder $INSTDIR holds ${PRODUCT} installed $R0. Choose another folder, or that install's choice of users on the first page."
LangString OtherScopeFolder ${LANG_RUSSIAN} "В папке $INSTDIR установлен ${PRODUCT} $R0. Выберите другую папку или этот же выбор пользователей на первой странице."
LangString ForYou ${LANG_ENGLISH} "for you alone"
LangString ForYou ${LANG_RUSSIAN} "только для вас"
LangString ForAll ${LANG_ENGLISH} "for all users"
LangString ForAll ${LANG_RUSSIAN} "для всех пользователей"
LangString Newer ${LANG_ENGLISH} "${PRODUCT} $R0, newer than this ${VERSION}, is installed in $R1. Replace it with the older ${VERSION}?"
LangString Newer ${LANG_RUSSIAN} "В папке $R1 установлен ${PRODUCT} $R0, более новый, чем этот ${VERSION}. Заменить его более старым ${VERSION}?"
LangString OtherInstall ${LANG_ENGLISH} "${PRODUCT} $R0 is also installed $R1, in $R2. Unless it is removed, both stay, each with its own Start-menu shortcut and entry."
LangString OtherInstall ${LANG_RUSSIAN} "${PRODUCT} $R0 установлен также $R1, в папке $R2. Если его не удалить, останутся оба, каждый со своим ярлыком в меню «Пуск» и своей записью."
LangString RemoveOther ${LANG_ENGLISH} "Remove that install"
LangString RemoveOther ${LANG_RUSSIAN} "Удалить эту установку"
LangString NotWritable ${LANG_ENGLISH} "${PRODUCT} cannot write into $INSTDIR. Choose another folder."
LangString NotWritable ${LANG_RUSSIAN} "${PRODUCT} не может записывать в папку $INSTDIR. Выберите другую папку."

; FileBusy: $R1 is empty when the file $R0 is absent or may be replaced, else
; the system's error: a running program's file refuses to be opened for
; writing, by any user of the machine, on Windows as under Wine.
!macro FileBusy UN
  Function ${UN}FileBusy
    Push $R2
    System::Call 'kernel32::CreateFileW(w R0, i 0x40000000, i 0, p 0, i 3, i 0x80, p 0) p.R2 ?e'
    Pop $R1
    ${If} $R2 <> -1
      System::Call 'kernel32::CloseHandle(p R2)'
      StrCpy $R1 ""
    ${ElseIf} $R1 = 2  ; not found
    ${OrIf} $R1 = 3    ; its folder not found
      StrCpy $R1 ""
    ${EndIf}
    Pop $R2
  FunctionEnd

  ; One file of the list in the folder $R5; $R4 names the first busy one.
  Function ${UN}FileOfFolderBusy
    ${If} $R4 == ""
      StrCpy $R0 "$R5\$R9"
      Call ${UN}FileBusy
      ${If} $R1 != ""
        StrCpy $R4 $R9
      ${EndIf}
    ${EndIf}
  FunctionEnd

  ; FolderInUse: asks until no file of the list in the folder on the stack is
  ; busy, with Retry and Cancel; pushes 1 when the user cancelled or, silent,
  ; at once, else 0.
  Function ${UN}FolderInUse
    Exch $R5
    Push $R4
    Push $R0
    Push $R1
    Push $R9
    Push $R8
    Push $R7
    Push $R6
    ${Do}
      StrCpy $R4 ""
      ${If} $R5 != ""
        !insertmacro ForEachFile ${UN}FileOfFolderBusy
      ${EndIf}
      ${If} $R4 == ""
        StrCpy $R4 0
        ${Break}
      ${EndIf}
      StrCpy $R0 $R5
      StrCpy $R1 $R4
      ${If} ${Silent}
        StrCpy $R4 1
        ${Break}
      ${EndIf}
      ${If} ${Cmd} `MessageBox MB_ICONEXCLAMATION|MB_RETRYCANCEL "$(Running)" IDCANCEL`
        StrCpy $R4 1
        ${Break}
      ${EndIf}
    ${Loop}
    Pop $R6
    Pop $R7
    Pop $R8
    Pop $R9
    Pop $R1
    Pop $R0
    StrCpy $R5 $R4
    Pop $R4
    Exch $R5
  FunctionEnd
!macroend
!insertmacro FileBusy ""
!insertmacro FileBusy "un."

; FileUnchanged: $R1 is 1 when the file $R0 still has the size $R8 and the
; last-write time $R7:$R6 it was installed with.
!macro FileUnchanged UN
  Function ${UN}FileUnchanged
    Push $0
    Push $1
    StrCpy $R1 0
    ClearErrors
    FileOpen $0 $R0 r
    ${IfNot} ${Errors}
      FileSeek $0 0 END $1
      FileClose $0
      ${If} $1 == $R8
        ClearErrors
        GetFileTime $R0 $0 $1
        ${IfNot} ${Errors}
        ${AndIf} $0 = $R7
        ${AndIf} $1 = $R6
          StrCpy $R1 1
        ${EndIf}
      ${EndIf}
    ${EndIf}
    Pop $1
    Pop $0
  FunctionEnd
!macroend
!insertmacro FileUnchanged "un."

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
  ; The folder page sets $INSTDIR as the user types, and Back runs no leave
  ; function: a folder unlike the one chosen here was typed, and stays.
  ${If} $DefaultDir != ""
  ${AndIf} $INSTDIR != $DefaultDir
    StrCpy $GivenFolder 1  ; and given to the installer Elevate starts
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
  StrCpy $DefaultDir $INSTDIR
FunctionEnd

; OtherScope: the install of the scope not chosen, $R0 its version, $R1 whom
; it is for, $R2 its folder; $R0 is empty when there is none.
Function OtherScope
  ${If} $AllUsers == 1
    ReadRegStr $R0 HKCU "${UNINSTALL_KEY}" "DisplayVersion"
    ReadRegStr $R2 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    StrCpy $R1 "$(ForYou)"
  ${Else}
    ReadRegStr $R0 HKLM "${UNINSTALL_KEY}" "DisplayVersion"
    ReadRegStr $R2 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    StrCpy $R1 "$(ForAll)"
  ${EndIf}
  ${If} $R2 == ""
    StrCpy $R0 ""
  ${ElseIf} $R0 == ""
    StrCpy $R0 "?"
  ${EndIf}
FunctionEnd

; Kind: what $INSTDIR is. new: not there; empty; install: korvalen.exe with
; the installer's marker or uninstaller, or the folder this scope's entry
; names; zip: korvalen.exe with Data\, as the zip unpacks; other: anything
; else, which may be the user's own files.
Function FolderKind
  Push $0
  Push $1
  ${If} ${FileExists} "$INSTDIR\*.*"
    StrCpy $Kind empty
    FindFirst $0 $1 "$INSTDIR\*.*"
    ${DoWhile} $1 != ""
      ${If} $1 != "."
      ${AndIf} $1 != ".."
        StrCpy $Kind other
        ${Break}
      ${EndIf}
      FindNext $0 $1
    ${Loop}
    FindClose $0
    ReadRegStr $1 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $Kind == other
      ${If} $1 == $INSTDIR
        StrCpy $Kind install
      ${ElseIf} ${FileExists} "$INSTDIR\korvalen.exe"
        ${If} ${FileExists} "$INSTDIR\${MARKER}"
        ${OrIf} ${FileExists} "$INSTDIR\${UNINSTALLER}"
          StrCpy $Kind install
        ${ElseIf} ${FileExists} "$INSTDIR\Data\*.*"
          StrCpy $Kind zip
        ${EndIf}
      ${EndIf}
    ${EndIf}
  ${ElseIf} ${FileExists} "$INSTDIR"
    StrCpy $Kind other  ; a file
  ${Else}
    StrCpy $Kind new
  ${EndIf}
  Pop $1
  Pop $0
FunctionEnd

; CheckFolder: $0 is 0 when $INSTDIR may be installed into, else 3, the
; reason shown on the pages.
Function CheckFolder
  StrCpy $0 0
  Call FolderKind
  Call OtherScope
  ${If} $R2 == $INSTDIR
  ${AndIf} $RemoveOther != 1
    ; One folder for two entries: removing either would take the other's
    ; files.
    StrCpy $R0 $R1
    StrCpy $0 3
    ${IfNot} ${Silent}
      MessageBox MB_ICONEXCLAMATION|MB_OK "$(OtherScopeFolder)"
    ${EndIf}
  ${ElseIf} $Kind == other
    StrCpy $0 3
    ${IfNot} ${Silent}
      MessageBox MB_ICONEXCLAMATION|MB_OK "$(NotOurFolder)"
    ${EndIf}
  ${EndIf}
FunctionEnd

; CheckVersion: $0 is 0 unless this scope holds a newer version and the user
; (on the pages) or /Downgrade (silent) did not confirm replacing it: then 4.
Function CheckVersion
  StrCpy $0 0
  ReadRegStr $R0 SHCTX "${UNINSTALL_KEY}" "DisplayVersion"
  ReadRegStr $R1 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $R0 != ""
    ${VersionCompare} $R0 "${VERSION}" $1
    ${If} $1 == 1
      ${If} ${Silent}
        ${GetParameters} $2
        ClearErrors
        ${GetOptions} $2 "/Downgrade" $3
        ${If} ${Errors}
          StrCpy $0 4
        ${EndIf}
      ${ElseIf} ${Cmd} `MessageBox MB_ICONQUESTION|MB_YESNO|MB_DEFBUTTON2 "$(Newer)" IDNO`
        StrCpy $0 4
      ${EndIf}
    ${EndIf}
  ${EndIf}
FunctionEnd

; InUse: $0 is 1 when a file of the folders the install writes or removes is
; busy and the user cancelled (silent: at once), else 0.
Function InUse
  Push $INSTDIR
  Call FolderInUse
  Pop $0
  ReadRegStr $1 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == 0
  ${AndIf} $1 != $INSTDIR
    Push $1
    Call FolderInUse
    Pop $0
  ${EndIf}
  ${If} $0 == 0
  ${AndIf} $RemoveOther == 1
    Call OtherScope
    Push $R2
    Call FolderInUse
    Pop $0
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
  ${If} $RemoveOther == 1
    StrCpy $1 "$1 /RemoveOther"
  ${EndIf}
  ${GetParameters} $2
  ClearErrors
  ${GetOptions} $2 "/Downgrade" $3
  ${IfNot} ${Errors}
    StrCpy $1 "$1 /Downgrade"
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
  StrCpy $RemoveOther 0
  ${GetParameters} $2
  ClearErrors
  ${GetOptions} $2 "/RemoveOther" $3
  ${IfNot} ${Errors}
    StrCpy $RemoveOther 1
  ${EndIf}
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
  ; Silent, nothing is changed unless all is well; the pages ask on leaving
  ; the folder's.
  ${If} ${Silent}
    Call CheckVersion
    ${If} $0 != 0
      SetErrorLevel $0
      Quit
    ${EndIf}
    Call CheckFolder
    ${If} $0 != 0
      SetErrorLevel $0
      Quit
    ${EndIf}
    Call InUse
    ${If} $0 != 0
      SetErrorLevel 2
      Quit
    ${EndIf}
  ${EndIf}
FunctionEnd

Function DirectoryPageLeave
  Call CheckVersion
  ${If} $0 != 0
    SetErrorLevel $0
    Quit
  ${EndIf}
  Call CheckFolder
  ${If} $0 != 0
    Abort  ; back to the folder
  ${EndIf}
  Call InUse
  ${If} $0 != 0
    Abort
  ${EndIf}
FunctionEnd

Function ScopeClicked
  Pop $0
  ${NSD_GetState} $AllUsersButton $0
  ${If} $0 == ${BST_CHECKED}
    StrCpy $AllUsers 1
  ${Else}
    StrCpy $AllUsers 0
  ${EndIf}
  Call ShowOther
FunctionEnd

; The other scope's install, named with a box to remove it, or nothing.
Function ShowOther
  Call OtherScope
  ${If} $R0 != ""
    ${NSD_SetText} $OtherLabel "$(OtherInstall)"
    ShowWindow $OtherLabel ${SW_SHOW}
    ShowWindow $RemoveOtherBox ${SW_SHOW}
  ${Else}
    ShowWindow $OtherLabel ${SW_HIDE}
    ShowWindow $RemoveOtherBox ${SW_HIDE}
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
  ${NSD_CreateLabel} 0 50u 100% 24u "$(ScopeSettings)"
  Pop $0
  ${NSD_CreateLabel} 0 80u 100% 32u ""
  Pop $OtherLabel
  ${NSD_CreateCheckbox} 0 114u 100% 12u "$(RemoveOther)"
  Pop $RemoveOtherBox
  ${If} $RemoveOther == 1
    ${NSD_Check} $RemoveOtherBox
  ${EndIf}
  ${If} $AllUsers == 1
    ${NSD_Check} $AllUsersButton
  ${Else}
    ${NSD_Check} $CurrentUserButton
  ${EndIf}
  ${NSD_OnClick} $CurrentUserButton ScopeClicked
  ${NSD_OnClick} $AllUsersButton ScopeClicked
  Call ShowOther
  nsDialogs::Show
FunctionEnd

Function ScopePageLeave
  ${NSD_GetState} $AllUsersButton $0
  ${If} $0 == ${BST_CHECKED}
    StrCpy $AllUsers 1
  ${Else}
    StrCpy $AllUsers 0
  ${EndIf}
  Call OtherScope
  ${NSD_GetState} $RemoveOtherBox $0
  ${If} $R0 != ""
  ${AndIf} $0 == ${BST_CHECKED}
    StrCpy $RemoveOther 1
  ${Else}
    StrCpy $RemoveOther 0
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

; Removes the install in the folder $R0 by its own uninstaller, run there
; for the scope $R1 (/AllUsers or /CurrentUser), and waits for it.
Function RunUninstaller
  ${If} $R0 != ""
  ${AndIf} ${FileExists} "$R0\${UNINSTALLER}"
    ExecWait '"$R0\${UNINSTALLER}" /S $R1 _?=$R0'
    Delete "$R0\${UNINSTALLER}"
    RMDir "$R0"
  ${EndIf}
FunctionEnd

Section
  ; Nothing is changed until every file the install replaces or removes may
  ; be, so that no running copy is left half replaced.
  Call InUse
  ${If} $0 != 0
    SetErrorLevel 2
    Abort
  ${EndIf}
  ClearErrors
  CreateDirectory "$INSTDIR"
  GetTempFileName $0 "$INSTDIR"
  ${If} ${Errors}
  ${OrIf} $0 == ""
    ${IfNot} ${Silent}
      MessageBox MB_ICONSTOP|MB_OK "$(NotWritable)"
    ${EndIf}
    SetErrorLevel 3
    Abort
  ${EndIf}
  Delete $0

  ; The unpacked zip's own settings become the user's, unless they have
  ; some already: the installed copy keeps them in %APPDATA%\Korvalen.
  Call FolderKind
  ${If} $Kind == zip
  ${AndIf} ${FileExists} "$INSTDIR\Settings.ini"
    SetShellVarContext current
    ${IfNot} ${FileExists} "$APPDATA\${PRODUCT}\Settings.ini"
      CreateDirectory "$APPDATA\${PRODUCT}"
      CopyFiles /SILENT "$INSTDIR\Settings.ini" "$APPDATA\${PRODUCT}\Settings.ini"
    ${EndIf}
    Call SetScope
  ${EndIf}

  ${If} $RemoveOther == 1
    Call OtherScope
    StrCpy $R0 $R2
    ${If} $AllUsers == 1
      StrCpy $R1 "/CurrentUser"
    ${Else}
      StrCpy $R1 "/AllUsers"
    ${EndIf}
    Call RunUninstaller
  ${EndIf}

  ; An earlier install of this scope is removed first, by its own
  ; uninstaller run in its folder, so that nothing of it stays behind (a file
  ; this version no longer has) and one uninstall entry remains.
  ReadRegStr $R0 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $AllUsers == 1
    StrCpy $R1 "/AllUsers"
  ${Else}
    StrCpy $R1 "/CurrentUser"
  ${EndIf}
  Call RunUninstaller

  !insertmacro InstallFiles
  SetOutPath "$INSTDIR"
  FileOpen $0 "$INSTDIR\${MARKER}" w
  FileWrite $0 "Installed by the ${PRODUCT} ${VERSION} installer: each user's settings are kept in$\r$\n"
  FileWrite $0 "%APPDATA%\Korvalen\Settings.ini, and the Settings.ini here gives only their first values.$\r$\n"
  FileClose $0
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\korvalen.exe" "" "$INSTDIR\korvalen.exe" 0

  ; The entry starts the uninstaller for its own scope, whichever other
  ; entry names the same folder.
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\korvalen.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}" $R1'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" $R1 /S'
  ${GetTime} "" "L" $0 $1 $2 $3 $4 $5 $6
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallDate" "$2$1$0"
  ; What the installer put there, not what else the folder holds.
  FileOpen $0 "$INSTDIR\${UNINSTALLER}" r
  FileSeek $0 0 END $1
  FileClose $0
  IntOp $1 $1 + 1023
  IntOp $1 $1 / 1024
  IntOp $1 $1 + ${INSTALLED_KIB}
  IntOp $1 $1 + 1  ; the marker
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; The uninstaller's scope is the one its entry gives (/AllUsers or
; /CurrentUser); started without, the one whose entry names its folder.
Function un.onInit
  StrCpy $AllUsers 0
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ReadRegStr $1 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
  ${AndIf} $1 != $INSTDIR
    StrCpy $AllUsers 1
  ${EndIf}
  ${GetParameters} $2
  ClearErrors
  ${GetOptions} $2 "/AllUsers" $3
  ${IfNot} ${Errors}
    StrCpy $AllUsers 1
  ${EndIf}
  ClearErrors
  ${GetOptions} $2 "/CurrentUser" $3
  ${IfNot} ${Errors}
    StrCpy $AllUsers 0
  ${EndIf}
  ${If} $AllUsers == 1
    !insertmacro IsAdmin $2
    ${If} $2 != "Admin"
      ; Run again with the rights, in this folder (the copy of itself that
      ; an uninstaller runs from the temporary folder is $EXEPATH).
      StrCpy $3 "/AllUsers _?=$INSTDIR"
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
  ; Nothing is removed while the program runs from the folder.
  Push $INSTDIR
  Call un.FolderInUse
  Pop $0
  ${If} $0 != 0
    SetErrorLevel 2
    Quit
  ${EndIf}
FunctionEnd

; A file of the list, removed only while it is still the one installed: a
; file the user changed or put in its place stays.
Function un.RemoveIfUnchanged
  StrCpy $R0 "$INSTDIR\$R9"
  Call un.FileUnchanged
  ${If} $R1 == 1
    Delete $R0
  ${EndIf}
FunctionEnd

; What the installer made, and nothing else: the user's own files in the
; folder and every user's %APPDATA%\Korvalen stay.
Section Uninstall
  Push $INSTDIR
  Call un.FolderInUse
  Pop $0
  ${If} $0 != 0
    SetErrorLevel 2
    Abort
  ${EndIf}
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  !insertmacro ForEachFile un.RemoveIfUnchanged
  !insertmacro RemoveFolders
  Delete "$INSTDIR\${MARKER}"
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"
  ${If} $AllUsers == 0
    ; Made for the first program a user installs; gone only if empty.
    RMDir "$LOCALAPPDATA\Programs"
  ${EndIf}
  ; The entry only while it names this folder, not another install's.
  ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  ${EndIf}
  ; The uninstaller runs from a copy of itself in %TEMP%, which NSIS deletes
  ; at the next restart of Windows; its folder goes then too where the
  ; uninstaller may schedule that (an all-users one, with the rights).
  ${If} $EXEDIR != $INSTDIR
    RMDir /REBOOTOK "$EXEDIR"
  ${EndIf}
SectionEnd
