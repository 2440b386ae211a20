// The layout view's context menu: a right click opens the menu of what lies
// under the mouse (a car, a switch, a table, a track, a circle, a scenery
// object or the layout itself) as the current tool sees it. The view marks
// the click's point and object first; the commands of the menu act there.
#include <memory>
#include <vector>

#include <wx/menu.h>

#include "doc/DocCommands.h"
#include "doc/DocServices.h"
#include "doc/KZMDoc.h"
#include "doc/ShellServices.h"
#include "foundation/Settings.h"
#include "kit/CommandIds.h"
#include "scenery/PolyObj.h"
#include "scenery/ScnObj.h"
#include "track/Ctr.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/RRObjList.h"
#include "track/Tracks.h"
#include "trains/Car.h"
#include "trains/CarKinds.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "view/KZMView.h"
#include "view/KZMViewDrop.h"
#include "view/ViewCommandServices.h"
#include "view/ViewPopups.h"
#include "view/ViewServices.h"
#include "view/tools/Tool.h"

namespace {

// Sub-menu positions of the program's popups.
enum : int {
    // Positions without a case in PopupEntries give an empty list, and an empty list becomes a
    // null menu, so a new position needs a case there too.
    POPUP_CAR = 0,
    POPUP_LAYOUT = 1,
    POPUP_SWITCH = 2,
    POPUP_TURNTABLE = 3,
    POPUP_TRACK = 4,
    POPUP_CIRCLE = 5,
    POPUP_TRACK_RUN = 9,
    POPUP_SWITCH_SCRIPT = 13,
    POPUP_SNAP = 16,
    POPUP_SCENERY = 18,
    POPUP_XFERTABLE = 19,
};

// Measured on the screen: ShowContextMenu turns it into layout units at each click, so the reach
// around a car looks the same at any zoom.
constexpr int kCarPickPixels = 30;
// Compared with the type of a centre; a match gives the turntable menu instead of the circle menu.
constexpr int kMenuTypeTurntable = 12;
// This and the next four are commands that MakeContextMenu looks up again after the menu is built,
// to remove or enable them. They must stay equal to the ids that PopupEntries puts in the lists.
constexpr int kLockGrid = 213;
constexpr int kPaste = 57637;
constexpr int kSelectByLocation = 40742;
constexpr int kJxnAction = 33528;
constexpr int kCreateActionHere = 33531;
// The load entry of the car menu.
constexpr int kLoadSubMenu = -1;

// An item: a command (check says it carries a check mark), a separator
// (id 0, no text) or a sub-menu (id 0 with entries).
struct Entry {
    // BuildMenu looks at sub first, then text, then check. A default entry is therefore a
    // separator, and an entry with sub-entries is a sub-menu whatever its id. The text is a bare
    // pointer, so the string behind it has to live until the menu is built.
    int id = 0;
    const char* text = nullptr;
    bool check = false;
    std::vector<Entry> sub;
};

Entry Sep()
{
    return {};
}

Entry Cmd(int id, const char* text, bool check = false)
{
    return {id, text, check, {}};
}

// The list must not be empty, because BuildMenu knows a sub-menu by its entries and would make a
// plain item of this one. The id stays 0 unless the sub-menu is to be marked, as Load is.
Entry Sub(const char* text, std::vector<Entry> sub, int id = 0)
{
    return {id, text, false, std::move(sub)};
}

// A fresh list at each call, so a caller can move the entries into its own.
std::vector<Entry> EditEntries()
{
    return {Cmd(57635, "Cut"), Cmd(57634, "Copy"), Cmd(57632, "Delete"), Cmd(32823, "Select All")};
}

Entry AddCarHere()
{
    std::vector<Entry> cars = {Cmd(32985, "By Name..."), Cmd(32984, "Car Chooser..."),
                               Cmd(33462, "Last Car Type"), Sep()};
    // The built-in kinds, as the car-type commands number them.
    static std::vector<CString> names;
    // The entries keep only the pointers of these strings, which is why the names are static and
    // outlive the call. They are read once and then reused; while the list is still empty the next
    // call tries again. The limit of 12 keeps the ids at 502 to 513, inside the range up to
    // ID_ADD_CAR_LAST.
    if (names.empty())
        for (int kind = 0; kind < GetCarKindCount() && kind < 12; ++kind)
            names.push_back(GetCarKindName(kind));
    // The position in the list is the kind, so the kind at index 3 gets command 505. Skipping or
    // sorting names here would make the commands add other cars.
    for (size_t i = 0; i < names.size(); ++i)
        cars.push_back(Cmd(502 + static_cast<int>(i), names[i].c_str()));
    return Sub("Add Car Here", std::move(cars));
}

// Describes a popup as plain data, without looking at the tool, the selection or the object
// clicked. What depends on those is changed later in MakeContextMenu, on the built menu. An
// unknown position returns an empty list.
std::vector<Entry> PopupEntries(int position)
{
    std::vector<Entry> e;
    // Adds a list at the end by moving its entries, so shared parts such as EditEntries can stand
    // between a popup's own commands.
    auto append = [&e](std::vector<Entry> more) {
        for (Entry& x : more)
            e.push_back(std::move(x));
    };
    switch (position) {
    case POPUP_CAR:
        e = {Cmd(33721, "Shift Forward"),
             Cmd(33722, "Shift Backward"),
             Cmd(33600, "Flip Car", true),
             Sep(),
             Cmd(33261, "Exclude from Ops", true),
             Cmd(33398, "Show Car ID"),
             Cmd(33604, "Show in Car Bar"),
             Cmd(33637, "Show Waybill"),
             Sep(),
             Sub("Load",
                 {Cmd(33221, "Empty", true), Cmd(33222, "Loaded", true),
                  Cmd(33223, "Load Chooser..."), Cmd(33457, "Choose By Name..."),
                  Cmd(33233, "Load/Unload Car")},
                 kLoadSubMenu),
             Sep(),
             Cmd(32915, "Cut Car"),
             Cmd(32917, "Copy Car"),
             Cmd(178, "Delete Car"),
             Sep(),
             Cmd(182, "Car Properties..."),
             Cmd(32833, "Train Properties...")};
        break;
    case POPUP_LAYOUT:
        e = {Cmd(185, "Stop All Trains"),
             Cmd(33073, "Zoom To"),
             Cmd(33074, "Zoom From"),
             Sub("Zoom",
                 {Cmd(33067, "50%"), Cmd(33068, "100%"), Cmd(33076, "150%"), Cmd(33069, "200%"),
                  Cmd(33070, "400%"), Cmd(33072, "Fit to Window"), Cmd(33013, "To Active Engine")}),
             Cmd(33051, "Zoom On Drag", true),
             Cmd(140, "Auto-Follow", true),
             Cmd(141, "Follow Selected Car", true),
             Cmd(235, "Running Sounds", true),
             Cmd(kSelectByLocation, "Select By Location", true),
             Sep(),
             Cmd(kPaste, "Paste"),
             Sep(),
             Cmd(32818, "Layout Properties..."),
             Sub("Full Screen",
                 {Cmd(223, "Full Screen"), Sep(), Cmd(33688, "Show Main Menu", true),
                  Cmd(33689, "Show Control Bar", true), Cmd(33691, "Show Close Box", true),
                  Cmd(33692, "Show Train Toolbar", true), Cmd(33693, "Show Status Bar", true)}),
             Cmd(kLockGrid, "Lock Grid", true)};
        break;
    case POPUP_SWITCH: e = {Cmd(189, "Throw Switch"), Cmd(kJxnAction, "Action...")}; break;
    case POPUP_TURNTABLE:
        e = {Cmd(191, "Rotate Right"), Cmd(192, "Rotate Left"),
             Cmd(33159, "Show Bridge Track", true), Sep()};
        append(EditEntries());
        append({Sep(), Cmd(32974, "Properties...")});
        break;
    case POPUP_TRACK:
        e = {Cmd(195, "Delete Track"),
             Cmd(197, "Hide Track", true),
             Cmd(32907, "Tunnel Track", true),
             Cmd(33751, "Show Track Label", true),
             Cmd(32914, "Untouchable Track", true),
             Cmd(32926, "All Retouchable"),
             Sep()};
        append(EditEntries());
        append(
            {Sep(), Cmd(247, "Place Train Here"), AddCarHere(), Cmd(32922, "Paste Here"), Sep(),
             Cmd(33530, "Split Track Here"), Cmd(33511, "Create New Location..."),
             Cmd(kSelectByLocation, "Select By Location", true),
             Cmd(40751, "Location Properties..."),
             Sub("Transform Selection", {Cmd(33392, "Flip Horizontal"), Cmd(33393, "Flip Vertical"),
                                         Cmd(33394, "Rotate 90 deg CW"),
                                         Cmd(33395, "Rotate 90 deg CCW"), Cmd(33396, "Rotate...")}),
             Sub("Advanced",
                 {Cmd(32967, "Link Layout...", true), Cmd(kCreateActionHere, "Create Action Here"),
                  Cmd(33510, "Make Double Track"), Cmd(33566, "Track To Scenery"),
                  Cmd(33172, "Grow Roadbed")}),
             Sep(), Cmd(32974, "Properties...")});
        break;
    case POPUP_CIRCLE:
        e = EditEntries();
        append({Sep(), Cmd(32974, "Properties...")});
        break;
    case POPUP_TRACK_RUN:
        e = {Cmd(247, "Place Train Here"), Cmd(32922, "Paste Here"), AddCarHere(), Sep(),
             Cmd(32974, "Properties...")};
        break;
    case POPUP_SWITCH_SCRIPT:
        // The plain switch popup plus three commands that insert into a script. MakeContextMenu
        // greys the last two for a junction with fewer than three links.
        e = {Cmd(189, "Throw Switch"),
             Cmd(kJxnAction, "Action..."),
             Sep(),
             Cmd(33003, "Insert junction number"),
             Cmd(33004, "Insert throw here"),
             Cmd(33005, "Insert throw alternate ")};
        break;
    case POPUP_SNAP: e = {Cmd(33080, "Enabled", true), Cmd(33081, "Settings...")}; break;
    case POPUP_SCENERY:
        e = {Cmd(33107, "Load Bitmap..."), Sep()};
        append(EditEntries());
        append(
            {Sep(), Cmd(33532, "Flip Horizontal"), Cmd(33533, "Flip Vertical"),
             Sub("Smoothing", {Cmd(33572, "Smooth This Vertex", true), Cmd(33573, "Smooth All"),
                               Cmd(33574, "Unsmooth All"), Cmd(33575, "Auto-Smooth", true)}),
             Sub("Style", {Cmd(40732, "Copy"), Cmd(40733, "Paste"), Cmd(40734, "Use As Default")}),
             Cmd(33576, "Save to Scn File..."), Sep(), Cmd(33108, "Properties...")});
        break;
    case POPUP_XFERTABLE:
        // Uses the turntable's commands 191 and 192 under other labels, so a change to what they
        // do reaches both popups. Properties is the scenery command 33108, not the 32974 of the
        // turntable popup.
        e = {Cmd(191, "Move Right >"), Cmd(192, "< Move Left"),
             Cmd(33159, "Show Bridge Track", true), Sep()};
        append(EditEntries());
        append({Sep(), Cmd(33108, "Properties...")});
        break;
    default: break;
    }
    return e;
}

// Builds the menu recursively. Item ids go through UiIdForCommand, so later lookups have to map
// the command the same way, as RemoveItem, EnableItem and CheckItem do.
std::unique_ptr<wxMenu> BuildMenu(const std::vector<Entry>& entries)
{
    auto menu = std::make_unique<wxMenu>();
    for (const Entry& x : entries) {
        // This test has to come before the one on text, because a sub-menu entry carries a text as
        // well.
        if (!x.sub.empty()) {
            // The parent menu takes ownership of the sub-menu, hence the release.
            wxMenuItem* item = menu->AppendSubMenu(BuildMenu(x.sub).release(), x.text);
            // A negative id marks a sub-menu the click may take away.
            if (x.id < 0)
                item->SetHelp(wxString::Format("%d", x.id));
        } else if (!x.text) {
            menu->AppendSeparator();
        } else if (x.check) {
            menu->AppendCheckItem(UiIdForCommand(x.id), x.text);
        } else {
            menu->Append(UiIdForCommand(x.id), x.text);
        }
    }
    return menu;
}

// Answers false when the menu has no such command, so callers may ask for a removal without
// knowing which popup they hold.
bool RemoveItem(wxMenu& menu, int command)
{
    wxMenuItem* item = menu.FindItem(UiIdForCommand(command));
    if (!item)
        return false;
    // FindItem also searches sub-menus, but an item can be destroyed only by the menu that holds
    // it. Create Action Here, for one, sits in Advanced and not in the popup itself.
    wxMenu* owner = item->GetMenu();
    if (owner)
        owner->Destroy(item);
    return true;
}

// Does nothing when the command is not in the menu, for instance after RemoveItem took it out.
void EnableItem(wxMenu& menu, int command, bool on)
{
    if (wxMenuItem* item = menu.FindItem(UiIdForCommand(command)))
        item->Enable(on);
}

void CheckItem(wxMenu& menu, int command, bool on)
{
    // The toolkit does not allow a check mark on a plain item, so one built without the check flag
    // is passed over.
    if (wxMenuItem* item = menu.FindItem(UiIdForCommand(command)); item && item->IsCheckable())
        item->Check(on);
}

// The sub-menu titled so (ignoring case) goes.
void RemoveSubMenu(wxMenu& menu, const char* title)
{
    // Looks at the top level only. The label is compared without its mnemonic and accelerator.
    for (wxMenuItem* item : menu.GetMenuItems())
        if (item->IsSubMenu() && item->GetItemLabelText().IsSameAs(title, false)) {
            // Destroying the item changes the list being walked, so the loop must end here; going
            // on would use an iterator that is no longer valid.
            menu.Destroy(item);
            return;
        }
}

// Tests one bit of the setting: values 2 and 3 turn the actions on, 0 and 1 leave them off.
bool JunctionActionsOn()
{
    return (GetSettings().GetInt(SettingNo::JunctionActions) & 2) != 0;
}

// The enabling and check marks the commands give now, as the menu would
// ask for them while it opens.
void ApplyCommandRules(wxMenu& menu, wxEvtHandler& view)
{
    // Each item is asked about with an update event sent to the view, level by level through the
    // sub-menus. The state an item was built with stays unless a handler sets another.
    for (wxMenuItem* item : menu.GetMenuItems()) {
        if (item->IsSubMenu()) {
            ApplyCommandRules(*item->GetSubMenu(), view);
            continue;
        }
        if (item->IsSeparator())
            continue;
        // Handlers know the program's command numbers, so the toolkit id is mapped back before
        // asking.
        wxUpdateUIEvent event(CommandForUiId(item->GetId()));
        view.ProcessEvent(event);
        // GetEnabled means something only if a handler called Enable; without this test a command
        // nobody answers for would get a state nobody chose. The check mark below follows the same
        // rule.
        if (event.GetSetEnabled())
            item->Enable(event.GetEnabled());
        if (event.GetSetChecked() && item->IsCheckable())
            item->Check(event.GetChecked());
    }
}

} // namespace

// The bare popup: no command rules are applied and nothing is removed for the tool or the
// settings. Null for an unknown position.
std::unique_ptr<wxMenu> MakeViewPopupMenu(int position)
{
    std::vector<Entry> entries = PopupEntries(position);
    return entries.empty() ? nullptr : BuildMenu(entries);
}

// Turns what was hit into a popup position. hitNumber is used for circles and centres alone, to
// look up their type.
int CKZMView::ChooseContextMenu(int hitKind, int hitNumber)
{
    const bool run = CurrentToolIs(ToolKind::Run);
    Layout* layout = GetLayout();
    switch (hitKind) {
    case HIT_JXN: {
        ViewCommandServices& services = GetViewCommandServices();
        const ScriptWindowKind window = services.FindScriptWindow();
        // The script version of the switch menu needs an open script window. If that window is
        // Script Central, its page must be usable too; otherwise the plain switch menu opens.
        const bool usable =
            window != ScriptWindowKind::None &&
            (window != ScriptWindowKind::ScriptCentral || services.IsScriptCentralPageUsable());
        return usable ? POPUP_SWITCH_SCRIPT : POPUP_SWITCH;
    }
    case HIT_TRACK: return run ? POPUP_TRACK_RUN : POPUP_TRACK;
    case HIT_CIRCLE:
    case HIT_CENTRE: {
        const Ctr* centre = layout ? layout->GetTracks().FindCtr(hitNumber) : nullptr;
        // Asked before the tool is considered, so a turntable keeps its menu while running trains.
        // Other circles give the layout menu then. A centre that is not found is treated like any
        // other circle.
        if (centre && centre->type == kMenuTypeTurntable)
            return POPUP_TURNTABLE;
        return run ? POPUP_LAYOUT : POPUP_CIRCLE;
    }
    case static_cast<int>(KIND_TURNTABLE): return POPUP_TURNTABLE;
    // With any tool but the scenery tool, a click on scenery counts as a click on the layout.
    case HIT_SCENERY: return CurrentToolIs(ToolKind::Scenery) ? POPUP_SCENERY : POPUP_LAYOUT;
    case HIT_XFT_PIT: return POPUP_XFERTABLE;
    default: return POPUP_LAYOUT;
    }
}

// Builds the popup and fits it to the present state. The order matters: the general command rules
// come first, then items are added or removed, then the special cases set marks and greying that
// must last. hitNumber matters for the script switch and scenery popups.
std::unique_ptr<wxMenu> CKZMView::MakeContextMenu(int position, int hitNumber)
{
    std::vector<Entry> entries = PopupEntries(position);
    if (entries.empty())
        return nullptr;
    std::unique_ptr<wxMenu> menu = BuildMenu(entries);
    // Run before the switch below, so that the states set there by CheckItem and EnableItem have
    // the last word.
    ApplyCommandRules(*menu, *this);
    Layout* layout = GetLayout();
    const bool run = CurrentToolIs(ToolKind::Run);
    // Snap goes in as the second item, and the popup then owns it. It is built after the rules ran
    // over the main menu, so it has to be asked about separately. The Run tool does not get it.
    if ((position == POPUP_LAYOUT || position == POPUP_TRACK || position == POPUP_CIRCLE) && !run) {
        std::unique_ptr<wxMenu> snap = BuildMenu(PopupEntries(POPUP_SNAP));
        ApplyCommandRules(*snap, *this);
        menu->Insert(1, wxID_ANY, "Snap", snap.release());
    }
    // Lock Grid stays only in the layout menu, with the Edit tool and the grid shown. The other
    // popups do not hold it, and there the call finds nothing.
    if (position != POPUP_LAYOUT || !CurrentToolIs(ToolKind::Edit) || !(displayFlags & VF_GRID))
        RemoveItem(*menu, kLockGrid);
    switch (position) {
    case POPUP_CAR: {
        const Train* train = layout ? layout->GetTrains().GetSelectedTrain() : nullptr;
        const Car* car = layout ? layout->GetTrains().GetSelectedCar() : nullptr;
        // ShowContextMenu has already selected the clicked car, so the selection tells whether a
        // load makes sense here.
        if (!train || !car || !car->IsLoadable())
            RemoveSubMenu(*menu, "Load");
        // Called after the Load sub-menu may have gone, so the menu handed over does not always
        // have one.
        GetShellServices().PrepareCarPopup(*menu, layout);
        break;
    }
    case POPUP_LAYOUT:
        CheckItem(*menu, 140, autoFollow);
        // Following the selected car counts only while auto-follow is on: with autoFollow off the
        // mark stays off, even if followSelectedCar is still set.
        CheckItem(*menu, 141, autoFollow && followSelectedCar);
        EnableItem(*menu, kPaste, ObjListHasModelObjects(GetObjectClipboard(), false));
        if (!CurrentToolIs(ToolKind::Edit))
            RemoveItem(*menu, kSelectByLocation);
        break;
    case POPUP_SWITCH_SCRIPT:
    case POPUP_SWITCH: {
        if (position == POPUP_SWITCH_SCRIPT) {
            const Jxn* jxn = layout ? layout->GetTracks().FindJxn(hitNumber) : nullptr;
            // Two links leave both insert commands grey, three enable them. A junction that is not
            // found greys them as well.
            const bool switchable = jxn && jxn->GetLinkCount() >= 3;
            EnableItem(*menu, 33004, switchable);
            EnableItem(*menu, 33005, switchable);
        }
        // Applies to both switch popups: Action goes while running trains, and with any tool when
        // the setting turns junction actions off.
        if (run || !JunctionActionsOn())
            RemoveItem(*menu, kJxnAction);
        break;
    }
    case POPUP_TRACK:
        if (!JunctionActionsOn())
            RemoveItem(*menu, kCreateActionHere);
        break;
    case POPUP_SCENERY: AdjustSceneryMenu(*menu, hitNumber); break;
    default: break;
    }
    return menu;
}

// Works from contextPoint, which ShowContextMenu sets before the menu is made. Besides changing
// the menu it may change the selection and set contextSegment.
void CKZMView::AdjustSceneryMenu(wxMenu& menu, int number)
{
    Layout* layout = GetLayout();
    ScnObj* obj = layout ? layout->GetTracks().FindScnObj(number) : nullptr;
    if (!obj)
        return;
    // An object outside the selection becomes the whole selection. One that is already selected
    // leaves it alone, so a right click on one of several selected objects still acts on them all.
    if (!obj->IsSelected()) {
        layout->GetTracks().DeselectAll();
        obj->Select();
        wxCommandEvent refresh(wxEVT_MENU, ID_REFRESH);
        ProcessEvent(refresh);
        // Cut, Copy and Delete follow the selection just made.
        ApplyCommandRules(menu, *this);
    }
    auto* poly = dynamic_cast<PolyObj*>(obj);
    // Two points are the fewest that form an edge. A polygon with fewer falls through and leaves
    // at the rectangle test, still with its Smoothing sub-menu.
    if (poly && obj->GetKind() == SCN_POLYGON && poly->GetVertexPoints().size() >= 2) {
        const int segment = poly->FindEdgeAt(contextPoint, GetCurrentTool().GetHitTolerance());
        if (segment >= 0) {
            menu.Append(207, "Delete polygon segment");
            // Stored one higher than the index because 0 means no segment: a click on edge 0 gives
            // 1. The value remains until the next context menu clears it.
            contextSegment = segment + 1;
        }
        if (!poly->IsClosed())
            menu.Append(209, "Close polygon");
        return;
    }
    if (!poly || obj->GetKind() != SCN_POLYGON)
        RemoveSubMenu(menu, "Smoothing");
    if (obj->GetKind() != SCN_RECT)
        return;
    if (obj->HasVideoFill()) {
        menu.AppendSeparator();
        menu.Append(UiIdForCommand(33137), "Play Video");
        // The two items start grey and are enabled only if the update rules below say so. They
        // were added after ApplyCommandRules ran, so that pass did not reach them.
        menu.Append(UiIdForCommand(33138), "Stop Video")->Enable(false);
        menu.Append(UiIdForCommand(33139), "Play Video in Media Player")->Enable(false);
        // The toolkit asks no rules of a popup's items: "Stop Video" is
        // offered while a video plays, the player while the film is there.
        for (const int command : {33138, 33139}) {
            wxUpdateUIEvent rule(command);
            ProcessEvent(rule);
            if (rule.GetSetEnabled())
                menu.Enable(UiIdForCommand(command), rule.GetEnabled());
        }
    } else if (!obj->GetAttachedTable() && !obj->IsGroup()) {
        // The conversions are offered for a rectangle without a video fill that has no table
        // attached and is not a group.
        menu.Append(UiIdForCommand(33106), "Convert to Transfer Table");
        menu.Append(UiIdForCommand(33132), "Convert to Polygon");
    }
}

// Finds what lies under the click, records it, builds the menu and sends on the command chosen. A
// car is looked for first; other objects are tried only if no car is near.
void CKZMView::ShowContextMenu(const wxPoint& pixel)
{
    Tool& tool = GetCurrentTool();
    // A right click in the middle of a drag opens nothing, so the selection and the marked point
    // stay as the drag has them.
    if (tool.IsDragging())
        return;
    // Forgets the polygon edge of the last menu, which would otherwise pass for one under this
    // click.
    contextSegment = 0;
    Layout* layout = GetLayout();
    if (!layout)
        return;
    tool.AttachView(this);
    int position = POPUP_LAYOUT;
    int number = -1;
    int trainIndex = -1;
    int carIndex = -1;
    if ((displayFlags & VF_TRAINS) &&
        FindCarAtPoint(CPoint(pixel.x, pixel.y), trainIndex, carIndex, false,
                       static_cast<int>(PixelsToLayout(kCarPickPixels)))) {
        Trains& trains = layout->GetTrains();
        // The car menu's commands and MakeContextMenu both work on the selected train and car, so
        // the clicked car is selected before the menu is built. contextPoint is not changed on
        // this path.
        trains.SelectTrainByIndex(trainIndex, true);
        if (Train* train = trains.GetSelectedTrain())
            train->SetSelectedCar(carIndex, true);
        tool.AnnounceCarSelection();
        position = POPUP_CAR;
    } else {
        // The commands that act at the click read this point, so it is set in layout units before
        // the search and the menu.
        contextPoint = GetMapping().ToLogical(pixel);
        // The kinds the finder may answer, by tool. The Scenery and Run tools have masks of their
        // own; for the others hidden trains merely clear bit 0x40, which turns 0xFF5F into 0xFF1F.
        uint32_t mask = 0xFF5F;
        if (CurrentToolIs(ToolKind::Scenery))
            mask = KIND_SCENERY;
        else if (CurrentToolIs(ToolKind::Run))
            mask = KIND_JXN | KIND_TRACK | KIND_TURNTABLE | KIND_XFT;
        else if (!(displayFlags & VF_TRAINS))
            mask = 0xFF1F;
        int kind = 0;
        // When nothing is found the kind is set back to 0, whatever the finder left in it, before
        // ChooseContextMenu sees it.
        if (!tool.FindObjectAt(contextPoint, static_cast<int>(mask), number, kind, nullptr, true))
            kind = 0;
        position = ChooseContextMenu(kind, number);
    }
    std::unique_ptr<wxMenu> menu = MakeContextMenu(position, number);
    if (!menu || !GetCanvas())
        return;
    const int command = ChooseFromPopup(*GetCanvas(), *menu, pixel);
    // 0 means the popup was closed without a choice, and nothing is sent.
    if (command != 0)
        RouteContextCommand(command);
}

void CKZMView::RouteContextCommand(int command)
{
    // Sent as an ordinary menu event, so the same handlers answer it as for the main menu.
    wxCommandEvent event(wxEVT_MENU, command);
    if (GetCanvas())
        event.SetEventObject(GetCanvas());
    // The view, then its document; what neither answers goes to the main window.
    if (!ProcessEvent(event))
        GetDocServices().SendMainCommand(command);
}
