// The application's answers to the layout view: its sounds stop when it is
// left, the status bar's zoom slider follows the active view, and a train
// dragged across a layout link is handed over as a running one is, and the
// view's bar commands re-dock the main frame's tool bars, and an industry's
// label shows the industry's summary, and the dialogs' Help buttons open
// the help book, and the junction action, layout link, track property and
// car swap dialogs open, and the end of a car drag reaches the status counts
// and the operations window. The other requests keep their do-nothing defaults
// until their parts exist.
#pragma once

#include "view/ViewCommandServices.h"
#include "view/ViewServices.h"

// The Clock pane shows the view's layout clock (AppPaneServices.cpp).
void ShowClockOfView(CKZMView& view);

// The layout check windows (AppTrackDialogs.cpp): a new one over the
// document, a closing document forgotten, the active document listed.
class CModelessDialog;
CModelessDialog* NewAppLayoutCheck(CKZMDoc& doc, CKZMView& view);
void ForgetLayoutCheckDocument(CKZMDoc& doc);
void RefreshLayoutChecks();

class CAppViewServices : public ViewServices, public ViewCommandServices {
public:
    void ReDockToolBars(int flag) override;
    // The visible Script Central's active page takes text picked on the
    // layout (AppScriptCentral.cpp).
    bool IsScriptCentralPageUsable() override;
    void StopAllSounds() override;
    // The document's scripts stop; the key is kept for the scripts.
    void StopScripts(CKZMDoc& doc) override;
    void SetLastKey(int virtualKey) override;
    // A scenery click's action: its text runs as a one-off command script,
    // stepped from the next tick on.
    void RunJxnAction(CKZMDoc& doc, int index) override;
    void OnViewActivated(CKZMView& view) override;
    void OnZoomChanged(CKZMView& view) override;
    void HandOverLinkedTrain(CKZMDoc& doc, int trainNumber, bool entered) override;
    // The program's note window and note box.
    bool IsNoteWindowVisible() override;
    void HideNoteWindow() override;
    bool IsNoteBoxVisible() override;
    void PassKeyToNoteBox(int virtualKey) override;
    void PassKeyPressToNoteBox(int virtualKey) override;
    // Through the view's document, then a Refresh.
    void DeleteObject(CKZMView& view, int number, int kind) override;
    // The main frame's junction close-up pane.
    bool IsJxnPaneVisible() override;
    int GetJxnPaneJunction() override;
    void ShowJxnInPane(CKZMDoc& doc, int jxnNumber) override;
    void RedrawJxnPane(int jxnNumber) override;
    // Message 33659 with kind 1 to the main frame, which hands it to the map pane.
    void RepaintOverviewMap() override;
    // Posted, so that a dragged train's status counts and an open Zor
    // Edeveru catch up once the gesture has ended.
    void PostLayoutChange(int kind) override;
    // The industry row's own summary.
    CString IndustryTooltip(const SRDef& industry) override;
    // The content library's sound chooser.
    bool ChooseSound(const CString& title, const CString& start, CString& chosen) override;
    // "Train Menu Settings" (468), modal; true when it ended with OK.
    bool ShowTrainMenuSettings() override;
    // "Train/Car Bar Settings" on its Train Bar page.
    void ShowBarSettings() override;
    void ShowPreferences(int page) override;
    // The help book at the topic, for the dialogs below the application.
    void ShowHelpTopic(int topic) override;
    // The open script window that takes inserted text, and the insert.
    ScriptWindowKind FindScriptWindow() override;
    void InsertScriptText(ScriptWindowKind kind, const CString& text) override;
    // The "Junction Action" dialog of the view, made once and shown again
    // for the junction and action; the modal "Layout Link" dialog of the
    // track (AppJxnLinkDialogs.cpp).
    void OpenJxnActionDialog(CKZMView& view, int jxnNumber, int actionId) override;
    bool EditLayoutLink(CKZMView& view, Track& track) override;
    // The track object dialogs: curve centres and turntables modally, any
    // other track in the view's one "Track Properties" window, which
    // follows the selection while it shows (AppTrackDialogs.cpp).
    void OpenObjectProperties(CKZMView& view, RRObj& object, ObjectPropsDialog dialog) override;
    void TrackSelectionMayHaveChanged(CKZMView& view) override;
    void ShowCarReplaceOptions(CKZMView& view) override;
    // The Loco View pane refreshes its detail picture (AppLocoView.cpp).
    void RefreshLocoView() override;
    void NotifyJxnChanged(int jxnNumber, CKZMDoc& doc) override;
};
