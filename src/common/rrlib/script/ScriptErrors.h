// Where script errors go: the script engine installs a callback while it
// runs scripts (its output window); without one the text is shown in a
// message box.
#pragma once

#include <functional>

#include "CString.h"

using ScriptErrorCallback = std::function<void(const CString& text)>;

// Installs the callback (an empty one removes it); answers the one replaced.
ScriptErrorCallback SetScriptErrorCallback(ScriptErrorCallback callback);
bool HasScriptErrorCallback();
// To the callback when one is installed, else to a message box.
void ReportScriptError(const CString& text);
