/*
 * Keeps the zoom slider, its label and the active layout view in step, and draws passing messages
 * over the first field's own text. A zoom change in the view comes in through UpdateZoomSlider,
 * which rebuilds the steps for the layout and moves the slider. In the other direction the slider,
 * or a held zoom button through StepZoom, ends in OnZoomSlider, which sets the view's zoom. Both
 * directions share m_zoomSteps, whose indexes are the slider's positions. Because painting the bar
 * paints the whole frame, the code skips or combines paints where it can.
 */
#include "app/StatBar.h"

#include <algorithm>
#include <cmath>

#include <wx/control.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/slider.h>

#include "app/KZMApp.h"
#include "doc/KZMDoc.h"
#include "kit/WindowPaint.h"
#include "track/Layout.h"
#include "track/LayoutUnits.h"
#include "view/KZMView.h"

CStatBar* theStatBar = nullptr;

namespace {

// The steps are always built as on a 96 pixels-per-inch screen.
constexpr double kBuildPixelsPerInch = 96.0;
// Narrower layouts than this (in pixels) leave a step out.
constexpr double kMinLayoutPixels = 200.0;
// A step stops the list when this many layout units take more pixels than...
constexpr double kProbeUnits = 600.0;
// ...this.
constexpr double kMaxProbePixels = 1200.0;
constexpr int kSliderWidth = 100;
constexpr int kButtonSize = 16;

// Null without an application object or an active document; both zoom directions then do nothing.
CKZMDoc* ActiveLayoutDoc()
{
    CKZMApp* app = GetKZMApp();
    return app ? app->GetActiveDoc() : nullptr;
}

} // namespace

// --- ZoomStep

ZoomStep ZoomStep::FromRatio(int entry)
{
    // The part not set keeps its default of 1: entry 100 becomes 1:100 and entry -2 becomes 2:1.
    // An entry of 0 would give 0 units per pixel, by which Rebuild divides, so the table must not
    // hold one.
    ZoomStep step;
    if (entry >= 0)
        step.modelPart = entry;
    else
        step.screenPart = -static_cast<double>(entry);
    return step;
}

CString ZoomStep::GetLabel() const
{
    CString text;
    text.Format("%d:%d", static_cast<int>(std::lround(screenPart)),
                static_cast<int>(std::lround(modelPart)));
    return text;
}

double ZoomStep::UnitsPerPixel(int scaleIndex, double pixelsPerInch) const
{
    const double unitsPerModelInch = ModelFeetToRRU(1.0, scaleIndex) / 12.0;
    // One screen inch covers modelPart / screenPart inches of model, shared among its pixels. At
    // 100 pixels per inch, 1:10 gives a tenth of a model inch per pixel and 2:1 gives 0.005.
    return unitsPerModelInch * modelPart / screenPart / pixelsPerInch;
}

double ZoomStep::UnitsPerPixel(const Layout& layout, double pixelsPerInch) const
{
    return UnitsPerPixel(layout.GetScale(), pixelsPerInch);
}

int CompareScale(double a, double b)
{
    // The tolerance lets a zoom that was rounded to float still match its step. Neighbouring table
    // entries differ by at least 11 percent (10 to 9), so one zoom cannot match two of them.
    // Against 100, 103 counts as equal, 105 as greater and 95 as less; b must not be 0.
    if (std::fabs(a / b - 1.0) < 0.04)
        return 0;
    return a >= b ? 1 : -1;
}

// --- ZoomStepList

void ZoomStepList::InitDefault()
{
    // Needs no layout, so the slider has a range before one is open: 21 of the 30 table entries
    // pass.
    m_steps.clear();
    for (int entry : ZoomRatioTable)
        if (entry <= 100 && entry >= -2)
            m_steps.push_back(ZoomStep::FromRatio(entry));
}

void ZoomStepList::Rebuild(int layoutWidth, int scaleIndex)
{
    m_steps.clear();
    for (int entry : ZoomRatioTable) {
        const ZoomStep step = ZoomStep::FromRatio(entry);
        const double upp = step.UnitsPerPixel(scaleIndex, kBuildPixelsPerInch);
        // Units per pixel fall along the table, so the steps that are too coarse come first and
        // are skipped, while the first one that is too fine ends the list. A layout 1000 units
        // wide keeps the steps from 5 down to 0.5 units per pixel; one narrower than 100 units
        // keeps none.
        if (layoutWidth / upp < kMinLayoutPixels)
            continue;
        if (kProbeUnits / upp > kMaxProbePixels)
            break;
        m_steps.push_back(step);
    }
}

void ZoomStepList::Rebuild(const Layout& layout)
{
    Rebuild(layout.GetWidth(), layout.GetScale());
}

size_t ZoomStepList::FindStep(double unitsPerPixel, int scaleIndex, double pixelsPerInch) const
{
    // Relies on the coarsest-first order. A zoom between two steps takes the finer one: 1:18 lies
    // more than 4 percent from both 1:20 and 1:17 and gives 1:17. A zoom coarser than the whole
    // list gives step 0.
    for (size_t i = 0; i < m_steps.size(); ++i)
        if (CompareScale(m_steps[i].UnitsPerPixel(scaleIndex, pixelsPerInch), unitsPerPixel) <= 0)
            return i;
    return m_steps.size();
}

// --- the zoom buttons

// A small "-" or "+" beside the slider that steps it while held.
class CStatBar::ZoomButton : public wxWindow {
public:
    ZoomButton(wxWindow* parent, CStatBar& bar, bool zoomIn)
        : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(kButtonSize, kButtonSize)),
          m_bar(bar), m_zoomIn(zoomIn)
    {
        SetToolTip(zoomIn ? "Zoom In" : "Zoom Out");
        Bind(wxEVT_PAINT, &ZoomButton::OnPaint, this);
        Bind(wxEVT_LEFT_DOWN, &ZoomButton::OnLeftDown, this);
        Bind(wxEVT_LEFT_UP, &ZoomButton::OnLeftUp, this);
        // Once the capture is lost the button may not see the release, so the repeat has to end
        // here. The capture is already gone and must not be released again.
        Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { m_bar.StopRepeat(); });
    }

private:
    void OnPaint(wxPaintEvent&)
    {
        wxPaintDC dc(this);
        const wxSize size = GetClientSize();
        const int cx = size.x / 2;
        const int cy = size.y / 2;
        // A 16-pixel button gets arms of 5 pixels. DrawLine leaves out its end point, hence the +
        // 1 at the far ends.
        const int arm = std::max(2, std::min(size.x, size.y) / 2 - 3);
        dc.SetPen(wxPen(GetForegroundColour(), 2));
        dc.DrawLine(cx - arm, cy, cx + arm + 1, cy);
        if (m_zoomIn)
            dc.DrawLine(cx, cy - arm, cx, cy + arm + 1);
    }
    void OnLeftDown(wxMouseEvent&)
    {
        // The capture brings the release to this button even when the mouse has left it; without
        // it the repeat could run on.
        if (!HasCapture())
            CaptureMouse();
        m_bar.StartRepeat(m_zoomIn ? 1 : -1);
    }
    void OnLeftUp(wxMouseEvent&)
    {
        if (HasCapture())
            ReleaseMouse();
        m_bar.StopRepeat();
    }

    CStatBar& m_bar;
    const bool m_zoomIn;
};

// --- CStatBar

CStatBar::CStatBar() : m_repeatTimer(this)
{
    m_zoomSteps.InitDefault();
}

CStatBar::~CStatBar()
{
    m_repeatTimer.Stop();
    // Cleared only when it points here, so the end of one bar does not drop another that is in
    // use.
    if (theStatBar == this)
        theStatBar = nullptr;
}

CStatBar* CStatBar::CreateBar(wxFrame* parent)
{
    if (!parent)
        return nullptr;
    auto* bar = new CStatBar;
    // The window is made in this second step; on failure the frame's existing bar and theStatBar
    // stay untouched.
    if (!bar->Create(parent, wxID_ANY, wxSTB_DEFAULT_STYLE)) {
        delete bar;
        return nullptr;
    }
    bar->CreateElements();
    // A frame shows one status bar; one it made itself would stay behind ours.
    if (wxStatusBar* old = parent->GetStatusBar(); old && old != bar) {
        // Detached first, so the frame does not keep a pointer to a destroyed window.
        parent->SetStatusBar(nullptr);
        old->Destroy();
    }
    parent->SetStatusBar(bar);
    theStatBar = bar;
    return bar;
}

void CStatBar::CreateElements()
{
    m_zoomPanel = new wxPanel(this, wxID_ANY);
    m_zoomPanel->SetName("Zoom Slider");
    const int steps = static_cast<int>(m_zoomSteps.size());
    m_zoomOut = new ZoomButton(m_zoomPanel, *this, false);
    // With the 21 starting steps the range is 0 to 20 and the slider starts at 10, which is 1:10.
    m_slider = new wxSlider(m_zoomPanel, ID_ZOOM_SLIDER, steps / 2, 0, std::max(1, steps - 1),
                            wxDefaultPosition, wxSize(kSliderWidth, -1), wxSL_HORIZONTAL);
    m_slider->SetPageSize(1);
    m_zoomIn = new ZoomButton(m_zoomPanel, *this, true);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_zoomOut, 0, wxALIGN_CENTER_VERTICAL);
    row->Add(m_slider, 0, wxALIGN_CENTER_VERTICAL);
    row->Add(m_zoomIn, 0, wxALIGN_CENTER_VERTICAL);
    // The panel must have its final size here, as the field widths and the bar's height are worked
    // out from it.
    m_zoomPanel->SetSizerAndFit(row);

    const wxSize panel = m_zoomPanel->GetSize();
    const int labelWidth = GetTextExtent("1:50000").x + 2 * GetBorderX() + 8;
    // The -1 gives the message field whatever width the two fixed fields leave; the label field is
    // sized for the longest label in the table.
    const int widths[3] = {-1, labelWidth, panel.x + 2 * GetBorderX() + 4};
    SetFieldsCount(3, widths);
    SetMinHeight(panel.y + 2 * GetBorderY());

    Bind(wxEVT_SIZE, &CStatBar::OnSize, this);
    // The slider is a child of the panel, but its command events travel up to the bar.
    Bind(wxEVT_SLIDER, &CStatBar::OnSliderEvent, this, ID_ZOOM_SLIDER);
    Bind(wxEVT_TIMER, &CStatBar::OnRepeatTimer, this, m_repeatTimer.GetId());
    PlaceZoomControls();
}

void CStatBar::PlaceZoomControls()
{
    if (!m_zoomPanel)
        return;
    // The panel is a plain child window laid over the field, so it has to be centred again
    // whenever the field moves or changes size.
    wxRect field;
    if (!GetFieldRect(kZoomSliderField, field))
        return;
    const wxSize panel = m_zoomPanel->GetSize();
    m_zoomPanel->Move(field.x + (field.width - panel.x) / 2,
                      field.y + (field.height - panel.y) / 2);
}

void CStatBar::OnSize(wxSizeEvent& event)
{
    PlaceZoomControls();
    // Skipped so that wxStatusBar also handles the new size.
    event.Skip();
}

// --- information across the bar

bool CStatBar::ShowInformation(int /*pane*/, const CString& text, bool /*flag*/)
{
    if (text == m_information)
        return true;
    m_information = text;
    // Stays false until DrawFieldText draws the field; ShowInformationNow uses it to tell a shown
    // text from one still waiting.
    m_informationPainted = false;
    // Only the message field shows it: the zoom label and slider stay usable.
    wxRect field;
    if (GetFieldRect(kMessageField, field))
        RefreshRect(field);
    else
        Refresh();
    return true;
}

void CStatBar::ShowInformationNow(const CString& text)
{
    // A text that was set but not yet painted passes this test: ShowInformation then changes
    // nothing, and PaintNow is still called.
    if (text == m_information && m_informationPainted)
        return;
    ShowInformation(0, text, false);
    PaintNow(*this);
}

void CStatBar::DrawFieldText(wxDC& dc, const wxRect& rect, int field, int textHeight)
{
    // Set for an empty message too, so clearing it twice through ShowInformationNow does not paint
    // twice.
    if (field == kMessageField)
        m_informationPainted = true;
    if (field != kMessageField || m_information.IsEmpty()) {
        wxStatusBar::DrawFieldText(dc, rect, field, textHeight);
        return;
    }
    // In place of the field's own text, which comes back when the message goes.
    constexpr int kMargin = 2;
    wxDCClipper clip(dc, rect);
    const wxString text =
        wxControl::Ellipsize(wxString::FromUTF8(m_information.c_str()), dc, wxELLIPSIZE_END,
                             std::max(0, rect.width - 2 * kMargin));
    dc.DrawText(text, rect.x + kMargin, rect.y + (rect.height - textHeight) / 2);
}

void ShowOnStatusBar(const CString& text, bool now)
{
    if (!theStatBar)
        return;
    if (now)
        theStatBar->ShowInformationNow(text);
    else
        theStatBar->ShowInformation(0, text, false);
}

// --- zoom

int CStatBar::AdjustPixelsPerInch(int ppi)
{
    return ppi == 96 ? 100 : ppi;
}

int CStatBar::GetPixelsPerInch() const
{
    // FindStep and OnZoomSlider must use the same value. 100 against 96 is a difference of 4.2
    // percent, just beyond CompareScale's tolerance, so a step applied with one would not be found
    // again with the other.
    wxClientDC dc(const_cast<CStatBar*>(this));
    return AdjustPixelsPerInch(dc.GetPPI().x);
}

void CStatBar::SetSliderRange()
{
    const int steps = static_cast<int>(m_zoomSteps.size());
    // A slider needs two ends; with fewer than two steps there is nothing to choose.
    m_slider->SetRange(0, std::max(1, steps - 1));
    m_slider->Enable(steps > 1);
}

void CStatBar::UpdateZoomSlider(CKZMView* view)
{
    if (!m_slider)
        return;
    if (!view) {
        CKZMDoc* doc = ActiveLayoutDoc();
        view = doc ? doc->GetFirstView() : nullptr;
        if (!view)
            return;
    }
    const ::Layout* layout = view->GetLayout(); // wxWindow has a Layout() of its own
    const float zoom = view->GetZoomFactor();
    // Written as a negation so that a zoom that is not a number is turned away as well as zero and
    // below.
    if (!layout || !(zoom > 0.0f))
        return;
    // The zoom is pixels per layout unit and the steps count units per pixel: a zoom of 0.5 is 2
    // units per pixel.
    const double x = 1.0 / zoom;
    // Read before SetSliderRange changes them, so that a changed range alone still leads to a
    // repaint.
    const int oldMax = m_slider->GetMax();
    const bool oldEnabled = m_slider->IsEnabled();
    m_zoomSteps.Rebuild(*layout);
    SetSliderRange();
    const size_t i = m_zoomSteps.FindStep(x, layout->GetScale(), GetPixelsPerInch());
    // An empty list also leaves here, as FindStep then gives 0, which equals size().
    if (i >= m_zoomSteps.size())
        return; // finer than the finest step: left as it was
    const wxString label = wxString::FromUTF8(m_zoomSteps[i].GetLabel().c_str());
    // Already showing it (a refresh at the same zoom): the bar is not painted
    // again, as its paint takes the whole frame, the layout's view with it.
    if (m_slider->GetValue() == static_cast<int>(i) && m_slider->GetMax() == oldMax &&
        m_slider->IsEnabled() == oldEnabled && GetStatusText(kZoomLabelField) == label)
        return;
    m_slider->SetValue(static_cast<int>(i));
    m_slider->Refresh();
    // The label would paint the bar, and the frame with it, on its own
    // first: the bar is painted once, below, label and slider together.
    m_paintHeld = true;
    // This calls DoUpdateStatusText before it returns; with m_paintHeld set, that only marks the
    // field for painting.
    SetStatusText(label, kZoomLabelField);
    m_paintHeld = false;
    PlaceZoomControls();
    Refresh();
    PaintNow(*this);
}

void CStatBar::DoUpdateStatusText(int field)
{
    // The toolkit's bar paints a new text at once, and with it the whole
    // frame: not while a layout's tab just added is unsized.
    if (!m_paintHeld && CanPaintNow(*this)) {
        wxStatusBar::DoUpdateStatusText(field);
        return;
    }
    wxRect rect;
    if (GetFieldRect(field, rect))
        RefreshRect(rect);
    else
        Refresh();
}

void CStatBar::OnZoomSlider()
{
    if (!m_slider)
        return;
    const int p = m_slider->GetValue();
    // The slider keeps a range of 0 to 1 even with fewer than two steps, so its value can lie
    // beyond the list.
    if (p < 0 || static_cast<size_t>(p) >= m_zoomSteps.size())
        return;
    CKZMDoc* doc = ActiveLayoutDoc();
    CKZMView* view = doc ? doc->GetFirstView() : nullptr;
    if (!view)
        return;
    const double u =
        m_zoomSteps[static_cast<size_t>(p)].UnitsPerPixel(doc->GetLayout(), GetPixelsPerInch());
    // Taken before SetZoom, which changes what is visible; the old centre is then put back in the
    // middle.
    const CRect visible = view->GetVisibleRect();
    const CPoint centre((visible.left + visible.right) / 2, (visible.top + visible.bottom) / 2);
    view->SetZoom(static_cast<float>(1.0 / u));
    view->CenterOnLogicalPoint(centre);
}

void CStatBar::OnSliderEvent(wxCommandEvent&)
{
    OnZoomSlider();
}

void CStatBar::StepZoom(int direction)
{
    if (!m_slider)
        return;
    const int p =
        std::clamp(m_slider->GetValue() + direction, m_slider->GetMin(), m_slider->GetMax());
    if (p == m_slider->GetValue())
        return;
    // Setting the value sends no slider event, so OnZoomSlider is called directly, and after it
    // because it reads the value back.
    m_slider->SetValue(p);
    OnZoomSlider();
}

void CStatBar::StartRepeat(int direction)
{
    // The first step comes at once. A button held for a second steps at 0, 600, 720, 840 and 960
    // ms, until an end of the slider is reached.
    m_repeatDirection = direction;
    StepZoom(direction);
    m_repeatTimer.Start(kRepeatDelayMs, wxTIMER_ONE_SHOT);
}

void CStatBar::StopRepeat()
{
    m_repeatTimer.Stop();
    // The zero makes a timer event that still arrives after the stop do nothing.
    m_repeatDirection = 0;
}

void CStatBar::OnRepeatTimer(wxTimerEvent&)
{
    if (m_repeatDirection == 0) {
        m_repeatTimer.Stop();
        return;
    }
    // The first delay is over: from now on the shorter period.
    if (m_repeatTimer.IsOneShot() || !m_repeatTimer.IsRunning())
        m_repeatTimer.Start(kRepeatPeriodMs, wxTIMER_CONTINUOUS);
    StepZoom(m_repeatDirection);
}
