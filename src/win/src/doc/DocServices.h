// What the layout document asks of the shell around it: the status bar's
// information line, commands to the main window, and the parts of the
// deferred start that belong to subsystems not built yet (the web
// connection, the operations start, the start-up script). The default
// object does nothing, so a document works without a shell (tests, the
// benchmark); the application registers its own at start-up.
#pragma once

#include <set>

#include "CString.h"

class CKZMDoc;
class CKZMView;
class CModelessDialog;
class RRObj;
class TextTable;
class TrackLocn;

class DocServices {
public:
    virtual ~DocServices() = default;

    // The status bar's information line, painted at once when `now` (else
    // with the bar's next paint); an empty text returns to the normal panes.
    virtual void ShowStatusInformation(const CString& /*text*/, bool /*now*/ = true) {}
    // A command posted to the main window.
    virtual void PostMainCommand(int /*commandId*/) {}
    // A command sent to the main window and handled before this returns.
    virtual void SendMainCommand(int /*commandId*/) {}

    // --- the deferred start
    virtual void ConnectToWeb() {}
    // "call ao_init" and what follows it, for a layout with operations data.
    virtual void StartOperations(CKZMDoc& /*doc*/) {}
    // The "Car Monitor" button of the control-panel bar.
    virtual void ShowCarMonitor(bool /*on*/) {}
    // Whether the layout has a script to run when it starts, and starting it.
    virtual bool HasStartupScript(CKZMDoc& /*doc*/) { return false; }
    virtual void StartStartupScript(CKZMDoc& /*doc*/) {}

    // The layout opens with cars, decals or scenery pictures missing (the
    // rows of the table): false stops the opening; sceneryInstalled says
    // that missing pictures arrived meanwhile.
    virtual bool ConfirmMissingContent(CKZMDoc& /*doc*/, TextTable& /*missing*/, bool& /*sceneryInstalled*/)
    {
        return true;
    }

    // The New Location dialog for the tracks (in edit mode the location's
    // properties); true on OK with the values in the row.
    virtual bool AskNewLocation(TrackLocn& /*row*/, const std::set<RRObj*>& /*tracks*/,
                                bool /*editMode*/)
    {
        return false;
    }

    // A new "Layout Check" window over the document, owned by the view
    // (no window yet); null while there is none.
    virtual CModelessDialog* NewLayoutCheck(CKZMDoc& /*doc*/, CKZMView& /*view*/) { return nullptr; }

    // The document's Module Manager dialog.
    virtual void ShowModuleManager(CKZMDoc& /*doc*/) {}
    // The document closes: nothing may keep pointing at its layout.
    virtual void DocumentClosing(CKZMDoc& /*doc*/) {}
};

// The registered services, else the do-nothing default.
DocServices& GetDocServices();
// Answers the services replaced (null for the default).
DocServices* SetDocServices(DocServices* services);
