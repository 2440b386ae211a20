// What the layout view asks of parts of the program around it that are
// built elsewhere: sounds, the panes and bars that follow the active view,
// the note windows, scripts, junction throwing, table rotation and the
// deletion of the object under the mouse. The default object does nothing,
// so a view works without them (tests, the benchmark); the application
// registers its own at start-up.
#pragma once

#include "Geometry.h"

class CKZMView;
class CKZMDoc;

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
    // Every script of the document stops (Escape).
    virtual void StopScripts(CKZMDoc& /*doc*/) {}
    virtual void SetLastKey(int /*virtualKey*/) {}
    // Space: the next junction is thrown.
    virtual void ThrowNextJxn(CKZMView& /*view*/) {}
    // Delete: the object (number and hover kind) is deleted through the undo
    // stack once the trains standing on it may go.
    virtual void DeleteObject(CKZMView& /*view*/, int /*number*/, int /*kind*/) {}

    // --- mouse
    // A double click on a table (its number) starts its rotation toward the
    // layout point; false when the object is not a table.
    virtual bool StartTableRotation(CKZMView& /*view*/, int /*number*/, int /*kind*/,
                                    const CPoint& /*point*/)
    {
        return false;
    }
    // The junction close-up pane shows.
    virtual bool IsJxnPaneVisible() { return false; }
    // The track selection or its properties may have changed: an open track
    // properties dialog of the view reloads the selection.
    virtual void TrackSelectionMayHaveChanged(CKZMView& /*view*/) {}
    // A junction's route changed (for the cab view).
    virtual void NotifyJxnChanged(int /*jxnNumber*/, CKZMDoc& /*doc*/) {}
    // A tool changed the selected car: the chooser sheet, the document's
    // selection and the control panels follow.
    virtual void OnSelectedCarChanged(CKZMView& /*view*/) {}
};

// The registered services, else the do-nothing default.
ViewServices& GetViewServices();
// Answers the services replaced (null for the default).
ViewServices* SetViewServices(ViewServices* services);
