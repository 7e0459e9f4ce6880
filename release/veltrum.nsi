; The Windows installer of Veltrum (NSIS 3, 64-bit, Unicode). tools/make-dist builds it:
;   makensis -DVERSION=6.1.0.0 -DCOMPANY="..." -DEXE=<stripped Veltrum.exe> -DICON=<padlock .ico>
;            -DOUTFILE=<setup.exe> release/veltrum.nsi
;
; Installs for every user into Program Files\Pemberlo\Veltrum (elevation asked), with a Start-menu
; shortcut and an entry in Apps & features. The settings are the program's own business: it keeps
; them beside itself when it may write there, else in %LOCALAPPDATA%\Pemberlo\Veltrum, and this
; installer never writes or replaces them.
;
; Command line (besides NSIS's /S and /D=folder):
;   /STARTWITHWINDOWS   tick "Start Veltrum with Windows" (a silent install otherwise keeps the
;                       current choice: ticked when the Run value already names this installation)
; The uninstaller: /REMOVESETTINGS ticks "Remove my settings".

!ifndef VERSION | COMPANY | EXE | ICON | OUTFILE
  !error "define VERSION, COMPANY, EXE, ICON and OUTFILE"
!endif

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!define PRODUCT "Veltrum"
; The same value name and the same data as the program's own "start with Windows" menu item.
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define RUN_VALUE "Pemberlo-Veltrum"
!define UNINST_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Pemberlo-Veltrum"
; The program's hidden top-level window: a WM_CLOSE to it ends the program the orderly way.
!define MESSAGE_WINDOW_CLASS "VeltrumMessageWindow"
; How long a running copy has to end after the close request, in milliseconds.
!define CLOSE_WAIT_MS 10000

Name "${PRODUCT}"
Caption "${PRODUCT} ${VERSION} Setup"
UninstallCaption "${PRODUCT} ${VERSION} Uninstall"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Pemberlo\Veltrum"
InstallDirRegKey HKLM "${UNINST_KEY}" "InstallLocation"
BrandingText "${COMPANY}"

VIProductVersion "${VERSION}"
VIFileVersion "${VERSION}"
VIAddVersionKey /LANG=1033 "CompanyName" "${COMPANY}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} Setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (C) ${COMPANY}"
VIAddVersionKey /LANG=1033 "OriginalFilename" "${PRODUCT}-${VERSION}-setup.exe"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "Sections.nsh"
!include "WinMessages.nsh"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_NOAUTOCLOSE
!define MUI_UNFINISHPAGE_NOAUTOCLOSE

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Run ${PRODUCT} now"
!define MUI_FINISHPAGE_RUN_FUNCTION RunAsTheUser
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

; ---------------------------------------------------------------------------------------------
; Shared by the installer and the uninstaller.

; The Run value's data for an executable: the path, quoted when it holds a blank (as the program
; writes it). In: $0 the path. Out: $0 the data.
!macro RunValueData un
Function ${un}RunValueData
  Push $1
  Push $2
  StrCpy $2 0
  ${Do}
    StrCpy $1 $0 1 $2
    ${If} $1 == ""
      ${Break}
    ${ElseIf} $1 == " "
      StrCpy $0 '"$0"'
      ${Break}
    ${EndIf}
    IntOp $2 $2 + 1
  ${Loop}
  Pop $2
  Pop $1
FunctionEnd
!macroend
!insertmacro RunValueData ""
!insertmacro RunValueData "un."

; Asks every copy of the program running from $INSTDIR to close (WM_CLOSE to its message window,
; which saves its settings, releases the cursor and removes its icon) and waits for it to end.
; A copy that does not end is reported; the user may retry or give up (a silent run gives up).
; Out: $0 "ok" or "running".
!macro CloseRunningCopies un
Function ${un}CloseRunningCopies
  Push $1
  Push $2
  Push $3
  Push $4
  Push $5
  Push $R0
  retry:
  StrCpy $0 "ok"
  StrCpy $R0 0
  ${Do}
    FindWindow $R0 "${MESSAGE_WINDOW_CLASS}" "" 0 $R0
    ${If} $R0 = 0
      ${Break}
    ${EndIf}
    System::Call 'user32::GetWindowThreadProcessId(p $R0, *i 0 r1)'
    ; SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION
    System::Call 'kernel32::OpenProcess(i 0x101000, i 0, i r1) p .r2'
    ${If} $2 P<> 0
      System::Call 'kernel32::QueryFullProcessImageNameW(p r2, i 0, w .r3, *i ${NSIS_MAX_STRLEN}) i .r4'
      ${If} $4 <> 0
      ${AndIf} $3 == "$INSTDIR\${PRODUCT}.exe"
        DetailPrint "Closing the running ${PRODUCT}"
        SendMessage $R0 ${WM_CLOSE} 0 0 /TIMEOUT=${CLOSE_WAIT_MS}
        System::Call 'kernel32::WaitForSingleObject(p r2, i ${CLOSE_WAIT_MS}) i .r5'
        ${If} $5 <> 0
          StrCpy $0 "running"
        ${Else}
          ; Its window is gone: look again from the first window.
          StrCpy $R0 0
        ${EndIf}
      ${EndIf}
      System::Call 'kernel32::CloseHandle(p r2)'
    ${EndIf}
  ${Loop}
  ${If} $0 == "running"
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
      "${PRODUCT} is still running and did not close when asked.$\r$\nClose it, then click Retry." \
      /SD IDCANCEL IDRETRY retry
  ${EndIf}
  Pop $R0
  Pop $5
  Pop $4
  Pop $3
  Pop $2
  Pop $1
FunctionEnd
!macroend
!insertmacro CloseRunningCopies ""
!insertmacro CloseRunningCopies "un."

; ---------------------------------------------------------------------------------------------
; The installer.

Section "${PRODUCT}" SecProgram
  SectionIn RO
  SetShellVarContext all
  Call CloseRunningCopies
  ${If} $0 != "ok"
    Abort "${PRODUCT} is still running: nothing was installed."
  ${EndIf}

  SetOutPath "$INSTDIR"
  File "/oname=${PRODUCT}.exe" "${EXE}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\${PRODUCT}.exe" "" "$INSTDIR\${PRODUCT}.exe" 0

  WriteRegStr HKLM "${UNINST_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINST_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINST_KEY}" "Publisher" "${COMPANY}"
  WriteRegStr HKLM "${UNINST_KEY}" "DisplayIcon" "$INSTDIR\${PRODUCT}.exe,0"
  WriteRegStr HKLM "${UNINST_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINST_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINST_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINST_KEY}" "EstimatedSize" $0
  WriteRegDWORD HKLM "${UNINST_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINST_KEY}" "NoRepair" 1
SectionEnd

; Not a file of its own: the current user's Run value, written the way the program writes it.
Section /o "Start ${PRODUCT} with Windows" SecStartWithWindows
SectionEnd

Section "-StartWithWindows"
  StrCpy $0 "$INSTDIR\${PRODUCT}.exe"
  Call RunValueData
  ${If} ${SectionIsSelected} ${SecStartWithWindows}
    WriteRegStr HKCU "${RUN_KEY}" "${RUN_VALUE}" $0
  ${Else}
    ; Unticked: a Run value of this installation goes; one of another copy stays.
    ReadRegStr $1 HKCU "${RUN_KEY}" "${RUN_VALUE}"
    ${If} $1 == $0
      DeleteRegValue HKCU "${RUN_KEY}" "${RUN_VALUE}"
    ${EndIf}
  ${EndIf}
SectionEnd

Function .onInit
  ; Ticked when asked for, or when this installation already starts with Windows.
  ${GetParameters} $1
  ClearErrors
  ${GetOptions} $1 "/STARTWITHWINDOWS" $2
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${SecStartWithWindows}
  ${Else}
    StrCpy $0 "$INSTDIR\${PRODUCT}.exe"
    Call RunValueData
    ReadRegStr $1 HKCU "${RUN_KEY}" "${RUN_VALUE}"
    ${If} $1 == $0
      !insertmacro SelectSection ${SecStartWithWindows}
    ${EndIf}
  ${EndIf}
FunctionEnd

; "Run Veltrum now": started by the shell, so it runs as the signed-in user and not with the
; installer's elevation (an elevated copy could write into Program Files and keep its settings
; there instead of in the user's folder).
Function RunAsTheUser
  Exec '"$WINDIR\explorer.exe" "$INSTDIR\${PRODUCT}.exe"'
FunctionEnd

; ---------------------------------------------------------------------------------------------
; The uninstaller.

Section "un.${PRODUCT}" SecUnProgram
  SectionIn RO
  SetShellVarContext all
  Call un.CloseRunningCopies
  ${If} $0 != "ok"
    Abort "${PRODUCT} is still running: nothing was removed."
  ${EndIf}

  Delete "$INSTDIR\${PRODUCT}.exe"
  ; The product list the program downloads is no setting.
  Delete "$INSTDIR\oaps.dat"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  DeleteRegKey HKLM "${UNINST_KEY}"

  StrCpy $0 "$INSTDIR\${PRODUCT}.exe"
  Call un.RunValueData
  ReadRegStr $1 HKCU "${RUN_KEY}" "${RUN_VALUE}"
  ${If} $1 == $0
    DeleteRegValue HKCU "${RUN_KEY}" "${RUN_VALUE}"
  ${EndIf}
SectionEnd

Section /o "un.Remove my settings" SecUnSettings
  ; Beside the program (a copy that could write there) and in the user's own folder.
  Delete "$INSTDIR\Veltrum.set"
  Delete "$INSTDIR\Veltrum.cfg"
  Delete "$INSTDIR\Veltrumag.cfg"
  SetShellVarContext current
  RMDir /r "$LOCALAPPDATA\Pemberlo\Veltrum"
  RMDir "$LOCALAPPDATA\Pemberlo"
SectionEnd

Section "-un.Folder"
  Delete "$INSTDIR\uninstall.exe"
  ; Only when empty: settings kept beside the program keep their folder.
  RMDir "$INSTDIR"
  ${If} "$INSTDIR" == "$PROGRAMFILES64\Pemberlo\Veltrum"
    RMDir "$PROGRAMFILES64\Pemberlo"
  ${EndIf}
SectionEnd

Function un.onInit
  ${GetParameters} $1
  ClearErrors
  ${GetOptions} $1 "/REMOVESETTINGS" $2
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${SecUnSettings}
  ${EndIf}
FunctionEnd
