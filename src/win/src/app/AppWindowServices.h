// What the application's commands and the main frame need of windows that
// are built with other parts of the program: the operations and script
// sheets, the preferences sheet, the choosers, the train panels and the
// panes' contents, the customisation dialog, help and the layout list. The
// default object has none of them: a command that would open such a window
// finds none and says on the status bar that it is not available yet.
#pragma once

#include <vector>

#include "CString.h"

class CKZMDoc;
class CKZMView;
class CMainFrame;
class CModelessPropertySheet;
class CPropertySheet;
class wxDialog;
class wxWindow;

// The keys the sheets are registered under with a view's modeless windows
// (their captions).
inline constexpr const char* kOpsCentralKey = "Ops/";
inline constexpr const char* kScriptCentralKey = "Script Central";
inline constexpr const char* kCarChooserKey = "Cartypes";

// One category of the customisation dialog: a name and its commands.
struct CustomizeCategory {
    CString name;
    std::vector<int> commands;
};

// The layout list as the content library makes it: a modal window that,
// once it has ended with OK, holds the layouts picked. Whoever runs it
// destroys its window afterwards.
class ILayoutPicker {
public:
    virtual ~ILayoutPicker() = default;
    virtual wxDialog& GetDialog() = 0;
    // The picked layout paths in the list's order.
    virtual std::vector<CString> GetPickedPaths() const = 0;
};

class AppWindowServices {
public:
    virtual ~AppWindowServices() = default;

    // --- Zor Edeveru (key "Ops/") and Script Central (key "Script Central")
    // A new sheet on the view opening on that page; null while not built.
    virtual CModelessPropertySheet* NewOpsCentralSheet(CKZMView& /*view*/, int /*firstPage*/)
    {
        return nullptr;
    }
    // Both remembered values -1, the page's selection and filters cleared.
    virtual void ResetOpsCentral(CPropertySheet& /*sheet*/) {}
    virtual void SetOpsCentralPageState(CPropertySheet& /*sheet*/, int /*state*/) {}
    // The page a tab code names; -1 for none.
    virtual int OpsCentralPageForCode(CPropertySheet& /*sheet*/, const CString& /*code*/)
    {
        return -1;
    }
    virtual CModelessPropertySheet* NewScriptCentralSheet(CKZMView& /*view*/, int /*firstPage*/)
    {
        return nullptr;
    }
    // A page command (offset from 33550) for the open Script Central sheet.
    virtual void ScriptCentralPageCommand(CPropertySheet& /*sheet*/, int /*offset*/) {}
    // Whether the sheet accepts the command now, and its check mark.
    virtual bool CanScriptCentralPageCommand(CPropertySheet& /*sheet*/, int /*offset*/,
                                             bool& /*checked*/)
    {
        return false;
    }
    // The active page offers to save its edited script.
    virtual void ConfirmSaveScriptChanges(CPropertySheet& /*sheet*/) {}

    // --- other windows the commands open
    // The "Preferences" sheet on the page (0: the page of the last OK).
    virtual CPropertySheet* NewPreferencesSheet(wxWindow* /*owner*/, const CString& /*caption*/,
                                                int /*firstPage*/ = 0)
    {
        return nullptr;
    }
    virtual wxWindow* NewWaybillWindow(wxWindow* /*parent*/) { return nullptr; }
    // The car chooser on the view (key "Cartypes") starting at the path.
    virtual CModelessPropertySheet* NewCarChooser(CKZMView& /*view*/, const CString& /*start*/)
    {
        return nullptr;
    }
    // Modal windows: run through RunModal by the command.
    virtual wxDialog* NewSoundChooser() { return nullptr; }
    virtual wxDialog* NewRoadStyles(wxWindow* /*owner*/) { return nullptr; }
    // The customisation dialog with these categories; false while not built.
    virtual bool RunCustomize(CMainFrame& /*frame*/, const std::vector<CustomizeCategory>& /*categories*/)
    {
        return false;
    }
    // The kit's keyboard map, run modally.
    virtual void ShowKeyboardMap() {}

    // --- the train control panels
    // The full (dialog 349) or minimal (345) panel, made hidden; null while not built.
    virtual wxWindow* NewCtlPanel(bool minimal, wxWindow* parent);
    virtual void GiveCtlPanelTrain(wxWindow& to, wxWindow& from);
    virtual void ToggleCtlPanelLock(wxWindow& panel);
    // The panels redraw for yard mode; the bar's buttons show or drop tooltips.
    virtual void SetYardMode(bool on);
    virtual void EnableBarTooltips(bool on);

    // --- the contents of the frame's panes and bars
    virtual void RefreshTrainTreeIfDirty();
    // Null stops the Loco View's refresh.
    virtual void AttachLocoView(CKZMDoc* /*doc*/) {}
    // The Switch pane follows the selected train; the junction it now shows or -1.
    virtual int FollowSelectedTrain() { return -1; }
    // The car monitor button for the document (null clears it); false when
    // there is no button. Fills its two counts.
    virtual bool UpdateCarMonitor(CKZMDoc* doc, int& spotted, int& toSpot);
    // The operations engine moves routed cars on (before the counts).
    virtual void AdvanceRoutedCars(CKZMDoc& /*doc*/) {}
    virtual void CarBarCommand(int /*id*/) {}
    virtual void ShowBarButtonCommand(int id);
    // Whether the bar answers the update, and its check mark.
    virtual bool UpdateShowBarButton(int id, bool& checked);
    // The main frame's record button follows the recorder.
    virtual void UpdateRecordButton();
    // Text for the user with an output kind: the schedule window or the
    // capture buffer; the default only shows it on the status bar when
    // setting SchWndShowOnStatbar is on.
    virtual void ShowOutput(const CString& text, int kind);

    // --- content
    virtual void ClearWebFavourites() {}
    virtual void RefreshWebChooserList() {}
    // The open chooser's web page fills its tree again.
    virtual void RefillOpenChooser() {}

    // --- help: the topic's page in the help book; false when nothing
    // was shown
    virtual bool ShowHelpPage(int topic);

    // --- new layouts and the layout list
    // The New Layout dialog (285): on OK it has stored the new layout's
    // settings and the starter-tracks choice. Null while it is not built.
    virtual wxDialog* NewNewLayoutDialog(wxWindow* /*owner*/) { return nullptr; }
    // The layout list opening on its local (0) or web (1) page with the
    // initial selection; null while it is not built.
    virtual ILayoutPicker* NewLayoutPicker(wxWindow* /*owner*/, int /*page*/,
                                           const CString& /*initialSelection*/)
    {
        return nullptr;
    }
};

// The registered services, else the do-nothing default.
AppWindowServices& GetAppWindowServices();
// Answers the services replaced (null for the default).
AppWindowServices* SetAppWindowServices(AppWindowServices* services);

// "<name> is not available yet" on the status bar, for a command whose
// window is not built.
void ShowNotAvailable(const CString& name);
