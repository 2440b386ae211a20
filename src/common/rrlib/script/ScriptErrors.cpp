// The script error callback and its message-box fallback.
#include "script/ScriptErrors.h"

#include <utility>

#include "foundation/StringHelpers.h"

namespace {
// Built on first use, so a callback can be installed or an error reported even while other files'
// static objects are still being constructed.
ScriptErrorCallback& Installed()
{
    static ScriptErrorCallback callback;
    return callback;
}
} // namespace

ScriptErrorCallback SetScriptErrorCallback(ScriptErrorCallback callback)
{
    return std::exchange(Installed(), std::move(callback));
}

bool HasScriptErrorCallback()
{
    return static_cast<bool>(Installed());
}

void ReportScriptError(const CString& text)
{
    // An empty std::function tests false, which picks the message box.
    if (ScriptErrorCallback& callback = Installed())
        callback(text);
    else
        AppMessageBox(text.c_str());
}
