// The control panel: a small floating window drawn from pictures with the
// speed dial, the three-digit read-out, stop, reverse, horn and uncouple,
// the car strip, and the lock, yard-mode, switch and close buttons; and the
// minimal panel with the dial, stop, switch and close only. The panels send
// the document's train commands; the manager tells them the train.
#pragma once

#include <memory>

#include <wx/timer.h>

#include "kit/BitmapDialog.h"
#include "panels/CtlPanelMgr.h"

class wxMenu;
class CMiniTrainCtrl;
class CKZMDoc;

// What the panels ask of the application: the tick the dial runs after
// each move, and the swap between the full and the minimal panel.
class CtlPanelServices {
public:
    virtual ~CtlPanelServices() = default;
    virtual void RunTick() {}
    virtual void ToggleMinimal() {}
    virtual bool IsMinimalShown() { return false; }
};
CtlPanelServices& GetCtlPanelServices();
CtlPanelServices* SetCtlPanelServices(CtlPanelServices* services);

class CtlPanel2Dlg : public CBitmapDialog, public ICtlPanel {
public:
    explicit CtlPanel2Dlg(wxWindow* parent, int templateId = 349);
    ~CtlPanel2Dlg() override;

    // --- ICtlPanel
    bool IsPanelVisible() const override { return IsShown(); }
    void SetTrain(Train* train) override;
    void RefreshIndicators(bool resync) override;
    void InvalidatePanel() override { Refresh(true); }
    void ReapplyTrain() override { SetTrain(GetTrain()); }

    virtual bool IsMinimal() const { return false; }
    // The panel's train looked up by its number; null when it has gone.
    Train* GetTrain() const;
    bool OnInitDialog() override;

    // --- the dial (public for the tests, which turn it as the mouse does)
    int GetDialAngle() const { return m_angle; }
    void SetDialAngle(int angle) { m_angle = angle; }
    bool IsReverseHalf() const { return m_reverseHalf; }
    // The dial shows the speed (ignored while it is dragged).
    void SetDialSpeed(double speed);
    double GetDialSpeed() const;
    // One drag move by the angle difference; false when it was not taken.
    bool TurnDial(int delta);
    void BeginDialDrag();
    void EndDialDrag();
    bool IsBlinking() const { return m_blink.IsRunning(); }
    // The digits the read-out shows.
    std::array<int, 3> GetDigits() const;
    bool IsReverseLampOn() const { return m_reverseLamp; }
    bool IsMovable() const { return m_movable; }
    void ToggleMovable();
    // The right-click menu: lock, yard mode and the panel's help.
    std::unique_ptr<wxMenu> MakePopupMenu() const;
    // Where the panel goes: the stored corner, else by the main window.
    static wxPoint PlaceFor(const wxRect& panel, const wxRect& main, int storedX, int storedY, bool minimal);
    // The panel's corner moved so that the panel lies inside the area (its
    // top-left corner kept visible when it is larger).
    static wxPoint KeepInside(const wxRect& panel, const wxRect& area);

protected:
    int DesignWidth() const { return IsMinimal() ? 170 : 233; }
    int DesignHeight() const { return IsMinimal() ? 93 : 283; }

private:
    void FitControl(wxWindow* control);
    void OnPanelPaint(wxPaintEvent& event);
    void OnControlDown(wxMouseEvent& event);
    void OnControlUp(wxMouseEvent& event);
    void OnDialMotion(wxMouseEvent& event);
    void OnKey(wxKeyEvent& event);
    void OnPanelRightDown(wxMouseEvent& event);
    void OnPanelCommand(wxCommandEvent& event);
    void ToggleYardMode();
    void OnBlink(wxTimerEvent& event);
    void OnPanelDestroy(wxWindowDestroyEvent& event);
    void SendToDoc(int command);
    void ApplyDialSpeed();
    wxRect ControlRect(int id) const;

    ::Layout* m_layout = nullptr;
    int m_trainNumber = 0;
    int m_angle = 100;
    bool m_reverseHalf = false;
    bool m_tracking = false;
    int m_lastMouseAngle = 0;
    bool m_reverseLamp = false;
    bool m_blinkOn = false;
    int m_blinkCount = 0;
    bool m_movable = true;
    int m_pressed = 0;
    wxTimer m_blink;
    CMiniTrainCtrl* m_strip = nullptr;
};

class CtlPanelMinDlg : public CtlPanel2Dlg {
public:
    explicit CtlPanelMinDlg(wxWindow* parent) : CtlPanel2Dlg(parent, 345) {}
    bool IsMinimal() const override { return true; }
};
