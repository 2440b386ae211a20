// The prompts of the update checks and the progress display that the
// application's long operations share.
#pragma once

#include <vector>

#include "CString.h"

class CProgressDlg;

// Offers the listed web subroutines (names shown, nine at most); on Yes
// they are downloaded into the subroutine folder. True when all arrived.
bool PromptSubroutineUpdates(const std::vector<CString>& files);
// Offers the newest version; on Yes the download page opens in the browser.
void PromptNewVersion();

// Shows the dialog, modeless and centred, with the message and a bar of
// 0..100; it becomes the current progress dialog until destroyed.
void OpenProgressDialog(CProgressDlg& dialog, const CString& message);
// Moves the current progress dialog's bar; false once the user stopped it.
bool StepProgress(int position);
