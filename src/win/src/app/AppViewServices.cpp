#include "app/AppViewServices.h"

#include <wx/weakref.h>

#include "script/JxnActionList.h"
#include "script/ScriptDlg.h"
#include "script/ScriptExecutor.h"
#include "script/TScriptMgr.h"
#include "track/Layout.h"
#include "trains/Train.h"
#include "trains/Trains.h"

#include "app/AppContentServices.h"
#include "app/AppWindowServices.h"
#include "app/FrameMessages.h"
#include "app/KZMApp.h"
#include "app/MainFrame.h"
#include "app/SoundMgr.h"
#include "app/StatBar.h"
#include "doc/DocCommands.h"
#include "doc/KZMDoc.h"
#include "ops/SRDef.h"
#include "panels/CtlPanelMgr.h"
#include "panels/TBarPropsSheet.h"
#include "panels/TrainMenuDlg.h"
#include "view/JxnBar.h"
#include "view/KZMView.h"
#include "view/NoteBox.h"
#include "view/tools/Tool.h"

void CAppViewServices::StopScripts(CKZMDoc& doc)
{
    doc.GetLayout().GetScripts().StopScripts(0);
}

void CAppViewServices::RunJxnAction(CKZMDoc& doc, int index)
{
    Layout& layout = doc.GetLayout();
    const JxnAction* action = layout.GetJxnActions().GetAt(index);
    // A disabled action stays quiet on a click as it does on a crossing.
    if (!action || action->IsDisabled() || action->text.IsEmpty())
        return;
    layout.GetScripts().RunImmediate(action->text);
}

void CAppViewServices::SetLastKey(int virtualKey)
{
    SetLastScriptKey(virtualKey);
}

void CAppViewServices::StopAllSounds()
{
    theSoundMgr.StopAllSounds();
}

namespace {

// The panes and bars show the trains of the layout now active: the Trains
// pane its list, the Control Bar and the panels its selected train (or
// none). A layout made active again with its train still shown leaves them
// as they are.
void FollowActiveLayout()
{
    static wxWeakRef<CKZMDoc> followed;
    CKZMApp* app = GetKZMApp();
    CKZMDoc* doc = app ? app->GetActiveDoc() : nullptr;
    if (!doc)
        return;
    Train* train = doc->GetLayout().GetTrains().GetSelectedTrain();
    CtlPanelMgr& panels = GetCtlPanelMgr();
    if (followed == doc && panels.GetCurrentTrain() == train)
        return;
    followed = doc;
    if (train)
        train->ResolveCarTypes();
    panels.InvalidateTrainTree();
    panels.SetCurrentTrain(train);
}

} // namespace

void CAppViewServices::OnViewActivated(CKZMView& view)
{
    if (theStatBar)
        theStatBar->UpdateZoomSlider(&view);
    ShowClockOfView(view);
    RefreshLayoutChecks();
    // Once the activation is through: until then the main window still
    // names the layout that was active before as its active one.
    if (wxTheApp)
        wxTheApp->CallAfter([] { FollowActiveLayout(); });
}

void CAppViewServices::ReDockToolBars(int flag)
{
    if (CKZMApp* app = GetKZMApp(); app && app->MainFrame())
        app->MainFrame()->ReDockToolBar(flag != 0);
}

void CAppViewServices::OnZoomChanged(CKZMView& view)
{
    if (theStatBar)
        theStatBar->UpdateZoomSlider(&view);
}

void CAppViewServices::HandOverLinkedTrain(CKZMDoc& doc, int trainNumber, bool entered)
{
    CKZMApp* app = GetKZMApp();
    if (!app)
        return;
    Layout& layout = doc.GetLayout();
    // The same steps as a train that runs across the link on its own.
    if (entered)
        app->HandOverLinkedTrain(layout, trainNumber);
    if (!entered || TrainHasSingleCar(layout, trainNumber))
        app->RefreshLinkedTrain(layout, trainNumber);
}

void CAppViewServices::DeleteObject(CKZMView& view, int number, int kind)
{
    CKZMDoc* doc = view.GetKZMDoc();
    if (doc && doc->DeleteObjectAlone(number, HitKindToTypeCode(kind)))
        PostRefresh();
}

bool CAppViewServices::IsNoteWindowVisible()
{
    const NoteWndEx* note = GetNoteWindow(false);
    return note && note->IsVisible();
}

void CAppViewServices::HideNoteWindow()
{
    if (NoteWndEx* note = GetNoteWindow(false))
        note->Hide();
}

bool CAppViewServices::IsNoteBoxVisible()
{
    const NoteBoxWnd* box = GetNoteBoxWindow(false);
    return box && box->IsVisible();
}

// A released key leaves the box as it is: only a press of Escape closes it.
void CAppViewServices::PassKeyToNoteBox(int /*virtualKey*/) {}

void CAppViewServices::PassKeyPressToNoteBox(int virtualKey)
{
    if (NoteBoxWnd* box = GetNoteBoxWindow(false))
        box->PreTranslateKey(virtualKey);
}

// --- the junction close-up pane

namespace {

JxnBar* FrameJxnBar()
{
    CKZMApp* app = GetKZMApp();
    return app && app->MainFrame() ? app->MainFrame()->GetJxnBar() : nullptr;
}

} // namespace

bool CAppViewServices::IsJxnPaneVisible()
{
    JxnBar* bar = FrameJxnBar();
    return bar && GetKZMApp()->MainFrame()->IsPaneShown(bar);
}

int CAppViewServices::GetJxnPaneJunction()
{
    JxnBar* bar = FrameJxnBar();
    return bar ? bar->GetJunction() : -1;
}

void CAppViewServices::ShowJxnInPane(CKZMDoc& doc, int jxnNumber)
{
    if (JxnBar* bar = FrameJxnBar())
        bar->ShowJunction(&doc.GetLayout(), jxnNumber);
}

void CAppViewServices::RedrawJxnPane(int jxnNumber)
{
    if (JxnBar* bar = FrameJxnBar(); bar && bar->GetJunction() == jxnNumber)
        bar->Refresh(false);
}

// --- the overview map pane

void CAppViewServices::RepaintOverviewMap()
{
    SendFrameMessage(FrameMessage::MapRefresh, 1);
}

void CAppViewServices::PostLayoutChange(int kind)
{
    PostFrameMessage(FrameMessage::LayoutChange, kind);
}

CString CAppViewServices::IndustryTooltip(const SRDef& industry)
{
    return industry.FormatTooltip();
}

bool CAppViewServices::ChooseSound(const CString& title, const CString& start, CString& chosen)
{
    return RunSoundChooser(title, start, chosen);
}

bool CAppViewServices::ShowTrainMenuSettings()
{
    CTrainMenuDlg dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
    return dialog.DoModal() == IDOK;
}

void CAppViewServices::ShowPreferences(int page)
{
    if (CKZMApp* app = GetKZMApp())
        app->RunPreferences(page);
}

void CAppViewServices::ShowBarSettings()
{
    RunBarSettingsSheet(kTrainBarSettingsPage);
}

ScriptWindowKind CAppViewServices::FindScriptWindow()
{
    ScriptWindowKind kind = ScriptWindowKind::None;
    FindScriptTextWindow(&kind);
    return kind;
}

void CAppViewServices::InsertScriptText(ScriptWindowKind kind, const CString& text)
{
    InsertTextInScriptWindow(kind, text);
}

void CAppViewServices::ShowHelpTopic(int topic)
{
    GetAppWindowServices().ShowHelpPage(topic);
}
