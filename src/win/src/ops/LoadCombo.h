// A combo box that shows and edits the load of one car or car type: it
// offers "<none>", "Load Chooser..." and the loads allowed for the AAR
// code, keeps a typed name, and tells its parent each time the load
// changes. A car or type that carries no load shows "unloadable" in a
// disabled box.
#pragma once

#include <functional>
#include <vector>

#include <wx/combobox.h>

#include "CString.h"

class Car;
class CartypeEx;

// The load of a load combo changed; sent to the combo's parent with the
// combo's id, GetClientData() the combo's load text (a const CString*,
// empty for none).
inline constexpr int WM_LOAD_CHANGED = 0x801C;
wxDECLARE_EVENT(VM_EVT_LOAD_CHANGED, wxCommandEvent);

inline constexpr char kUnloadableText[] = "unloadable";

class CLoadCombo : public wxComboBox {
public:
    // Answers the load picked in the load chooser, empty when cancelled.
    using LoadPicker = std::function<CString(const CString& current, wxWindow* parent)>;

    CLoadCombo();
    CLoadCombo(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, long style = wxCB_DROPDOWN);

    // Stores the state (the list is fetched again when the code changed)
    // and enables the box only for a loadable car; answers the display text.
    CString SetState(bool loadable, const CString& aar, const CString& load);
    // No car: the empty text, nothing changed. The override, when not
    // empty, stands for the car's or type's own AAR code.
    CString SetFromCar(const Car* car, const CString& aarOverride = CString());
    CString SetFromCartype(CartypeEx& type, const CString& aarOverride = CString());

    // "unloadable", "<none>" or the load.
    CString GetDisplayText() const;
    // The entries for the state: "unloadable" alone, or "<none>", the
    // chooser and the loads for the code, the load's entry selected.
    void RefillList();
    // Makes the text the load (the chooser's answer for its entry, none for
    // "<none>"), shows it selected and tells the parent. A cancelled
    // chooser changes and tells nothing.
    void ApplyText(const CString& text);

    bool IsLoadable() const { return m_loadable; }
    const CString& GetAar() const { return m_aar; }
    const CString& GetLoad() const { return m_load; }
    const std::vector<CString>& GetChoices() const { return m_choices; }

    // Tests put their own chooser in place of the real one.
    void SetLoadPicker(LoadPicker picker) { m_picker = std::move(picker); }

    void OnDropDown();
    void OnSelChange();
    void OnKillFocus();

private:
    void BindHandlers();
    void NotifyParent();

    bool m_loadable = false;
    CString m_aar;
    CString m_load;
    std::vector<CString> m_choices;
    LoadPicker m_picker;

    wxDECLARE_DYNAMIC_CLASS(CLoadCombo);
};
