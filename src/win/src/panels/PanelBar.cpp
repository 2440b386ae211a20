/*
 * Lays two child windows side by side, the button strip on the left and the car strip on the
 * right, and turns size changes, splitter drags, menu commands and drops into changes of settings
 * and trains. The splitter's place is kept as text in the settings: the size handler may rewrite
 * it for a new row count, then LayoutBar reads it and sizes both children. The strip's own size
 * event places the buttons and records the row count that the next resize compares with. Buttons
 * are built from an option string; a menu choice changes that string and rebuilds them.
 */
#include "panels/PanelBar.h"

#include <algorithm>

#include <wx/aui/framemanager.h>
#include <wx/dcbuffer.h>
#include <wx/dnd.h>
#include <wx/menu.h>
#include <wx/settings.h>

#include "doc/DocServices.h"
#include "doc/KZMDoc.h"
#include "doc/RunCommands.h"
#include "foundation/Settings.h"
#include "kit/CommandIds.h"
#include "kit/PopupTracking.h"
#include "ops/AdvOpsMgr.h"
#include "panels/BarButtons.h"
#include "panels/PanelBitmaps.h"
#include "panels/TrainBarCtrl.h"
#include "track/Layout.h"
#include "trains/CartypeEx.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "view/KZMViewDrop.h"

namespace {

constexpr int kStripId = 1524;
constexpr int kTrainStripId = 1013;
constexpr int kSplitterHalf = 4;
constexpr int kDefaultSplitter = 400;

CPanelBar*& PanelBarSlot()
{
    static CPanelBar* bar = nullptr;
    return bar;
}

// A letter without a case of its own gets the plain CTBButton, so a button with its own class
// needs a case here.
std::unique_ptr<CTBButton> MakeBarButton(const BarButtonDef& def)
{
    switch (def.letter) {
    case 'r': return std::make_unique<CTBFwdRevButton>(def);
    case 'm': return std::make_unique<CTBMPHButton>(def);
    case 's': return std::make_unique<CTBSliderButtonEx>(def);
    case 'u': return std::make_unique<CTBUncoupleButton>(def);
    case 'h': return std::make_unique<CTBHornButton>(def);
    case 'l': return std::make_unique<CTBLoadButton>(def);
    case 'c': return std::make_unique<CTBCarMonButton>(def);
    default: return std::make_unique<CTBButton>(def);
    }
}

wxRect ToWx(const CRect& r)
{
    return wxRect(r.left, r.top, r.Width(), r.Height());
}

// Car types dropped from the choosers, as text.
class CTBDropTarget : public wxTextDropTarget {
public:
    explicit CTBDropTarget(CPanelBar& bar) : m_bar(bar) {}
    // Asking has an effect: DragOverStrip also moves the train's marker to the gap under the
    // pointer.
    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult) override
    {
        return m_bar.DragOverStrip(StripPoint(x, y)) ? wxDragCopy : wxDragNone;
    }
    bool OnDropText(wxCoord x, wxCoord y, const wxString& text) override
    {
        return m_bar.DropCarText(StripPoint(x, y), CString(text.utf8_string()));
    }

private:
    wxPoint StripPoint(wxCoord x, wxCoord y) const
    {
        CTrainBarCtrl* strip = m_bar.GetTrainStrip();
        return strip->ScreenToClient(m_bar.ClientToScreen(wxPoint(x, y)));
    }
    CPanelBar& m_bar;
};

} // namespace

CPanelBar* GetPanelBarWindow()
{
    return PanelBarSlot();
}

void SetPanelBarWindow(CPanelBar* bar)
{
    PanelBarSlot() = bar;
}

// --- the button strip

CTBPanelCtl::CTBPanelCtl(wxWindow* parent, wxWindowID id)
{
    Create(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE | wxTAB_TRAVERSAL);
    // wxAutoBufferedPaintDC in OnPaint needs this style, which leaves the whole background to that
    // handler.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CTBPanelCtl::OnPaint, this);
    Bind(wxEVT_SIZE, &CTBPanelCtl::OnSize, this);
    Bind(wxEVT_RIGHT_DOWN, &CTBPanelCtl::OnRightDown, this);
    CreateButtons();
}

// Appends to m_buttons, so a rebuild must call DestroyButtons first. Empty options are replaced by
// the default and stored, which gives a later toggle a real string to change.
void CTBPanelCtl::CreateButtons()
{
    SettingEntry& opts = GetSettings()[SettingNo::ControlBarOpts];
    if (opts.value.IsEmpty())
        opts.value = kDefaultBarOpts;
    for (int i : BarButtonsForOpts(opts.value))
        AddButton(MakeBarButton(BarButtonDefs()[static_cast<size_t>(i)]));
    EnableTooltips(GetSettings()[SettingNo::ShowToolTips].value == "1");
}

void CTBPanelCtl::AddButton(std::unique_ptr<CTBButton> button)
{
    // When the window cannot be made, the unique_ptr deletes the button and it takes no place in
    // the list.
    if (!button->Create(this))
        return;
    CTBButton* made = button.release(); // the strip's child now
    m_buttons.push_back(made);
    if (auto* monitor = dynamic_cast<CTBCarMonButton*>(made))
        monitor->Register();
}

// Destroy deletes a child window at once, so the list must be emptied before anything looks a
// button up again.
void CTBPanelCtl::DestroyButtons()
{
    for (CTBButton* button : m_buttons)
        button->Destroy();
    m_buttons.clear();
}

int CTBPanelCtl::FindButton(const CString& name) const
{
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i]->GetButtonName().CompareNoCase(name) == 0)
            return static_cast<int>(i);
    return -1;
}

// Takes an index out of range, including FindButton's -1, and answers null; FindButtonNamed relies
// on that.
CTBButton* CTBPanelCtl::GetButton(int index) const
{
    return index >= 0 && index < GetButtonCount() ? m_buttons[static_cast<size_t>(index)] : nullptr;
}

CTBButton* CTBPanelCtl::FindButtonNamed(const CString& name) const
{
    return GetButton(FindButton(name));
}

// Measures without moving anything, so the bar can ask what a size needs before it settles the
// splitter. Items go in m_buttons order, and LayoutButtons matches the rectangles by the same
// index.
ButtonLayout CTBPanelCtl::ComputeLayout(const wxRect& rect) const
{
    std::vector<LayoutItem> items;
    for (const CTBButton* b : m_buttons)
        items.push_back({b->GetButtonWidth(), b->GetButtonHeight(), b->GetGroup()});
    // GetRight and GetBottom name the last pixel inside, while CRect wants one past it: a
    // rectangle at 0 and 400 wide has GetRight 399 and passes 400.
    return ComputeButtonLayout(CRect(rect.x, rect.y, rect.GetRight() + 1, rect.GetBottom() + 1), items);
}

// An empty rectangle leaves the buttons and the row count as they were. Otherwise a button that
// gets an empty place is hidden, and shows again once a later layout has room for it.
void CTBPanelCtl::LayoutButtons(const wxRect& rect)
{
    if (rect.IsEmpty())
        return;
    const ButtonLayout layout = ComputeLayout(rect);
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        const wxRect placed = ToWx(layout.rects[i]);
        m_buttons[i]->SetPlacedRect(placed);
        m_buttons[i]->Show(!placed.IsEmpty());
        if (!placed.IsEmpty())
            m_buttons[i]->SetSize(placed);
        m_buttons[i]->Refresh(false);
    }
    m_rows = layout.rows;
}

void CTBPanelCtl::EnableTooltips(bool on)
{
    for (CTBButton* b : m_buttons) {
        if (on)
            b->SetToolTip(wxString::FromUTF8(b->GetTooltipText().Left(99).c_str()));
        else
            b->UnsetToolTip();
    }
}

void CTBPanelCtl::PaintStrip(wxDC& dc)
{
    const wxBitmap& wood = GetPanelBitmap(IDB_BAR_WOOD);
    const wxSize size = GetClientSize();
    if (wood.IsOk()) {
        for (int y = 0; y < size.y; y += wood.GetHeight())
            for (int x = 0; x < size.x; x += wood.GetWidth())
                dc.DrawBitmap(wood, x, y);
    }
    for (CTBButton* b : m_buttons) {
        if (!b->IsShown())
            continue;
        const wxPoint at = b->GetPosition();
        // The button draws from its own 0, 0, so the origin moves first and the clip is given in
        // the button's coordinates. Both are undone before the next button, because a new clip is
        // only intersected with one still set.
        dc.SetDeviceOrigin(at.x, at.y);
        dc.SetClippingRegion(0, 0, b->GetSize().x, b->GetSize().y);
        b->DrawButton(dc);
        dc.DestroyClippingRegion();
        dc.SetDeviceOrigin(0, 0);
    }
}

void CTBPanelCtl::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const wxBitmap& wood = GetPanelBitmap(IDB_BAR_WOOD);
    const wxSize size = GetClientSize();
    if (!wood.IsOk())
        return;
    for (int y = 0; y < size.y; y += wood.GetHeight())
        for (int x = 0; x < size.x; x += wood.GetWidth())
            dc.DrawBitmap(wood, x, y);
}

void CTBPanelCtl::OnSize(wxSizeEvent& event)
{
    event.Skip();
    LayoutButtons(wxRect(GetClientSize()));
}

void CTBPanelCtl::OnRightDown(wxMouseEvent& event)
{
    wxMenu menu;
    auto* show = new wxMenu;
    const struct {
        int id;
        const char* text;
    } items[] = {{33517, "Forward/Reverse"}, {33518, "Uncouple"},     {33519, "Horn"},
                 {33522, "Load/Unload"},     {33523, "Car Monitor"},  {33524, "Speed Slider"},
                 {33525, "MPH Display"}};
    // The check marks come from the buttons present in the strip, not from the option string.
    for (const auto& item : items)
        show->AppendCheckItem(UiIdForCommand(item.id), item.text)
            ->Check(FindButton(BarNameForCommand(item.id)) >= 0);
    menu.AppendSubMenu(show, "Show Buttons");
    menu.AppendCheckItem(UiIdForCommand(panelcmd::BarYardMode), "Enable Yard Mode")
        ->Check(GetSettings().GetInt(SettingNo::AllowYardMode) != 0);
    const wxPoint screen = ClientToScreen(event.GetPosition());
    if (wxWindow* main = wxTheApp ? wxTheApp->GetTopWindow() : nullptr)
        TrackPopupAndSend(menu, screen.x, screen.y, main);
}

// --- the bar

CPanelBar::CPanelBar(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxSize(500, 80), wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE)
{
    // The toolkit's own background, with no erase to set up under every
    // paint of the strips.
    SetBackgroundStyle(wxBG_STYLE_SYSTEM);
    LoadBarOptions();
    m_strip = new CTBPanelCtl(this, kStripId);
    m_train = new CTrainBarCtrl;
    m_train->Create(this, kTrainStripId);
    LoadBarOptions();
    SetMinSize(wxSize(4, 68));
    // A window deletes the drop target it is given, so the bar and the car strip get one apiece.
    SetDropTarget(new CTBDropTarget(*this));
    m_train->SetDropTarget(new CTBDropTarget(*this));
    Bind(wxEVT_SIZE, &CPanelBar::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &CPanelBar::OnLeftDown, this);
    Bind(wxEVT_MOTION, &CPanelBar::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &CPanelBar::OnLeftUp, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CPanelBar::OnCaptureLost, this);
    Bind(wxEVT_PAINT, &CPanelBar::OnPaintSplitter, this);
    m_train->SetTrain(nullptr);
}

// A bar already replaced in the slot leaves its successor registered.
CPanelBar::~CPanelBar()
{
    if (GetPanelBarWindow() == this)
        SetPanelBarWindow(nullptr);
}

// Const, yet it may write: a stored width that reads as 0 becomes 400 in the settings, so later
// readers find the same place.
int CPanelBar::GetSplitterX() const
{
    SettingEntry& width = GetSettings()[SettingNo::ControlBarWidth];
    int x = GetSettings().GetInt(SettingNo::ControlBarWidth);
    if (x == 0) {
        x = kDefaultSplitter;
        width.value.Format("%d", x);
    }
    return x;
}

wxRect CPanelBar::SplitterRect() const
{
    const int x = GetSplitterX();
    return wxRect(x - kSplitterHalf, 0, 2 * kSplitterHalf, GetClientSize().y);
}

// With the splitter at 400 in a bar 1000 wide, the strip covers x 0 to 395, the splitter band 396
// to 403, and the car strip starts at 404 with a width of 596. The max calls keep a width from
// going negative in a bar narrower than that.
void CPanelBar::LayoutBar()
{
    FitUnchosenSplitter();
    const wxSize size = GetClientSize();
    const int x = GetSplitterX();
    m_strip->SetSize(0, 0, std::max(0, x - kSplitterHalf), size.y);
    m_train->SetSize(x + kSplitterHalf, 0, std::max(0, size.x - x - kSplitterHalf), size.y);
}

// The order matters: the row check needs the count of the previous layout, which the strip
// replaces when LayoutBar resizes it, and LayoutBar must read the width the check may just have
// stored.
void CPanelBar::OnSize(wxSizeEvent& event)
{
    event.Skip();
    ResetSplitterOnNewRows();
    LayoutBar();
}

void CPanelBar::FitUnchosenSplitter()
{
    // The catalogue's width is nobody's choice, and it is narrower than the
    // whole strip: the slider would show only its end caps. Until the user
    // drags, the bar shown takes the buttons' preferred width where it has
    // room for it; a width the user stored stays as it is.
    const SettingEntry& width = GetSettings()[SettingNo::ControlBarWidth];
    if (m_userPlaced || width.value != width.defaultValue || m_strip->GetButtonCount() == 0)
        return;
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0 || !IsShownOnScreen())
        return;
    // Measured over the whole bar, not the strip's present part. At least 20 pixels stay to the
    // right of the splitter: in a bar 540 wide a preferred width of 520 is taken, 521 is not. Once
    // a width other than the default is stored, this fitting ends.
    const ButtonLayout layout = m_strip->ComputeLayout(wxRect(size));
    if (layout.rows > 0 && layout.preferredWidth > 0 && layout.preferredWidth <= size.x - 20)
        GetSettings()[SettingNo::ControlBarWidth].value.Format("%d", layout.preferredWidth);
}

void CPanelBar::ResetSplitterOnNewRows()
{
    // A new row count changes what the buttons need: the splitter moves to
    // their preferred width. The sizes the bar goes through while it is
    // built and docked, before it shows, keep the stored position.
    const int rows = m_strip->GetRowCount();
    const wxSize size = GetClientSize();
    if (rows == 0 || size.x <= 0 || size.y <= 0 || !IsShownOnScreen())
        return;
    // The user's own drag does not count here: a changed row count moves a dragged splitter too.
    const ButtonLayout layout = m_strip->ComputeLayout(wxRect(size));
    // A size in which no row fits is one the bar only passes through (its
    // frame is being floated or docked): it asks for no width, and storing
    // its 0 would lose the user's splitter.
    if (layout.rows != rows && layout.rows > 0)
        GetSettings()[SettingNo::ControlBarWidth].value.Format("%d", layout.preferredWidth);
}

// The strip snaps to its narrow width: if that is 200, an x of 206 or less becomes 200, while 207
// stays. The right-hand limit comes last and wins, so in a bar 210 wide the splitter ends at 190.
void CPanelBar::DragSplitterTo(int x)
{
    // Set before LayoutBar, whose fitting step would otherwise take a splitter dragged to exactly
    // the default width for one nobody chose.
    m_userPlaced = true;
    const ButtonLayout layout = m_strip->ComputeLayout(wxRect(GetClientSize()));
    if (x - layout.narrowWidth < 7)
        x = layout.narrowWidth;
    x = std::min(x, GetClientSize().x - 20);
    GetSettings()[SettingNo::ControlBarWidth].value.Format("%d", x);
    LayoutBar();
}

void CPanelBar::OnLeftDown(wxMouseEvent& event)
{
    if (!SplitterRect().Contains(event.GetPosition())) {
        event.Skip();
        return;
    }
    // The capture keeps motion and button-up coming to the bar when the pointer leaves the narrow
    // band or moves over a child.
    m_dragging = true;
    CaptureMouse();
}

void CPanelBar::OnMotion(wxMouseEvent& event)
{
    SetCursor(SplitterRect().Contains(event.GetPosition()) || m_dragging ? wxCursor(wxCURSOR_SIZEWE)
                                                                           : wxNullCursor);
    if (m_dragging)
        DragSplitterTo(event.GetPosition().x);
}

void CPanelBar::OnLeftUp(wxMouseEvent&)
{
    m_dragging = false;
    // A button-up also arrives without a drag, and only a window holding the capture may release
    // it.
    if (HasCapture())
        ReleaseMouse();
}

// The capture is already gone here, so only the flag is reset. wxWidgets expects this handler of a
// window that captures the mouse.
void CPanelBar::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    m_dragging = false;
}

void CPanelBar::OnPaintSplitter(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxRect r = SplitterRect();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.DrawRectangle(r);
}

// --- what the manager and the document ask

void CPanelBar::SetTrain(Train* train)
{
    // Comes first, because GetCaptionText reads the cars and the train number from the strip.
    m_train->SetTrain(train);
    const wxString caption = wxString::FromUTF8(GetCaptionText().c_str());
    if (wxAuiManager* manager = wxAuiManager::GetManager(this)) {
        // A bar the manager does not hold yields a pane that is not ok, and no caption is set.
        wxAuiPaneInfo& pane = manager->GetPane(this);
        if (pane.IsOk() && pane.caption != caption) {
            pane.Caption(caption);
            // Only the caption changes: the manager draws it from the pane
            // on its next paint. A whole new arrangement (Update) would
            // resize the tool bars, which paint at once, and with them a
            // layout's tab the opening has just added and GTK not sized.
            if (pane.IsFloating() && pane.frame)
                pane.frame->SetTitle(caption);
            else if (wxWindow* managed = manager->GetManagedWindow())
                managed->Refresh();
        }
    }
}

// Empty when the strip shows no cars. A train numbered 7 that has no name, or is not in the active
// document, gives "Train7". With advanced operations the name gives way altogether: the label
// "Engine 12" and switchlist 3 make "Engine 12 -- Switchlist 3".
CString CPanelBar::GetCaptionText() const
{
    if (m_train->GetCarCount() == 0)
        return CString();
    CKZMDoc* doc = GetCtlPanelMgr().GetActiveDoc();
    Train* shown = doc ? doc->GetLayout().GetTrains().FindTrain(m_train->GetTrainNumber()) : nullptr;
    CString name = shown ? shown->GetDisplayName() : CString();
    if (name.IsEmpty())
        name.Format("Train%d", m_train->GetTrainNumber());
    AdvOpsMgr* ops = doc ? doc->GetLayout().GetAdvOpsMgr() : nullptr;
    if (!doc || !doc->GetLayout().HasAdvOps() || !ops)
        return name;
    CString sequence = GetRunCommandServices().GetActiveEngineLabel(doc->GetLayout());
    if (sequence.IsEmpty())
        sequence = "<no active train>";
    CString caption;
    caption.Format("%s -- Switchlist %d", sequence.c_str(), ops->GetEngine().nSwitchlistNo);
    return caption;
}

// The bits combine: 1 updates the speed read-out and the slider, 8 the rocker as well, and 2 or 4
// enables or disables all buttons and repaints them. Exactly 0 repaints without touching the
// enabled state. The result is 0 while there is no native window, otherwise 1.
int CPanelBar::Refresh(int flags)
{
    if (!GetHandle())
        return 0;
    // Invalidated, not painted here: the tick calls this at every step
    // report, and the paint follows with the next event loop pass.
    auto redraw = [this](const char* name) {
        if (CTBButton* b = m_strip->FindButtonNamed(name))
            b->RefreshIfChanged();
    };
    if (flags & 1) {
        redraw("MPH");
        redraw("Slider");
    }
    if (flags & (4 | 2)) {
        const bool any = GetCtlPanelMgr().GetSelectedTrain() != nullptr;
        for (int i = 0; i < m_strip->GetButtonCount(); ++i)
            m_strip->GetButton(i)->Enable(any);
        m_strip->Refresh(false);
        for (int i = 0; i < m_strip->GetButtonCount(); ++i)
            m_strip->GetButton(i)->Refresh(false);
    }
    if (flags & 8) {
        redraw("Reverse");
        redraw("MPH");
        redraw("Slider");
    }
    if (flags == 0) {
        m_strip->Refresh(false);
        for (int i = 0; i < m_strip->GetButtonCount(); ++i)
            m_strip->GetButton(i)->Refresh(false);
    }
    return 1;
}

void CPanelBar::RedrawSlider()
{
    if (auto* slider = dynamic_cast<CTBSliderButtonEx*>(m_strip->FindButtonNamed("Slider")))
        slider->DiscardRendered();
    // The int argument picks the bar's own Refresh, not the toolkit's Refresh(bool) that the
    // header also brings in.
    Refresh(0);
}

void CPanelBar::InvalidateStrip()
{
    m_strip->Refresh(true);
    m_train->Refresh(true);
}

bool CPanelBar::HasButtonNamed(const CString& name) const
{
    return m_strip->FindButton(name) >= 0;
}

void CPanelBar::OnShowButtonCommand(int command)
{
    if (command == panelcmd::BarYardMode) {
        GetDocServices().SendMainCommand(ID_YARD_MODE);
        return;
    }
    const char letter = BarLetterForCommand(command);
    if (!letter)
        return;
    SettingEntry& opts = GetSettings()[SettingNo::ControlBarOpts];
    const CString changed = ToggleBarButtonLetter(opts.value, letter);
    if (changed.CompareNoCase(opts.value) == 0)
        return;
    opts.value = changed;
    m_strip->DestroyButtons();
    m_strip->CreateButtons();
    // The strip keeps its size, so no size event would place the new buttons. Refresh(4) then
    // enables them or not, by whether a train is selected.
    m_strip->LayoutButtons(wxRect(m_strip->GetClientSize()));
    Refresh(4);
}

// False means the command is not the bar's, and checked is left untouched.
bool CPanelBar::OnUpdateButtonCommand(int command, bool& checked) const
{
    if (command == panelcmd::BarYardMode) {
        checked = GetSettings().GetInt(SettingNo::AllowYardMode) != 0;
        return true;
    }
    const char* name = BarNameForCommand(command);
    if (!name)
        return false;
    checked = HasButtonNamed(name);
    return true;
}

void CPanelBar::LoadBarOptions()
{
    // Null until the constructor has made the car strip; a call before that does nothing.
    if (!m_train)
        return;
    const CString& text = GetSettings()[SettingNo::TrainBarOptions].value;
    if (text.IsEmpty())
        m_train->GetOptions().backColour = 0xD2EFFF;
    else
        m_train->GetOptions().Parse(text);
}

void CPanelBar::SaveBarOptions()
{
    GetSettings()[SettingNo::TrainBarOptions].value = m_train->GetOptions().Format();
}

// --- dropping cars

bool CPanelBar::DragOverStrip(const wxPoint& stripPoint)
{
    // The tests come before the marker moves, so a refused position leaves the train as it was.
    const CRect strip = m_train->GetStripRect();
    if (!strip.PtInRect(CPoint(stripPoint.x, stripPoint.y)))
        return false;
    int gap = -1;
    Train* train = GetCtlPanelMgr().GetSelectedTrain();
    if (!train || m_train->HitTestCar(stripPoint, &gap) < 0 || gap < 0)
        return false;
    train->SetUncoupleMarker(gap);
    m_train->Refresh(false);
    m_train->Update();
    return true;
}

bool CPanelBar::DropCarText(const wxPoint& stripPoint, const CString& text)
{
    CKZMDoc* doc = GetCtlPanelMgr().GetActiveDoc();
    Train* train = doc ? doc->GetSelectedTrain() : nullptr;
    int gap = -1;
    if (!train || m_train->HitTestCar(stripPoint, &gap) < 0 || gap < 0)
        return false;
    if (text.Left(3).CompareNoCase("CB$") != 0)
        return false;
    int typeIndex = -1;
    CarCollectionEx* collection = nullptr;
    // The parser gives back only the type and its index, so the lambda also keeps the collection
    // it looked up, which AddCarToTrain needs.
    CartypeEx* type = ParseCartypeDragText(
        text,
        [&collection](const CString& name) {
            collection = FindDragCollection(name);
            return collection;
        },
        typeIndex);
    if (!type || !collection)
        return false;
    // AddCarToTrain takes no gap: the marker carries the place, so it is set first, and only once
    // the checks have passed.
    train->SetUncoupleMarker(gap);
    return doc->AddCarToTrain(collection, typeIndex, true) >= 0;
}
