// What the layout view's own commands and its context menu ask of windows
// built elsewhere: the property dialogs of track objects, the layout-link
// and junction-action dialogs, the script editors that insert commands
// take text, the preferences and bar settings, the sound chooser and the
// main frame's tool bars. The default object does nothing (a dialog counts
// as cancelled), so the commands run without them (tests); the
// application registers its own at start-up.
#pragma once

#include "CString.h"

class CKZMView;
class RRObj;
class Track;

// The script window that insert commands write into: the visible top-level
// window titled "Script Central", "Junction Action" or "Script Editor".
enum class ScriptWindowKind { None, ScriptCentral, JxnAction, ScriptEditor };

// The property dialogs of the "Object Properties" command.
enum class ObjectPropsDialog {
    TrackObject, // curve centres and guide circles, modal
    Turntable,   // turntables and transfer tables, modal
    Track,       // anything else, modeless through the view's manager
};

class ViewCommandServices {
public:
    virtual ~ViewCommandServices() = default;

    // --- dialogs on the hover object
    virtual void OpenObjectProperties(CKZMView& /*view*/, RRObj& /*object*/,
                                      ObjectPropsDialog /*dialog*/)
    {}
    // The modal layout-link dialog of the track; true on OK.
    virtual bool EditLayoutLink(CKZMView& /*view*/, Track& /*track*/) { return false; }
    // The modeless junction action dialog, shown and initialised.
    virtual void OpenJxnActionDialog(CKZMView& /*view*/, int /*jxnNumber*/, int /*option*/) {}

    // --- script windows
    virtual ScriptWindowKind FindScriptWindow() { return ScriptWindowKind::None; }
    // Script Central's active page can take commands.
    virtual bool IsScriptCentralPageUsable() { return false; }
    // The text goes to the found window's editor at its caret.
    virtual void InsertScriptText(ScriptWindowKind /*kind*/, const CString& /*text*/) {}

    // --- settings windows
    // The modal "Preferences" sheet on the page.
    virtual void ShowPreferences(int /*page*/) {}
    // The modal train menu settings; true on OK.
    virtual bool ShowTrainMenuSettings() { return false; }
    // The modal "Train/Car Bar Settimgs" sheet.
    virtual void ShowBarSettings() {}
    // The main frame docks its tool bars again (1 or 0 as the command gives).
    virtual void ReDockToolBars(int /*flag*/) {}
    // The sound chooser with the title, starting at the path; true with a
    // chosen file.
    virtual bool ChooseSound(const CString& /*title*/, const CString& /*start*/,
                             CString& /*chosen*/)
    {
        return false;
    }
};

// The registered services, else the do-nothing default.
ViewCommandServices& GetViewCommandServices();
// Answers the services replaced (null for the default).
ViewCommandServices* SetViewCommandServices(ViewCommandServices* services);
