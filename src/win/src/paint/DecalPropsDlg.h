// The kind of one Paint Shop decal and what goes with it: the picture file
// of an image decal, the text and font of a text box, the colour of a
// coloured one. OK writes the results straight into the decal; its place,
// lock and flip are not edited here.
#pragma once

#include "CString.h"
#include "kit/DlgItemResizer.h"
#include "kit/FontableDialog.h"
#include "scenery/Decal.h"

class CColorButton;

inline constexpr int IDD_DECAL_PROPS = 970;

// The combo's nine kinds, in order.
int DecalKindFromComboIndex(int index);
// -1 for a kind not in the combo.
int ComboIndexFromDecalKind(int kind);
// "?" for a kind not in the combo.
CString DecalKindComboName(int kind);
// Empty for a kind not in the combo.
CString DecalKindDescription(int kind);
// The data folder's "Decals" folder, with a trailing separator.
CString DecalsFolder();
CString RelativeToDecalsFolder(const CString& path);
CString AbsoluteFromDecalsFolder(const CString& text);

class CDecalPropsDlg : public CPositionedDialog {
public:
    // owner: the Paint Shop or its car panel.
    CDecalPropsDlg(Decal& decal, wxWindow* owner);

    CString GetPositionKey() const override { return "DecalProps_Dialog"; }
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;

    void LoadControls(const Decal& decal);
    void UpdateControls();
    void OnKindChanged();
    void OnBrowse();
    void OnColour();
    void StoreInto(Decal& target);
    // The Paint Shop's current target colour; the unset colour without one.
    COLORREF OwnerTargetColour() const;

    Decal working;
    int kindIndex = 0;
    CString descriptionText;
    CString fileText;
    CString fontText;

private:
    Decal* m_target;
    wxWindow* m_owner;
    CDlgItemResizer m_resizer;
    CColorButton* m_colorButton = nullptr;
    int m_previousIndex = 0;
};
