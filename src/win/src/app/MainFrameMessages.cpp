// The main frame's private messages and its own commands: the hub through
// which the rest of the program tells the user interface that something
// changed, the tool groups, the frame's panes and bars, its popup filter
// and its closing.
#include <algorithm>
#include <memory>

#include <wx/app.h>
#include <wx/choicdlg.h>
#include <wx/docview.h>
#include <wx/mdi.h>
#include <wx/menu.h>

#include "app/AppCommandRules.h"
#include "app/AppScriptServices.h"
#include "app/AppWindowServices.h"
#include "app/DriveCopy.h"
#include "app/FrameMessages.h"
#include "app/KZMApp.h"
#include "app/KZMAppServices.h"
#include "app/MainFrame.h"
#include "app/StatBar.h"
#include "app/ToolBarDefs.h"
#include "app/VLToolBar.h"
#include "doc/DocCommands.h"
#include "doc/KZMDoc.h"
#include "doc/UndoCommands.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/ShellOps.h"
#include "foundation/StringHelpers.h"
#include "kit/CommandIds.h"
#include "kit/FontablePropSheet.h"
#include "kit/ModalRun.h"
#include "kit/ModelessMgr.h"
#include "kit/WindowPaint.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Tracks.h"
#include "trains/CarDescription.h"
#include "trains/CarMgrEx.h"
#include "trains/CartypeEx.h"
#include "trains/Trains.h"
#include "view/JxnBar.h"
#include "view/KZMView.h"

// Carries news from the rest of the program to the main frame and runs the frame's own commands. A
// sender either has its message handled at once and gets a result back, or queues a copy for
// later; both end in OnFrameMessage, which passes the message on by kind. BindFrameCommands has to
// run first, as it connects the messages, menu commands and update handlers to their methods.
// Whether a pane or tool bar is visible is kept in the docking manager m_aui, which the tool group
// code asks each time and does not mirror in flags.
CString FrameMessageText(int stringId)
{
    return LoadResString(stringId);
}

namespace {

CMainFrame* TheFrame()
{
    CKZMApp* app = GetKZMApp();
    return app ? app->MainFrame() : nullptr;
}

// Read afresh on each call, so a changed setting works at once. While it is on, showing one tool
// group hides the others and the visible bar follows the frame.
bool TbarAutoOn()
{
    return GetSettings().GetBool(SettingNo::TbarAuto);
}

} // namespace

// Runs the handler before returning. The handler writes its result into a copy, because the
// caller's event is const. The result is 0 when there is no frame, which a sender cannot tell from
// a handler that answered 0.
int SendFrameMessage(const CFrameMessageEvent& message)
{
    CMainFrame* frame = TheFrame();
    if (!frame)
        return 0;
    CFrameMessageEvent sent(message);
    sent.SetEventObject(frame);
    frame->ProcessWindowEvent(sent);
    return sent.GetResult();
}

int SendFrameMessage(FrameMessage message, int wParam, const CString& text)
{
    return SendFrameMessage(CFrameMessageEvent(message, wParam, text));
}

// The clone belongs to the event queue once queued, so the caller's event may go out of scope at
// once. Without a frame the message is dropped.
void PostFrameMessage(const CFrameMessageEvent& message)
{
    if (CMainFrame* frame = TheFrame())
        wxQueueEvent(frame, message.Clone());
}

void PostFrameMessage(FrameMessage message, int wParam, const CString& text)
{
    PostFrameMessage(CFrameMessageEvent(message, wParam, text));
}

// --- binding

void CMainFrame::BindFrameCommands()
{
    Bind(VM_EVT_FRAME_MESSAGE, &CMainFrame::OnFrameMessage, this);
    Bind(wxEVT_MENU_OPEN, &CMainFrame::OnMenuOpen, this);
    // These handlers call Skip so that the toolkit's own idle, move and size handling still runs;
    // without it on a size event, the frame's normal layout could be left undone.
    Bind(wxEVT_IDLE, [this](wxIdleEvent& e) { e.Skip(); UpdateUndoRedoLabels(); });
    BindDriveCopy();
    Bind(wxEVT_MOVE, [this](wxMoveEvent& e) { e.Skip(); OnFramePlaced(); });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) { e.Skip(); OnFramePlaced(); });

    // Ties a command to its action and to an update handler that keeps it enabled at all times.
    // The actions must therefore cope themselves with having no application, document or view.
    auto on = [this](int id, auto run) {
        Bind(wxEVT_MENU, [run](wxCommandEvent& e) { run(e); }, id);
        Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(true); }, id);
    };
    on(ID_LOCO_VIEW, [this](wxCommandEvent&) { OnLocoView(); });
    on(ID_WINDOW_MANAGER, [this](wxCommandEvent&) { OnWindowManager(); });
    on(ID_SWITCH_ZOOM_IN, [this](wxCommandEvent&) { OnSwitchZoom(true); });
    on(ID_SWITCH_ZOOM_OUT, [this](wxCommandEvent&) { OnSwitchZoom(false); });
    on(ID_CLEAR_CACHE, [](wxCommandEvent&) {
        if (CKZMApp* app = GetKZMApp())
            app->OnClearCache();
    });
    on(ID_OPS_DATA_CHANGED, [](wxCommandEvent&) {
        CKZMApp* app = GetKZMApp();
        wxDialog* ops = app ? app->ShowOpsCentral() : nullptr;
        // The dialog may exist while hidden, so its visibility is tested before the change is
        // passed on as a new event.
        if (ops && ops->IsShown()) {
            wxCommandEvent changed(wxEVT_MENU, ID_OPS_DATA_CHANGED);
            ops->ProcessWindowEvent(changed);
        }
    });
    on(ID_RECORDER_CHANGED, [this](wxCommandEvent&) { UpdateRecordButton(); });
    on(ID_REFRESH_ALL, [this](wxCommandEvent&) { OnRefreshAll(); });
    on(ID_REDRAW_FRAME, [this](wxCommandEvent&) {
        Refresh(true);
        Update();
    });
    on(ID_WINDOW_NEW, [this](wxCommandEvent&) { OnWindowNew(); });

    Bind(
        wxEVT_MENU,
        [](wxCommandEvent& e) {
            // Below the bar's menu (the collection names on) lie the
            // application's own commands, "Car Bar" among them.
            if (e.GetId() < carbarcmd::NameFirst)
                e.Skip();
            else
                GetAppWindowServices().CarBarCommand(e.GetId());
        },
        ID_CAR_BAR_FIRST, ID_CAR_BAR_LAST);
    Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(true); }, ID_BAR_BUTTON_UPDATE);
    Bind(wxEVT_MENU,
         [](wxCommandEvent& e) { GetAppWindowServices().ShowBarButtonCommand(e.GetId()); },
         ID_SHOW_BAR_BUTTON_FIRST, ID_SHOW_BAR_BUTTON_LAST);
    Bind(
        wxEVT_UPDATE_UI,
        [](wxUpdateUIEvent& e) {
            bool checked = false;
            // On false the event is left unanswered, so the button's entry keeps the state it had.
            if (GetAppWindowServices().UpdateShowBarButton(e.GetId(), checked)) {
                e.Enable(true);
                e.Check(checked);
            }
        },
        ID_SHOW_BAR_BUTTON_FIRST, ID_SHOW_BAR_BUTTON_LAST);
    for (int id : {ID_TOOL_GROUP_VIEW, ID_TOOL_GROUP_ARRANGE, ID_TOOL_GROUP_SCRIPT,
                   ID_TOOL_GROUP_OPS, ID_TOOL_GROUP_TRAIN, ID_TOOL_GROUP_SCENERY}) {
        // A group button opens its sub tool bar instead of a menu.
        Bind(
            wxEVT_MENU,
            [this](wxCommandEvent& e) {
                // A sub-toolbar button has asked for its bar already.
                if (auto* bar = dynamic_cast<CVLToolBar*>(e.GetEventObject());
                    bar && bar->IsSubToolbarButton(UiIdForCommand(e.GetId())))
                    return;
                // The group travels as text: ID_TOOL_GROUP_OPS sends "Ops", which OnShowToolGroup
                // matches to m_opsTools. A second press sends the same text and hides the bar
                // again.
                SendFrameMessage(FrameMessage::ShowToolGroup, 0, ToolGroupText(e.GetId()));
            },
            id);
        Bind(
            wxEVT_UPDATE_UI,
            [this](wxUpdateUIEvent& e) {
                CVLToolBar* bar = GetToolBarById(ToolGroupToolBarId(e.GetId()));
                if (!bar || !bar->GetHandle())
                    return; // unchanged
                e.Enable(true);
                e.Check(IsPaneShown(bar));
            },
            id);
    }
}

// --- private messages

void CMainFrame::OnFrameMessage(CFrameMessageEvent& event)
{
    // Handlers run inside SendFrameMessage when the message was sent directly, so a result set
    // here reaches the sender. ShowToolGroup answers 1 whether or not a bar matched the text.
    switch (event.GetMessage()) {
    case FrameMessage::LayoutChange:
        OnLayoutChange(event.GetWParam(), event.GetText(), event);
        break;
    case FrameMessage::OpsOutput:
        AppScriptServices().ShowOutput(event.GetText(), SCR_OUT_GENERAL);
        break;
    case FrameMessage::RefreshStatus:
        OnRefreshStatus();
        break;
    case FrameMessage::MapRefresh:
        OnMapRefresh(event);
        break;
    case FrameMessage::ShowToolGroup:
        OnShowToolGroup(event.GetText());
        event.SetResult(1);
        break;
    default:
        // Nothing else is a message of the frame; one that names a window
        // or a text of another process is not taken from outside at all.
        event.Skip();
        break;
    }
}

void CMainFrame::OnLayoutChange(int kind, const CString& text, const CFrameMessageEvent& message)
{
    // Without an active document the switch is skipped, but the status refresh and the forwarding
    // to the ops dialog below still take place. A kShowOpsCentral request that finds a document
    // returns early and is not forwarded.
    CKZMApp* app = GetKZMApp();
    if (CKZMDoc* doc = app ? app->GetActiveDoc(true) : nullptr) {
        switch (kind) {
        case kShowOpsCentral: {
            // Opened when the text names a page (or is empty), hidden for "-".
            CKZMView* view = doc->GetFirstView();
            if (!view)
                return;
            if (text.CompareNoCase("-") == 0) {
                if (wxDialog* open = app->ShowOpsCentral(); open && open->IsShown())
                    open->Hide();
                return;
            }
            AppWindowServices& services = GetAppWindowServices();
            ModelessMgr* mgr = view->GetModelessMgr();
            // A view with a ModelessMgr gets a new sheet opened through that manager; otherwise
            // the application's own dialog is used. The cast gives null for anything that is not a
            // property sheet, and the request then ends.
            CModelessPropertySheet* made = mgr ? services.NewOpsCentralSheet(*view, 0) : nullptr;
            auto* sheet = dynamic_cast<CPropertySheet*>(made ? mgr->OpenSheet(made)
                                                             : app->ShowOpsCentral());
            if (!sheet)
                return;
            if (!sheet->IsShown())
                sheet->Show();
            // An unknown page code gives a negative page, and the sheet stays on the page it has.
            if (!text.IsEmpty())
                if (const int page = services.OpsCentralPageForCode(*sheet, text); page >= 0)
                    sheet->SetActivePage(page);
            return;
        }
        case kLayoutExtentChanged: {
            const ::Layout& layout = doc->GetLayout();
            // The hint can live on the stack because UpdateAllViews calls the views before it
            // returns. The null sender means that no view is left out.
            LayoutRectHint hint(1, CRect(0, 0, layout.GetWidth(), layout.GetHeight()));
            doc->UpdateAllViews(nullptr, &hint);
            break;
        }
        case kLayoutModified:
            doc->Modify(true);
            break;
        default:
            break;
        }
    }
    // Kinds 8 and 14 are both inside the range. The refresh is posted and not sent, so it runs
    // after the present change has been dealt with.
    if ((kind >= 8 && kind <= 14) || kind == 23 || kind == kCarDragged)
        PostFrameMessage(FrameMessage::RefreshStatus, 0);
    wxDialog* ops = app ? app->ShowOpsCentral() : nullptr;
    if (ops && ops->IsShown())
        wxQueueEvent(ops, message.Clone());
}

void CMainFrame::OnRefreshStatus()
{
    CKZMApp* app = GetKZMApp();
    CKZMDoc* doc = app ? app->GetActiveDoc() : nullptr;
    AppWindowServices& services = GetAppWindowServices();
    int spotted = 0;
    int toSpot = 0;
    // The document may be null here. The call reports through its result whether it filled in the
    // two counts; if not, they are worked out below.
    const bool monitor = services.UpdateCarMonitor(doc, spotted, toSpot);
    // Sent before the checks that follow, so the map is told even when there is no document or the
    // layout has no advanced operations.
    SendFrameMessage(FrameMessage::MapRefresh, 2);
    if (!doc || !doc->GetLayout().HasAdvOps())
        return;
    if (!monitor) {
        // The cars are advanced before they are counted, so the figures show the state after the
        // move. Counts of 3 and 5 give "Spotted: 3   To Spot: 5".
        services.AdvanceRoutedCars(*doc);
        CarCounts counts;
        doc->GetLayout().GetTrains().CountCars(counts);
        spotted = counts.spotted;
        toSpot = counts.unspotted;
    }
    CString text;
    text.Format("Spotted: %d   To Spot: %d", spotted, toSpot);
    if (theStatBar)
        theStatBar->ShowInformationNow(text);
}

void CMainFrame::OnMapRefresh(CFrameMessageEvent& message)
{
    if (m_mapPane && m_mapPane->GetHandle()) {
        // The pane gets its own copy with the frame as its source; a result set by the pane stays
        // in that copy.
        CFrameMessageEvent forwarded(message);
        forwarded.SetEventObject(this);
        m_mapPane->ProcessWindowEvent(forwarded);
    }
}

// --- tool groups

CString CMainFrame::ToolGroupText(int command)
{
    // These words are the keys OnShowToolGroup compares with, so both lists must change together.
    // An unknown command gives an empty text, which matches no group.
    switch (command) {
    case ID_TOOL_GROUP_VIEW: return "View";
    case ID_TOOL_GROUP_ARRANGE: return "Arrange";
    case ID_TOOL_GROUP_SCRIPT: return "Scripts";
    case ID_TOOL_GROUP_OPS: return "Ops";
    case ID_TOOL_GROUP_SCENERY: return "Scn Tools";
    case ID_TOOL_GROUP_TRAIN: return "Train";
    default: return CString();
    }
}

void CMainFrame::OnShowToolGroup(const CString& text)
{
    auto matches = [&text](const char* group) { return text.CompareNoCase(group) == 0; };
    // Each bar is told whether it is the one meant, so the others can be hidden in the same pass.
    // For "Arrange" the scenery bar is left out of this; otherwise the automatic mode would hide
    // the bar that holds the button just pressed.
    ShowToolGroupBar(m_viewOptions, matches("View"));
    ShowToolGroupBar(m_arrangeOptions, matches("Arrange"));
    ShowToolGroupBar(m_scriptTools, matches("Scripts"));
    ShowToolGroupBar(m_opsTools, matches("Ops"));
    // The Arrange button sits on the Scenery Tools bar.
    if (!matches("Arrange"))
        ShowToolGroupBar(m_sceneryTools, matches("Scn Tools"));
    ShowToolGroupBar(m_trainTools, matches("Train"));
    if (CVLSubToolBar* shown = GetVisibleSubToolBar(); shown && TbarAutoOn())
        shown->MoveToAnchor();
}

void CMainFrame::ShowToolGroupBar(CVLToolBar* bar, bool match)
{
    if (!bar || !bar->GetHandle())
        return;
    // A matching bar is toggled: hidden becomes shown, shown becomes hidden. A shown bar that does
    // not match is hidden in automatic mode and otherwise left alone.
    const bool shown = IsPaneShown(bar);
    if (match && !shown)
        ShowPane(bar, true);
    else if (shown && (match || TbarAutoOn()))
        ShowPane(bar, false);
}

CVLSubToolBar* CMainFrame::GetVisibleSubToolBar() const
{
    // The order decides when several bars are shown. Arrange comes before Scenery Tools, so with
    // both open it is the Arrange bar that callers move to its anchor.
    for (CVLSubToolBar* bar :
         {m_opsTools, m_scriptTools, m_viewOptions, m_trainTools, m_arrangeOptions, m_sceneryTools})
        if (bar && bar->GetHandle() && IsPaneShown(bar))
            return bar;
    return nullptr;
}

void CMainFrame::HideSubToolBars()
{
    bool changed = false;
    for (int id = ID_TB_FIRST; id <= ID_TB_LAST; ++id) {
        CVLToolBar* bar = GetToolBarById(id);
        if (!bar || !bar->IsSubToolBar())
            continue;
        // The pane is changed directly and not through ShowPane, so that the docking layout is
        // worked out once at the end and not once per bar.
        if (wxAuiPaneInfo& info = m_aui.GetPane(bar); info.IsOk() && info.IsShown()) {
            info.Hide();
            changed = true;
        }
    }
    if (changed)
        m_aui.Update();
}

bool CMainFrame::IsPaneShown(wxWindow* pane) const
{
    if (!pane)
        return false;
    // GetPane is not a const method in wxWidgets, hence the cast; the pane is just read. A window
    // the manager does not know gives an entry whose IsOk is false.
    const wxAuiPaneInfo& info = const_cast<CFrameDockManager&>(m_aui).GetPane(pane);
    return info.IsOk() && info.IsShown();
}

void CMainFrame::ShowPane(wxWindow* pane, bool show)
{
    if (!pane)
        return;
    wxAuiPaneInfo& info = m_aui.GetPane(pane);
    // For an unknown window GetPane returns a shared null entry, which must not be written to.
    if (!info.IsOk())
        return;
    info.Show(show);
    // Show changes just the record; Update applies it. A floating pane sits in a frame of its own,
    // which is looked up after Update and raised so that it does not open behind other windows.
    m_aui.Update();
    if (show && info.IsFloating())
        if (wxWindow* floating = pane->GetParent(); floating && floating != this)
            floating->Raise();
}

// --- commands

bool CMainFrame::OnSwitchCrossed(int jxnNumber)
{
    if (!IsPaneShown(m_switchPane))
        return true; // consumed: nothing shows the junction
    CKZMApp* app = GetKZMApp();
    CKZMDoc* doc = app ? app->GetActiveDoc() : nullptr;
    CKZMView* view = doc ? doc->GetFirstView() : nullptr;
    if (!view)
        return false;
    JxnBar* bar = GetJxnBar();
    const int shown = bar ? bar->FollowSelectedTrain() : GetAppWindowServices().FollowSelectedTrain();
    Tracks& tracks = doc->GetLayout().GetTracks();
    // Redraws the junction just crossed and the one the switch display now follows. A negative
    // number means none, and a number the layout does not know is passed over.
    for (int number : {jxnNumber, shown}) {
        if (number < 0)
            continue;
        if (Jxn* jxn = tracks.FindJxn(number))
            view->RefreshLayoutRect(jxn->GetHiliteRect(), true);
    }
    return true;
}

void CMainFrame::OnLocoView()
{
    CKZMApp* app = GetKZMApp();
    CKZMDoc* doc = app ? app->GetActiveDoc() : nullptr;
    // Taken before ShowPane changes the state. Hiding the pane attaches a null document, so the
    // view lets go of the one it showed.
    const bool show = !IsPaneShown(m_locoViewPane);
    ShowPane(m_locoViewPane, show);
    GetAppWindowServices().AttachLocoView(show ? doc : nullptr);
}

void CMainFrame::OnSwitchZoom(bool in)
{
    Settings& settings = GetSettings();
    const int factor = settings.GetInt(SettingNo::JxnWndZoomFact);
    const int next = NextSwitchZoom(factor, in);
    // The setting is written just when the factor changes, while the pane is redrawn either way.
    if (next != factor)
        settings.SetInt(SettingNo::JxnWndZoomFact, next);
    if (m_switchPane)
        m_switchPane->Refresh(true);
}

void CMainFrame::OnRefreshAll()
{
    CKZMApp* app = GetKZMApp();
    if (!app)
        return;
    DocWalk walk = app->WalkDocs();
    // The walk ends at the first null. The refresh goes to the first view of each document, and a
    // document without a view is passed over.
    while (CKZMDoc* doc = walk.Next())
        if (CKZMView* view = doc->GetFirstView()) {
            wxCommandEvent refresh(wxEVT_MENU, ID_REFRESH);
            view->ProcessEvent(refresh);
        }
}

void CMainFrame::OnWindowNew()
{
    CKZMApp* app = GetKZMApp();
    CKZMDoc* doc = app ? app->GetActiveDoc() : nullptr;
    CKZMView* first = doc ? doc->GetFirstView() : nullptr;
    wxDocTemplate* docTemplate = doc ? doc->GetDocumentTemplate() : nullptr;
    if (!first || !docTemplate)
        return;
    auto* made = dynamic_cast<CKZMView*>(docTemplate->CreateView(doc));
    if (!made)
        return;
    // Two windows on one layout render in the foreground: the tile worker
    // serves one view.
    made->allowBackgroundRendering = false;
    first->allowBackgroundRendering = false;
    made->displayFlags = first->displayFlags;
    made->noDeferredStart = true;
    // Its new tab is sized before anything of the window paints at once.
    if (made->GetFrame())
        SizeNewTabs(*made->GetFrame());
    // Only the document's first window gets its initial update from the
    // opening; without one this window would not know the layout's size.
    made->OnInitialUpdate();
    // Fitting needs the layout's size, which the initial update has just supplied, so the two
    // calls cannot change places.
    if (!made->fit)
        made->FitToWindow();
    if (made->GetFrame())
        SizeNewTabs(*made->GetFrame());
}

void CMainFrame::OnWindowManager()
{
    // The open layout windows, one to activate.
    std::vector<wxMDIChildFrame*> children;
    // Titles and children grow together, so the index chosen in the dialog is also the index of
    // the window.
    wxArrayString titles;
    for (wxWindow* child : GetClientWindow()->GetChildren())
        if (auto* frame = dynamic_cast<wxMDIChildFrame*>(child)) {
            children.push_back(frame);
            titles.Add(frame->GetTitle());
        }
    if (children.empty())
        return;
    wxSingleChoiceDialog dialog(this, "Windows", "Window Manager", titles);
    // A list of one or two titles is given too little height by the toolkit.
    dialog.SetMinSize(wxSize(dialog.GetSize().GetWidth(), std::max(dialog.GetSize().GetHeight(), 260)));
    dialog.SetSize(dialog.GetMinSize());
    if (RunModal(dialog) != wxID_OK)
        return;
    const int chosen = dialog.GetSelection();
    if (chosen >= 0 && chosen < static_cast<int>(children.size()))
        children[static_cast<size_t>(chosen)]->Activate();
}

void CMainFrame::OnFramePlaced()
{
    if (!TbarAutoOn() || !IsShown())
        return;
    // Move and size events both arrive here, often for the same change, so an unchanged rectangle
    // is ignored. It is stored after the checks above, so a move made while the automatic mode is
    // off is not recorded as handled.
    const wxRect now = GetRect();
    if (now == m_lastFrameRect)
        return;
    m_lastFrameRect = now;
    if (CVLSubToolBar* bar = GetVisibleSubToolBar())
        bar->MoveToAnchor();
}

void CMainFrame::OnCustomizeHelp(int page)
{
    // Counted before use, so the first request on page 2 passes 1 and the next passes 2. Other
    // pages pass 1 each time.
    if (page == 2)
        ++m_customizeHelpCount;
    const int topic = CustomizeHelpTopic(page, page == 2 ? m_customizeHelpCount : 1);
    if (topic < 0)
        GetAppWindowServices().ShowKeyboardMap();
    else if (!GetAppWindowServices().ShowHelpPage(topic))
        ShowNotAvailable("Help");
}

// --- popup menus

void CMainFrame::FilterPopupMenu(wxMenu& menu)
{
    const bool drive = IsPortableDrivePresent();
    const bool scriptCentral = (GetSettings().GetInt(SettingNo::JunctionActions) & 0x20) != 0;
    const bool sceneryTool = IsSceneryToolCurrent();
    // The index stays put after a removal, because the next item moves into the freed position;
    // advancing would skip it. Destroy deletes the item with its submenu, so no pointer to it may
    // be kept.
    for (size_t i = 0; i < menu.GetMenuItemCount();) {
        wxMenuItem* item = menu.FindItemByPosition(i);
        const int command = CommandForUiId(item->GetId());
        // GetItemLabelText leaves out the mnemonic and the accelerator, so "&Select" still
        // compares equal to "Select".
        const wxString text = item->GetItemLabelText();
        const bool drop = (command == ID_VL_DRIVE && !drive) ||
                          (command == ID_SCRIPT_CENTRAL && !scriptCentral) ||
                          command == ID_MPH_BOX || command == ID_TRAIN_WINDOW || text == "Debug" ||
                          (item->IsSubMenu() && text.CmpNoCase("Select") == 0 && !sceneryTool);
        if (drop)
            menu.Destroy(item);
        else
            ++i;
    }
}

void CMainFrame::ShowPopup(wxMenu& menu, const wxPoint& screenPoint, wxWindow* owner)
{
    // Popups are filtered here because OnMenuOpen passes over them. Without an owner the commands
    // go to the frame.
    FilterPopupMenu(menu);
    TrackPopupAndSend(menu, screenPoint.x, screenPoint.y, owner ? owner : this);
}

void CMainFrame::OnMenuOpen(wxMenuEvent& event)
{
    wxMenu* menu = event.GetMenu();
    if (menu && !event.IsPopup()) {
        FilterPopupMenu(*menu);
        // The idle passes that keep menus in step are paced while only the
        // timers run: a menu opened shows the states of now.
        DoMenuUpdates(menu);
    }
    event.Skip();
}

void CMainFrame::UpdateUndoRedoLabels()
{
    wxMenuBar* bar = GetMenuBar();
    if (!bar)
        return;
    for (const int id : {ID_EDIT_UNDO, ID_EDIT_REDO}) {
        wxMenuItem* item = bar->FindItem(id);
        if (!item)
            continue;
        // Asks the undo and redo handlers for their state as the toolkit would, then takes over
        // the text if they set one. The label is compared first because this runs on each idle
        // event, and setting the same label again would be needless work.
        wxUpdateUIEvent update(id);
        update.SetEventObject(this);
        if (ProcessWindowEvent(update) && update.GetSetText() && item->GetItemLabel() != update.GetText())
            item->SetItemLabel(update.GetText());
    }
}

bool CMainFrame::GetButtonTipText(int command, CString& tip)
{
    // The tips cover the Add Car ids: 505 looks up type 3. On false the caller's tip is left as it
    // was.
    if (command < 502 || command > 550)
        return false;
    int index = 0;
    const CartypeEx* type = FindDefaultCartype(CString(), command - 502, index);
    if (!type)
        return false;
    tip = FormatCartypeCaption(*type);
    return true;
}
