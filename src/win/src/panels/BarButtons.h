// The controls of the Control Bar's button strip: a common owner-drawn
// button over the strip's wood, and its kinds — the forward/reverse rocker,
// the speed read-out with its typed entry, the uncouple, horn and load
// buttons, the car monitor and the speed slider. Every one acts on the
// selected train of the active layout, asked for afresh at each drawing and
// each action; most actions are commands to the main window.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include <wx/bitmap.h>
#include <wx/timer.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include "CString.h"
#include "ops/AwardFlag.h"
#include "panels/BarModel.h"

class CKZMDoc;
class Train;
class wxDC;

// All that a button's drawing depends on, as numbers compared bit for bit
// (the speed reports ask for it many times a second, so it formats no text).
// Unknown until a first value goes in: a button that cannot tell is drawn
// at every asking.
class ButtonLook {
public:
    ButtonLook& operator<<(double value)
    {
        if (m_count < m_values.size())
            m_values[m_count++] = std::bit_cast<uint64_t>(value);
        return *this;
    }
    bool IsKnown() const { return m_count > 0; }
    bool operator==(const ButtonLook&) const = default;

private:
    std::array<uint64_t, 14> m_values{};
    size_t m_count = 0;
};

class CTBButton : public wxWindow {
public:
    explicit CTBButton(const BarButtonDef& def);
    virtual bool Create(wxWindow* strip);

    const CString& GetButtonName() const { return m_name; }
    int GetCommand() const { return m_command; }
    int GetGroup() const { return m_group; }
    int GetButtonWidth() const { return m_width; }
    int GetButtonHeight() const { return m_height; }
    void SetPlacedRect(const wxRect& r) { m_placed = r; }
    const wxRect& GetPlacedRect() const { return m_placed; }

    virtual CString GetTooltipText() const { return m_name; }
    // The picture for the state; an invalid bitmap for none.
    virtual wxBitmap GetStateImage(bool pressed, bool disabled) const;
    // Draws the whole button (the paint handler's work, and the benchmark's).
    virtual void DrawButton(wxDC& dc);
    // All that the drawing depends on; unknown when the button cannot tell.
    virtual ButtonLook GetLookKey() const { return {}; }
    // For the speed reports, which come many times a second: drawn again
    // only when what it shows differs from its last paint.
    void RefreshIfChanged();

    // The current train and its document, looked up afresh.
    static Train* CurrentTrain();
    static CKZMDoc* ActiveDoc();

protected:
    // The wood behind the button, continued from the strip.
    void DrawBackground(wxDC& dc);
    void DrawImage(wxDC& dc, const wxBitmap& image);
    bool IsPressed() const { return m_pressed; }
    // Pressed or disabled as the kind decides (the rocker, the horn ...).
    virtual void AdjustState(bool& pressed, bool& disabled) const;

    virtual void OnClick();
    virtual void OnDoubleClick() {}
    // False passes the press on to the bar.
    virtual bool OnRightPress(const wxPoint& /*screen*/) { return false; }
    virtual void OnPress() {}
    virtual void OnRelease() {}

    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnLeftDClick(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    CString m_name;
    int m_width;
    int m_height;
    int m_command;
    int m_group;
    int m_normalId;
    int m_pressedId;
    int m_disabledId;
    wxRect m_placed;
    bool m_pressed = false;
    ButtonLook m_paintedLook;
};

class CTBFwdRevButton : public CTBButton {
public:
    using CTBButton::CTBButton;
    CString GetTooltipText() const override { return "Forward/Reverse toggle"; }

protected:
    void AdjustState(bool& pressed, bool& disabled) const override;
    void OnClick() override;
};

class CTBMPHButton : public CTBButton {
public:
    using CTBButton::CTBButton;
    bool Create(wxWindow* strip) override;
    CString GetTooltipText() const override { return "Speed - double-click to edit"; }
    void DrawButton(wxDC& dc) override;
    ButtonLook GetLookKey() const override;
    // What the read-out shows: the speed and the unit of the display.
    CString GetReadoutText() const;
    static CString GetReadoutText(int speed);
    // Pixels left between the text and the frame on each side.
    static constexpr int kReadoutPadding = 4;
    // The typed entry over the read-out; false without a train.
    bool BeginSpeedEdit();
    // The entry's text handed back.
    void OnSpeedEdited(const CString& text);
    wxWindow* GetSpeedEdit() const { return m_edit; }

protected:
    void OnClick() override {}
    void OnDoubleClick() override { BeginSpeedEdit(); }

private:
    // The width the read-out needs for the slider's top speed.
    int GetReadoutWidth() const;

    wxWeakRef<wxWindow> m_edit;
    CString m_filled; // what the entry was filled with
};

class CTBUncoupleButton : public CTBButton {
public:
    using CTBButton::CTBButton;
    CString GetTooltipText() const override { return "Click to uncouple at pin position"; }

protected:
    void AdjustState(bool& pressed, bool& disabled) const override;
    bool OnRightPress(const wxPoint&) override { return true; }
};

class CTBHornButton : public CTBButton {
public:
    using CTBButton::CTBButton;
    CString GetTooltipText() const override { return "Horn - press and hold; right-click for options"; }

protected:
    void AdjustState(bool& pressed, bool& disabled) const override;
    void OnClick() override {}
    void OnPress() override;
    void OnRelease() override;
    bool OnRightPress(const wxPoint& screen) override;
};

class CTBLoadButton : public CTBButton {
public:
    using CTBButton::CTBButton;
    CString GetTooltipText() const override
    {
        return "Click to load or unload selected car; right-click for options";
    }
    wxBitmap GetStateImage(bool pressed, bool disabled) const override;

protected:
    void AdjustState(bool& pressed, bool& disabled) const override;
    bool OnRightPress(const wxPoint& screen) override;
};

// What the car monitor asks of the operations windows; the defaults do
// nothing (no award) and take the engine as busy while the award switch
// is set.
class CarMonitorServices {
public:
    virtual ~CarMonitorServices() = default;
    // The operations engine moves routed cars on before the count.
    virtual void AdvanceRoutedCars(CKZMDoc& /*doc*/) {}
    virtual bool IsOpsBusy() { return SuppressAwardDialog; }
    virtual void ShowAward(wxWindow* /*parent*/) {}
    virtual void CloseAward() {}
};
CarMonitorServices& GetCarMonitorServices();
CarMonitorServices* SetCarMonitorServices(CarMonitorServices* services);

class CTBCarMonButton : public CTBButton {
public:
    using CTBButton::CTBButton;
    ~CTBCarMonButton() override;
    CString GetTooltipText() const override { return "Car Monitor - double-click zooms to active engine"; }
    void DrawButton(wxDC& dc) override;
    // Counts the cars of the document (none: zero) and opens or closes the award.
    void Update(CKZMDoc* doc);
    int GetSpotted() const { return m_spotted; }
    int GetToSpot() const { return m_toSpot; }
    // The program's one car monitor while a bar shows it; null when none.
    static CTBCarMonButton* GetActive();
    void Register();

protected:
    void OnClick() override {}
    void OnDoubleClick() override;

private:
    int m_spotted = 0;
    int m_toSpot = 0;
    int m_previousSpotted = 0;
};

class CTBSliderButtonEx : public CTBButton {
public:
    explicit CTBSliderButtonEx(const BarButtonDef& def);
    bool Create(wxWindow* strip) override;
    CString GetTooltipText() const override
    {
        return "Speed control - click red(stop), -(slower), +(faster), green(go)";
    }
    void DrawButton(wxDC& dc) override;
    ButtonLook GetLookKey() const override;
    // The rendered picture goes; the next drawing makes it again.
    void DiscardRendered() { m_rendered = wxBitmap(); }

    // Geometry for the current size.
    wxRect GetControlRect() const;
    wxRect GetTrackRect() const;
    bool IsWide() const;

    // The pointer's actions (public for the tests, which press at points).
    void PressAt(const wxPoint& p);
    void DragTo(int x);
    void Release();
    // One press or repeat of a key.
    void StepSpeed(bool slower, bool repeating);
    bool IsRepeating() const { return m_repeating; }
    bool IsRepeatRunning() const { return m_repeatTimer.IsRunning() || m_firstRepeat.IsRunning(); }

protected:
    void OnClick() override {}
    void OnPress() override {}

private:
    void OnSliderDown(wxMouseEvent& event);
    void OnSliderMotion(wxMouseEvent& event);
    void OnSliderUp(wxMouseEvent& event);
    void OnSliderCaptureLost(wxMouseCaptureLostEvent& event);
    void OnFirstRepeat(wxTimerEvent& event);
    void OnRepeat(wxTimerEvent& event);
    void PressLamp(bool green);
    void Render();
    bool YardMode() const;

    wxBitmap m_rendered;
    bool m_dragging = false;
    int m_thumbX = 0;
    int m_lampHeld = 0; // 1 green, 2 red
    int m_keyHeld = 0;  // 1 plus, 2 minus
    bool m_repeating = false;
    wxTimer m_firstRepeat;
    wxTimer m_repeatTimer;
};
