/*
 * Turns the text of the box into a load and the load back into text, from three stored values:
 * whether loads are possible, the AAR code and the load itself. The setters store these and answer
 * the text to show without filling the list, which happens when it drops down. A pick from the
 * list and a loss of focus both end in ApplyText, which settles the new load, selects it in the
 * box and sends the event to the parent.
 */
#include "ops/LoadCombo.h"

#include "content/ContentPickers.h"
#include "foundation/AppStrings.h"
#include "kit/WxText.h"
#include "track/Layout.h"
#include "trains/Car.h"
#include "trains/CartypeEx.h"
#include "trains/LoadManager.h"

wxDEFINE_EVENT(VM_EVT_LOAD_CHANGED, wxCommandEvent);
wxIMPLEMENT_DYNAMIC_CLASS(CLoadCombo, wxComboBox);

// Templates make the box through the default constructor and the base's
// Create, so the handlers are bound here.
CLoadCombo::CLoadCombo()
{
    BindHandlers();
}

CLoadCombo::CLoadCombo(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    BindHandlers();
    wxComboBox::Create(parent, id, wxString(), pos, size, 0, nullptr, style);
}

// Each handler calls Skip first so that wxWidgets goes on with its own handling; focus events in
// particular need this.
void CLoadCombo::BindHandlers()
{
    Bind(wxEVT_COMBOBOX_DROPDOWN, [this](wxCommandEvent& event) {
        event.Skip();
        OnDropDown();
    });
    Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& event) {
        event.Skip();
        OnSelChange();
    });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        OnKillFocus();
    });
}

CString CLoadCombo::SetState(bool loadable, const CString& aar, const CString& load)
{
    m_loadable = loadable;
    m_load = load;
    // A code that differs only in case counts as the same: the fetched choices and the old
    // spelling stay.
    if (aar.CompareNoCase(m_aar) != 0) {
        m_aar = aar;
        m_choices.clear();
    }
    Enable(m_loadable);
    return GetDisplayText();
}

CString CLoadCombo::SetFromCar(const Car* car, const CString& aarOverride)
{
    if (!car)
        return CString();
    return SetState(car->IsLoadable(), aarOverride.IsEmpty() ? car->GetAarCode() : aarOverride,
                    car->GetLoadName());
}

CString CLoadCombo::SetFromCartype(CartypeEx& type, const CString& aarOverride)
{
    const bool loadable = type.CanCarryLoads();
    return SetState(loadable, aarOverride.IsEmpty() ? type.aar : aarOverride, type.GetLoad());
}

CString CLoadCombo::GetDisplayText() const
{
    if (!m_loadable)
        return kUnloadableText;
    return m_load.IsEmpty() ? CString(AppStrings::NoneEntryText) : m_load;
}

void CLoadCombo::RefillList()
{
    Clear();
    if (!m_loadable) {
        Append(kUnloadableText);
        SetSelection(0);
        return;
    }
    Append(AppStrings::NoneEntryText);
    Append(kLoadChooserMenuItem);
    if (const LoadManager* loads = GetLoadManager())
        m_choices = loads->BuildLoadChoiceList(m_aar, false, true, GetCurrentLayout());
    for (const CString& choice : m_choices)
        Append(ToWx(choice));
    if (m_load.IsEmpty()) {
        SetSelection(0);
        return;
    }
    // The first entry that begins with the load is selected, ignoring case, so "gra" finds
    // "Grain". With no match nothing is selected here.
    const wxString prefix = ToWx(m_load).Lower();
    for (unsigned i = 0; i < GetCount(); ++i)
        if (GetString(i).Lower().StartsWith(prefix)) {
            SetSelection(static_cast<int>(i));
            return;
        }
}

void CLoadCombo::ApplyText(const CString& text)
{
    if (text.CompareNoCase(kLoadChooserMenuItem) == 0) {
        const CString picked = m_picker ? m_picker(m_load, GetParent()) : PickLoadName(m_load, GetParent());
        if (picked.IsEmpty()) {
            SetValue(ToWx(GetDisplayText()));
            return;
        }
        m_load = picked;
    } else if (text.CompareNoCase(AppStrings::NoneEntryText) == 0) {
        m_load.Empty();
    } else {
        m_load = text;
    }
    if (m_load.IsEmpty()) {
        if (GetCount() > 0)
            SetSelection(0);
        else
            SetValue(AppStrings::NoneEntryText);
    } else {
        // The search minds case, so a load spelled unlike its entry gets an entry of its own at
        // the top.
        int at = FindString(ToWx(m_load), true);
        if (at == wxNOT_FOUND) {
            Insert(ToWx(m_load), 0);
            at = 0;
        }
        SetSelection(at);
    }
    NotifyParent();
}

void CLoadCombo::NotifyParent()
{
    wxWindow* parent = GetParent();
    if (!parent)
        return;
    wxCommandEvent event(VM_EVT_LOAD_CHANGED, GetId());
    event.SetEventObject(this);
    // The pointer leads to the member itself. ProcessEvent runs the handlers before it returns,
    // and m_load already holds the new load by then.
    event.SetClientData(const_cast<CString*>(&m_load));
    parent->GetEventHandler()->ProcessEvent(event);
}

void CLoadCombo::OnDropDown()
{
    // Read before the refill, which empties the box and selects by m_load, not by what was typed.
    const CString text = FromWx(GetValue());
    RefillList();
    if (text.IsEmpty())
        return;
    for (const CString& choice : m_choices)
        if (choice.CompareNoCase(text) == 0)
            return;
    // A typed name survives the refill.
    if (FindString(ToWx(text), false) == wxNOT_FOUND) {
        Insert(ToWx(text), 0);
        SetSelection(0);
    }
}

void CLoadCombo::OnSelChange()
{
    int at = GetSelection();
    if (at == wxNOT_FOUND)
        return;
    CString text = FromWx(GetString(at));
    // Section lines of the chooser list stand for the entry after them; a
    // lone "---" is a plain entry of the Car Order's list.
    if (text.Left(2) == "--" && text != "---" && at + 1 < static_cast<int>(GetCount())) {
        // SetSelection sends no event, so OnSelChange is not entered again. A section line picked
        // at 4 becomes entry 5.
        SetSelection(++at);
        text = FromWx(GetString(at));
    }
    ApplyText(text);
}

void CLoadCombo::OnKillFocus()
{
    // The shown "<none>" is no new load.
    const CString text = FromWx(GetValue());
    // Leaving an untouched box tells the parent nothing. An emptied box with the load "Coal"
    // applies the empty text and so clears the load; with no load the empty text equals m_load and
    // is passed over.
    if (text != m_load && text != GetDisplayText())
        ApplyText(text);
}
