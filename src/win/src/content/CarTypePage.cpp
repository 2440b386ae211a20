// The editor's car type page: one type at a time, moving between types,
// adding and deleting them, and its name, class, AAR code and size.
#include "content/CarCollSheet.h"

#include <cmath>

#include <wx/choice.h>
#include <wx/textctrl.h>

#include "content/CarClassifDlg.h"
#include "foundation/FileUtil.h"
#include "foundation/Filename.h"
#include "foundation/ModelServices.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "kit/RemoveDeleteDlg.h"
#include "scenery/CarImage.h"
#include "trains/AarCodes.h"
#include "trains/CarKinds.h"
#include "trains/LoadManager.h"

namespace {

// Validate compares against this text without regard to case and counts it as a missing name, so a
// new entry stays faulty until it is given a name of its own.
constexpr const char* kNewTypeName = "<new type name>";

// Without a table of AAR codes this returns a shared empty list, so callers can take the size and
// index by it without testing for null. The reference stays valid because the empty list is
// static.
const std::vector<AarTypeRow>& CarPageAarRows()
{
    static const std::vector<AarTypeRow> none;
    const AARTypesMgrEx* table = GetAarTypesManager();
    return table ? table->Rows() : none;
}

// The text without its first parenthesised tag.
CString WithoutAarTag(const CString& aar)
{
    const int open = aar.Find('(');
    if (open < 0)
        return aar;
    // A tag that is never closed runs to the end of the text: "XM,(ST" gives "XM,", as "XM,(ST)"
    // does. The comma before the tag stays and is trimmed by OnTagBoxes.
    const int close = aar.Find(')', open);
    CString rest = aar.Left(open);
    if (close >= 0)
        rest += aar.Mid(close + 1);
    return rest;
}

// Returns what stands between the first pair of parentheses: for "XM,(ST)" open is 3 and close is
// 6, so two characters from position 4 give "ST". Without a closing parenthesis the rest of the
// text is taken.
CString AarTagOf(const CString& aar)
{
    const int open = aar.Find('(');
    if (open < 0)
        return CString();
    const int close = aar.Find(')', open);
    return close < 0 ? aar.Mid(open + 1) : aar.Mid(open + 1, close - open - 1);
}

bool IsNamedPicture(const CString& path)
{
    return !path.IsEmpty() && IsExistingFile(ToInternalSeparators(path));
}

} // namespace

// The index of the first class list entry that is not an AAR row. With 50 rows, "Other" is 50 and
// "AAR Types List..." is 51; in a load collection "Load" is 0 and the list command is 1.
// FillClassList has to append its entries in this order.
int CCarPage::FirstFixedClass() const
{
    return m_owner.IsLoadCollection() ? 0 : static_cast<int>(CarPageAarRows().size());
}

bool CCarPage::OnInitDialog()
{
    CResizablePropertyPage::OnInitDialog();
    m_resizer.AddItem(this, IDC_CT_NAME, ANCHOR_LEFT | ANCHOR_RIGHT);
    m_resizer.AddItem(this, IDC_CT_PANEL, ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_TOP | ANCHOR_BOTTOM);
    m_resizer.AddItem(this, IDC_CT_MESSAGE, ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_BOTTOM);
    m_resizer.ResizeOnSize(this);

    // The class list is long: GTK would open it with the chosen class over
    // the box and a screenful of blank menu above the first class; as one
    // column it drops down below the box instead.
    if (auto* classes = GetDlgItemAs<wxChoice>(IDC_CT_CLASS))
        classes->SetColumns(1);
    FillClassList();
    // A double click in the AAR code opens the table of codes to pick from,
    // as "AAR Types List..." of the class list does.
    if (wxWindow* aar = FindWindow(IDC_CT_AAR))
        aar->Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& event) {
            // Skip leaves the double click to the text box as well, and CallAfter puts off opening
            // the window until the mouse event has been dealt with.
            event.Skip();
            CallAfter([this] { OpenAarWindow(); });
        });
    const bool loads = m_owner.IsLoadCollection();
    for (int id : {IDC_CT_SHOW_LOAD, IDC_CT_SIZE_LABEL, IDC_CT_LENGTH, IDC_CT_X_LABEL, IDC_CT_WIDTH, IDC_CT_UNITS})
        ShowDlgItem(id, !loads);
    for (int id : {IDC_CT_STRETCHABLE, IDC_CT_LOAD_ON_TOP})
        ShowDlgItem(id, loads);

    // While m_filling is set the text handlers are not called, so text that the program puts in
    // under that flag is not taken for typing and does not mark the record as changed.
    const auto text = [this](int id, auto handler) {
        Bind(wxEVT_TEXT, [this, handler](wxCommandEvent&) { if (!m_filling) (this->*handler)(); }, id);
    };
    text(IDC_CT_NAME, &CCarPage::MarkChangedAndRefresh);
    text(IDC_CT_AAR, &CCarPage::OnAarTyped);
    text(IDC_CT_LENGTH, &CCarPage::OnLengthTyped);
    text(IDC_CT_WIDTH, &CCarPage::OnLengthTyped);
    text(IDC_CT_INDEX, &CCarPage::OnIndexTyped);
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnClassChanged(); }, IDC_CT_CLASS);
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnUnitsChanged(); }, IDC_CT_UNITS);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { AddType(); }, IDC_CT_ADD);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DeleteType(); }, IDC_CT_DELETE);
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnShowLoad(); }, IDC_CT_SHOW_LOAD);
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnTagBoxes(); }, IDC_CT_STRETCHABLE);
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnTagBoxes(); }, IDC_CT_LOAD_ON_TOP);
    // The up arrow moves towards the first type.
    BindArrows(IDC_CT_SPIN, [this](int step) { Navigate(step); });
    ShowCurrentType();
    return true;
}

// Coming back to a page with unstored edits must not reload the type, since ShowCurrentType would
// replace the typed fields with the stored ones; WriteControls only shows the members again. The
// unit is read anew in both cases because it lives in the settings.
bool CCarPage::OnSetActive()
{
    ActivateQuietly();
    m_units = GetSettings().GetInt(SettingNo::Units);
    if (!m_dirty)
        ShowCurrentType();
    else
        WriteControls();
    return true;
}

// There is no result to return here, so a commit the user declined is left in m_commitRefused.
void CCarPage::OnOK()
{
    m_commitRefused = !Commit();
}

void CCarPage::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, IDC_CT_NAME, m_name);
    DDX_CBIndex(dx, IDC_CT_CLASS, m_class);
    // Lengths are read in the unit they were shown in, before the unit box.
    for (auto [id, value] : {std::pair{IDC_CT_LENGTH, &m_length}, std::pair{IDC_CT_WIDTH, &m_width}}) {
        if (!dx.m_bSaveAndValidate) {
            SetDlgItemText(id, LengthToText(*value, m_units));
        } else if (m_lengthsTyped) {
            // The text shows the size rounded to the unit: a field left as
            // it was shown keeps the size itself.
            const CString text = GetDlgItemText(id);
            if (text != LengthToText(*value, m_units))
                TextToLength(text, m_units, *value);
        }
    }
    DDX_CBIndex(dx, IDC_CT_UNITS, m_units);
    // The count and the message only go out to the controls; they are not read back.
    if (!dx.m_bSaveAndValidate) {
        CString count;
        count.Format("of %d", Collection()->GetCount());
        SetDlgItemText(IDC_CT_COUNT, count);
        SetDlgItemText(IDC_CT_MESSAGE, m_message);
    }
    DDX_Text(dx, IDC_CT_AAR, m_aar);
    DDX_Text(dx, IDC_CT_INDEX, m_indexText);
    DDX_Check(dx, IDC_CT_SHOW_LOAD, m_showLoad);
    DDX_Check(dx, IDC_CT_STRETCHABLE, m_stretchable);
    DDX_Check(dx, IDC_CT_LOAD_ON_TOP, m_loadOnTop);
}

// The position of an entry is its meaning: OnClassChanged uses the selected index directly as an
// index into the AAR rows, so the rows come first and in table order.
void CCarPage::FillClassList()
{
    auto* list = GetDlgItemAs<wxChoice>(IDC_CT_CLASS);
    if (!list)
        return;
    m_filling = true;
    list->Clear();
    if (m_owner.IsLoadCollection()) {
        list->Append("Load");
    } else {
        for (const AarTypeRow& row : CarPageAarRows())
            list->Append(wxString::FromUTF8(row.classText.c_str()));
        list->Append(wxString::FromUTF8(LoadResString(40144, "Other").c_str()));
    }
    // This last entry is a command, not a class. Its index lies above FirstFixedClass, by which
    // OnClassChanged recognises it.
    list->Append(wxString::FromUTF8(LoadResString(40155, "AAR Types List...").c_str()));
    m_filling = false;
}

// Loads the page's fields from the type at m_current and drops whatever was typed but not stored,
// so callers that want to keep edits call Commit first. It leaves m_dirty and m_adding alone. With
// an empty collection nothing changes.
void CCarPage::ShowCurrentType()
{
    CarCollectionEx* c = Collection();
    if (!c || c->GetCount() == 0)
        return;
    // The test for an empty collection has to come first: with a count of 0 the upper bound would
    // be -1, below the lower one, which std::clamp does not allow.
    m_current = std::clamp(m_current, 0, c->GetCount() - 1);
    CartypeEx& t = c->GetTypes()[static_cast<size_t>(m_current)];
    m_indexText = IntToStr(m_current + 1);
    m_name = t.name;
    m_length = t.length;
    m_width = t.width;
    m_lengthsTyped = false;
    m_units = GetSettings().GetInt(SettingNo::Units);
    // The images page is switched to this type before SetAarText, because that ends in Refresh,
    // and Validate takes the picture paths from the images page once it is initialised.
    if (m_owner.GetImagePage().IsInitialised())
        m_owner.GetImagePage().ShowType();
    // The tag letters count in either case, so "(st)" ticks both boxes. They are worked out before
    // SetAarText, which writes the controls.
    const CString tag = AarTagOf(t.aar);
    m_stretchable = tag.Find('S') >= 0 || tag.Find('s') >= 0 ? 1 : 0;
    m_loadOnTop = tag.Find('T') >= 0 || tag.Find('t') >= 0 ? 1 : 0;
    SetAarText(t.aar);
    ShowInPanel();
}

// Puts a code in the page, in upper case, and chooses its class: the table row that matches, else
// "Other", or "Load" in a load collection. It does not mark the record as changed, since
// ShowCurrentType uses it for stored codes too; handlers of user input call MarkChanged
// themselves.
void CCarPage::SetAarText(const CString& text)
{
    m_aar = text;
    m_aar.MakeUpper();
    const int row = m_owner.IsLoadCollection() ? -1 : (GetAarTypesManager() ? GetAarTypesManager()->FindRow(m_aar) : -1);
    m_class = row >= 0 ? row : FirstFixedClass();
    // Refresh below sets the error text again if the record is still faulty. Any other message is
    // lost here, so a caller with something to say sets it afterwards, as AddType does.
    m_message.Empty();
    WriteControls();
    // Only a window that is already showing follows the code; a hidden one is not brought up by
    // typing.
    if (CCarClassifDlg* window = CCarCollSheet::GetAarWindow(); window && window->IsShown())
        window->SelectCode(m_aar);
    Refresh();
}

// The page and the collection are both told of the change, while m_dirty stands for unstored edits
// of the type on show: Commit stores the fields only when it is set.
void CCarPage::MarkChanged()
{
    SetModified(true);
    m_owner.SetCollModified();
    m_dirty = true;
}

void CCarPage::MarkChangedAndRefresh()
{
    MarkChanged();
    Refresh();
}

void CCarPage::OnAarTyped()
{
    UpdateData(true);
    SetAarText(m_aar);
    // The code has been written back in upper case, so the insertion point is put at the end for
    // typing to go on from there.
    if (auto* edit = GetDlgItemAs<wxTextCtrl>(IDC_CT_AAR))
        edit->SetInsertionPointEnd();
    MarkChanged();
}

void CCarPage::OnLengthTyped()
{
    // This has to be set before UpdateData: DoDataExchange skips both size fields on reading while
    // it is false.
    m_lengthsTyped = true;
    UpdateData(true);
    MarkChangedAndRefresh();
}

// The box counts from 1 and the collection from 0, so typing 3 goes to index 2. Zero and negative
// numbers are ignored, and one that is too high ends at the last type in GoToIndex.
void CCarPage::OnIndexTyped()
{
    const int typed = GetDlgItemInt(IDC_CT_INDEX);
    if (typed > 0)
        GoToIndex(typed - 1);
}

// UpdateData reads the size texts in the old unit and only then takes the new one into m_units.
// WriteControls then shows the same sizes converted, so changing the unit does not by itself mark
// the type as changed.
void CCarPage::OnUnitsChanged()
{
    UpdateData(true);
    GetSettings().SetInt(SettingNo::Units, m_units);
    WriteControls();
}

void CCarPage::OnShowLoad()
{
    UpdateData(true);
    CLoadPage& loadPage = m_owner.GetLoadPage();
    loadPage.m_showLoad = m_showLoad;
    if (m_owner.GetImagePage().IsInitialised())
        m_owner.GetImagePage().ShowType();
    Refresh();
}

// Returns the faults joined by commas, for instance "no name, no AAR code", or an empty text when
// there are none. It judges the members, not the controls, so UpdateData must have run before.
CString CCarPage::Validate() const
{
    StringVector faults;
    if (m_name.IsEmpty() || m_name.CompareNoCase(kNewTypeName) == 0)
        faults.push_back(LoadResString(40178, "no name"));
    if (m_aar.IsEmpty())
        faults.push_back(LoadResString(40179, "no AAR code"));
    if (!m_owner.IsLoadCollection()) {
        const CartypeEx* t = CurrentType();
        CImagePage& images = m_owner.GetImagePage();
        // Once the images page is initialised its paths count, not those stored in the type, so
        // the check agrees with what that page holds.
        const CString side = images.IsInitialised() ? images.m_sidePath : (t ? t->GetSideImage().path : CString());
        const CString top = images.IsInitialised() ? images.m_topPath : (t ? t->GetTopImage().path : CString());
        if (side.IsEmpty())
            faults.push_back(LoadResString(40181, "no side image"));
        else if (!IsNamedPicture(side))
            faults.push_back(LoadResString(40182, "invalid side image"));
        if (top.IsEmpty())
            faults.push_back(LoadResString(40183, "no top image"));
        else if (!IsNamedPicture(top))
            faults.push_back(LoadResString(40184, "invalid top image"));
    }
    CString joined;
    for (const CString& f : faults) {
        if (!joined.IsEmpty())
            joined += ", ";
        joined += f;
    }
    return joined;
}

// Reads the controls, checks the record and sets the message and the enabled state of the controls
// to match. Handlers call it after a change, and Commit after storing.
void CCarPage::Refresh()
{
    // In the middle of a fill, UpdateData would read half-written controls back into the members.
    if (m_filling)
        return;
    UpdateData(true);
    const CString faults = Validate();
    // A new entry is bound to be incomplete, so its faults are not shown as an error. An older
    // error text is cleared when it no longer applies, while other messages, such as the one
    // AddType sets, stay.
    if (!m_adding && !faults.IsEmpty())
        m_message = LoadResString(40186, "ERROR! ") + faults;
    else if (StrStartsWith(m_message, LoadResString(40185, "ERROR"), true))
        m_message.Empty();
    SetDlgItemText(IDC_CT_MESSAGE, m_message);
    // A new entry that still has faults keeps the user on it: moving on and OK are disabled until
    // it is complete or is dropped with the Delete button, which reads "Cancel" meanwhile.
    const bool locked = m_adding && !faults.IsEmpty();
    EnableDlgItem(IDC_CT_SPIN, !locked);
    EnableDlgItem(IDC_CT_INDEX, !locked);
    m_owner.EnableDlgItem(IDOK, !locked);
    EnableDlgItem(IDC_CT_ADD, !m_adding);
    SetDlgItemText(IDC_CT_DELETE, m_adding ? LoadResString(40302, "Cancel") : LoadResString(40303, "Delete"));
    if (m_owner.IsLoadCollection())
        for (int id : {IDC_CT_LENGTH, IDC_CT_WIDTH, IDC_CT_UNITS})
            EnableDlgItem(id, false);
    // This asks the type in the collection, not the fields being typed, which reach it only
    // through StoreFields.
    const CartypeEx* t = CurrentType();
    const bool loads = !m_owner.IsLoadCollection() && t && t->CanCarryLoads();
    EnableDlgItem(IDC_CT_SHOW_LOAD, loads);
    m_owner.ShowLoadPage(loads);
    ShowInPanel();
}

// Stores the typed fields if there are any and ends the adding of a new entry. It returns false
// only when the user answers one of the two questions with anything but yes; then the type is
// untouched and m_dirty stays set, so callers must stay on this type.
bool CCarPage::Commit()
{
    CartypeEx* t = CurrentType();
    if (m_dirty && t) {
        UpdateData(true);
        const CString faults = Validate();
        if (!faults.IsEmpty()) {
            CString list = "Error(s): " + faults;
            CString text;
            text.Format((LoadResString(40171, "This record is faulty:\n\n%s\n\n") +
                         LoadResString(40172, "Are you sure you want to continue?\n\n") +
                         LoadResString(40173, "Click YES to proceed with the record as is, NO to cancel and continue editing."))
                            .c_str(),
                        list.c_str());
            if (AppMessageBox(text, MB_YESNO | MB_ICONWARNING | MB_DONT_ASK_AGAIN, 0, "FaultyRecOnCommit", nullptr,
                              "Error in data record") != IDYES)
                return false;
        }
        // A change of case alone, such as "Boxcar" to "BOXCAR", is stored without a question.
        if (m_name.CompareNoCase(t->name) != 0) {
            const CString text =
                LoadResString(40174, "Warning: changing the name of a car type may cause breakage in layouts and car collections. ") +
                LoadResString(40175, "Are you sure you want to do this?");
            if (AppMessageBox(text, MB_YESNO | MB_ICONWARNING | MB_DONT_ASK_AGAIN, 0, "NameBeingChanged", nullptr,
                              "Name Change Warning") != IDYES)
                return false;
        }
        StoreFields();
        if (GetSettings().GetInt(SettingNo::OtherSounds) == 1)
            GetModelServices().PlayNamedSound("IDR_REGISTER_WAVE");
        m_dirty = false;
        m_owner.SetCollModified();
    }
    m_adding = false;
    Refresh();
    return true;
}

void CCarPage::StoreFields()
{
    CartypeEx* t = CurrentType();
    if (!t)
        return;
    t->name = m_name;
    // Sizes are stored as whole numbers cut towards zero: 705.8 becomes 705.
    t->length = static_cast<int32_t>(std::trunc(m_length));
    t->width = static_cast<int32_t>(std::trunc(m_width));
    t->aar = m_aar;
}

// Edits are committed before the range is checked, so a step beyond the first or last type still
// stores them. With three types, a step of 1 from index 2 gives 3 and the page stays where it is.
void CCarPage::Navigate(int step)
{
    if (!Commit())
        return;
    const int count = Collection()->GetCount();
    const int next = m_current + step;
    if (next < 0 || next >= count)
        return;
    m_current = next;
    ShowCurrentType();
    if (m_owner.GetLoadPage().IsInitialised() && m_owner.HasLoadPage())
        m_owner.GetLoadPage().ShowType();
}

void CCarPage::GoToIndex(int index)
{
    const int count = Collection()->GetCount();
    if (count == 0 || !Commit())
        return;
    // With five types, an index of 8 becomes 4, the last one.
    const int target = std::clamp(index, 0, count - 1);
    if (target == m_current)
        return;
    m_current = target;
    ShowCurrentType();
}

// The new type goes into the collection at once, before it is filled in, and Cancel takes it out
// again through DeleteType. The starting sizes are handed by reference to GetCarKindDefaults,
// which can replace them.
void CCarPage::AddType()
{
    CarCollectionEx* c = Collection();
    int length = 700, width = 140;
    COLORREF outline = 0, fill = 0;
    GetCarKindDefaults(0, length, width, outline, fill);
    CartypeEx type(c);
    type.name = kNewTypeName;
    type.length = length;
    type.width = width;
    m_current = c->InsertCartype(type, m_current);
    c->AdoptTypes();
    // Set before ShowCurrentType, whose Refresh would otherwise report the empty fields as errors
    // instead of locking the page to the new entry.
    m_adding = true;
    MarkChanged();
    ShowCurrentType();
    m_message = LoadResString(40190, "NEW ENTRY: fill fields here and on Images tab.");
    SetDlgItemText(IDC_CT_MESSAGE, m_message);
    if (auto* name = GetDlgItemAs<wxTextCtrl>(IDC_CT_NAME)) {
        name->SetFocus();
        name->SelectAll();
    }
}

void CCarPage::DeleteType()
{
    CarCollectionEx* c = Collection();
    if (m_current < 0 || m_current >= c->GetCount())
        return;
    // During adding this is the Cancel button, so the entry goes without a question and without
    // touching picture files.
    if (m_adding) {
        c->RemoveCartype(m_current, false);
    } else {
        CartypeEx& t = c->GetTypes()[static_cast<size_t>(m_current)];
        CString question;
        question.Format("Delete %s '%s'?", m_owner.IsLoadCollection() ? LoadResString(40291, "Load").c_str() : "car type",
                        t.name.c_str());
        if (AppMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        const CString top = ToInternalSeparators(t.GetTopImage().path);
        const bool genericTop = top.CompareNoCase(ToInternalSeparators(GetGenericTopImagePath())) == 0 ||
                                top.CompareNoCase(ToInternalSeparators(GetGenericLoadImagePath())) == 0;
        // For a load whose top picture is a generic one or is missing, the dialog is told to keep
        // the files, since a generic picture does not belong to this load alone.
        const bool keepFiles = m_owner.IsLoadCollection() && (genericTop || t.GetTopImage().missing);
        CRemoveDeleteDlg ask(t.name, t.GetSideImage().path, t.GetTopImage().path, keepFiles, this);
        const int answer = ask.DoModal();
        if (answer != CRemoveDeleteDlg::IDREMOVE && answer != CRemoveDeleteDlg::IDDELETE)
            return;
        // The files go only once OK has saved a collection without the type:
        // Cancel brings the type back with its pictures.
        if (answer == CRemoveDeleteDlg::IDDELETE)
            m_owner.AddDeletedImageFiles(c->GetImageFiles(m_current));
        // The image files had to be collected before this: afterwards m_current stands for the
        // next type, or for none.
        c->RemoveCartype(m_current, false);
    }
    c->AdoptTypes();
    // Removing the last of three types moves from index 2 to 1. Removing the only one leaves -1,
    // for which ShowCurrentType does nothing and a further delete returns at the top.
    if (m_current >= c->GetCount())
        m_current = c->GetCount() - 1;
    m_adding = false;
    MarkChanged();
    // The type now shown has no edits of its own.
    m_dirty = false;
    ShowCurrentType();
}

// Rebuilds the tag from the two boxes and leaves the rest of the code alone. "XM" with both boxes
// ticked becomes "XM,(ST)"; with both cleared again the tag is cut, leaving "XM,", and the loop
// below trims that to "XM". An empty code gets the tag without a comma.
void CCarPage::OnTagBoxes()
{
    UpdateData(true);
    CString aar = WithoutAarTag(m_aar);
    CString tag;
    if (m_stretchable)
        tag += "S";
    if (m_loadOnTop)
        tag += "T";
    if (!tag.IsEmpty()) {
        if (!aar.IsEmpty() && !StrEndsWith(aar, ","))
            aar += ",";
        aar += "(" + tag + ")";
    }
    while (StrEndsWith(aar, ","))
        aar = aar.Left(aar.GetLength() - 1);
    if (aar != m_aar) {
        m_aar = aar;
        WriteControls();
    }
    Refresh();
    MarkChanged();
}

void CCarPage::OnClassChanged()
{
    UpdateData(true);
    const int first = FirstFixedClass();
    if (m_class > first) {
        OpenAarWindow();
        // The list command is not a class, so the unchanged code is set again to put the box back
        // on the class that belongs to it. The window does not hold up the program, so this runs
        // while it is open.
        SetAarText(m_aar);
        return;
    }
    const std::vector<AarTypeRow>& rows = CarPageAarRows();
    // "Other", "Load" and no selection at all clear the code, for the user to type one; a row of
    // the table gives its own code.
    const CString aar = m_class == first || m_class < 0 || m_class >= static_cast<int>(rows.size())
                            ? CString()
                            : rows[static_cast<size_t>(m_class)].code;
    SetAarText(aar);
    MarkChanged();
    Refresh();
}

// The table of codes is created on first need. One window serves all callers through CCarCollSheet
// and is reused when it exists.
void CCarPage::OpenAarWindow()
{
    AARTypesMgrEx* table = GetAarTypesManager();
    if (!table && CreateAarTypesManager())
        table = GetAarTypesManager();
    if (!table || table->Rows().empty()) {
        AppMessageBox(LoadResString(40191, "Unable to load AAR definitions file"), MB_OK | MB_ICONERROR);
        return;
    }
    CCarClassifDlg* window = CCarCollSheet::GetAarWindow();
    if (!window) {
        window = new CCarClassifDlg(this, CString());
        if (!window->CreateModeless()) {
            // The window has not been handed to CCarCollSheet yet, so it is deleted here.
            delete window;
            return;
        }
        CCarCollSheet::SetAarWindow(window);
    }
    window->Show();
    window->Raise();
    if (!m_aar.IsEmpty())
        window->SelectCode(m_aar);
}
