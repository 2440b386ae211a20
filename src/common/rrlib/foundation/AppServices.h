// What the model needs of the application shell: the process-wide quit
// request, a way to ask the main window to close, and which thread is the
// user-interface thread. The shell registers its handlers at start-up; until
// then the requests are only recorded.
#pragma once

#include <functional>

// The quit request: clear at start, set when the user chose to end the
// program (for example from the failed-web-file prompt). A start-up still
// in progress checks it after its web-connection step and stops.
bool IsAppQuitRequested();
void SetAppQuitRequested(bool requested);

// Sets the quit request and asks the main window to close (the handler
// decides whether the window is visible). Safe to call from any thread; the
// handler itself is called on the calling thread.
void RequestAppQuit();

// Installed by the shell; an empty function removes it.
void SetMainWindowCloseHandler(std::function<void()> handler);

// The user-interface thread is the one that ran static initialisation (the
// main thread) unless the shell names another with MarkUiThread.
void MarkUiThread();
bool IsUiThread();
