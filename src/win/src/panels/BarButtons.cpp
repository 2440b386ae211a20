/*
 * Draws and drives the owner-drawn buttons of a bar, each a small window that looks up the
 * selected train whenever it paints or acts. The base class turns mouse and key events into
 * OnPress, OnRelease, OnClick and OnDoubleClick, and paints through AdjustState, GetStateImage and
 * DrawImage; the kinds override those hooks. After each paint the button keeps the look key it was
 * drawn with, and RefreshIfChanged compares against it. Actions leave either as commands to the
 * main window or as speed changes on the document. The slider replaces the base press handling
 * with its own, which adds dragging and timed repeats.
 */
#include "panels/BarButtons.h"

#include <algorithm>
#include <cmath>

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>
#include <wx/settings.h>

#include "doc/DocServices.h"
#include "doc/KZMDoc.h"
#include "doc/TrainOpsServices.h"
#include "foundation/Settings.h"
#include "kit/CommandIds.h"
#include "kit/FocusMark.h"
#include "kit/InplaceEdit.h"
#include "kit/NumberUtils.h"
#include "kit/KitEvents.h"
#include "kit/PopupTracking.h"
#include "kit/ServiceSlot.h"
#include "panels/CtlPanelMgr.h"
#include "panels/PanelBitmaps.h"
#include "panels/PanelMath.h"
#include "track/Layout.h"
#include "track/LayoutUnits.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace {

constexpr int kSpeedEditId = 269;
const wxColour kReadoutFrame(230, 230, 230);

// Zero stands for a button without a command, so nothing is sent for it.
void SendToMain(int command)
{
    if (command != 0)
        GetDocServices().SendMainCommand(command);
}

// Null before the application object exists or while it has no top window; both callers test for
// that.
wxWindow* PanelMainWindow()
{
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

// Shows the menu at the screen point; its choices go to the main window.
void ShowMenuToMain(wxMenu& menu, const wxPoint& screen)
{
    // Without a main window there is nobody to receive the choice, so no menu is shown at all.
    if (wxWindow* main = PanelMainWindow())
        TrackPopupAndSend(menu, screen.x, screen.y, main);
}

// The slider's drawing, its look key and its steps share this test, so the keys look held down
// exactly when StepSpeed would refuse for want of a runnable train. A null train counts as not
// runnable.
bool TrainCanRun(const Train* train)
{
    return train && train->GetCarCount() > 0 && train->HasEngine();
}

} // namespace

// --- the common button

CTBButton::CTBButton(const BarButtonDef& def)
    : m_name(def.name), m_width(def.width), m_height(def.height), m_command(def.command),
      m_group(def.group), m_normalId(def.normalImage), m_pressedId(def.pressedImage),
      m_disabledId(def.disabledImage)
{
}

bool CTBButton::Create(wxWindow* strip)
{
    // A button is never narrower than its picture.
    const wxBitmap normal = m_normalId ? GetPanelBitmap(m_normalId) : wxBitmap();
    // Buttons of group 2 are excepted and keep the width of their definition even under a wider
    // picture. For the others a 40 pixel picture widens a 32 pixel button to 40 before the window
    // is made.
    if (normal.IsOk() && normal.GetWidth() > m_width && m_group != 2)
        m_width = normal.GetWidth();
    // Command ids run past the window id range: the command is kept apart.
    if (!wxWindow::Create(strip, wxID_ANY, wxPoint(0, 0),
                          wxSize(m_width, m_height), wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE))
        return false;
    SetName(wxString::FromUTF8(m_name.c_str()));
    SetLabel(wxString::FromUTF8(m_name.c_str()));
    // wxAutoBufferedPaintDC in OnPaint requires this style; it also keeps the system from erasing
    // the background first, which would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CTBButton::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CTBButton::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CTBButton::OnLeftUp, this);
    Bind(wxEVT_LEFT_DCLICK, &CTBButton::OnLeftDClick, this);
    Bind(wxEVT_RIGHT_DOWN, &CTBButton::OnRightDown, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CTBButton::OnCaptureLost, this);
    // Reached by Tab, the button shows the focus and Enter presses it.
    RepaintEdgesOnFocusChange(*this);
    // Enter goes straight to OnClick, without OnPress, OnRelease or a change of m_pressed. Any
    // other key, or Enter with a modifier, is skipped so that default handling such as Tab
    // navigation still gets it.
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && !event.HasAnyModifiers() && IsEnabled())
            OnClick();
        else
            event.Skip();
    });
    return true;
}

Train* CTBButton::CurrentTrain()
{
    return GetCtlPanelMgr().GetSelectedTrain();
}

CKZMDoc* CTBButton::ActiveDoc()
{
    return GetCtlPanelMgr().GetActiveDoc();
}

// Pressed wins over disabled, and a state without a picture of its own falls back to the normal
// one. With no id left the result is an invalid bitmap, for which DrawImage draws nothing.
wxBitmap CTBButton::GetStateImage(bool pressed, bool disabled) const
{
    int id = m_normalId;
    if (pressed && m_pressedId)
        id = m_pressedId;
    else if (disabled && m_disabledId)
        id = m_disabledId;
    return id ? GetPanelBitmap(id) : wxBitmap();
}

// Overrides change only the look, on local copies made by DrawButton. Whether a press is accepted
// still depends on IsEnabled, which OnLeftDown asks for itself.
void CTBButton::AdjustState(bool&, bool&) const {}

void CTBButton::DrawBackground(wxDC& dc)
{
    const wxBitmap& wood = GetPanelBitmap(IDB_BAR_WOOD);
    if (!wood.IsOk())
        return;
    // The strip tiles the wood from its corner: continue the tile here.
    const wxPoint at = GetPosition();
    // At x 130 with a tile 100 wide, 130 % 100 is 30: the picture is drawn from -30, so its column
    // 30 falls on the button's left edge, just as it does on the strip.
    const int tileX = at.x % wood.GetWidth();
    const int tileY = at.y % wood.GetHeight();
    dc.DrawBitmap(wood, -tileX, -tileY);
}

// A picture as wide as the button but of another height is stretched vertically to fill it. One of
// another width is drawn unscaled from the top left corner.
void CTBButton::DrawImage(wxDC& dc, const wxBitmap& image)
{
    if (!image.IsOk())
        return;
    const wxSize size = GetClientSize();
    if (image.GetWidth() == size.x && image.GetHeight() == size.y) {
        dc.DrawBitmap(image, 0, 0, true);
    } else if (image.GetWidth() == size.x) {
        wxImage scaled = image.ConvertToImage().Scale(size.x, size.y, wxIMAGE_QUALITY_NORMAL);
        dc.DrawBitmap(wxBitmap(scaled), 0, 0, true);
    } else {
        dc.DrawBitmap(image, 0, 0, true);
    }
}

void CTBButton::DrawButton(wxDC& dc)
{
    bool pressed = m_pressed;
    bool disabled = !IsEnabled();
    AdjustState(pressed, disabled);
    DrawBackground(dc);
    DrawImage(dc, GetStateImage(pressed, disabled));
}

void CTBButton::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    DrawButton(dc);
    if (HasFocus())
        DrawFocusMark(dc, wxRect(GetClientSize()));
    // Taken after drawing, so that it describes what is now on the screen; RefreshIfChanged relies
    // on that.
    m_paintedLook = GetLookKey();
}

// A kind that does not override GetLookKey returns an unknown key and is therefore redrawn at
// every call. The others are redrawn only when a value in the key differs from the last paint.
void CTBButton::RefreshIfChanged()
{
    const ButtonLook look = GetLookKey();
    if (!look.IsKnown() || look != m_paintedLook)
        Refresh(false);
}

void CTBButton::OnLeftDown(wxMouseEvent&)
{
    if (!IsEnabled())
        return;
    m_pressed = true;
    // With the mouse captured the release arrives here even when the pointer has left the button,
    // so an OnPress is not left without its OnRelease.
    if (!HasCapture())
        CaptureMouse();
    OnPress();
    Refresh(false);
    // Paints the pressed look at once instead of waiting for the event loop to become idle.
    Update();
}

// OnRelease runs for every accepted press, but OnClick only when the pointer is still inside, so
// sliding off the button cancels the click. OnRelease comes first, so whatever OnPress began has
// ended before the click acts.
void CTBButton::OnLeftUp(wxMouseEvent& event)
{
    const bool was = m_pressed;
    m_pressed = false;
    if (HasCapture())
        ReleaseMouse();
    // The press was not accepted, came as a double click, or was already ended by OnCaptureLost.
    if (!was)
        return;
    OnRelease();
    Refresh(false);
    if (wxRect(GetClientSize()).Contains(event.GetPosition()))
        OnClick();
}

// The double click arrives in place of the second press, so m_pressed stays false and the release
// after it makes no second OnClick.
void CTBButton::OnLeftDClick(wxMouseEvent&)
{
    if (IsEnabled())
        OnDoubleClick();
}

// A press that the kind does not take is skipped, which lets it travel on to the parent.
void CTBButton::OnRightDown(wxMouseEvent& event)
{
    if (!OnRightPress(ClientToScreen(event.GetPosition())))
        event.Skip();
}

// wxWidgets demands a handler for this event from any window that captures the mouse. The press
// ends here as in OnLeftUp but without a click; a held horn, for example, falls silent when
// another window takes the mouse.
void CTBButton::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    if (m_pressed) {
        m_pressed = false;
        OnRelease();
        Refresh(false);
    }
}

void CTBButton::OnClick()
{
    SendToMain(m_command);
}

// --- the rocker

void CTBFwdRevButton::AdjustState(bool& pressed, bool&) const
{
    // The rocker looks pressed for as long as the train is reversed, whatever the mouse does.
    // Without a train the mouse state passed in stands.
    if (const Train* train = CurrentTrain())
        pressed = train->IsReversed();
}

void CTBFwdRevButton::OnClick()
{
    // The command is fixed here; the one in the button's definition is not used for the click.
    SendToMain(panelcmd::Reverse);
    Refresh(false);
}

// --- the read-out and the typed speed

void CTBMPHButton::DrawButton(wxDC& dc)
{
    const wxSize size = GetClientSize();
    dc.SetBrush(*wxBLACK_BRUSH);
    dc.SetPen(wxPen(kReadoutFrame));
    dc.DrawRectangle(0, 0, size.x, size.y);
    const Train* train = CurrentTrain();
    const CString text = GetReadoutText();
    const bool reversed = train && train->IsReversed();
    dc.SetTextForeground(reversed ? wxColour(255, 255, 0) : wxColour(0, 255, 0));
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    dc.SetBackgroundMode(wxTRANSPARENT);
    const wxSize extent = dc.GetTextExtent(wxString::FromUTF8(text.c_str()));
    dc.DrawText(wxString::FromUTF8(text.c_str()), (size.x - extent.x) / 2, (size.y - extent.y) / 2);
}

ButtonLook CTBMPHButton::GetLookKey() const
{
    // What the read-out's text is made of.
    const Train* train = CurrentTrain();
    const wxSize size = GetClientSize();
    ButtonLook key;
    // DrawButton must not come to depend on anything missing here, or RefreshIfChanged would leave
    // an old read-out standing. The shown speed goes in rather than the exact one, so changes too
    // small to alter the text cause no repaint.
    key << size.x << size.y << (train && train->IsReversed()) << GetDisplaySpeed(train)
        << UseMetricSpeedUnits();
    return key;
}

bool CTBMPHButton::BeginSpeedEdit()
{
    const Train* train = CurrentTrain();
    // Only one entry at a time. m_edit is a weak reference and turns null by itself if the entry's
    // window is destroyed.
    if (!train || m_edit)
        return false;
    auto* edit = new CInplaceEdit;
    const wxRect r = wxRect(GetClientSize()).Deflate(2);
    if (!edit->Create(wxTE_PROCESS_ENTER | wxBORDER_SIMPLE, r, this, kSpeedEditId, this)) {
        // A window that was never created has no parent to delete it, so it is deleted here. After
        // a successful Create the button, as its parent, owns it.
        delete edit;
        return false;
    }
    edit->SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    // Kept so that OnSpeedEdited can tell an untouched entry from a typed one.
    m_filled.Format("%d", GetDisplaySpeed(train));
    edit->SetValue(wxString::FromUTF8(m_filled.c_str()));
    edit->SetFocus();
    edit->SelectAll();
    m_edit = edit;
    return true;
}

CString CTBMPHButton::GetReadoutText(int speed)
{
    CString text;
    text.Format("%d %s", speed, UseMetricSpeedUnits() ? "km/h" : "MPH");
    return text;
}

CString CTBMPHButton::GetReadoutText() const
{
    return GetReadoutText(GetDisplaySpeed(CurrentTrain()));
}

// Measures the top speed in both units, whichever is in use, because the unit is read again at
// every drawing and may change while the button keeps its width. The top is taken as at least 100,
// so there is room for three digits.
int CTBMPHButton::GetReadoutWidth() const
{
    // Room for the top speed of the slider in either unit, "km/h" being
    // wider than "MPH" in most fonts.
    const int top = std::max(100, GetSliderMaxMph(true));
    // wxClientDC takes a non-const window, though measuring text changes nothing in it. The window
    // must already exist, which is why Create calls the base first.
    wxClientDC dc(const_cast<CTBMPHButton*>(this));
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    int widest = 0;
    for (const char* unit : {"km/h", "MPH"}) {
        const int speed = CString(unit) == "MPH" ? top : MultiplyByUnitFactor(top);
        CString text;
        text.Format("%d %s", speed, unit);
        widest = std::max(widest, dc.GetTextExtent(wxString::FromUTF8(text.c_str())).x);
    }
    // A widest text of 60 pixels gives 60 + 2 * 4 = 68.
    return widest + 2 * kReadoutPadding;
}

bool CTBMPHButton::Create(wxWindow* strip)
{
    if (!CTBButton::Create(strip))
        return false;
    // The table's width was made for a smaller font than GTK's: the read-out
    // grows until its widest speed fits inside its frame.
    m_width = std::max(m_width, GetReadoutWidth());
    SetSize(wxSize(m_width, m_height));
    Bind(VM_EVT_INPLACE_EDIT_TEXT,
         [this](wxCommandEvent& e) { OnSpeedEdited(CString(e.GetString().utf8_string())); });
    return true;
}

// Ends the typed entry and applies its speed. An empty text, a train that has gone since the entry
// opened, or an unchanged text leaves the speed alone. For example, if 37.4 is shown as 37,
// closing the untouched entry must not slow the train to 37.
void CTBMPHButton::OnSpeedEdited(const CString& text)
{
    // Cleared before the early returns, so that a new entry can be opened whatever the text was.
    m_edit = nullptr;
    Train* train = CurrentTrain();
    // An entry left as it was filled changes nothing: the read-out rounds.
    if (text.IsEmpty() || !train || text == m_filled)
        return;
    CKZMDoc* doc = ActiveDoc();
    const int maxMph = GetSliderMaxMph(doc != nullptr);
    const double target = SpeedEntryToTarget(text, UseMetricSpeedUnits(), maxMph);
    if (doc) {
        doc->SetSelectedTrainSpeed(target, true);
    } else {
        // Without an active document the speed is set on the train directly, and has to be applied
        // as a second step.
        train->SetDesiredSpeed(target);
        train->ApplySpeed();
    }
    Refresh(false);
}

// --- uncouple, horn, load

void CTBUncoupleButton::AdjustState(bool&, bool& disabled) const
{
    const Train* train = CurrentTrain();
    const int marker = train ? train->GetUncoupleMarker() : 0;
    // The marker must lie between two cars. With 5 cars, 1 to 4 are usable; 0 and 5 would leave
    // one side of the cut empty.
    if (!train || marker <= 0 || marker >= train->GetCarCount())
        disabled = true;
}

void CTBHornButton::AdjustState(bool&, bool& disabled) const
{
    const Train* train = CurrentTrain();
    if (!train || !train->HasEngine())
        disabled = true;
}

void CTBHornButton::OnPress()
{
    if (const Train* train = CurrentTrain())
        GetTrainOpsServices().HoldTrainSound(train->GetHornType(), train->GetHornPath(), true);
}

// Runs on the mouse release and on lost capture alike. It does not ask for the train, so the sound
// is ended even if the selection changed while the button was held. The keyboard focus then
// returns to the main window.
void CTBHornButton::OnRelease()
{
    GetTrainOpsServices().HoldTrainSound(-1, CString(), false);
    if (wxWindow* main = PanelMainWindow())
        main->SetFocus();
}

bool CTBHornButton::OnRightPress(const wxPoint& screen)
{
    const Train* train = CurrentTrain();
    // Claims the press even without a train, so that it does not go on to the bar.
    if (!train)
        return true;
    wxMenu menu;
    const char* const kinds[] = {"Freight", "Horn", "Bell", "Whistle", "Other..."};
    // The ids are computed from the position, so the five commands must follow one another from
    // HornFreight in the order of this list.
    for (int i = 0; i < 5; ++i)
        menu.AppendCheckItem(UiIdForCommand(panelcmd::HornFreight + i), kinds[i]);
    menu.AppendSeparator();
    menu.AppendCheckItem(UiIdForCommand(panelcmd::RunningSounds), "Running Sounds");
    // A sound path takes precedence over the horn type and checks the last choice. Otherwise the
    // type is clamped to the four named kinds: 2 checks Bell, while 7 is held to 3 and checks
    // Whistle.
    const int checked = !train->GetHornPath().IsEmpty()
                            ? panelcmd::HornOther
                            : panelcmd::HornFreight + std::clamp(train->GetHornType(), 0, 3);
    menu.Check(UiIdForCommand(checked), true);
    menu.Check(UiIdForCommand(panelcmd::RunningSounds), GetSettings()[SettingNo::LocoSounds].value == "1");
    ShowMenuToMain(menu, screen);
    return true;
}

namespace {

const Car* SelectedCarOf(const Train* train)
{
    // GetSelectedCar is not a const method, hence the cast; the car is handed back as const, so
    // callers here can only read it.
    return train ? const_cast<Train*>(train)->GetSelectedCar() : nullptr;
}

} // namespace

void CTBLoadButton::AdjustState(bool&, bool& disabled) const
{
    const Car* car = SelectedCarOf(CurrentTrain());
    if (!car || !car->IsLoadable())
        disabled = true;
}

// The definition's own pictures stand for a loaded car and for the disabled look. An empty car
// gets a separate pair, so the button shows the car's state as well as its own.
wxBitmap CTBLoadButton::GetStateImage(bool pressed, bool disabled) const
{
    const Car* car = SelectedCarOf(CurrentTrain());
    if (disabled || (car && car->IsLoaded()))
        return CTBButton::GetStateImage(pressed, disabled);
    return GetPanelBitmap(pressed ? IDB_LOAD_EMPTY_PRESSED : IDB_LOAD_EMPTY);
}

bool CTBLoadButton::OnRightPress(const wxPoint& screen)
{
    const Train* train = CurrentTrain();
    if (!train)
        return true;
    const Car* car = SelectedCarOf(train);
    // Without a selected car this is false, and the menu checks "Empty".
    const bool loaded = car && car->IsLoaded();
    wxMenu menu;
    menu.AppendCheckItem(UiIdForCommand(panelcmd::LoadEmpty), "Empty")->Check(!loaded);
    menu.AppendCheckItem(UiIdForCommand(panelcmd::LoadLoaded), "Loaded")->Check(loaded);
    menu.AppendSeparator();
    menu.Append(UiIdForCommand(panelcmd::LoadChooser), "Load Chooser...");
    menu.Append(UiIdForCommand(panelcmd::LoadByName), "Choose By Name...");
    menu.AppendSeparator();
    menu.Append(UiIdForCommand(panelcmd::LoadUnloadCar), "Load/Unload Car");
    menu.Append(UiIdForCommand(panelcmd::LoadUnloadCut), "Load/Unload Cut");
    menu.Append(UiIdForCommand(panelcmd::LoadUnloadTrain), "Load/Unload Train");
    menu.AppendSeparator();
    menu.Append(UiIdForCommand(panelcmd::LoadProperties), "Load Properties...");
    ShowMenuToMain(menu, screen);
    return true;
}

// --- the car monitor

namespace {

ServiceSlot<CarMonitorServices>& CarMonitorSlot()
{
    // Built at the first call, so it is ready even when asked for during static initialisation
    // elsewhere.
    static ServiceSlot<CarMonitorServices> slot;
    return slot;
}

// Returned as a reference to the pointer, so that Register and the destructor can assign through
// it.
CTBCarMonButton*& ActiveCarMonitor()
{
    static CTBCarMonButton* active = nullptr;
    return active;
}

} // namespace

CarMonitorServices& GetCarMonitorServices()
{
    return CarMonitorSlot().Get();
}

CarMonitorServices* SetCarMonitorServices(CarMonitorServices* services)
{
    return CarMonitorSlot().Set(services);
}

CTBCarMonButton::~CTBCarMonButton()
{
    // A newer monitor may have registered since; its entry must survive the end of this one.
    if (ActiveCarMonitor() == this)
        ActiveCarMonitor() = nullptr;
}

CTBCarMonButton* CTBCarMonButton::GetActive()
{
    return ActiveCarMonitor();
}

void CTBCarMonButton::Register()
{
    ActiveCarMonitor() = this;
    Update(ActiveDoc());
    // The count found now becomes the baseline that later updates must exceed before they open an
    // award.
    m_previousSpotted = m_spotted;
}

// Recounts the cars and opens the award when all are spotted and the number has risen. With 4 seen
// before, 5 spotted and 0 to spot open it; a second update with the same counts does nothing. If a
// car then becomes unspotted (4 and 1) the award closes and 4 is the new baseline. This overload
// hides wxWindow::Update within the class, so an immediate repaint needs the qualified name.
void CTBCarMonButton::Update(CKZMDoc* doc)
{
    if (!doc) {
        m_spotted = m_toSpot = 0;
        Refresh(false);
        return;
    }
    CarMonitorServices& services = GetCarMonitorServices();
    // Must come before the count, since moving routed cars on can change which of them are
    // spotted.
    services.AdvanceRoutedCars(*doc);
    CarCounts counts;
    doc->GetLayout().GetTrains().CountCars(counts);
    m_spotted = counts.spotted;
    m_toSpot = counts.unspotted;
    Refresh(false);
    // Only cars counted as spotted or to spot enter the total; with none at all the test below for
    // more than zero prevents an award.
    const int cars = counts.spotted + counts.unspotted;
    if (m_spotted > 0 && m_spotted == cars && m_spotted > m_previousSpotted) {
        // A step that holds the award back (a switchlist completed by
        // command) only delays it: the count is not taken as seen, so the
        // first update after the step opens it.
        if (services.IsOpsBusy())
            return;
        services.ShowAward(this);
    } else if (m_toSpot != 0) {
        services.CloseAward();
    }
    m_previousSpotted = m_spotted;
}

void CTBCarMonButton::OnDoubleClick()
{
    SendToMain(panelcmd::ZoomToActiveEngine);
}

void CTBCarMonButton::DrawButton(wxDC& dc)
{
    const wxSize size = GetClientSize();
    const int w = size.x, h = size.y;
    dc.SetBrush(*wxBLACK_BRUSH);
    dc.SetPen(wxPen(kReadoutFrame));
    dc.DrawRectangle(0, 0, w, h);
    dc.SetBackgroundMode(wxTRANSPARENT);
    // Static locals are built at the first drawing, when the application is running, and then
    // reused. Their sizes are pixel heights, with a width of 0 leaving the proportions to the
    // font.
    static const wxFont label(wxFontInfo(wxSize(0, 12)).Family(wxFONTFAMILY_SWISS).AntiAliased(false));
    static const wxFont count(wxFontInfo(wxSize(0, 16)).Family(wxFONTFAMILY_ROMAN).Bold());
    auto box = [&dc](const wxString& text, const wxRect& r, int align) {
        dc.DrawLabel(text, r, align | wxALIGN_CENTRE_VERTICAL);
    };
    dc.SetFont(label);
    dc.SetTextForeground(kReadoutFrame);
    // These rectangles are given by two corners, not by position and size. In a button 100 wide
    // the labels run from 4 to 56 and the counts from 56 to 97.
    box("Spotted", wxRect(wxPoint(4, 6), wxPoint(w / 2 + 6, h / 2)), wxALIGN_LEFT);
    box("To spot", wxRect(wxPoint(4, h / 2), wxPoint(w / 2 + 6, h - 3)), wxALIGN_LEFT);
    dc.SetFont(count);
    dc.SetTextForeground(wxColour(0, 255, 0));
    box(wxString::Format("%d", m_spotted), wxRect(wxPoint(w / 2 + 6, 6), wxPoint(w - 3, h / 2)),
        wxALIGN_RIGHT);
    dc.SetTextForeground(wxColour(255, 255, 0));
    box(wxString::Format("%d", m_toSpot), wxRect(wxPoint(w / 2 + 6, h / 2), wxPoint(w - 3, h - 3)),
        wxALIGN_RIGHT);
}

// --- the slider

namespace {

constexpr int kEndCap = 79;
// The width with the two end caps touching, 2 * 79 = 158, where no track is left between them.
constexpr int kSmallest = 2 * kEndCap;
constexpr int kBackHeight = 41;
constexpr int kThumbGrab = 5;
constexpr int kCentreSnap = 5;
// OnFirstRepeat only starts the second timer, so a held key steps at once, again after about 300 +
// 50 = 350 ms, and then every 50 ms.
constexpr int kFirstRepeatMs = 300;
constexpr int kRepeatMs = 50;

struct SliderSpots {
    wxRect red, minus, plus, green;
};

// Places the lamps and keys from the outer edges inwards, so that they stay on the end caps at any
// width. For a control from 0 to 157 the red lamp covers x 9 to 36, minus 41 to 69, plus 88 to 116
// and green 121 to 148. Render draws at these places and PressAt tests them, so the two agree.
SliderSpots SpotsFor(const wxRect& control)
{
    const int r = control.GetRight() + 1;
    const int t = control.y;
    return {wxRect(wxPoint(control.x + 9, t + 7), wxPoint(control.x + 36, t + 34)),
            wxRect(wxPoint(control.x + 41, t + 6), wxPoint(control.x + 69, t + 34)),
            wxRect(wxPoint(r - 70, t + 6), wxPoint(r - 42, t + 34)),
            wxRect(wxPoint(r - 37, t + 7), wxPoint(r - 10, t + 34))};
}

} // namespace

CTBSliderButtonEx::CTBSliderButtonEx(const BarButtonDef& def) : CTBButton(def)
{
    m_firstRepeat.Bind(wxEVT_TIMER, &CTBSliderButtonEx::OnFirstRepeat, this);
    m_repeatTimer.Bind(wxEVT_TIMER, &CTBSliderButtonEx::OnRepeat, this);
}

bool CTBSliderButtonEx::Create(wxWindow* strip)
{
    if (!CTBButton::Create(strip))
        return false;
    // The slider handles the pointer itself: keys, lamps and the thumb.
    Unbind(wxEVT_LEFT_DOWN, &CTBSliderButtonEx::OnLeftDown, static_cast<CTBButton*>(this));
    // Unbind finds a handler only by the same method and object as were bound, hence the cast to
    // the base pointer. The methods are named through this class because C++ does not allow a
    // pointer to a protected member to be formed through the base's name.
    Unbind(wxEVT_LEFT_UP, &CTBSliderButtonEx::OnLeftUp, static_cast<CTBButton*>(this));
    Unbind(wxEVT_MOUSE_CAPTURE_LOST, &CTBSliderButtonEx::OnCaptureLost, static_cast<CTBButton*>(this));
    Bind(wxEVT_LEFT_DOWN, &CTBSliderButtonEx::OnSliderDown, this);
    // A quick second click comes as a double click and must count as another press of a key. The
    // handler bound last runs first and does not skip the event, so the base's OnLeftDClick is not
    // reached.
    Bind(wxEVT_LEFT_DCLICK, &CTBSliderButtonEx::OnSliderDown, this);
    Bind(wxEVT_MOTION, &CTBSliderButtonEx::OnSliderMotion, this);
    Bind(wxEVT_LEFT_UP, &CTBSliderButtonEx::OnSliderUp, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CTBSliderButtonEx::OnSliderCaptureLost, this);
    return true;
}

bool CTBSliderButtonEx::YardMode() const
{
    return GetSettings().GetInt(SettingNo::AllowYardMode) == 1;
}

bool CTBSliderButtonEx::IsWide() const
{
    // A few pixels of difference do not make a usable track: 163 still counts as the small form,
    // 164 as wide. Only the wide form has ticks, a thumb and dragging.
    return std::abs(GetClientSize().x - kSmallest) > 5;
}

wxRect CTBSliderButtonEx::GetControlRect() const
{
    const wxSize size = GetClientSize();
    const int width = IsWide() ? size.x : kSmallest;
    return wxRect(0, (size.y - kBackHeight) / 2, width, kBackHeight);
}

wxRect CTBSliderButtonEx::GetTrackRect() const
{
    // Half the thumb is kept free beside each cap, so the thumb does not cover the keys at either
    // end. With a control 400 wide and a thumb of 20 the inset is 79 + 10 = 89 and the track 400 -
    // 178 = 222.
    const int inset = kEndCap + GetPanelBitmap(IDB_SLIDER_THUMB).GetWidth() / 2;
    wxRect r = GetControlRect();
    return wxRect(r.x + inset, r.y, std::max(0, r.width - 2 * inset), r.height);
}

// Builds the whole slider as one masked picture from the train's present state. It also sets
// m_thumbX, which PressAt needs to find the thumb, so a press is judged by the last drawn
// position.
void CTBSliderButtonEx::Render()
{
    m_rendered = wxBitmap();
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0)
        return;
    wxBitmap picture(size.x, size.y, 24);
    wxMemoryDC dc(picture);
    // This colour marks the transparent parts: the mask made at the end removes it and lets the
    // wood show through.
    dc.SetBackground(wxBrush(wxColour(255, 0, 255)));
    dc.Clear();
    const wxRect control = GetControlRect();
    const int right = control.GetRight() + 1;
    const wxBitmap& back = GetPanelBitmap(IDB_SLIDER_BACK);
    if (back.IsOk()) {
        const int bw = back.GetWidth();
        dc.DrawBitmap(back.GetSubBitmap(wxRect(0, 0, kEndCap, back.GetHeight())), 0, control.y, true);
        dc.DrawBitmap(back.GetSubBitmap(wxRect(bw - kEndCap, 0, kEndCap, back.GetHeight())),
                      right - kEndCap, control.y, true);
        // Only the middle of the background is stretched; the caps keep their shape. At 300 wide
        // it fills 300 - 158 = 142 pixels, and at 158 there is nothing to fill.
        const int middle = right - 2 * kEndCap;
        if (middle > 0) {
            const wxImage inner = back.GetSubBitmap(wxRect(kEndCap, 0, bw - 2 * kEndCap, back.GetHeight()))
                                      .ConvertToImage()
                                      .Scale(middle, back.GetHeight());
            dc.DrawBitmap(wxBitmap(inner), kEndCap, control.y, true);
        }
    }
    const SliderSpots spots = SpotsFor(control);
    Train* train = CurrentTrain();
    const bool runnable = TrainCanRun(train);
    const double maxSpeed = GetSliderMaxSpeed(ActiveDoc() != nullptr);
    // Within a fiftieth of the top counts as reaching it: for a top of 50, any speed between 49
    // and 51. GetLookKey repeats this test and the one for moving, and has to change together with
    // them.
    const bool atMax = runnable && std::fabs(train->GetSpeed() - maxSpeed) < maxSpeed / 50;
    const bool reversed = train && train->IsReversed();
    // At the top speed the key pointing in the direction of travel looks held: plus when forward,
    // minus when reversed.
    const bool plusLook = !runnable || m_keyHeld == 1 || (atMax && !reversed);
    const bool minusLook = !runnable || m_keyHeld == 2 || (atMax && reversed);
    if (plusLook)
        dc.DrawBitmap(GetPanelBitmap(IDB_SLIDER_PLUS_HELD), spots.plus.GetTopLeft(), true);
    if (minusLook)
        dc.DrawBitmap(GetPanelBitmap(IDB_SLIDER_MINUS_HELD), spots.minus.GetTopLeft(), true);
    const bool moving = runnable && train->GetSpeed() > 0.01;
    if ((moving && !reversed) || m_lampHeld == 1)
        dc.DrawBitmap(GetPanelBitmap(IDB_LAMP_GREEN), spots.green.GetTopLeft(), true);
    if (moving && reversed)
        dc.DrawBitmap(GetPanelBitmap(IDB_LAMP_AMBER), spots.red.GetTopLeft(), true);
    // Drawn after the amber lamp in the same place, so a held stop covers it.
    if (m_lampHeld == 2)
        dc.DrawBitmap(GetPanelBitmap(IDB_LAMP_RED), spots.red.GetTopLeft(), true);
    if (IsWide()) {
        const wxRect track = GetTrackRect();
        const bool yard = YardMode();
        // In yard mode zero lies in the middle and each direction has half of the track; otherwise
        // zero is at the left end and the speed range uses all of it.
        const int half = yard ? track.width / 2 : track.width;
        const int origin = yard ? track.x + track.width / 2 : track.x;
        dc.SetPen(*wxBLACK_PEN);
        double s = 0;
        for (int i = 0; i <= 20; ++i, s += maxSpeed / 20) {
            const int length = (i == 0 || i == 20) ? 16 : i == 10 ? 12 : (i == 5 || i == 15) ? 8 : 5;
            // On a short scale the smallest ticks would run together, so only the ticks at every
            // fifth step remain.
            if (length == 5 && half < 60)
                continue;
            const int offset = SpeedToPosition(s, maxSpeed, half);
            const int bottom = track.GetBottom() + 1 - 4;
            dc.DrawLine(origin + offset, bottom, origin + offset, bottom - length);
            if (yard)
                dc.DrawLine(origin - offset, bottom, origin - offset, bottom - length);
        }
        const double target = train ? train->GetDesiredSpeed() : 0;
        // Relative to the track's left edge, not to the window; PressAt adds track.x again.
        m_thumbX = SliderSpeedToX(target, reversed, track.width, yard, maxSpeed);
        const wxBitmap& thumb = GetPanelBitmap(IDB_SLIDER_THUMB);
        dc.DrawBitmap(thumb, track.x + m_thumbX - thumb.GetWidth() / 2, (size.y - thumb.GetHeight()) / 2,
                      true);
    }
    // The bitmap has to be released from the DC before a mask can be made from it.
    dc.SelectObject(wxNullBitmap);
    picture.SetMask(new wxMask(picture, wxColour(255, 0, 255)));
    m_rendered = picture;
}

ButtonLook CTBSliderButtonEx::GetLookKey() const
{
    // What Render reads.
    const Train* train = CurrentTrain();
    const bool runnable = TrainCanRun(train);
    const double maxSpeed = GetSliderMaxSpeed(ActiveDoc() != nullptr);
    const bool atMax = runnable && std::fabs(train->GetSpeed() - maxSpeed) < maxSpeed / 50;
    const bool moving = runnable && train->GetSpeed() > 0.01;
    const wxSize size = GetClientSize();
    ButtonLook key;
    // Twelve values, while ButtonLook holds fourteen and ignores any beyond that. The running
    // speed itself is left out: the picture depends only on whether the train moves and whether it
    // is at the top, so small changes of speed cause no repaint.
    key << size.x << size.y << IsEnabled() << runnable << atMax << moving
        << (train && train->IsReversed()) << YardMode() << m_keyHeld << m_lampHeld << maxSpeed
        << (train ? train->GetDesiredSpeed() : 0.0);
    return key;
}

void CTBSliderButtonEx::DrawButton(wxDC& dc)
{
    DrawBackground(dc);
    Render();
    if (m_rendered.IsOk())
        dc.DrawBitmap(m_rendered, 0, 0, true);
}

// Tries the thumb first, then the lamps and keys, then the open track. Catching the thumb changes
// no speed until the pointer moves; a lamp or key acts at once and stays held until Release.
void CTBSliderButtonEx::PressAt(const wxPoint& p)
{
    m_repeating = false;
    m_lampHeld = 0;
    m_keyHeld = 0;
    // With the track at 100 and the thumb at 40, a press from x 135 to 145 takes hold of it.
    if (IsWide() && std::abs(p.x - (GetTrackRect().x + m_thumbX)) <= kThumbGrab) {
        m_dragging = true;
        if (!HasCapture())
            CaptureMouse();
        return;
    }
    const SliderSpots spots = SpotsFor(GetControlRect());
    bool held = true;
    if (spots.red.Contains(p)) {
        m_lampHeld = 2;
        PressLamp(false);
    } else if (spots.green.Contains(p)) {
        m_lampHeld = 1;
        PressLamp(true);
    } else if (spots.minus.Contains(p) || spots.plus.Contains(p)) {
        m_keyHeld = spots.minus.Contains(p) ? 2 : 1;
        StepSpeed(m_keyHeld == 2, false);
        m_repeatTimer.Stop();
        m_firstRepeat.StartOnce(kFirstRepeatMs);
    } else {
        held = false;
    }
    if (held) {
        if (!HasCapture())
            CaptureMouse();
        Refresh(false);
        Update();
    } else if (IsWide()) {
        // The speed jumps to the pressed place.
        m_dragging = true;
        DragTo(p.x);
        m_dragging = false;
    }
}

// Red sends the stop command and needs no document. Green acts only when a document reports no
// speed above zero, so it cannot cut a moving train back to the starting speed.
void CTBSliderButtonEx::PressLamp(bool green)
{
    if (!green) {
        SendToMain(panelcmd::Stop);
        return;
    }
    CKZMDoc* doc = ActiveDoc();
    if (!doc || doc->GetSelectedTrainSpeed() > 0)
        return;
    const SpeedSteps steps = ComputeSpeedSteps(GetSliderMaxMph(true));
    SendToMain(panelcmd::Go);
    doc->SetSelectedTrainSpeed(MphToRRUPerSec(steps.click), true);
}

// Turns a window x into a speed. In yard mode the side of the centre also chooses the direction,
// left being reverse. With zero at 200, x 150 sends the reverse command for a forward train, while
// x 203 is within 5 pixels of zero, is moved to 200 and leaves the direction alone.
void CTBSliderButtonEx::DragTo(int x)
{
    CKZMDoc* doc = ActiveDoc();
    if (!m_dragging || !doc)
        return;
    const wxRect track = GetTrackRect();
    const bool yard = YardMode();
    const int zero = yard ? track.x + track.width / 2 : track.x;
    const int d = std::abs(x - zero);
    const bool left = x < zero;
    if (d < kCentreSnap)
        x = zero;
    const Train* train = CurrentTrain();
    const bool reverse = yard && d >= kCentreSnap && train && left != train->IsReversed();
    const double speed = SliderXToSpeed(x - track.x, track.width, yard, GetSliderMaxSpeed(true));
    // The reversal is sent before the new speed, here as in StepSpeed.
    if (reverse)
        SendToMain(panelcmd::Reverse);
    doc->SetSelectedTrainSpeed(speed, true);
    Refresh(false);
}

// Steps from the desired speed, not the running one, so that each repeat builds on the step before
// it. Does nothing without a document or a runnable train.
void CTBSliderButtonEx::StepSpeed(bool slower, bool repeating)
{
    Train* train = CurrentTrain();
    CKZMDoc* doc = ActiveDoc();
    if (!TrainCanRun(train) || !doc)
        return;
    const SliderStep step = StepSliderSpeed(train->GetDesiredSpeed(), train->IsReversed(), slower,
                                            repeating, YardMode(), GetSliderMaxMph(true));
    // Ends the repeating while the key is still down; a further step then needs a new press.
    if (step.stopRepeat)
        m_repeatTimer.Stop();
    if (step.reverse)
        SendToMain(panelcmd::Reverse);
    doc->SetSelectedTrainSpeed(step.speed, true);
    Refresh(false);
}

// Common end of every press, reached from the button's release and from lost capture. It may be
// called with nothing held.
void CTBSliderButtonEx::Release()
{
    // After a lost capture there is none to give back, and wxWidgets objects to a release without
    // one.
    if (HasCapture())
        ReleaseMouse();
    m_dragging = false;
    if (m_lampHeld || m_keyHeld) {
        m_lampHeld = m_keyHeld = 0;
        Refresh(false);
    }
    m_firstRepeat.Stop();
    m_repeatTimer.Stop();
    m_repeating = false;
}

void CTBSliderButtonEx::OnFirstRepeat(wxTimerEvent&)
{
    m_repeatTimer.Start(kRepeatMs);
}

void CTBSliderButtonEx::OnRepeat(wxTimerEvent&)
{
    // Minus is the slower key, also for a reversed train; StepSliderSpeed is given the direction
    // and decides what that means.
    StepSpeed(m_keyHeld == 2, true);
    m_repeating = true;
}

void CTBSliderButtonEx::OnSliderDown(wxMouseEvent& event)
{
    PressAt(event.GetPosition());
}

void CTBSliderButtonEx::OnSliderMotion(wxMouseEvent& event)
{
    if (m_dragging)
        DragTo(event.GetPosition().x);
}

void CTBSliderButtonEx::OnSliderUp(wxMouseEvent&)
{
    Release();
}

void CTBSliderButtonEx::OnSliderCaptureLost(wxMouseCaptureLostEvent&)
{
    m_dragging = false;
    Release();
}
