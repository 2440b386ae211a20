/*
 * Edits scenery objects through working copies that the property pages share. Data runs both ways:
 * ReloadPage merges the copies into a page's members, while OnFieldChanged reads the controls into
 * the members and has ApplyPageToCopies spread them over the copies. The Merge and Apply helpers
 * at the top give the marks in those members their meaning. The modified flag decides whether
 * SetObjects asks about pending edits and whether OK writes anything. SetObjects has to supply
 * copies first, since ApplyChanges does nothing without them.
 */
#include "props/ScnPropsSheet.h"

#include <stdexcept>

#include <wx/dcclient.h>

#include "MessageBox.h"
#include "doc/DocCommands.h"
#include "doc/KZMDoc.h"
#include "doc/SceneryCommandServices.h"
#include "foundation/FontText.h"
#include "foundation/StringHelpers.h"
#include "kit/ColorButton.h"
#include "kit/CommandIds.h"
#include "kit/ModelessMgr.h"
#include "props/ScnPropsPages.h"
#include "scenery/ScnObj.h"
#include "track/Layout.h"
#include "track/Tracks.h"
#include "track/Xfertable.h"
#include "undo/ScnSelTasks.h"
#include "view/KZMView.h"
#include "view/ViewServices.h"
#include "view/LayoutImage.h"

namespace {

constexpr int kScnPreviewId = 1241;
constexpr int kScnNoteRefresh = 188;
constexpr const char* kScnPendingQuestion =
    "You made changes in properties which have not yet been applied.  Do you want to apply them now?";

} // namespace

// --- merging and applying members

void MergeTriState(int& member, bool value)
{
    // Copies with true, false, true take the member from 3 to 1 to 2, where it stays, because 2
    // equals neither 0 nor 1.
    const int v = value ? 1 : 0;
    if (member == kTriNone)
        member = v;
    else if (member != v)
        member = kTriDiffers;
}

void MergeColor(ColorMember& member, COLORREF value)
{
    // The mark, not the colour, tells whether a value is held. Once it is Differs neither branch
    // applies, so it holds until the next reset.
    if (member.mark == ColorMember::None)
        member.Set(value);
    else if (member.mark == ColorMember::Value && member.color != value)
        member.mark = ColorMember::Differs;
}

void MergeDouble(double& member, double value)
{
    // The comparison is exact: 10.0 followed by 10.001 already counts as differing.
    if (member == kLengthNone)
        member = value;
    else if (member != value)
        member = kLengthDiffers;
}

void MergeInt(int& member, int value)
{
    if (member == kIntNone)
        member = value;
    else if (member != value)
        member = kIntDiffers;
}

void MergeText(CString& member, const CString& value)
{
    // "No selection" is the initial name on the General page, so it counts as unset too and the
    // first object's text replaces it.
    if (member == kTextNone || member == "No selection")
        member = value;
    else if (member != value)
        member = kTextDiffers;
}

bool ApplyTriState(int member, bool value)
{
    return member == kTriDiffers || member == kTriNone ? value : member == 1;
}

COLORREF ApplyColor(const ColorMember& member, COLORREF value)
{
    return member.mark == ColorMember::Value ? member.color : value;
}

double ApplyDouble(double member, double value)
{
    return member == kLengthDiffers || member == kLengthNone ? value : member;
}

int ApplyInt(int member, int value)
{
    return member == kIntDiffers || member == kIntNone ? value : member;
}

CString ApplyText(const CString& member, const CString& value)
{
    return member == kTextDiffers ? value : member;
}

void ToggleTriState(int& member)
{
    // A mixed 2 becomes 1, so the first click ticks the objects that disagreed and the second
    // clears them.
    member = member == 1 ? 0 : 1;
}

CString TransparencyLabel(int transparency)
{
    // Zero and negative members, such as the Background page's initial -2, give an empty label.
    if (transparency <= 0)
        return CString();
    CString text;
    // Integer division drops the fraction: 254 gives 100%, 128 gives 50% (12800 / 254 is 50.39)
    // and 1 gives 0%.
    text.Format("%d%%", transparency * 100 / 254);
    return text;
}

CString GetFontDisplayText(const CString& spec)
{
    // The marks are dealt with before parsing, because they are not font specs.
    if (spec.CompareNoCase(kTextDiffers) == 0)
        return "<multiple fonts>";
    if (spec.IsEmpty() || spec == kTextNone)
        return CString();
    LOGFONT font;
    COLORREF color = 0;
    ParseFontSpec(spec, font, color);
    return FormatFontDescription(font);
}

COLORREF FontSpecToColor(const CString& spec)
{
    LOGFONT font;
    COLORREF color = 0;
    ParseFontSpec(spec, font, color);
    return color;
}

// --- CScnPropsPage

CScnPropsPage::CScnPropsPage(int templateId, int helpTopic)
    : CResizablePropertyPage(templateId), m_helpTopic(helpTopic)
{
}

CScnPropsSheet* CScnPropsPage::GetScnSheet() const
{
    return dynamic_cast<CScnPropsSheet*>(GetSheet());
}

bool CScnPropsPage::OnInitDialog()
{
    CResizablePropertyPage::OnInitDialog();
    if (wxWindow* preview = GetDlgItem(kScnPreviewId)) {
        // With this style wxWidgets leaves the background to the paint handler instead of erasing
        // it first, which avoids flicker.
        preview->SetBackgroundStyle(wxBG_STYLE_PAINT);
        preview->Bind(wxEVT_PAINT, [this](wxPaintEvent&) { OnPreviewPaint(); });
        m_resizer.AddItem(this, kScnPreviewId, ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_TOP | ANCHOR_BOTTOM);
    }
    // A colour pasted into a button arrives as this command.
    Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
        TakeButtonColor(dynamic_cast<wxWindow*>(event.GetEventObject()));
    }, ID_COLOR_CHANGED);
    return true;
}

void CScnPropsPage::ChooseButtonColor(int id)
{
    auto* button = GetDlgItemAs<CColorButton>(id);
    if (button && button->ChooseColor())
        TakeButtonColor(button);
}

void CScnPropsPage::PickBitmapInto(CString& member)
{
    // The marks "-" and "--" are not file names, so the picker gets an empty string for them.
    const bool named = member != kTextNone && member != kTextDiffers;
    const CString path = GetSceneryCommandServices().PickSceneryFile(named ? member : CString());
    if (path.IsEmpty())
        return;
    member = path;
    // The new path goes into the controls first: OnFieldChanged reads the controls back into the
    // members and could otherwise restore the old text.
    LoadControls();
    OnFieldChanged();
}

void CScnPropsPage::TakeButtonColor(wxWindow* window)
{
    auto* button = dynamic_cast<CColorButton*>(window);
    // Windows that are not colour buttons, and buttons without a member on this page, are ignored.
    ColorMember* member = button ? ColorMemberFor(button->GetId()) : nullptr;
    if (!member)
        return;
    member->Set(button->GetColor());
    OnFieldChanged();
}

bool CScnPropsPage::OnSetActive()
{
    // Another page may have changed the copies since this one was last shown, so its members are
    // merged from them again.
    if (CScnPropsSheet* sheet = GetScnSheet())
        sheet->ReloadPage(this);
    return true;
}

void CScnPropsPage::LoadControls()
{
    if (!IsInitialised())
        return;
    // Filling the controls sends their change events: those are no edits.
    const bool was = m_loading;
    m_loading = true;
    UpdateData(false);
    // The earlier value is put back rather than false, so a nested load does not end the outer one
    // too soon.
    m_loading = was;
}

void CScnPropsPage::OnPreviewPaint()
{
    wxWindow* preview = GetDlgItem(kScnPreviewId);
    if (!preview)
        return;
    wxPaintDC dc(preview);
    const wxSize size = preview->GetClientSize();
    if (CScnPropsSheet* sheet = GetScnSheet())
        DrawObjListPreview(dc, sheet->GetWorkingList(), wxRect(0, 0, size.x, size.y), true);
}

void CScnPropsPage::UpdateControls()
{
    if (wxWindow* preview = GetDlgItem(kScnPreviewId)) {
        // Refresh only marks the preview as dirty; Update paints it at once, so it keeps up with
        // the edit.
        preview->Refresh();
        preview->Update();
    }
}

void CScnPropsPage::OnFieldChanged()
{
    if (m_loading)
        return;
    // If the controls cannot be read, the copies and the preview stay as they were.
    if (!UpdateData(true))
        return;
    // The copies change before UpdateControls runs, because the preview is drawn from them.
    if (CScnPropsSheet* sheet = GetScnSheet())
        sheet->ApplyPageToCopies(this);
    UpdateControls();
}

void CScnPropsPage::ApplyToObject(ScnObj& /*obj*/)
{
    // The base part writes nothing into the object; it only raises the flag that later makes OK
    // write the copies back.
    if (CScnPropsSheet* sheet = GetScnSheet())
        sheet->SetModified(true);
}

// --- CScnPropsSheet

CScnPropsSheet::CScnPropsSheet(CKZMDoc* doc, wxWindow* parent, int startPage, bool noGeneral)
    : CResizablePropertySheet(kSceneryPropertiesCaption, parent, startPage),
      m_doc(doc),
      m_owner(parent),
      m_general(std::make_unique<CGeneralPropPage>()),
      m_background(std::make_unique<CBackgroundPropPage>()),
      m_line(std::make_unique<CLinePropPage>()),
      m_text(std::make_unique<CTextPropPage>()),
      m_table(std::make_unique<CXftblPropPage>()),
      m_noGeneral(noGeneral)
{
    m_sheetFlags |= PSH_HASHELP;
    if (!noGeneral)
        AddPage(m_general.get());
    // With General there are four pages and start pages 0 to 3 are accepted; without it, 0 to 2.
    // The check below uses the page count, so it must follow these calls.
    AddPage(m_background.get());
    AddPage(m_line.get());
    AddPage(m_text.get());
    // The Transfer Table page joins only for one object that carries a table.
    if (startPage < 0 || startPage >= GetPageCount())
        throw std::invalid_argument("scenery sheet start page");
}

CScnPropsSheet::~CScnPropsSheet()
{
    DropCopies();
}

void CScnPropsSheet::DropCopies()
{
    m_working.DeleteAll();
}

bool CScnPropsSheet::Create(wxWindow* parent)
{
    if (!MakeWindow(parent ? parent : m_owner, true))
        return false;
    // Set only once the window exists, so a sheet whose creation failed is not marked to delete
    // itself.
    SetSelfDeleting(true);
    return true;
}

bool CScnPropsSheet::OnInitDialog()
{
    CResizablePropertySheet::OnInitDialog();
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (auto* page = dynamic_cast<CScnPropsPage*>(GetActivePage()))
            GetViewServices().ShowHelpTopic(page->GetHelpTopic());
    }, ID_SHEET_HELP);
    // The page shown first is filled here; the others are filled in OnSetActive.
    if (CPropertyPage* page = GetActivePage())
        if (auto* scn = dynamic_cast<CScnPropsPage*>(page))
            ReloadPage(scn);
    return true;
}

bool CScnPropsSheet::SetObjects(ScnObjList& list)
{
    if (!m_working.IsEmpty() && m_modified) {
        const int answer = AppMessageBox(kScnPendingQuestion, MB_YESNOCANCEL | MB_DONT_ASK_AGAIN);
        // Cancel leaves the old copies and their pending edits in place.
        if (answer == IDCANCEL)
            return false;
        // The edits are written without geometry here, so the objects keep their rectangle and
        // angle. Answering No skips this and the edits go with the old copies.
        if (answer == IDYES)
            ApplyChanges(false);
        SetModified(false);
    }
    DropCopies();
    // Pending table edits belong to the previous selection's table and must not reach the next
    // one.
    m_table->DropPendingTableEdits();
    // With nothing selected the working list stays empty and the pages show their no-value state.
    if (list.CountWithFlags(OBJ_SELECTED) > 0)
        list.CloneSelectedInto(m_working, true);
    if (GetSingleTable()) {
        if (GetPageIndex(m_table.get()) < 0) {
            AddPage(m_table.get());
            m_table->FillBridgeSceneryCombo();
        }
        SetActivePage(m_table.get());
    } else if (GetPageIndex(m_table.get()) >= 0) {
        // The sheet moves to its first page before the active table page is removed.
        if (GetActivePage() == m_table.get())
            SetActivePage(0);
        RemovePage(m_table.get());
    }
    if (auto* page = dynamic_cast<CScnPropsPage*>(GetActivePage()))
        ReloadPage(page);
    return true;
}

ScnObj* CScnPropsSheet::GetSingleObject() const
{
    return m_working.GetCount() == 1 ? dynamic_cast<ScnObj*>(m_working.GetAt(0)) : nullptr;
}

Xfertable* CScnPropsSheet::GetSingleTable() const
{
    ScnObj* single = GetSingleObject();
    return single ? dynamic_cast<Xfertable*>(single->GetAttachedTable()) : nullptr;
}

void CScnPropsSheet::ReloadPage(CScnPropsPage* page)
{
    if (!page)
        return;
    // The reset must come first, or values from the previous selection would merge with the new
    // ones and show up as differences.
    page->LoadFromObject(nullptr);
    for (CObj* obj : m_working.Items())
        if (auto* copy = dynamic_cast<ScnObj*>(obj))
            page->LoadFromObject(copy);
    page->UpdateControls();
}

void CScnPropsSheet::ApplyPageToCopies(CScnPropsPage* page)
{
    if (!page)
        return;
    for (CObj* obj : m_working.Items())
        if (auto* copy = dynamic_cast<ScnObj*>(obj))
            page->ApplyToObject(*copy);
}

void CScnPropsSheet::ApplyChanges(bool applyGeometry)
{
    // The styles sheet passes no document, so this function does nothing there.
    if (!m_doc || m_working.IsEmpty())
        return;
    ::Layout& layout = m_doc->GetLayout();
    ScnObjList& scenery = layout.GetTracks().GetScenery();
    auto task = std::make_unique<CEditScnObjsTask>(&layout);
    // The pit's new rectangle moves its table: the table is on the record
    // before anything is written back, its own page's edits included.
    Xfertable* table = GetPageIndex(m_table.get()) >= 0 ? GetSingleTable() : nullptr;
    if (table)
        RecordTransferTableParts(*table, layout.GetTracks(), task->GetUndoer());
    for (CObj* obj : m_working.Items()) {
        auto* copy = dynamic_cast<ScnObj*>(obj);
        // Found again by number: an object deleted since the copy was made
        // is skipped rather than written through a stale pointer.
        const int index = copy ? scenery.FindIndexById(copy->GetId()) : -1;
        auto* source = index >= 0 ? dynamic_cast<ScnObj*>(scenery.GetAt(index)) : nullptr;
        if (!source)
            continue;
        // Read before CopyFrom overwrites the object, so that they can be put back afterwards.
        const CRect savedRect = source->GetRect();
        const double savedAngle = source->GetRotation();
        const bool wasSelected = source->IsSelected();
        source->CopyFrom(copy);
        if (!applyGeometry) {
            source->SetRect(savedRect);
            source->SetRotation(savedAngle);
        }
        source->ResolveLinks();
        source->UnloadImage();
        // The selection may have changed since the copy was made, so the object's current state
        // wins over the copy's.
        if (wasSelected)
            source->Select();
        else
            source->Deselect();
    }
    // The table's edits follow the copies but join the same task, so one undo takes back both.
    if (table)
        m_table->ApplyToTable(*table, task->GetUndoer());
    m_doc->PushTask(std::move(task));
    SetModified(false);
}

void CScnPropsSheet::SetModified(bool modified)
{
    m_modified = modified;
    // Without the General page only the flag is kept; the buttons are left alone.
    if (m_noGeneral)
        return;
    m_general->SetModified(modified);
    if (!modified) {
        // What was applied can no longer be cancelled.
        if (wxWindow* cancel = FindWindow(IDCANCEL))
            cancel->Enable(false);
        if (wxWindow* ok = FindWindow(IDOK))
            ok->SetLabel("Close");
    }
}

void CScnPropsSheet::OnApplyNow()
{
    ApplyChanges(true);
    // ApplyChanges returns early when there are no copies, leaving the flag as it was; this call
    // clears it in that case too.
    SetModified(false);
    SendMainCommand(ID_REFRESH);
    SendMainCommand(kScnNoteRefresh);
}

void CScnPropsSheet::OnSheetOK()
{
    // An unmodified sheet closes without adding an undo step.
    if (m_modified) {
        ApplyChanges(true);
        SendMainCommand(kScnNoteRefresh);
        SendMainCommand(ID_REFRESH);
    }
    EndDialog(IDOK);
}

void CScnPropsSheet::OnSheetCancel()
{
    // Unapplied edits exist only in the copies and disappear with them; changes already applied
    // stay in the layout.
    EndDialog(IDCANCEL);
}

// --- opening

CScnPropsSheet* FindSceneryPropertiesSheet(CKZMDoc* doc)
{
    CKZMView* view = doc ? doc->GetFirstView() : nullptr;
    ModelessMgr* mgr = view ? view->GetModelessMgr() : nullptr;
    // The sheet is found by the caption its constructor sets, so both must use the same constant.
    return mgr ? dynamic_cast<CScnPropsSheet*>(mgr->FindSheet(kSceneryPropertiesCaption)) : nullptr;
}

CScnPropsSheet* OpenSceneryPropertiesSheet(CKZMDoc& doc, ScnObjList* objects)
{
    CKZMView* view = doc.GetFirstView();
    ModelessMgr* mgr = view ? view->GetModelessMgr() : nullptr;
    if (!mgr)
        return nullptr;
    // The code goes on with the sheet the manager returns, which need not be the one just created.
    auto* sheet = dynamic_cast<CScnPropsSheet*>(mgr->OpenSheet(new CScnPropsSheet(&doc, view->GetFrame(), 0, false)));
    if (!sheet)
        return nullptr;
    sheet->Show(true);
    sheet->Raise();
    // This may ask about pending edits. After Cancel the sheet keeps its old copies and is still
    // returned.
    sheet->SetObjects(objects ? *objects : doc.GetLayout().GetTracks().GetScenery());
    return sheet;
}
