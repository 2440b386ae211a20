// "Car Order": one goods order of an industry — whether it ships or
// receives, the load, the AAR code of the carrying car and the routing
// (staging, via-in and via-out tracks). The dialog edits a record its
// caller owns and writes it back on OK; no command opens it yet.
#pragma once

#include <functional>
#include <vector>

#include <wx/combobox.h>

#include "CString.h"
#include "kit/DlgItemResizer.h"
#include "kit/FontableDialog.h"

class CLoadCombo;
class Layout;
class wxComboBox;

struct IndustryLoadInfo {
    CString station;
    CString tracks; // shown only
    int32_t ship = 1; // nonzero ship, 0 receive
    CString load;
    CString carrierAar;
    CString staging;
    CString viaIn;
    CString viaOut;
};

// A combo box of the layout's track labels.
class CTrackLabelCombo {
public:
    explicit CTrackLabelCombo(wxComboBox* box = nullptr) : m_box(box) {}
    void Attach(wxComboBox* box) { m_box = box; }
    // The layout's distinct track labels in track-list order replace the
    // labels and the box's entries (the typed text stays).
    void FillFromLocations(const Layout& layout);
    const std::vector<CString>& GetLabels() const { return m_labels; }

private:
    wxComboBox* m_box;
    std::vector<CString> m_labels;
};

// The box holds the texts in order, and only them.
void FillComboFromList(const std::vector<CString>& texts, wxComboBox& box);
// The layout's local load names, "---" and "Load Chooser...".
void FillLoadNameCombo(Layout* layout, wxComboBox& box);
// The AAR codes of the layout's loadable cars and, for a class text, the
// codes of that class, each once in ascending order ignoring case; then
// "---" and "AAR Chooser...".
void FillCarrierAarCombo(Layout* layout, wxComboBox& box, const CString& classText);

class CIndustryLoadDlg : public CPositionedDialog {
public:
    enum : int {
        IDD = 1008,
        IDC_SHIP = 1745,
        IDC_RECEIVE = 1198,
        IDC_LOAD = 1401,
        IDC_AAR = 1402,
        IDC_STAGING = 1403,
        IDC_VIA_IN = 1404,
        IDC_VIA_OUT = 1405,
        IDC_GOODS = 1338,
        IDC_ROUTING = 1741,
        IDC_HEADING = 1340,
        IDC_NOTE = 1245,
        IDC_MIN_SIZE = 1627,
    };
    // Answers the chosen AAR codes for the current text; false when cancelled.
    using AarPicker = std::function<bool(const CString& current, std::vector<CString>& codes)>;

    CIndustryLoadDlg(::Layout* layout, IndustryLoadInfo& info, wxWindow* parent);

    CString GetPositionKey() const override { return "IndustryLoad_Dialog"; }
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;

    // The usage note shown while the box of that id is dropped down.
    static CString NoteForBox(int id);
    void OnBoxDropDown(int id);
    void OnAarSelected();
    const CString& GetNote() const { return m_note; }

    // Tests put their own AAR chooser in place of the real one.
    void SetAarPicker(AarPicker picker) { m_aarPicker = std::move(picker); }

private:
    ::Layout* m_layout;
    CDlgItemResizer m_resizer;
    IndustryLoadInfo& m_info;
    CString m_station;
    CString m_load;
    CString m_aar;
    CString m_staging;
    CString m_viaIn;
    CString m_viaOut;
    CTrackLabelCombo m_stagingBox;
    CTrackLabelCombo m_viaInBox;
    CTrackLabelCombo m_viaOutBox;
    CString m_note;
    CString m_heading;
    int m_direction;
    AarPicker m_aarPicker;
};
