; The Windows installer of Veltrum (NSIS 3, 64-bit, Unicode). tools/make-dist builds it:
;   makensis -DVERSION=6.1.0.0 -DCOMPANY="..." -DEXE=<stripped Veltrum.exe> -DCOM=<Veltrum.com>
;            -DICON=<padlock .ico>
;            -DOUTFILE=<setup.exe> [-DSIGN=<signing command> -DUNINSTALLER_COPY=<file>] release/veltrum.nsi
;
; Installs for every user into Program Files\Pemberlo\Veltrum (elevation asked), with a Start-menu
; shortcut and an entry in Apps & features. The settings are the program's own business: the
; installation's mark (Veltrum.installed beside the exe) tells it to keep them in
; %LOCALAPPDATA%\Pemberlo\Veltrum always, elevated or not, and this installer never writes or
; replaces them. The uninstaller removes the whole installation folder.
;
; Command line (besides NSIS's /S and /D=folder):
;   /STARTWITHWINDOWS   tick "Start Veltrum with Windows" (a silent install otherwise keeps the
;                       current choice: ticked when the Run value already names this installation)
; The uninstaller: /REMOVESETTINGS ticks "Remove my settings".

!ifndef VERSION | COMPANY | EXE | COM | ICON | OUTFILE
  !error "define VERSION, COMPANY, EXE, COM, ICON and OUTFILE"
!endif

; SIGN (optional): a command that signs the file named by its first argument in place and copies
; it to its second when given (tools/sign-file: it does nothing without a certificate). The
; uninstaller is signed before it is embedded, the installer once it is written.
!ifdef SIGN
  !ifndef UNINSTALLER_COPY
    !error "define UNINSTALLER_COPY with SIGN"
  !endif
  !uninstfinalize '"${SIGN}" "%1" "${UNINSTALLER_COPY}"' = 0
  !finalize '"${SIGN}" "%1"' = 0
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
Caption "$(SetupCaption)"
UninstallCaption "$(UninstallCaption)"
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
!define MUI_FINISHPAGE_RUN_TEXT "$(RunNow)"
!define MUI_FINISHPAGE_RUN_FUNCTION RunAsTheUser
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

; English, or Simplified Chinese when that is the Windows display language (NSIS picks the
; language of the user's interface among these; any other display language gets English).
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "SimpChinese"

LangString SetupCaption ${LANG_ENGLISH} "${PRODUCT} ${VERSION} Setup"
LangString SetupCaption ${LANG_SIMPCHINESE} "${PRODUCT} ${VERSION} 安装"
LangString UninstallCaption ${LANG_ENGLISH} "${PRODUCT} ${VERSION} Uninstall"
LangString UninstallCaption ${LANG_SIMPCHINESE} "${PRODUCT} ${VERSION} 卸载"
LangString RunNow ${LANG_ENGLISH} "Run ${PRODUCT} now"
LangString RunNow ${LANG_SIMPCHINESE} "立即运行 ${PRODUCT}"
LangString SecStartName ${LANG_ENGLISH} "Start ${PRODUCT} with Windows"
LangString SecStartName ${LANG_SIMPCHINESE} "开机启动 ${PRODUCT}"
LangString SecRemoveSettingsName ${LANG_ENGLISH} "Remove my settings"
LangString SecRemoveSettingsName ${LANG_SIMPCHINESE} "删除我的设置"
LangString NotStartedWithWindowsDetail ${LANG_ENGLISH} "${PRODUCT} was not set to start with Windows: tick $\"开机启动$\" in its tray menu."
LangString NotStartedWithWindowsDetail ${LANG_SIMPCHINESE} "未能将 ${PRODUCT} 设为开机启动：请在其托盘菜单中勾选$\"开机启动$\"。"
LangString NotStartedWithWindows ${LANG_ENGLISH} "${PRODUCT} could not be set to start with Windows for you.$\r$\nTick $\"开机启动$\" in its tray menu to do it."
LangString NotStartedWithWindows ${LANG_SIMPCHINESE} "未能为您将 ${PRODUCT} 设为开机启动。$\r$\n请在其托盘菜单中勾选$\"开机启动$\"。"
LangString Closing ${LANG_ENGLISH} "Closing the running ${PRODUCT}"
LangString Closing ${LANG_SIMPCHINESE} "正在关闭运行中的 ${PRODUCT}"
LangString StillRunning ${LANG_ENGLISH} "${PRODUCT} is still running and did not close when asked.$\r$\nClose it, then click Retry."
LangString StillRunning ${LANG_SIMPCHINESE} "${PRODUCT} 仍在运行，未按要求关闭。$\r$\n请关闭它，然后单击“重试”。"
LangString NotRun ${LANG_ENGLISH} "${PRODUCT} could not be started for you. Start it from the Start menu."
LangString NotRun ${LANG_SIMPCHINESE} "未能为您启动 ${PRODUCT}。请从“开始”菜单启动它。"

; ---------------------------------------------------------------------------------------------
; Shared by the installer and the uninstaller.

; The installer runs elevated, and an elevation may be granted by another account than the one
; signed in (a standard user typing an administrator's password): HKCU is then that administrator's.
; "Start Veltrum with Windows" belongs to the user signed in to this session, whose registry hive
; is loaded under HKU. The session tells who that is (WTSQuerySessionInformationW: its user and
; domain), which needs no access to another account's process; LookupAccountNameW gives the SID.
; Out: $0 that user's SID as text ("S-1-5-21-..."), or "" when the session does not tell.
!macro DesktopUserSid un
Function ${un}DesktopUserSid
  Push $1
  Push $2
  Push $3
  Push $4
  Push $5
  Push $6
  StrCpy $0 ""
  StrCpy $4 ""
  StrCpy $5 ""
  ; WTS_CURRENT_SERVER_HANDLE, WTS_CURRENT_SESSION, WTSUserName (5) and WTSDomainName (7)
  System::Call 'wtsapi32::WTSQuerySessionInformationW(p 0, i -1, i 5, *p 0 r1, *i 0) i .r3'
  ${If} $3 <> 0
    System::Call 'kernel32::lstrcpynW(w .r4, p r1, i ${NSIS_MAX_STRLEN})'
    System::Call 'wtsapi32::WTSFreeMemory(p r1)'
  ${EndIf}
  System::Call 'wtsapi32::WTSQuerySessionInformationW(p 0, i -1, i 7, *p 0 r2, *i 0) i .r3'
  ${If} $3 <> 0
    System::Call 'kernel32::lstrcpynW(w .r5, p r2, i ${NSIS_MAX_STRLEN})'
    System::Call 'wtsapi32::WTSFreeMemory(p r2)'
  ${EndIf}
  ${If} $4 != ""
    ${If} $5 != ""
      StrCpy $4 "$5\$4"
    ${EndIf}
    ; SECURITY_MAX_SID_SIZE is 68 bytes.
    System::Call '*(&i68) p .r1'
    System::Call 'advapi32::LookupAccountNameW(p 0, w r4, p r1, *i 68, w .r5, *i ${NSIS_MAX_STRLEN}, *i 0) i .r3'
    ${If} $3 <> 0
      System::Call 'advapi32::ConvertSidToStringSidW(p r1, *p 0 r6) i .r3'
      ${If} $3 <> 0
        System::Call 'kernel32::lstrcpynW(w .r0, p r6, i ${NSIS_MAX_STRLEN})'
        System::Call 'kernel32::LocalFree(p r6)'
      ${EndIf}
    ${EndIf}
    System::Free $1
  ${EndIf}
  Pop $6
  Pop $5
  Pop $4
  Pop $3
  Pop $2
  Pop $1
FunctionEnd
!macroend
!insertmacro DesktopUserSid ""
!insertmacro DesktopUserSid "un."
Var DesktopUser

; The desktop user's Run value. ReadRunValue: out $1 its data ("" when absent). WriteRunValue: $0
; the data; with no SID for the user nothing is written and the user is told the menu item does
; it. DeleteRunValue. $DesktopUser is set by .onInit (un.onInit) from DesktopUserSid; reading and
; removing fall back to HKCU without it.
!macro ReadRunValue
  ${If} $DesktopUser != ""
    ReadRegStr $1 HKU "$DesktopUser\${RUN_KEY}" "${RUN_VALUE}"
  ${Else}
    ReadRegStr $1 HKCU "${RUN_KEY}" "${RUN_VALUE}"
  ${EndIf}
!macroend
!macro WriteRunValue
  ${If} $DesktopUser != ""
    WriteRegStr HKU "$DesktopUser\${RUN_KEY}" "${RUN_VALUE}" $0
  ${Else}
    ; HKCU may be another account's: the program's own menu item writes the user's value.
    DetailPrint "$(NotStartedWithWindowsDetail)"
    MessageBox MB_ICONINFORMATION|MB_OK "$(NotStartedWithWindows)" /SD IDOK
  ${EndIf}
!macroend
!macro DeleteRunValue
  ${If} $DesktopUser != ""
    DeleteRegValue HKU "$DesktopUser\${RUN_KEY}" "${RUN_VALUE}"
  ${Else}
    DeleteRegValue HKCU "${RUN_KEY}" "${RUN_VALUE}"
  ${EndIf}
!macroend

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
        DetailPrint "$(Closing)"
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
      "$(StillRunning)" \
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
  ; The console launcher: "Veltrum /lock" in cmd or PowerShell waits for it and sees its exit code.
  File "/oname=${PRODUCT}.com" "${COM}"
  ; The installation's mark: the program keeps its settings per user, and the uninstaller may
  ; remove this folder whole.
  FileOpen $0 "$INSTDIR\${PRODUCT}.installed" w
  FileWrite $0 "Installed by ${PRODUCT} Setup. Settings live in %LOCALAPPDATA%\Pemberlo\Veltrum.$\r$\n"
  FileClose $0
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

; Not a file of its own: the desktop user's Run value, written the way the program writes it.
Section /o "$(SecStartName)" SecStartWithWindows
SectionEnd

Section "-StartWithWindows"
  StrCpy $0 "$INSTDIR\${PRODUCT}.exe"
  Call RunValueData
  ${If} ${SectionIsSelected} ${SecStartWithWindows}
    !insertmacro WriteRunValue
  ${Else}
    ; Unticked: a Run value of this installation goes; one of another copy stays.
    !insertmacro ReadRunValue
    ${If} $1 == $0
      !insertmacro DeleteRunValue
    ${EndIf}
  ${EndIf}
SectionEnd

Function .onInit
  Call DesktopUserSid
  StrCpy $DesktopUser $0
  ; Ticked when asked for, or when this installation already starts with Windows.
  ${GetParameters} $1
  ClearErrors
  ${GetOptions} $1 "/STARTWITHWINDOWS" $2
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${SecStartWithWindows}
  ${Else}
    StrCpy $0 "$INSTDIR\${PRODUCT}.exe"
    Call RunValueData
    !insertmacro ReadRunValue
    ${If} $1 == $0
      !insertmacro SelectSection ${SecStartWithWindows}
    ${EndIf}
  ${EndIf}
FunctionEnd

; "Run Veltrum now": started by the desktop's own shell, so it runs as the user signed in to the
; desktop and without elevation, whichever account the installer was elevated to. An elevated copy
; could write into Program Files and keep its settings there; a copy of an administrator who typed
; the password over the user's shoulder would be that administrator's. The installer asks the
; shell's automation object on the desktop to start it (IShellWindows -> the desktop's shell view
; -> its Shell.Application -> IShellDispatch2::ShellExecute): the start happens in the shell's
; process, as its user. Without a shell to ask, the program is not started elevated instead.
!define CLSID_ShellWindows "{9BA05972-F6A8-11CF-A442-00A0C90A8F39}"
!define IID_IShellWindows "{85CB6900-4D95-11CF-960C-0080C7F4EE85}"
!define IID_IServiceProvider "{6D5140C1-7436-11CE-8034-00AA006009FA}"
!define SID_STopLevelBrowser "{4C96BE40-915C-11CF-99D3-00AA004AE837}"
!define IID_IShellBrowser "{000214E2-0000-0000-C000-000000000046}"
!define IID_IDispatch "{00020400-0000-0000-C000-000000000046}"
!define IID_IShellFolderViewDual "{E7A1AF80-4D96-11CF-960C-0080C7F4EE85}"
!define IID_IShellDispatch2 "{A4C6892C-3BA9-11D2-9DEA-00C04FB16162}"

; A COM call on interface $R0 whose HRESULT lands in $R9; a failure (or a null result in $R1) ends
; at the label `failed`.
!macro ShellCall CALL
  StrCpy $R1 0
  System::Call '${CALL} i .R9'
  ${If} $R9 <> 0
  ${OrIf} $R1 P= 0
    Goto failed
  ${EndIf}
!macroend

Function RunAsTheUser
  Push $R0
  Push $R1
  Push $R2
  Push $R3
  Push $R4
  Push $R5
  Push $R9
  StrCpy $R2 0
  StrCpy $R3 0
  StrCpy $R4 0
  StrCpy $R5 0
  System::Call 'ole32::CoInitializeEx(p 0, i 2)'
  ; VARIANTs (24 bytes each): the desktop's location (VT_I4 CSIDL_DESKTOP), an empty one, and
  ; the window's show state (VT_I4 SW_SHOWNORMAL). Passed by reference: by value they would be
  ; passed as the address of a copy anyway on x64.
  System::Call '*(i 3, i 0, i 0, i 0, i 0, i 0) p .R2'
  System::Call '*(i 0, i 0, i 0, i 0, i 0, i 0) p .R3'
  System::Call '*(i 3, i 0, i 1, i 0, i 0, i 0) p .R4'
  System::Call 'oleaut32::SysAllocString(w "$INSTDIR\${PRODUCT}.exe") p .R5'

  StrCpy $R0 0
  !insertmacro ShellCall 'ole32::CoCreateInstance(g "${CLSID_ShellWindows}", p 0, i 4, g "${IID_IShellWindows}", *p 0 R1)'
  StrCpy $R0 $R1
  ; FindWindowSW(location, root, SWC_DESKTOP, &hwnd, SWFO_NEEDDISPATCH, &dispatch)
  !insertmacro ShellCall '$R0->15(p R2, p R3, i 8, *i 0, i 1, *p 0 R1)'
  System::Call '$R0->2()'
  StrCpy $R0 $R1
  !insertmacro ShellCall '$R0->0(g "${IID_IServiceProvider}", *p 0 R1)'
  System::Call '$R0->2()'
  StrCpy $R0 $R1
  ; QueryService(SID_STopLevelBrowser, IID_IShellBrowser)
  !insertmacro ShellCall '$R0->3(g "${SID_STopLevelBrowser}", g "${IID_IShellBrowser}", *p 0 R1)'
  System::Call '$R0->2()'
  StrCpy $R0 $R1
  ; IShellBrowser::QueryActiveShellView
  !insertmacro ShellCall '$R0->15(*p 0 R1)'
  System::Call '$R0->2()'
  StrCpy $R0 $R1
  ; IShellView::GetItemObject(SVGIO_BACKGROUND, IID_IDispatch)
  !insertmacro ShellCall '$R0->15(i 0, g "${IID_IDispatch}", *p 0 R1)'
  System::Call '$R0->2()'
  StrCpy $R0 $R1
  !insertmacro ShellCall '$R0->0(g "${IID_IShellFolderViewDual}", *p 0 R1)'
  System::Call '$R0->2()'
  StrCpy $R0 $R1
  ; IShellFolderViewDual::get_Application
  !insertmacro ShellCall '$R0->7(*p 0 R1)'
  System::Call '$R0->2()'
  StrCpy $R0 $R1
  !insertmacro ShellCall '$R0->0(g "${IID_IShellDispatch2}", *p 0 R1)'
  System::Call '$R0->2()'
  StrCpy $R0 $R1
  ; IShellDispatch2::ShellExecute(file, arguments, folder, verb, show)
  System::Call '$R0->31(p R5, p R3, p R3, p R3, p R4) i .R9'
  ${If} $R9 = 0
    Goto done
  ${EndIf}

  failed:
  MessageBox MB_ICONINFORMATION|MB_OK "$(NotRun)" /SD IDOK
  done:
  ${If} $R0 P<> 0
    System::Call '$R0->2()'
  ${EndIf}
  System::Call 'oleaut32::SysFreeString(p R5)'
  System::Free $R2
  System::Free $R3
  System::Free $R4
  Pop $R9
  Pop $R5
  Pop $R4
  Pop $R3
  Pop $R2
  Pop $R1
  Pop $R0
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
  Delete "$INSTDIR\${PRODUCT}.com"
  ; The product list the program downloads is no setting.
  Delete "$INSTDIR\oaps.dat"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  DeleteRegKey HKLM "${UNINST_KEY}"

  StrCpy $0 "$INSTDIR\${PRODUCT}.exe"
  Call un.RunValueData
  !insertmacro ReadRunValue
  ${If} $1 == $0
    !insertmacro DeleteRunValue
  ${EndIf}
SectionEnd

Section /o "un.$(SecRemoveSettingsName)" SecUnSettings
  ; The user's own folder; whatever an older version left beside the program goes with the
  ; installation folder.
  SetShellVarContext current
  RMDir /r "$LOCALAPPDATA\Pemberlo\Veltrum"
  RMDir "$LOCALAPPDATA\Pemberlo"
SectionEnd

Section "-un.Folder"
  ; The program has ended (closed above): what it wrote as it ended is written. A folder the
  ; installer marked is the installation's own and goes whole, settings an older version left
  ; in it included; an unmarked one (an older installer's) only when nothing else is in it.
  ${If} ${FileExists} "$INSTDIR\${PRODUCT}.installed"
    RMDir /r "$INSTDIR"
  ${Else}
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
  ${EndIf}
  ${If} "$INSTDIR" == "$PROGRAMFILES64\Pemberlo\Veltrum"
    RMDir "$PROGRAMFILES64\Pemberlo"
  ${EndIf}
SectionEnd

Function un.onInit
  Call un.DesktopUserSid
  StrCpy $DesktopUser $0
  ${GetParameters} $1
  ClearErrors
  ${GetOptions} $1 "/REMOVESETTINGS" $2
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${SecUnSettings}
  ${EndIf}
FunctionEnd
