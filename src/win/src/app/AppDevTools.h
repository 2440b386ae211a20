// The developer's tools on the main frame: no menu shows them; the program
// started with --developer answers Ctrl+Alt+Shift+D with the Debug Dialog.
#pragma once

class CMainFrame;

// Adds the hidden command and its key to the frame.
void EnableDeveloperCommand(CMainFrame& frame);
