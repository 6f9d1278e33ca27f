' A script host session in VBScript, whose variables go by reference: the view size and the part insert
' mode. cscript exits 0 even after a script error, so the last line prints the marker the test looks for.
Option Explicit
Dim control, width, height
Set control = CreateObject("RQD32.Rqd32Ctrl.2")

Sub Expect(what, got, want)
    If got <> want Then Err.Raise vbObjectError + 1, , what & ": " & got & " instead of " & want
End Sub

' Never placed in a window: the first layout's margins of 28 and 20 and cells of 40 by 32, the margins
' counted once and a half.
Expect "GetViewSize", control.GetViewSize(width, height), 0
Expect "view width", width, 28 + 10 * 40 + 14
Expect "view height", height, 20 + 8 * 32 + 10
control.DispTopSideFrame = False
control.GetViewSize width, height
Expect "view width without the frame", width, 400
Expect "view height without the frame", height, 256
control.DispOutLongName = True
control.GetViewSize width, height
Expect "view height with long names before any drawing", height, 256

' SetModeInsParts changes what part insert does, not the mode.
control.SetTmrParts
control.SetModeInsParts
Expect "IsPartsTMR after SetModeInsParts", control.IsPartsTMR(), True
control.ResetMode
control.SetModeInsParts
Expect "IsResetMode after SetModeInsParts", control.IsResetMode(), True
Expect "IsPartsTMR after ResetMode", control.IsPartsTMR(), False
WScript.Echo "VBSCRIPT-SESSION-OK"
