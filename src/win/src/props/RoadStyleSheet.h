// The modal "Layout Road Styles" sheet: its four pages (track line, roadbed,
// ties, rails) edit one road style at a time of a private copy of the
// active layout's styles, with a straight sample track in a preview. OK
// writes the copy back as one "Road Style Change" undo step; Cancel drops
// it. Two actions reach the layout at once and stay after Cancel: deleting
// a style (its tracks go back to style 0) and selecting by style.
#pragma once

#include <memory>

#include "CString.h"
#include "Geometry.h"
#include "kit/ResizableSheet.h"
#include "scenery/RoadStyle.h"

class CKZMDoc;
class CTrkStyleSheetEx;
class Layout;
class Track;
class Tracks;
class wxDC;

inline constexpr int IDD_LINE_TRK_PAGE = 902;
inline constexpr int IDD_RAILS_TRK_PAGE = 903;
inline constexpr int IDD_RBED_TRK_PAGE = 904;
inline constexpr int IDD_TIES_TRK_PAGE = 905;

enum : int {
    IDC_TRKSTYLE_SHOW = 1335,
    IDC_TRKSTYLE_COLOR = 1242,
    IDC_TRKSTYLE_PREVIEW = 1241,
    IDC_TRKSTYLE_UNITS = 1030,
    IDC_TRKSTYLE_PREV = 1644,
    IDC_TRKSTYLE_NEXT = 1243,
    IDC_TRKSTYLE_NAME = 1103,
    IDC_TRKSTYLE_COUNTER = 1185,
    IDC_TRKSTYLE_NUMBER = 1155,
    IDC_TRKSTYLE_OPTIONS = 1291,
    IDC_TRKSTYLE_WEIGHT = 1625,
    IDC_TRKSTYLE_WEIGHTSPIN = 1626,
    IDC_TRKSTYLE_RAILSPACING = 1629,
    IDC_TRKSTYLE_SOLID = 1225,
    IDC_TRKSTYLE_BITMAP = 1219,
    IDC_TRKSTYLE_BITMAPNAME = 1600,
    IDC_TRKSTYLE_PICKBITMAP = 1606,
    IDC_TRKSTYLE_RBEDWIDTH = 1215,
    IDC_TRKSTYLE_TIELENGTH = 1216,
    IDC_TRKSTYLE_TIEWIDTH = 1217,
    IDC_TRKSTYLE_TIESPACING = 1628,
};

// The commands of the options menu ("V").
enum : int {
    ID_ROADSTYLE_COPY = 33700,
    ID_ROADSTYLE_PASTE = 33701,
    ID_ROADSTYLE_SELECT = 33702,
    ID_ROADSTYLE_CREATE = 33703,
    ID_ROADSTYLE_DELETE = 33704,
    ID_ROADSTYLE_DEFAULT = 33705,
    ID_ROADSTYLE_FACTORY = 33706,
};

// The base of the four pages: the style navigation, the options button,
// the colour button, the show box and the preview.
class CTrkStylePage : public CResizablePropertyPage {
public:
    CTrkStylePage(CTrkStyleSheetEx& sheet, int templateId);

    // ' ' for the base; the letter LoadStyleIntoPages names the page by.
    virtual char GetPageLetter() const { return ' '; }
    virtual CString GetPageName() const { return CString(); }
    // Reads the controls into the current style, marks the sheet modified
    // and refreshes the page; nothing while the page has no window.
    virtual void CommitPage();
    virtual bool HasUnitsCombo() const { return false; }
    virtual bool HasColorButton() const { return true; }
    virtual bool HasStyleNavigation() const { return true; }
    // The preview, the show box, the navigation buttons and the counter.
    virtual void RefreshPage();
    // Collects the pages into the current style and moves to the index,
    // kept within the list.
    void GoToStyle(int index);
    // The weight moved by the step, kept within 1 and 8.
    void StepWeight(double& weight, int step);

    // The page's members take the style's fields, or give theirs to it.
    virtual void LoadFields(const RoadStyle& style) = 0;
    virtual void StoreFields(RoadStyle& style) const = 0;
    // Fills the controls from the members.
    void LoadControls();

    bool OnInitDialog() override;
    bool OnSetActive() override;
    void DoDataExchange(CDataExchange& dx) override;

    CTrkStyleSheetEx& GetStyleSheet() const { return m_owner; }

    int show = 0;
    COLORREF color = 0;
    int units = 0;       // the display unit (setting Units)
    bool edited = false; // a length field was left: read the lengths back
    CString numberText;
    CString nameText;
    CString counterText;

protected:
    bool IsLoading() const { return m_loading; }
    // A length field that commits when left and marks the sheet modified
    // while typed in.
    void BindLengthField(int id, bool commitOnly = false);
    // The up-down 1626 steps the page's weight member.
    void BindWeightUpDown(double& weight);
    // The weight up-down shows the weight, within its range 1 to 8.
    void ShowWeightOnSpin(double weight);
    // The layout the lengths are shown at the scale of; null without one.
    const ::Layout* LengthLayout() const;

private:
    void OnShowClicked();
    void OnColorClicked();
    void OnUnitsChosen();
    void OnNameChanged();
    void OnOptions();
    void OnPreviewPaint();

    CTrkStyleSheetEx& m_owner;
    bool m_loading = false;
};

class CLineTrkPage : public CTrkStylePage {
public:
    explicit CLineTrkPage(CTrkStyleSheetEx& sheet) : CTrkStylePage(sheet, IDD_LINE_TRK_PAGE) {}
    char GetPageLetter() const override { return 'G'; }
    CString GetPageName() const override { return "Trackline"; }
    void LoadFields(const RoadStyle& style) override;
    void StoreFields(RoadStyle& style) const override;
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

    double weight = 0;
};

class CRailsTrkPage : public CTrkStylePage {
public:
    explicit CRailsTrkPage(CTrkStyleSheetEx& sheet) : CTrkStylePage(sheet, IDD_RAILS_TRK_PAGE) {}
    char GetPageLetter() const override { return 'R'; }
    CString GetPageName() const override { return "Rails"; }
    bool HasUnitsCombo() const override { return true; }
    void LoadFields(const RoadStyle& style) override;
    void StoreFields(RoadStyle& style) const override;
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

    double weight = 0;
    double spacing = 0;
};

class CRbedTrkPage : public CTrkStylePage {
public:
    explicit CRbedTrkPage(CTrkStyleSheetEx& sheet) : CTrkStylePage(sheet, IDD_RBED_TRK_PAGE) {}
    char GetPageLetter() const override { return 'B'; }
    CString GetPageName() const override { return "Roadbed"; }
    void LoadFields(const RoadStyle& style) override;
    void StoreFields(RoadStyle& style) const override;
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

    int kindIndex = 0; // 0 solid, 1 bitmap
    CString bitmap;    // as shown
    double width = 0;

private:
    void OnPickBitmap();
};

class CTiesTrkPage : public CTrkStylePage {
public:
    explicit CTiesTrkPage(CTrkStyleSheetEx& sheet) : CTrkStylePage(sheet, IDD_TIES_TRK_PAGE) {}
    char GetPageLetter() const override { return 'T'; }
    CString GetPageName() const override { return "Ties"; }
    bool HasUnitsCombo() const override { return true; }
    void LoadFields(const RoadStyle& style) override;
    void StoreFields(RoadStyle& style) const override;
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

    double length = 0;
    double width = 0;
    double spacing = 0;
};

class CTrkStyleSheetEx : public CResizablePropertySheet {
public:
    // The layout argument is not used: the sheet edits the active
    // document's layout.
    CTrkStyleSheetEx(wxWindow* parent, ::Layout* layout);
    ~CTrkStyleSheetEx() override;

    CString GetPositionKey() const override { return "Track_Style"; }
    // Makes the window for a modal run (RunModal).
    bool CreateModal(wxWindow* parent) { return MakeWindow(parent, true); }
    bool OnInitDialog() override;

    // The working style at the current index; an index out of range
    // becomes 0.
    RoadStyle* GetCurrentStyle();
    RoadStyleMgr* GetWorkingStyles();
    int GetCurrentIndex() const { return m_currentIndex; }
    // Callers may preset it before the run and read it after OK.
    void SetCurrentIndex(int index) { m_currentIndex = index; }
    void SelectStyle(int index);
    // Letter ' ' loads all pages, else the page of that letter.
    void LoadStyleIntoPages(const RoadStyle& style, char letter);
    void CollectPagesIntoStyle(RoadStyle& style);
    void SetModified(bool modified);
    bool IsModified() const { return m_modified; }
    // Pushes "Road Style Change" when the working list differs.
    void CommitStyles();
    // With on, a first style that shows none of rails, ties and roadbed
    // shows all three; without, they go off again if that was done.
    void ForceFirstStyleVisible(RoadStyleMgr& styles, bool on);

    ::Layout* GetTargetLayout() const { return m_target; }
    Track* GetSampleTrack() const { return m_sample; }
    const RoadStyle& GetNewDefault() const { return m_newDefault; }
    CTrkStylePage* GetStylePage(int index) const;

    // The options menu at the screen point, owned by the page.
    void ShowOptionsMenu(CTrkStylePage& page, const wxPoint& screen);
    // Its commands; each works on the current style.
    void RunStyleCommand(CTrkStylePage& page, int command);

protected:
    void OnSheetOK() override;
    void OnSheetCancel() override;

private:
    void CreateNewStyle(CTrkStylePage& page);
    void DeleteCurrentStyle(CTrkStylePage& page);
    void PasteIntoCurrentStyle(CTrkStylePage& page);
    void SelectByCurrentStyle();
    void MakeCurrentStyleDefault(CTrkStylePage& page);
    void SetCurrentToFactory(CTrkStylePage& page);
    void RememberPage();

    std::unique_ptr<CLineTrkPage> m_line;
    std::unique_ptr<CRbedTrkPage> m_roadbed;
    std::unique_ptr<CTiesTrkPage> m_ties;
    std::unique_ptr<CRailsTrkPage> m_rails;
    CKZMDoc* m_doc = nullptr;
    ::Layout* m_target = nullptr;
    std::unique_ptr<::Layout> m_working;
    Track* m_sample = nullptr;
    int m_currentIndex = 0;
    bool m_modified = false;
    RoadStyle m_newDefault;
    bool m_forcedVisible = false;
};

// One straight track from (0, 0) to (500, 0) in the container.
Track* MakeSampleTrack(Tracks& tracks);
// The track's end moves so that it fills the rectangle at 400 layout
// units of height.
void FitSampleTrack(Track& track, const CRect& rect);
// Draws the track's container into the rectangle, 400 layout units high,
// with the layers the track's style shows.
void DrawSampleTrack(wxDC& dc, Track& track, const CRect& rect);

// A bitmap inside the Scenery folder is shown relative to it; any other
// path as it is.
CString RoadBitmapToShownName(const CString& path);
// A shown name back to its full path under the data folder's Scenery
// folder; full paths and empty names stay.
CString RoadBitmapToFullPath(const CString& name);

// The sheet on the active document, ready for a modal run; null without
// its templates.
CTrkStyleSheetEx* MakeRoadStylesSheet(wxWindow* owner);
