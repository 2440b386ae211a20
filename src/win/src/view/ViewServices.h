// What the layout view asks of parts of the program around it that are
// built elsewhere: sounds, the panes and bars that follow the active view,
// the note windows, scripts, junction throwing, table rotation and the
// deletion of the object under the mouse. The default object does nothing,
// so a view works without them (tests, the benchmark); the application
// registers its own at start-up.
#pragma once

#include "Geometry.h"

#include "CString.h"

class CKZMView;
class CKZMDoc;
class SRDef;

class ViewServices {
public:
    virtual ~ViewServices() = default;

    // --- activation
    virtual void StopAllSounds() {}
    // Panes, bars and the main frame follow the newly active view.
    virtual void OnViewActivated(CKZMView& /*view*/) {}
    // The status bar's zoom slider.
    virtual void OnZoomChanged(CKZMView& /*view*/) {}

    // --- keys
    // The layout note window.
    virtual bool IsNoteWindowVisible() { return false; }
    virtual void HideNoteWindow() {}
    // The script note box window, and a key released while it shows.
    virtual bool IsNoteBoxVisible() { return false; }
    virtual void PassKeyToNoteBox(int /*virtualKey*/) {}
    // An Escape key press while the note box shows (it closes the box).
    virtual void PassKeyPressToNoteBox(int /*virtualKey*/) {}
    // Every script of the document stops (Escape).
    virtual void StopScripts(CKZMDoc& /*doc*/) {}
    virtual void SetLastKey(int /*virtualKey*/) {}
    // Delete: the object (number and hover kind) is deleted through the undo
    // stack once the trains standing on it may go.
    virtual void DeleteObject(CKZMView& /*view*/, int /*number*/, int /*kind*/) {}

    // --- mouse
    // The junction close-up pane shows; the junction it shows (-1 for none).
    virtual bool IsJxnPaneVisible() { return false; }
    virtual int GetJxnPaneJunction() { return -1; }
    // The pane shows the layout's junction; it redraws when it shows jxnNumber.
    virtual void ShowJxnInPane(CKZMDoc& /*doc*/, int /*jxnNumber*/) {}
    virtual void RedrawJxnPane(int /*jxnNumber*/) {}
    // The command text of the document's junction action (by index) runs
    // at once through the script manager.
    virtual void RunJxnAction(CKZMDoc& /*doc*/, int /*index*/) {}
    // An open Loco View draws itself again as a whole.
    virtual void RefreshLocoView() {}
    // The track selection or its properties may have changed: an open track
    // properties dialog of the view reloads the selection.
    virtual void TrackSelectionMayHaveChanged(CKZMView& /*view*/) {}
    // A junction's route changed (for the cab view).
    virtual void NotifyJxnChanged(int /*jxnNumber*/, CKZMDoc& /*doc*/) {}
    // The layout-change message of that kind to the main window.
    virtual void PostLayoutChange(int /*kind*/) {}
    // A dragged train reached a layout link (entered) or its rear passed
    // one: the partner layout takes it over.
    virtual void HandOverLinkedTrain(CKZMDoc& /*doc*/, int /*trainNumber*/, bool /*entered*/) {}
    // The modal car swap options (what the swap commands match).
    virtual void ShowCarReplaceOptions(CKZMView& /*view*/) {}
    // The help book at a topic.
    virtual void ShowHelpTopic(int /*topic*/) {}

    // --- the overview map
    // The map pane repaints, so that its frame of the visible area follows
    // the view.
    virtual void RepaintOverviewMap() {}
    // The tooltip the operations give an industry; empty leaves the map
    // its plain location text.
    virtual CString IndustryTooltip(const SRDef& /*industry*/) { return CString(); }
};

// The registered services, else the do-nothing default.
ViewServices& GetViewServices();
// Answers the services replaced (null for the default).
ViewServices* SetViewServices(ViewServices* services);
