/*
 * Runs a train control panel that is one picture with its controls painted on it. The template's
 * child windows are scaled to the picture and hidden; their rectangles then serve as hit zones for
 * the mouse and as places for painting. A press is remembered in m_pressed and most buttons act on
 * release, while the dial and the horn act as long as they are held. The dial's state is m_angle
 * together with m_reverseHalf: TurnDial changes it and sends the speed to the document, and
 * SetDialSpeed sets it from a train. The train is kept as a layout and a number and looked up at
 * each use.
 */
#include "panels/CtlPanelDlg.h"

#include <algorithm>
#include <cmath>

#include <wx/dcbuffer.h>
#include <wx/display.h>
#include <wx/menu.h>

#include "doc/DocServices.h"
#include "doc/KZMDoc.h"
#include "doc/TrainOpsServices.h"
#include "foundation/Settings.h"
#include "kit/CommandIds.h"
#include "kit/NumberUtils.h"
#include "kit/PopupTracking.h"
#include "kit/ServiceSlot.h"
#include "panels/BarModel.h"
#include "panels/PanelBitmaps.h"
#include "panels/PanelMath.h"
#include "panels/TrainBarCtrl.h"
#include "scenery/GeomUtil.h"
#include "track/Layout.h"
#include "track/LayoutUnits.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "view/KZMView.h"
#include "view/ViewServices.h"
#include "view/ZoomView.h"

namespace {

enum : int {
    IDC_HORN = 1129,
    IDC_UNCOUPLE = 1128,
    IDC_REVERSE = 1130,
    IDC_STOP = 1131,
    IDC_SWITCH = 1132,
    IDC_CLOSE = 1061,
    IDC_POINTER = 1133,
    IDC_DIAL = 1135,
    IDC_LOCK = 1140,
    IDC_YARD = 1141,
    IDC_STRIP_PLACE = 1014,
    IDC_MINI_STRIP = 1013,
    kBlinkMs = 300,
    kPanelHelpCommand = 9,
    kPanelHelpTopic = 30,
};

// The controls that OnInitDialog scales and hides. One left out here would keep its template place
// and stay visible over the picture.
constexpr int kFullControls[] = {IDC_DIAL, IDC_UNCOUPLE, IDC_STOP,  IDC_HORN, IDC_REVERSE, IDC_STRIP_PLACE,
                                 IDC_SWITCH, IDC_CLOSE,  1136,      1137,     1138,        IDC_YARD,
                                 IDC_LOCK,  IDC_POINTER};
constexpr int kMinimalControls[] = {IDC_DIAL, IDC_SWITCH, IDC_CLOSE, IDC_STOP, IDC_POINTER};

// Being a local static, the slot is made on first use, so it is ready whichever source file asks
// for it first.
ServiceSlot<CtlPanelServices>& CtlPanelSlot()
{
    static ServiceSlot<CtlPanelServices> slot;
    return slot;
}

// Read from the settings at each call, so the lamp, the menu's check mark and the dial follow a
// change without a copy held here. Any text other than "1" counts as off.
bool YardModeOn()
{
    return GetSettings()[SettingNo::AllowYardMode].value == "1";
}

// A picture that could not be had is left out; the rest of the panel still paints.
void DrawPicture(wxDC& dc, int id, int x, int y)
{
    const wxBitmap& picture = GetPanelBitmap(id);
    if (picture.IsOk())
        dc.DrawBitmap(picture, x, y, true);
}

} // namespace

CtlPanelServices& GetCtlPanelServices()
{
    return CtlPanelSlot().Get();
}

CtlPanelServices* SetCtlPanelServices(CtlPanelServices* services)
{
    return CtlPanelSlot().Set(services);
}

CtlPanel2Dlg::CtlPanel2Dlg(wxWindow* parent, int templateId)
    : CBitmapDialog(templateId, parent, BitmapSource{CString(), templateId == 345 ? IDB_CP_MIN_BACK : IDB_CP_BACK})
{
    RegisterPanelBitmaps();
    m_blink.Bind(wxEVT_TIMER, &CtlPanel2Dlg::OnBlink, this);
}

CtlPanel2Dlg::~CtlPanel2Dlg()
{
    m_blink.Stop();
}

bool CtlPanel2Dlg::OnInitDialog()
{
    CBitmapDialog::OnInitDialog();
    SetTransparentColor(RGB(255, 0, 255));
    SetShapeFromBitmap(true);
    SetDragByClientArea(true);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The template's places, fitted onto the picture.
    const wxSize laidOut = GetClientSize();
    // The template's size has to be measured before this call, since fit scales from that size to
    // the picture's.
    SetClientSize(DesignWidth(), DesignHeight());
    auto fit = [this, laidOut](int id) {
        wxWindow* control = FindWindow(id);
        if (!control)
            return;
        const wxRect r = control->GetRect();
        auto sx = [&](int v) { return static_cast<int>(std::lround(double(v) * DesignWidth() / laidOut.x)); };
        auto sy = [&](int v) { return static_cast<int>(std::lround(double(v) * DesignHeight() / laidOut.y)); };
        // Both edges are scaled and the width is their difference, so neighbours still meet after
        // rounding. At a factor of 1.5, a control at 10 with width 15 gets the edges 15 and 38,
        // and one that began at 25 now begins at 38 too. GetRight is the last pixel inside, hence
        // the + 1.
        control->SetSize(sx(r.x), sy(r.y), sx(r.GetRight() + 1) - sx(r.x), sy(r.GetBottom() + 1) - sy(r.y));
        // The panel draws and handles its controls itself, over its picture.
        control->Hide();
    };
    if (IsMinimal())
        for (int id : kMinimalControls)
            fit(id);
    else
        for (int id : kFullControls)
            fit(id);
    // The strip takes its place from a control that fit has already scaled, so it must come after
    // the loops. On the minimal panel m_strip stays null, which SetTrain and OnControlDown test
    // for.
    if (!IsMinimal()) {
        m_strip = new CMiniTrainCtrl;
        const wxRect place = ControlRect(IDC_STRIP_PLACE);
        m_strip->Create(this, IDC_MINI_STRIP, place.GetPosition(), place.GetSize());
    }
    SetTitle(IsMinimal() ? "Velmorantis Control Panel Minimized" : "Velmorantis Control Panel");
    const Settings& s = GetSettings();
    wxWindow* main = GetParent();
    const wxRect mainRect = main ? main->GetScreenRect() : wxRect(0, 0, 1280, 1024);
    const wxPoint placed = PlaceFor(GetRect(), mainRect, s.GetInt(SettingNo::CtlPanelX),
                                    s.GetInt(SettingNo::CtlPanelY), IsMinimal());
    // Below a main window that reaches the screen's foot, the corner place
    // would leave the panel partly off the screen.
    const int display = wxDisplay::GetFromPoint(mainRect.GetBottomRight());
    const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : unsigned(display)).GetClientArea();
    SetPosition(KeepInside(wxRect(placed, GetSize()), area));
    // A handler that calls Skip passes the event on to the base class; one that does not ends it
    // here. OnControlDown skips presses outside the controls for that reason.
    Bind(wxEVT_PAINT, &CtlPanel2Dlg::OnPanelPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CtlPanel2Dlg::OnControlDown, this);
    Bind(wxEVT_LEFT_UP, &CtlPanel2Dlg::OnControlUp, this);
    Bind(wxEVT_MOTION, &CtlPanel2Dlg::OnDialMotion, this);
    Bind(wxEVT_CHAR_HOOK, &CtlPanel2Dlg::OnKey, this);
    Bind(wxEVT_RIGHT_DOWN, &CtlPanel2Dlg::OnPanelRightDown, this);
    Bind(wxEVT_MENU, &CtlPanel2Dlg::OnPanelCommand, this);
    Bind(wxEVT_DESTROY, &CtlPanel2Dlg::OnPanelDestroy, this);
    return true;
}

// The place 0, 0 stands for nothing stored. The minimal panel takes any other place within 10000
// either way, the full one only a place inside the main window. Otherwise it goes to the corner:
// for a main window of 1280 by 1024 at 0, 0 and a panel of 240 by 220 that is 1040, 824, so the
// panel ends at 1044.
wxPoint CtlPanel2Dlg::PlaceFor(const wxRect& panel, const wxRect& main, int x, int y, bool minimal)
{
    bool stored;
    if (minimal) {
        auto inRange = [](int v) { return v >= -10000 && v <= 10000; };
        stored = (x != 0 && inRange(x) && inRange(y)) || (x == 0 && y != 0 && inRange(y));
    } else {
        stored = !(x == 0 && y == 0) && main.Contains(x, y);
    }
    if (stored)
        return wxPoint(x, y);
    // Right edges together, the panel's bottom 20 pixels below the main window's.
    return wxPoint(main.GetRight() - panel.width + 1, main.GetBottom() + 20 - panel.height + 1);
}

// The maximum is taken last, so a panel larger than the area keeps its top left corner visible.
// With a screen area 1024 high, a panel 220 high placed at 824 moves up to 804.
wxPoint CtlPanel2Dlg::KeepInside(const wxRect& panel, const wxRect& area)
{
    wxPoint at = panel.GetPosition();
    at.x = std::max(area.x, std::min(at.x, area.GetRight() + 1 - panel.width));
    at.y = std::max(area.y, std::min(at.y, area.GetBottom() + 1 - panel.height));
    return at;
}

// Hidden windows keep their rectangles. A control the template lacks gives an empty one, which
// OnControlDown passes over, so the same code serves both panels.
wxRect CtlPanel2Dlg::ControlRect(int id) const
{
    const wxWindow* control = FindWindow(id);
    return control ? control->GetRect() : wxRect();
}

// --- the train

void CtlPanel2Dlg::SetTrain(Train* train)
{
    // Layout and number must be set before SetDialSpeed, which looks the train up through them to
    // find its top speed.
    m_layout = train && train->GetOwner() ? train->GetOwner()->GetLayout() : nullptr;
    m_trainNumber = train ? train->id : 0;
    SetDialSpeed(train ? train->GetDesiredSpeed() : 0);
    if (m_strip)
        m_strip->SetTrain(train);
    // The lamp has a state of its own: taken from the train here and flipped by the Reverse
    // button, not read again when painting.
    m_reverseLamp = train && train->IsReversed();
    RefreshIndicators(true);
    Refresh(true);
}

Train* CtlPanel2Dlg::GetTrain() const
{
    return FindOpenTrain(m_layout, m_trainNumber);
}

// With resync the dial turns to the train's desired speed; without it the panel is just painted
// again.
void CtlPanel2Dlg::RefreshIndicators(bool resync)
{
    if (resync) {
        const Train* train = GetTrain();
        SetDialSpeed(train ? train->GetDesiredSpeed() : 0);
    }
    Refresh(false);
}

std::array<int, 3> CtlPanel2Dlg::GetDigits() const
{
    return SpeedDigits(GetDisplaySpeed(GetTrain()));
}

// --- the dial

namespace {

// Without a train the scale ends at 1.0, which keeps the maximum above zero for the conversions.
double DialMaxSpeed(const Train* train)
{
    return train ? GetMaxSpeedRRU() : 1.0;
}

} // namespace

void CtlPanel2Dlg::SetDialSpeed(double speed)
{
    // During a drag the mouse owns the dial; a speed coming in from outside must not pull the knob
    // away from it.
    if (m_tracking)
        return;
    const double max = DialMaxSpeed(GetTrain());
    const int range = DialRange(m_reverseHalf);
    const int p = max <= 0 || speed <= 0 ? 0 : SpeedToPosition(speed, max, range);
    m_angle = DialPositionToAngle(p, m_reverseHalf);
}

double CtlPanel2Dlg::GetDialSpeed() const
{
    const int range = DialRange(m_reverseHalf);
    return PositionToSpeed(DialAngleToPosition(m_angle, m_reverseHalf), DialMaxSpeed(GetTrain()), range);
}

// The speed goes to the selected train of the active document, and nothing happens without one.
void CtlPanel2Dlg::ApplyDialSpeed()
{
    if (CKZMDoc* doc = GetCtlPanelMgr().GetActiveDoc())
        doc->SetSelectedTrainSpeed(GetDialSpeed(), false);
}

// A train without an engine starts no drag, so TurnDial refuses and the knob stands still.
void CtlPanel2Dlg::BeginDialDrag()
{
    const Train* train = GetTrain();
    m_tracking = train && train->HasEngine();
}

void CtlPanel2Dlg::EndDialDrag()
{
    m_tracking = false;
}

// MoveDial decides what a turn by delta degrees means, and its results are applied in a fixed
// order. The reversal is sent before the new speed, and both the half and the angle are set before
// ApplyDialSpeed, because GetDialSpeed reads the two together.
bool CtlPanel2Dlg::TurnDial(int delta)
{
    if (!m_tracking || delta == 0)
        return false;
    const Train* train = GetTrain();
    const DialMove move = MoveDial(m_angle, delta, YardModeOn(), m_reverseHalf, train && train->IsReversed());
    if (!move.taken)
        return false;
    if (move.sendReverse)
        SendToDoc(panelcmd::Reverse);
    if (move.toggleHalf) {
        m_reverseHalf = !m_reverseHalf;
        if (m_reverseHalf) {
            // Counting from 0 makes the first tick odd, so the stop lamp lights after 300 ms and
            // goes dark after 600.
            m_blinkCount = 0;
            m_blink.Start(kBlinkMs);
        } else {
            m_blink.Stop();
            // Cleared by hand, as no further tick will come to put out a lamp that was lit.
            m_blinkOn = false;
        }
    }
    m_angle = move.angle;
    ApplyDialSpeed();
    GetCtlPanelServices().RunTick();
    Refresh(false);
    return true;
}

void CtlPanel2Dlg::OnBlink(wxTimerEvent&)
{
    ++m_blinkCount;
    m_blinkOn = (m_blinkCount % 2) == 1;
    Refresh(false);
}

// --- the pointer

void CtlPanel2Dlg::SendToDoc(int command)
{
    // Needs both a train and an active document; ToggleYardMode sends its command itself because
    // it needs no train.
    if (GetTrain() && GetCtlPanelMgr().GetActiveDoc())
        GetDocServices().SendMainCommand(command);
}

void CtlPanel2Dlg::ToggleMovable()
{
    m_movable = !m_movable;
    SetDragByClientArea(m_movable);
    Refresh(false);
}

void CtlPanel2Dlg::OnControlDown(wxMouseEvent& event)
{
    const wxPoint p = event.GetPosition();
    // The arrow zones either side of the strip page it.
    if (m_strip && p.y >= 26 && p.y <= 52) {
        // The limits are exclusive: x from 4 to 14 pages back, 219 to 229 pages forward.
        if (p.x > 3 && p.x < 15)
            m_strip->ScrollByPage(-1);
        else if (p.x > 218 && p.x < 230)
            m_strip->ScrollByPage(1);
    }
    // The first control in this order that contains the point takes the press, so order matters
    // where rectangles overlap.
    for (int id : {IDC_DIAL, IDC_HORN, IDC_UNCOUPLE, IDC_REVERSE, IDC_STOP, IDC_SWITCH, IDC_CLOSE, IDC_LOCK,
                   IDC_YARD}) {
        const wxRect r = ControlRect(id);
        if (r.IsEmpty() || !r.Contains(p))
            continue;
        m_pressed = id;
        if (id == IDC_DIAL) {
            BeginDialDrag();
            m_lastMouseAngle = PointAngleDegrees(CPoint(p.x, p.y), CPoint(r.x + r.width / 2, r.y + r.height / 2));
        } else if (id == IDC_HORN) {
            if (const Train* train = GetTrain())
                GetTrainOpsServices().HoldTrainSound(train->GetHornType(), train->GetHornPath(), true);
        }
        // With the mouse captured, the release arrives even outside the panel; without it a held
        // horn or a dial drag could miss its end.
        if (!HasCapture())
            CaptureMouse();
        Refresh(false);
        return;
    }
    event.Skip();
}

void CtlPanel2Dlg::OnDialMotion(wxMouseEvent& event)
{
    if (!m_tracking || m_pressed != IDC_DIAL) {
        event.Skip();
        return;
    }
    const wxRect r = ControlRect(IDC_DIAL);
    const CPoint centre(r.x + r.width / 2, r.y + r.height / 2);
    const CPoint p(event.GetPosition().x, event.GetPosition().y);
    // Close to the centre a single pixel swings the angle widely, so these moves are ignored. The
    // distance is rounded first: 3.4 is dropped, 3.5 counts as 4 and is taken.
    if (std::lround(std::hypot(p.x - centre.x, p.y - centre.y)) < 4)
        return;
    const int a = PointAngleDegrees(p, centre);
    const int d = AngleDiffDegreesInt(m_lastMouseAngle, a);
    if (d == 0)
        return;
    TurnDial(d);
    // Updated even when TurnDial refused the move, so refused degrees do not pile up and turning
    // back takes effect at once.
    m_lastMouseAngle = a;
}

void CtlPanel2Dlg::OnControlUp(wxMouseEvent& event)
{
    // Cleared before anything else, so the repaint shows no pressed look and the action below
    // starts with no press pending.
    const int pressed = std::exchange(m_pressed, 0);
    if (HasCapture())
        ReleaseMouse();
    if (pressed == 0) {
        event.Skip();
        return;
    }
    Refresh(false);
    const bool inside = ControlRect(pressed).Contains(event.GetPosition());
    switch (pressed) {
    // Dial and horn end wherever the mouse is let go. The other buttons act only if it is still
    // over them, so sliding off cancels a press.
    case IDC_DIAL: EndDialDrag(); return;
    case IDC_HORN: GetTrainOpsServices().HoldTrainSound(-1, CString(), false); return;
    default: break;
    }
    if (!inside)
        return;
    switch (pressed) {
    case IDC_UNCOUPLE: SendToDoc(panelcmd::Uncouple); break;
    case IDC_REVERSE:
        if (GetTrain()) {
            m_reverseLamp = !m_reverseLamp;
            SendToDoc(panelcmd::Reverse);
        }
        break;
    case IDC_STOP: SendToDoc(panelcmd::Stop); break;
    case IDC_SWITCH: GetCtlPanelServices().ToggleMinimal(); break;
    // Only hidden; the position is written to the settings when the window is destroyed.
    case IDC_CLOSE: Hide(); break;
    case IDC_LOCK: ToggleMovable(); break;
    case IDC_YARD: ToggleYardMode(); break;
    default: break;
    }
}

void CtlPanel2Dlg::OnKey(wxKeyEvent& event)
{
    // Keys drive the layout, not the panel.
    CKZMDoc* doc = GetCtlPanelMgr().GetActiveDoc();
    CKZMView* view = doc ? doc->GetFirstView() : nullptr;
    wxWindow* canvas = view ? view->GetCanvas() : nullptr;
    if (!canvas)
        return;
    // The key goes on as a key-down event with the canvas as its source. The original is not
    // skipped, so the dialog does not also use keys such as Escape or Enter for itself.
    wxKeyEvent forwarded(wxEVT_KEY_DOWN, event);
    forwarded.SetEventObject(canvas);
    canvas->GetEventHandler()->ProcessEvent(forwarded);
}

// --- the right-click menu

void CtlPanel2Dlg::ToggleYardMode()
{
    if (GetCtlPanelMgr().GetActiveDoc())
        GetDocServices().SendMainCommand(ID_YARD_MODE);
    Refresh(false);
}

std::unique_ptr<wxMenu> CtlPanel2Dlg::MakePopupMenu() const
{
    auto menu = std::make_unique<wxMenu>();
    menu->AppendCheckItem(UiIdForCommand(ID_LOCK_PANEL), "Lock in position")->Check(!m_movable);
    menu->AppendCheckItem(UiIdForCommand(ID_YARD_MODE), "Enable yard mode")->Check(YardModeOn());
    menu->Append(UiIdForCommand(kPanelHelpCommand), "Control Panel help");
    return menu;
}

void CtlPanel2Dlg::OnPanelRightDown(wxMouseEvent& event)
{
    const std::unique_ptr<wxMenu> menu = MakePopupMenu();
    const wxPoint at = ClientToScreen(event.GetPosition());
    TrackPopupAndSend(*menu, at.x, at.y, this);
}

void CtlPanel2Dlg::OnPanelCommand(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case ID_LOCK_PANEL:
        // The application locks the panel in use, as from its View menu.
        GetDocServices().SendMainCommand(ID_LOCK_PANEL);
        break;
    case ID_YARD_MODE: ToggleYardMode(); break;
    case kPanelHelpCommand: GetViewServices().ShowHelpTopic(kPanelHelpTopic); break;
    default: event.Skip(); break;
    }
}

void CtlPanel2Dlg::OnPanelDestroy(wxWindowDestroyEvent& event)
{
    event.Skip();
    // Destroy events of child windows, such as the strip, travel up to the panel too and must not
    // store anything. The minimal panel reads the stored place but does not write it.
    if (event.GetEventObject() != this || IsMinimal())
        return;
    const wxPoint at = GetPosition();
    Settings& s = GetSettings();
    s[SettingNo::CtlPanelX].value.Format("%d", at.x);
    s[SettingNo::CtlPanelY].value.Format("%d", at.y);
}

// --- painting

void CtlPanel2Dlg::OnPanelPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    // The colour is the one OnInitDialog sets as transparent.
    dc.SetBackground(wxBrush(wxColour(255, 0, 255)));
    dc.Clear();
    DrawPicture(dc, IsMinimal() ? IDB_CP_MIN_BACK : IDB_CP_BACK, 0, 0);
    const Train* train = GetTrain();
    // The cast cuts the fraction, so a desired speed of 0.9 also lights the lamp. While the dial
    // is in its reverse half, m_blinkOn makes it flash at higher speeds too.
    const bool stopped = !train || static_cast<int>(train->GetDesiredSpeed()) == 0 || m_blinkOn;
    if (IsMinimal()) {
        if (stopped)
            DrawPicture(dc, IDB_CP_MIN_STOP_LAMP, 74, 31);
    } else {
        if (m_reverseLamp)
            DrawPicture(dc, IDB_CP_REVERSE_LAMP, 21, 168);
        if (stopped)
            DrawPicture(dc, IDB_CP_STOP_LAMP, 105, 176);
        if (UseMetricSpeedUnits())
            DrawPicture(dc, IDB_CP_KMH, 173, 201);
        const std::array<int, 3> digits = GetDigits();
        const int xs[] = {163, 179, 194};
        // The digit pictures need consecutive ids, since the digit is added to that of 0.
        for (int i = 0; i < 3; ++i)
            DrawPicture(dc, IDB_CP_DIGIT_0 + digits[static_cast<size_t>(i)], xs[i], 184);
        if (!m_movable)
            DrawPicture(dc, IDB_CP_LOCK_LAMP, 181, 11);
        if (YardModeOn())
            DrawPicture(dc, IDB_CP_YARD_LAMP, 196, 11);
    }
    // The pointer orbits the knob's centre at the angle.
    const wxRect dialRect = ControlRect(IDC_DIAL);
    const wxRect pointer = ControlRect(IDC_POINTER);
    const CPoint centre(dialRect.x + dialRect.width / 2, dialRect.y + dialRect.height / 2);
    const CPoint laidOut(pointer.x + pointer.width / 2, pointer.y + pointer.height / 2);
    // The pointer's place in the template gives only its distance from the knob's centre: 30
    // across and 40 down make an orbit of 50. The direction comes from m_angle.
    const double orbit = std::round(std::hypot(laidOut.x - centre.x, laidOut.y - centre.y));
    const CPoint at = PointAtAngle(m_angle, centre, orbit);
    const wxBitmap& picture = GetPanelBitmap(IDB_CP_POINTER);
    if (picture.IsOk())
        dc.DrawBitmap(picture, at.x - picture.GetWidth() / 2, at.y - picture.GetHeight() / 2, true);
    // Controls without a pressed picture give 0 and draw nothing extra. The look stays until
    // release, even if the mouse has slid off the button.
    const int pressedLook = m_pressed == IDC_HORN       ? IDB_CP_PRESSED_HORN
                            : m_pressed == IDC_UNCOUPLE ? IDB_CP_PRESSED_UNCOUPLE
                            : m_pressed == IDC_CLOSE    ? IDB_CP_PRESSED_CLOSE
                            : m_pressed == IDC_SWITCH
                                ? (GetCtlPanelServices().IsMinimalShown() ? IDB_CP_PRESSED_SWITCH_MIN
                                                                          : IDB_CP_PRESSED_SWITCH)
                                : 0;
    if (pressedLook) {
        const wxRect r = ControlRect(m_pressed);
        DrawPicture(dc, pressedLook, r.x, r.y);
    }
}
