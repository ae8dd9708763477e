; The Windows installer, made by makensis (cmake/windows/Windows.cmake) from the zip's
; folder: the same two programs, README and licence. It installs for the user who runs it
; by default, into %LOCALAPPDATA%\Programs\Skirmish, which needs no administrator, or for
; all users into Program Files (/AllUsers on the command line, or the choice on its second
; page), which does. Either way a Start menu entry and an uninstaller that "Apps and
; features" lists with the version, the icon and the size; /S installs and uninstalls
; silently, /D=FOLDER (last) picks the folder.
;   makensis -DVERSION=x.y.z -DFILES=<zip folder> -DICON=<ico> -DOUTFILE=<exe> skirmish.nsi

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include MUI2.nsh
!include nsDialogs.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define PRODUCT "Skirmish"
!define PUBLISHER "The Skirmish developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Skirmish"
; Windows' error for a program that needs an administrator's rights.
!define ERROR_ELEVATION_REQUIRED 740

Name "${PRODUCT}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} ${VERSION} installer"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "MIT licence, see LICENSE.txt"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\skirmish.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start ${PRODUCT}"

!insertmacro MUI_PAGE_LICENSE "${FILES}\LICENSE.txt"
Page custom InstallModePage InstallModePageLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Var AllUsers        ; 1: for all users (Program Files, HKLM), 0: for this user (HKCU)
Var DefaultFolder   ; the folder the mode gives, replaced on a change of mode unless edited
Var ForMeButton
Var ForAllButton

; The shell folders of the mode ($SMPROGRAMS, $LOCALAPPDATA) and SHCTX's registry root
; (HKLM or HKCU).
!macro MODE_FUNCTIONS un
Function ${un}SetContext
  ${If} $AllUsers == 1
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
  ${EndIf}
FunctionEnd

; True (1 in $0) when the process has an administrator's rights.
Function ${un}IsAdministrator
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 == "Admin"
    StrCpy $0 1
  ${Else}
    StrCpy $0 0
  ${EndIf}
FunctionEnd
!macroend
!insertmacro MODE_FUNCTIONS ""
!insertmacro MODE_FUNCTIONS "un."

; The mode's context and folder; the folder follows the mode unless /D or the directory
; page chose another.
Function ApplyMode
  Call SetContext
  ${If} $AllUsers == 1
    StrCpy $0 "$PROGRAMFILES64\${PRODUCT}"
  ${Else}
    StrCpy $0 "$LOCALAPPDATA\Programs\${PRODUCT}"
  ${EndIf}
  ${If} $INSTDIR == ""
  ${OrIf} $INSTDIR == $DefaultFolder
    StrCpy $INSTDIR $0
  ${EndIf}
  StrCpy $DefaultFolder $0
FunctionEnd

Function .onInit
  StrCpy $AllUsers 0
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/AllUsers" $R1
  ${IfNot} ${Errors}
    StrCpy $AllUsers 1
  ${EndIf}
  Call ApplyMode
  ${If} $AllUsers == 1
  ${AndIf} ${Silent}
    Call IsAdministrator
    ${If} $0 == 0
      SetErrorLevel ${ERROR_ELEVATION_REQUIRED}
      Quit
    ${EndIf}
  ${EndIf}
FunctionEnd

Function InstallModePage
  !insertmacro MUI_HEADER_TEXT "Installation for" "Install ${PRODUCT} for you alone, or for everyone who uses this computer."
  nsDialogs::Create 1018
  Pop $1
  ${NSD_CreateRadioButton} 0 10u 100% 12u "Only for me (no administrator needed)"
  Pop $ForMeButton
  ${NSD_CreateRadioButton} 0 28u 100% 12u "For everyone who uses this computer (needs an administrator)"
  Pop $ForAllButton
  ${If} $AllUsers == 1
    ${NSD_Check} $ForAllButton
  ${Else}
    ${NSD_Check} $ForMeButton
  ${EndIf}
  nsDialogs::Show
FunctionEnd

Function InstallModePageLeave
  ${NSD_GetState} $ForAllButton $AllUsers
  ${If} $AllUsers == ${BST_CHECKED}
    Call IsAdministrator
    ${If} $0 == 0
      MessageBox MB_OK|MB_ICONEXCLAMATION "Installing for everyone needs an administrator: start the installer again with $\"Run as administrator$\", or install it only for you."
      Abort
    ${EndIf}
    StrCpy $AllUsers 1
  ${Else}
    StrCpy $AllUsers 0
  ${EndIf}
  Call ApplyMode
FunctionEnd

Section "Skirmish"
  SetOutPath "$INSTDIR"
  File "${FILES}\skirmish.exe"
  File "${FILES}\skirmish-sim.exe"
  File "${FILES}\README.md"
  File "${FILES}\LICENSE.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\skirmish.exe" "" "$INSTDIR\skirmish.exe" 0

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\skirmish.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" "$\"$INSTDIR\uninstall.exe$\""
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" "$\"$INSTDIR\uninstall.exe$\" /S"
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ; The size "Apps and features" shows, in KiB.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; The uninstaller serves the mode it was installed in: all users when the machine-wide
; entry names its folder.
Function un.onInit
  StrCpy $AllUsers 0
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    StrCpy $AllUsers 1
    Call un.IsAdministrator
    ${If} $0 == 0
      ${IfNot} ${Silent}
        MessageBox MB_OK|MB_ICONEXCLAMATION "${PRODUCT} was installed for everyone: uninstalling it needs an administrator."
      ${EndIf}
      SetErrorLevel ${ERROR_ELEVATION_REQUIRED}
      Quit
    ${EndIf}
  ${EndIf}
  Call un.SetContext
FunctionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Delete "$INSTDIR\skirmish.exe"
  Delete "$INSTDIR\skirmish-sim.exe"
  Delete "$INSTDIR\README.md"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\uninstall.exe"
  ; Only emptied folders go: whatever else a player put there stays.
  RMDir "$INSTDIR"
  ${If} $AllUsers == 0
    RMDir "$LOCALAPPDATA\Programs"
  ${EndIf}
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
