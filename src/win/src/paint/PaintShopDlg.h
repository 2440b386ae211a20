// The Paint Shop: repaints one car of the layout. It shows the car's
// factory picture of one view (side or top) in a large panel, keeps the
// view's colour changes and decals, previews them at once, keeps an undo
// history per view, and on Apply stores the result in the layout's car as
// that view's paint-job text through an undoable task of the document.
// The decal commands of its menus are in PaintShopDecals.cpp.
#pragma once

#include <vector>

#include "CString.h"
#include "kit/DlgItemResizer.h"
#include "kit/FontableDialog.h"
#include "scenery/PaintShop.h"
#include "trains/Car.h"

class CColorButton;
class CDecalPicker;
class CKZMDoc;
class CPSCarPanel;
class Layout;
class wxUpdateUIEvent;

inline constexpr int IDD_PAINT_SHOP = 963;

enum : int {
    IDC_PS_PANEL = 1695,
    IDC_PS_TARGET = 1643,
    IDC_PS_SWATCH = 1700,
    IDC_PS_SLIDER = 1702,
    IDC_PS_UP = 1286,
    IDC_PS_DOWN = 1287,
    IDC_PS_DROP_TRANSPARENT = 1335,
    IDC_PS_GRADIENT = 1336,
    IDC_PS_TOP = 1169,
    IDC_PS_SIDE = 1168,
    IDC_PS_SOURCE_TEXT = 1283,
    IDC_PS_TARGET_TEXT = 1284,
    IDC_PS_COUNTER = 1701,
    IDC_PS_SLIDER_TEXT = 1703,
    IDC_PS_TO_TEXT = 1705,
    IDC_PS_STATUS = 1285,
    IDC_PS_DESCRIPTION = 1288,
    IDC_PS_CHOOSER = 1642,
    IDC_PS_MIN_SIZE = 1631,
    IDC_PS_APPLY = 12321,
    IDC_PS_HELP = 9,
};

// The slider's 21 positions and the tolerances they stand for.
int SliderPosToTolerance(int pos);
int ToleranceToSliderPos(int tolerance);

// The paint-job texts of one view, newest last, with the current index.
class PaintHistory {
public:
    // Appends unless the text equals the newest entry (ignoring case);
    // what lies after the current index is cut first.
    void Record(const CString& text);
    void Clear();
    bool CanUndo() const { return index > 0; }
    bool CanRedo() const { return index >= 0 && index < static_cast<int>(texts.size()) - 1; }

    std::vector<CString> texts;
    int index = -1;
};

// The paint-job text without its colour changes and/or its decals.
CString StripPaintJobText(const CString& text, bool removeColours, bool removeDecals);

class CPaintShopDlg : public CModelessDialog {
public:
    // The car (null: none) is copied into the working copy.
    CPaintShopDlg(wxWindow* parent, const Car* car);
    ~CPaintShopDlg() override;

    CString GetPositionKey() const override { return "PaintShop_Dialog"; }
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    // Applies pending changes, then hides the window (it keeps its state).
    void OnOK() override;
    // Hides without applying.
    void OnCancel() override;
    // Asks about pending changes first; Cancel keeps the dialog open.
    void OnClose() override;

    void LoadCar(const Car& car);
    // The document's current car changed.
    void FollowCurrentCar();
    // Another car shown from the document command (no questions).
    void SetCar(const Car& car);
    virtual void ApplyChanges();
    CString GetPaintJobText();
    PaintJob BuildPaintJob();

    // --- editing
    void SelectEntry(int index);
    void StepEntry(int delta);
    void SwitchView();
    // The preview laid again; with mark the job is modified and recorded.
    void RefreshPaint(bool mark);
    void RefreshImage();
    void RecolorImage();
    void UpdateButtons();
    void UpdateStatusText();
    void ChangeTargetColor(COLORREF oldColour, COLORREF newColour);
    void SetGradient(bool on);
    // The slider was released at its current position.
    void SliderReleased();
    void SelectThisColor();
    void RecordSnapshot();
    void RestoreSnapshot(const CString& text);
    void Undo();
    void Redo();
    void RevertToFactory();
    // Called when the document's command shows the dialog.
    void ResetFlags();

    // --- decal commands (PaintShopDecals.cpp)
    void RunDecalCommand(int command);
    void UpdateDecalItem(wxUpdateUIEvent& event);
    // The clipboard text's payload: empty when it is neither "$DCL:" nor "$PJ:".
    static CString ClipboardPayload(const CString& text, bool* isDecal = nullptr);
    // A decal let go over the car from the decal chooser: transparent or
    // opaque as "Drop transparent" says; elsewhere nothing.
    void AddDecalFromChooser(const CString& file, const wxPoint& screenPoint);

    PaintHistory& GetHistory() { return view == 1 ? sideHistory : topHistory; }
    CPSCarPanel* GetPanel() const { return panel; }
    CColorButton* GetTargetButton() const { return targetButton; }
    const Car& GetWorkingCar() const { return car; }
    ::Layout* GetLayout() const { return layout; }
    // The open decal chooser; null when none.
    CDecalPicker* GetDecalPicker() const { return m_picker; }

    // The program-wide view a new Paint Shop opens with (1 Side, 0 Top).
    static int s_defaultView;

    Car car;
    ::Layout* layout = nullptr;
    ColourSlots colorMap;
    int currentEntry = -1;
    int modified = 0;
    int notApplied = 1;
    int dropTransparent = 0;
    int view = 1;
    int sliderPos = 0;
    int gradient = 0;
    CString sourceText, targetText, counterText, statusText, descriptionText, sliderText;
    PaintHistory sideHistory, topHistory;

private:
    void InitPaintJobFromImage(Car& target, bool top);
    void ApplyPaintJob(const PaintJob& job);
    void OnMenuCommand(wxCommandEvent& event);
    void OnUpdateItem(wxUpdateUIEvent& event);
    void CopyPanelImage();
    void SavePanelImage();
    ColourSlot* CurrentSlot();

    CDlgItemResizer resizer;
    CPSCarPanel* panel = nullptr;
    CColorButton* targetButton = nullptr;
    CColorButton* swatch = nullptr;
    COLORREF m_background = UnsetColour;
    CDecalPicker* m_picker = nullptr; // the open decal chooser, borrowed
};

// The active document's Paint Shop (template 963 in its first view's
// modeless windows); null when none.
CPaintShopDlg* FindPaintShop(CKZMDoc* doc);
