// What the documents, the views and the parts above them ask of the
// application shell that owns them: which document is active, the one the
// heartbeat is stepping, File New and module files, the program's sounds,
// the scripts that run without a layout and the frame's car popup. The
// default object does nothing and knows no document, so these parts work
// without a shell (tests, the benchmarks); the application registers its
// own at start-up.
#pragma once

#include <functional>
#include <memory>

#include <wx/menu.h>

#include "CString.h"

class CKZMDoc;
class Layout;

class ShellServices {
public:
    virtual ~ShellServices() = default;

    // The active layout document, a minimised one too; null when none.
    virtual CKZMDoc* GetActiveDoc() { return nullptr; }
    // The document the heartbeat is stepping; null outside the tick.
    virtual CKZMDoc* GetSteppedDoc() { return nullptr; }
    // The action runs once the tick that is under way has ended; outside the
    // tick, after the event being handled. Commands that close layouts go
    // through here, since the tick walks the open layouts.
    virtual void RunOutsideTick(std::function<void()> action);
    // File New; false when nothing took it (the document manager makes the
    // document itself then).
    virtual bool NewLayout() { return false; }
    // The Module Manager on a module definition file (empty: none).
    virtual void OpenModuleFile(const CString& /*path*/) {}

    // --- sounds
    // Every sound stops with the run timer and resumes with it.
    virtual void SilenceSounds() {}
    virtual void ResumeSounds() {}
    // The running sounds (locomotives) or the other sounds are switched on or off.
    virtual void SetSoundsOn(bool /*runningSounds*/, bool /*on*/) {}

    // The scripts of the active layout, else the program's own, hear the event.
    virtual void BroadcastScriptEvent(int /*event*/, int /*value*/) {}
    // A car popup of the frame's "Popups" menus made ready for the layout
    // (null: none): its "Load" submenu filled, "Show Waybill" only with
    // operations data.
    virtual void PrepareCarPopup(wxMenu& /*menu*/, Layout* /*layout*/) {}
    // A new copy of the frame's "Car Popup"; null when there is none.
    virtual std::unique_ptr<wxMenu> NewCarPopup() { return nullptr; }
};

// The registered services, else the do-nothing default.
ShellServices& GetShellServices();
// Answers the services replaced (null for the default).
ShellServices* SetShellServices(ShellServices* services);
