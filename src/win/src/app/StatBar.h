// The main frame's status bar: a message pane, and on the right the zoom of
// the active layout view as a screen-to-model ratio ("1:100", "2:1") with a
// slider over steps built for the layout's scale and size. Any part of the
// program may show a message in the message pane in place of its text; the
// zoom label and slider stay in view beside it.
#pragma once

#include <cstddef>
#include <vector>

#include <wx/statusbr.h>
#include <wx/timer.h>

#include "CString.h"

class wxFrame;
class wxPanel;
class wxSlider;
class CKZMView;
class Layout;

// The slider's steps in order, coarsest first: a positive entry n is 1:n,
// a negative entry -n is n:1.
inline constexpr int ZoomRatioTable[30] = {
    50000, 25000, 10000, 5000, 2500, 1000, 500, 250, 100, 75, 50, 40, 30, 25, 20,
    17,    15,    12,    10,   9,    8,    7,   6,   5,   4,  3,  2,  1,  -2, -4};

// A ratio of screen length to model length; one of the parts is 1.
struct ZoomStep {
    double screenPart = 1.0;
    double modelPart = 1.0;

    // The step of a table entry.
    static ZoomStep FromRatio(int entry);
    // "%d:%d", each part rounded half away from zero.
    CString GetLabel() const;
    // Layout units one screen pixel covers at this step.
    double UnitsPerPixel(int scaleIndex, double pixelsPerInch) const;
    double UnitsPerPixel(const Layout& layout, double pixelsPerInch) const;
};

// 0 when a is within 4 percent of b, else 1 when a >= b and -1 when a < b.
int CompareScale(double a, double b);

class ZoomStepList {
public:
    // The steps the bar starts with: 1:100 down to 2:1.
    void InitDefault();
    // The steps at which the layout is at least 200 pixels wide, up to the
    // first at which 600 layout units would take more than 1200 pixels
    // (both at 96 pixels per inch).
    void Rebuild(int layoutWidth, int scaleIndex);
    void Rebuild(const Layout& layout);
    // The first step within 4 percent of unitsPerPixel or finer than it;
    // size() when every step is coarser.
    size_t FindStep(double unitsPerPixel, int scaleIndex, double pixelsPerInch) const;

    size_t size() const { return m_steps.size(); }
    bool empty() const { return m_steps.empty(); }
    const ZoomStep& operator[](size_t i) const { return m_steps[i]; }

private:
    std::vector<ZoomStep> m_steps;
};

class CStatBar : public wxStatusBar {
public:
    // Element ids; the slider's is also the command it reports changes with.
    enum : int {
        ID_ZOOM_SLIDER = 1541,
        ID_MESSAGE_PANE = 1542,
        ID_ZOOM_LABEL = 1543,
    };
    enum : int { kMessageField = 0, kZoomLabelField = 1, kZoomSliderField = 2 };
    // The zoom buttons repeat after the first delay, then at the period.
    static constexpr int kRepeatDelayMs = 600;
    static constexpr int kRepeatPeriodMs = 120;

    CStatBar();
    ~CStatBar() override;

    // Makes the frame's status bar (replacing one it has) and points
    // theStatBar at it; null when the window cannot be made.
    static CStatBar* CreateBar(wxFrame* parent);

    // Shows the text in the message pane in place of the pane's own text;
    // an empty text brings that back. The pane and flag are not used.
    bool ShowInformation(int pane, const CString& text, bool flag = false);
    // The same, painted at once for a long operation that holds the UI;
    // a text already painted there paints nothing (painting the bar paints
    // the whole frame).
    void ShowInformationNow(const CString& text);
    const CString& GetInformation() const { return m_information; }

    // Slider and zoom label follow the view's zoom (the active layout's
    // first view when null).
    void UpdateZoomSlider(CKZMView* view);
    // Zooms the active layout to the slider's step.
    void OnZoomSlider();

    // The horizontal pixels per inch the slider computes with.
    int GetPixelsPerInch() const;
    // 96 is taken as 100; any other value stands.
    static int AdjustPixelsPerInch(int ppi);

    const ZoomStepList& GetZoomSteps() const { return m_zoomSteps; }
    wxSlider* GetZoomSlider() const { return m_slider; }
    // The zoom-out (first) and zoom-in buttons; null before creation.
    wxWindow* GetZoomButton(bool zoomIn) const { return zoomIn ? m_zoomIn : m_zoomOut; }
    // The timer of a held zoom button.
    wxTimer& GetRepeatTimer() { return m_repeatTimer; }

private:
    class ZoomButton;
    friend class ZoomButton;

    void CreateElements();
    void PlaceZoomControls();
    void SetSliderRange();
    // One slider step toward the finer (+1) or coarser (-1) end, then the zoom.
    void StepZoom(int direction);
    void StartRepeat(int direction);
    void StopRepeat();

    void OnSize(wxSizeEvent& event);
    void DrawFieldText(wxDC& dc, const wxRect& rect, int field, int textHeight) override;
    void DoUpdateStatusText(int field) override;
    void OnSliderEvent(wxCommandEvent& event);
    void OnRepeatTimer(wxTimerEvent& event);

    ZoomStepList m_zoomSteps;
    CString m_information;
    // The message field was painted since its text last changed.
    bool m_informationPainted = false;
    // A text set while the whole bar is about to be painted waits for that.
    bool m_paintHeld = false;
    wxPanel* m_zoomPanel = nullptr;
    wxSlider* m_slider = nullptr;
    wxWindow* m_zoomOut = nullptr;
    wxWindow* m_zoomIn = nullptr;
    wxTimer m_repeatTimer;
    int m_repeatDirection = 0;
};

// The main frame's status bar; null while there is none.
extern CStatBar* theStatBar;

// Any part's status message across the bar, painted at once when now;
// nothing while there is no bar.
void ShowOnStatusBar(const CString& text, bool now);
