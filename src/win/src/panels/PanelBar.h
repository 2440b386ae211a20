// The Control Bar: a button strip on a wood texture (rocker, speed
// read-out, slider, uncouple, horn, load, car monitor, as ControlBarOpts
// chooses) beside the car strip of the train last handed to it, with a
// splitter between the two. Car types dropped on the strip join the
// selected train at the gap they were dropped in.
#pragma once

#include <memory>
#include <vector>

#include <wx/containr.h>
#include <wx/panel.h>

#include "CString.h"
#include "panels/BarModel.h"
#include "panels/CtlPanelMgr.h"

class CTBButton;
class CTrainBarCtrl;
class Train;

// Tab passes the keys on to the strip's buttons, one after the other.
class CTBPanelCtl : public wxNavigationEnabled<wxWindow> {
public:
    CTBPanelCtl(wxWindow* parent, wxWindowID id);
    void CreateButtons();
    void DestroyButtons();
    // -1 when no button has that name (ignoring case).
    int FindButton(const CString& name) const;
    CTBButton* GetButton(int index) const;
    CTBButton* FindButtonNamed(const CString& name) const;
    int GetButtonCount() const { return static_cast<int>(m_buttons.size()); }
    void LayoutButtons(const wxRect& rect);
    ButtonLayout ComputeLayout(const wxRect& rect) const;
    int GetRowCount() const { return m_rows; }
    void EnableTooltips(bool on);
    // The strip with its buttons drawn into the DC (the benchmark's repaint).
    void PaintStrip(wxDC& dc);

private:
    void AddButton(std::unique_ptr<CTBButton> button);
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnRightDown(wxMouseEvent& event);

    std::vector<CTBButton*> m_buttons; // children: the window owns them
    int m_rows = 0;
};

class CPanelBar : public wxPanel, public IPanelBar {
public:
    explicit CPanelBar(wxWindow* parent, wxWindowID id = wxID_ANY);
    ~CPanelBar() override;

    // --- IPanelBar
    void SetTrain(Train* train) override;
    int Refresh(int flags) override;
    void RedrawSlider() override;
    void InvalidateStrip() override;
    using wxPanel::Refresh;

    bool HasButtonNamed(const CString& name) const;
    CString GetCaptionText() const;
    // Commands 33517..33525 of the "Show Buttons" menu.
    void OnShowButtonCommand(int command);
    // Whether the command is the bar's; its check mark.
    bool OnUpdateButtonCommand(int command, bool& checked) const;
    void LoadBarOptions();
    void SaveBarOptions();

    CTBPanelCtl* GetStrip() const { return m_strip; }
    CTrainBarCtrl* GetTrainStrip() const { return m_train; }
    int GetSplitterX() const;
    // The layout again for the current size and splitter place.
    void LayoutBar();
    // A splitter drag to the client x.
    void DragSplitterTo(int x);

    // The drop of a car type text over the strip's client point; false
    // (nothing changed) when refused.
    bool DropCarText(const wxPoint& stripPoint, const CString& text);
    // The pin follows a drag over the strip; false when it is over no gap.
    bool DragOverStrip(const wxPoint& stripPoint);

private:
    void OnSize(wxSizeEvent& event);
    void ResetSplitterOnNewRows();
    void FitUnchosenSplitter();
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnPaintSplitter(wxPaintEvent& event);
    wxRect SplitterRect() const;

    CTBPanelCtl* m_strip = nullptr;
    CTrainBarCtrl* m_train = nullptr;
    bool m_dragging = false;
    // The user has dragged the splitter in this run.
    bool m_userPlaced = false;
};

// The Control Bar of the main window; null when there is none.
CPanelBar* GetPanelBarWindow();
void SetPanelBarWindow(CPanelBar* bar);
