/*
 * Edits a layout, its current car and its train in a modeless sheet whose pages work on copies.
 * m_captured holds the model's values as last read; ApplyEdits copies it, lets the shown pages
 * write over the copy and pushes both bundles as one undo task. OnPropsTaskApplied then brings the
 * title, default cars and background in line. Refresh ends by capturing the model again, so the
 * next apply starts from current values.
 */
#include "props/PropsSheet.h"

#include "doc/DocCommands.h"
#include "doc/KZMDoc.h"
#include "foundation/StringHelpers.h"
#include "kit/CommandIds.h"
#include "kit/ModelessMgr.h"
#include "props/CarPropsPages.h"
#include "props/LayoutPropsPages.h"
#include "props/TrainPropsPage.h"
#include "track/Layout.h"
#include "trains/CarMgrEx.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "undo/TaskMgr.h"
#include "view/KZMView.h"
#include "view/ViewServices.h"

namespace {

constexpr int kCarPage = 0;
// The page numbers follow the order of the AddPage calls in the CPropsSheet constructor.
constexpr int kTrainPage = 2;
constexpr int kLayoutPage = 3;
constexpr int kLayoutDataChanged = 188;

// Shared by all sheets. A new sheet asked for page 2 opens on 3 when this is 3; other requests
// open as asked.
int g_rememberedPropsPage = 0;

// Another car than `self` carries the label, in any letter case.
bool IsCarLabelTakenByOther(const Trains& trains, const CString& label, int self)
{
    for (int t = 0; t < trains.GetCount(); ++t) {
        const Train* train = trains.GetTrainAt(t);
        if (!train)
            continue;
        // GetLabelOrDefault is compared, so a car without a label of its own can also block a
        // text.
        for (const Car& car : train->GetCars())
            if (car.id != self && car.GetLabelOrDefault().CompareNoCase(label) == 0)
                return true;
    }
    return false;
}

} // namespace

// --- CPropsPage

CPropsPage::CPropsPage(int templateId, int helpTopic)
    : CResizablePropertyPage(templateId), m_helpTopic(helpTopic)
{
}

bool CPropsPage::OnInitDialog()
{
    CResizablePropertyPage::OnInitDialog();
    // The members are filled first, because UpdateControls works from them.
    LoadFromModel();
    UpdateControls();
    return true;
}

void CPropsPage::OnFieldChanged()
{
    // The controls are read before UpdateControls, which would otherwise work from the values
    // before the edit.
    UpdateData(true);
    if (CPropsSheet* sheet = GetPropsSheet())
        sheet->SetEdited(true);
    UpdateControls();
}

CPropsSheet* CPropsPage::GetPropsSheet() const
{
    // Null when the page sits in no CPropsSheet; the getters below pass that null on.
    return dynamic_cast<CPropsSheet*>(GetSheet());
}

CCarPropsPage* CPropsPage::GetCarPage() const
{
    CPropsSheet* sheet = GetPropsSheet();
    return sheet ? &sheet->GetCarPage() : nullptr;
}

Car* CPropsPage::GetSheetCar(bool useCopy) const
{
    CCarPropsPage* page = GetCarPage();
    return page ? page->GetCar(useCopy) : nullptr;
}

::Layout* CPropsPage::GetSheetLayout() const
{
    CPropsSheet* sheet = GetPropsSheet();
    return sheet ? sheet->GetLayout() : nullptr;
}

// --- CPropsSheet

CPropsSheet::CPropsSheet(CKZMDoc& doc, wxWindow* parent, int page)
    : CResizablePropertySheet(kLayoutPropertiesCaption, parent,
                              page == kTrainPage && g_rememberedPropsPage == kLayoutPage ? kLayoutPage : page),
      m_doc(&doc),
      m_owner(parent),
      m_carPage(std::make_unique<CCarPropsPage>()),
      m_carDataPage(std::make_unique<CCarPropsDetPage>()),
      m_trainPage(std::make_unique<CTrainPropsPage>()),
      m_layoutPage(std::make_unique<CLayoutPropsPage>()),
      m_advPage(std::make_unique<CAdvLayoutPropsPage>())
{
    m_sheetFlags |= PSH_HASHELP;
    // The sheet gets plain pointers, while the unique_ptr members keep ownership of the pages.
    AddPage(m_carPage.get());
    AddPage(m_carDataPage.get());
    AddPage(m_trainPage.get());
    AddPage(m_layoutPage.get());
    AddPage(m_advPage.get());
}

CPropsSheet::~CPropsSheet() = default;

::Layout* CPropsSheet::GetLayout() const
{
    return m_doc ? &m_doc->GetLayout() : nullptr;
}

int CPropsSheet::GetRememberedPage()
{
    return g_rememberedPropsPage;
}

void CPropsSheet::SetRememberedPage(int page)
{
    g_rememberedPropsPage = page;
}

bool CPropsSheet::Create(wxWindow* parent)
{
    if (!MakeWindow(parent ? parent : m_owner, true))
        return false;
    // Set only after the window exists; a failed Create returns before this.
    SetSelfDeleting(true);
    return true;
}

bool CPropsSheet::OnInitDialog()
{
    CResizablePropertySheet::OnInitDialog();
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (auto* page = dynamic_cast<CPropsPage*>(GetActivePage()))
            GetViewServices().ShowHelpTopic(page->GetHelpTopic());
    }, ID_SHEET_HELP);
    // These first values are the "before" side of the first apply.
    if (::Layout* layout = GetLayout())
        CaptureProps(*layout, m_captured);
    return true;
}

void CPropsSheet::SetEdited(bool edited)
{
    m_edited = edited;
    // Only the active page is told, while m_edited stands for the whole sheet.
    if (CPropertyPage* page = GetActivePage())
        page->SetModified(edited);
}

void CPropsSheet::ReadActivePage()
{
    if (CPropertyPage* page = GetActivePage())
        page->UpdateData(true);
}

void CPropsSheet::RememberActivePage()
{
    g_rememberedPropsPage = GetActiveIndex();
}

void CPropsSheet::GatherEdits(PropsBundle& bundle)
{
    // Where two pages write the same field, the later one in this list wins. A page never shown is
    // skipped, so its part keeps the values the caller passed in.
    CPropsPage* order[] = {m_trainPage.get(), m_layoutPage.get(), m_advPage.get(), m_carPage.get(),
                           m_carDataPage.get()};
    for (CPropsPage* page : order)
        if (page->WasShown())
            page->GatherInto(bundle);
}

bool CPropsSheet::Validate()
{
    ::Layout* layout = GetLayout();
    if (!layout)
        return false;
    // The edits are gathered into a copy, so a refusal leaves both m_captured and the model as
    // they were.
    PropsBundle candidate = m_captured;
    GatherEdits(candidate);
    const CarState& car = candidate.car;
    const CarState& was = m_captured.car;
    // Checked only when a size changed: a car of 40 x 0 passes untouched, but changing it to 50 x
    // 0 is refused.
    if ((car.wid != was.wid || car.len != was.len) && (car.wid <= 0 || car.len <= 0)) {
        CString text;
        text.Format("Invalid car dimensions: %d x %d.  Enter valid positive values.", car.wid, car.len);
        AppMessageBox(text, MB_OK);
        return false;
    }
    CString warning, key;
    if (car.label != was.label) {
        if (car.label.IsEmpty()) {
            warning = "Car ID may not be blank.  ID will be reset to default value.";
            key = "CarIDBlank";
        } else if (IsCarLabelTakenByOther(layout->GetTrains(), car.label, car.carNumber)) {
            CString upper = car.label;
            upper.MakeUpper();
            warning.Format("Car ID '%s' is already in use.", upper.c_str());
            key = "CarIDInUse";
        }
    }
    const LayoutProps& props = candidate.layout;
    // Asked only on a change to a non-zero kind; clearing the kind gives no warning.
    if (props.moduleKind != m_captured.layout.moduleKind && props.moduleKind != 0) {
        warning = "Warning!  You indicated that this layout is a module.  It is up to you to ensure "
                  "that it is correctly oriented and has valid connection points.";
        key = "LayoutIsModule";
    }
    // Clearing the path, changing only its letter case or having no tracks raises no question.
    if (props.backgroundPath.CompareNoCase(m_captured.layout.backgroundPath) != 0 &&
        !props.backgroundPath.IsEmpty() && layout->HasTracks(true)) {
        warning = "Warning!  You are changing the background image.  This may cause the tracks to "
                  "be misaligned with the background.";
        key = "ChangedBackground";
    }
    if (warning.IsEmpty())
        return true;
    const CString question = warning + "\n\nAre you sure you want to make this change?";
    return AppMessageBox(question, MB_YESNO | MB_ICONQUESTION | MB_DONT_ASK_AGAIN, 0, key) == IDYES;
}

void CPropsSheet::ApplyEdits()
{
    ::Layout* layout = GetLayout();
    if (!layout || !m_doc)
        return;
    const PropsBundle before = m_captured;
    PropsBundle after = before;
    GatherEdits(after);
    // The task can run again after the sheet has closed, so its callback holds the document and
    // not the sheet.
    CKZMDoc* doc = m_doc;
    auto task = std::make_unique<CPropsTask>(layout, before, after,
                                             [doc](CPropsTask& applied) { OnPropsTaskApplied(*doc, applied); });
    m_doc->PushTask(std::move(task));
}

bool CPropsSheet::ApplyNow()
{
    if (CPropertyPage* page = GetActivePage())
        if (!page->UpdateData(true))
            return false;
    if (!Validate())
        return false;
    ApplyEdits();
    // Cleared before Refresh, which would take a set flag as pending edits and apply them a second
    // time.
    SetEdited(false);
    SendMainCommand(kLayoutDataChanged);
    SendMainCommand(ID_REFRESH);
    Refresh(false);
    // Edits applied by now are not taken back by this button.
    if (wxWindow* cancel = FindWindow(IDCANCEL))
        cancel->SetLabel("Close");
    return true;
}

void CPropsSheet::Refresh(bool fromDocument)
{
    CPropertyPage* active = GetActivePage();
    if (!active)
        return;
    // Pending edits must reach the model before the page is loaded again, since loading overwrites
    // them. If they are refused, the sheet stays edited and keeps its old captured values.
    if (m_edited) {
        // Edits the user cannot stand behind stay pending rather than
        // reaching the model unchecked.
        if (!active->UpdateData(true) || !Validate())
            return;
        ApplyEdits();
        SendMainCommand(ID_REFRESH);
    }
    // The Car page holds the copy that GetSheetCar(true) hands to the other pages, so it is loaded
    // before them.
    if (active == m_trainPage.get() || active == m_carDataPage.get())
        m_carPage->LoadFromModel();
    if (fromDocument) {
        if (active == m_carPage.get())
            m_carPage->EraseOnce();
        else if (active == m_carDataPage.get())
            m_carDataPage->EraseOnce();
    }
    if (auto* page = dynamic_cast<CPropsPage*>(active))
        page->LoadFromModel();
    SetEdited(false);
    if (::Layout* layout = GetLayout()) {
        // Starts from an empty bundle, so no value of a previously shown car or train remains.
        m_captured = PropsBundle();
        CaptureProps(*layout, m_captured);
    }
}

void CPropsSheet::OnSheetOK()
{
    // Without edits OK closes and pushes no task; a refused apply keeps the sheet open.
    if (m_edited && !ApplyNow())
        return;
    RememberActivePage();
    m_trainPage->StopPreview();
    EndDialog(IDOK);
}

void CPropsSheet::OnSheetCancel()
{
    RememberActivePage();
    m_trainPage->StopPreview();
    // The Layout page sets a chosen scale at once; a close without apply
    // sets it back.
    if (m_layoutPage->WasShown())
        m_layoutPage->OnCancel();
    EndDialog(IDCANCEL);
}

void CPropsSheet::OnApplyNow()
{
    ApplyNow();
}

// --- opening and following the model

CPropsSheet* FindLayoutPropertiesSheet(CKZMDoc* doc)
{
    // Only the document's first view is searched, and the sheet is recognised by its caption.
    CKZMView* view = doc ? doc->GetFirstView() : nullptr;
    ModelessMgr* mgr = view ? view->GetModelessMgr() : nullptr;
    return mgr ? dynamic_cast<CPropsSheet*>(mgr->FindSheet(kLayoutPropertiesCaption)) : nullptr;
}

CPropsSheet* OpenLayoutPropertiesSheet(CKZMDoc& doc, int page)
{
    CKZMView* view = doc.GetFirstView();
    ModelessMgr* mgr = view ? view->GetModelessMgr() : nullptr;
    if (!mgr)
        return nullptr;
    // An open sheet is reused, so the same layout does not get two sets of pending edits.
    if (CPropsSheet* open = FindLayoutPropertiesSheet(&doc)) {
        open->SetActivePage(page);
        open->Show(true);
        open->Raise();
        return open;
    }
    auto* sheet = dynamic_cast<CPropsSheet*>(mgr->OpenSheet(new CPropsSheet(doc, view->GetFrame(), page)));
    if (sheet)
        sheet->Show(true);
    return sheet;
}

void RefreshLayoutPropertiesSheet(CKZMDoc* doc, bool fromDocument)
{
    CPropsSheet* sheet = FindLayoutPropertiesSheet(doc);
    if (!sheet)
        return;
    // A call from the document goes on even with edits pending, and Refresh then tries to apply
    // them.
    if (!fromDocument && (!sheet->IsShown() || sheet->IsEdited()))
        return;
    sheet->Refresh(fromDocument);
}

void OnPropsTaskApplied(CKZMDoc& doc, const CPropsTask& task)
{
    const PropsBundle& a = task.GetBefore();
    const PropsBundle& b = task.GetAfter();
    ::Layout& layout = doc.GetLayout();
    // The tests work the same in both directions and the new values are read from the layout, so
    // it does not matter which of the two bundles was just applied.
    if (a.layout.name != b.layout.name)
        doc.UpdateTitle();
    if (a.train.def_cars != b.train.def_cars) {
        CString name;
        ResolveLayoutDefaultCollection(name, layout, nullptr, true);
    }
    if (a.layout.backgroundPath.CompareNoCase(b.layout.backgroundPath) != 0)
        doc.LoadBackgroundImage(layout.GetBackgroundName());
}
