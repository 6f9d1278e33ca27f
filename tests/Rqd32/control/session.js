// A short session of a script host with the ladder control, by member names. cscript exits 0 even after a
// script error, so the last line prints the marker the test looks for. Wine's script host answers
// WScript.ConnectObject and the two-argument WScript.CreateObject with "not implemented", so the events
// are checked by the COM client test instead.
var control = new ActiveXObject("RQD32.Rqd32Ctrl.2");

function expect(what, got, want) {
    if (got !== want) throw new Error(what + ": " + got + " instead of " + want);
}
expect("AccessLevel", control.AccessLevel, -1);
expect("DispRelayName", control.DispRelayName, true);
control.AccessLevel = -5;
expect("AccessLevel after -5", control.AccessLevel, -1);
control.InsPartsColor = 255;
expect("InsPartsColor", control.InsPartsColor, 255);
expect("GetTargetSystemVersion", control.GetTargetSystemVersion(), "DS1.00.00(JP/US)-00");
expect("GetMaxStepNum", control.GetMaxStepNum(), 60000);
expect("OpenBinary without a shared block", control.OpenBinary("x"), -1);
expect("SetShareMem of a missing block", control.SetShareMem("", 0), 0);
expect("PasteLine with an unknown mode", control.PasteLine(0, 2), -1);
control.SetStrParts();
expect("IsPartsSTR", control.IsPartsSTR(), true);
expect("SelectLine on an empty ladder", control.SelectLine(0, true), -1);
expect("GetCurrentMnemonicString", control.GetCurrentMnemonicString(), "");
WScript.Echo("SESSION-OK");
