// What the model needs of the application shell: the process-wide quit
// request and which thread is the user-interface thread. Closing the main
// window goes through the model services; until the shell registers its
// own, the quit request is only recorded.
#pragma once

// The quit request: clear at start, set when the user chose to end the
// program (for example from the failed-web-file prompt). A start-up still
// in progress checks it after its web-connection step and stops.
bool IsAppQuitRequested();
void SetAppQuitRequested(bool requested);

// Sets the quit request and asks the main window to close through
// ModelServices::CloseMainWindow, on the calling thread. Safe to call from
// any thread.
void RequestAppQuit();

// The user-interface thread is the one that ran static initialisation (the
// main thread) unless the shell names another with MarkUiThread.
void MarkUiThread();
bool IsUiThread();
