// The small dialogs that ask for a track or junction by number or label:
// the track highlight (the Highlight Track command) and the junction
// picker (Script Central), which is the same dialog with its list only.
// The layout check (template 387) is made through the document's
// services.
#pragma once

#include <set>

#include "CString.h"
#include "kit/FontableDialog.h"

class Tracks;
class wxComboBox;

inline constexpr int IDD_TRACK_HILITE = 343;
inline constexpr int IDD_JXN_PICKER = 1517;
inline constexpr int IDD_TRACK_FIXER = 387;

// Ids of the dialogs' controls.
enum : int {
    IDC_HILITE_TRACK = 1142,
    IDC_HILITE_JXN = 1143,
    IDC_HILITE_COMBO = 1144,
    IDC_HILITE_ZOOM = 1216,
    IDC_HILITE_SELECT = 1217,
    IDC_HILITE_SWITCHABLES = 1218,
};

// A track or junction to highlight, by number or by label. The list holds
// the numbers of the chosen kind right-aligned in four places, so that
// sorting them as text sorts them by number. The text and the kind are
// kept for the next dialog of either class.
class CTrackHiliteDlg : public CPositionedDialog {
public:
    // The text given is replaced by the one the last dialog kept; the
    // check boxes start from their settings.
    CTrackHiliteDlg(Tracks& tracks, const CString& text, wxWindow* parent,
                    int templateId = IDD_TRACK_HILITE);
    // Keeps the kind and the text for the next dialog.
    ~CTrackHiliteDlg() override;

    CString GetPositionKey() const override { return "TrackHighlight_Dialog"; }
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

    bool WantsJunctions() const { return m_kind == 1; }
    // A text that is wholly a number gives its integer value; any other
    // every object of the chosen kind whose label equals it, ignoring case.
    std::set<int> GetMatchingNumbers() const;

    CString m_text;
    int m_kind = 0; // 0 tracks, 1 junctions
    bool m_zoom = true;
    bool m_select = true;
    bool m_switchablesOnly = false;

protected:
    // Lists the numbers of the chosen kind and selects the first that
    // begins with the text; the text stays in the edit field otherwise.
    void FillList();
    // "Switchables only" applies to junctions only.
    void UpdateEnabling();
    // An entry picked from the list gives its text; the edit field's text
    // otherwise.
    void ExchangeComboText(CDataExchange& dx);

    wxComboBox* m_combo = nullptr;
    Tracks& m_tracks;
};

// A junction by number or label; each number picked from the list is
// highlighted in the active layout at once.
class CJxnPickerDlg : public CTrackHiliteDlg {
public:
    // A junction number above 0 is the starting text.
    CJxnPickerDlg(Tracks& tracks, int jxn, wxWindow* parent, int templateId = IDD_JXN_PICKER);

    CString GetPositionKey() const override { return "JxnPicker_Dialog"; }
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

    // The number typed or picked, else that of the junction carrying the
    // label typed; 0 when none does.
    void GetPickedObject(bool& track, int& number) const;

private:
    void OnPicked();
};
