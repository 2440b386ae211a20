/*
 * Lists a layout's trains for a menu and shows them as a plain wxMenu or as a popup window with
 * one drawn row per train. ShowTrainMenuFor has BuildTrainMenu filter and measure the trains, then
 * picks the form; CTrainMenuPopup stacks the measured rows, paints them through DrawTrainMenuItem
 * and sends a clicked row's command to the target window. Measuring and drawing are separate
 * passes that share the picture scale, the line height and the option flags, so a change to one
 * must be made in the other. Entries refer to trains by index, which must stay valid while the
 * menu is open.
 */
#include "panels/TrainMenu.h"

#include <algorithm>
#include <cmath>

#include <wx/dcbuffer.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/popupwin.h>
#include <wx/settings.h>

#include "doc/KZMDoc.h"
#include "foundation/Settings.h"
#include "kit/CommandIds.h"
#include "kit/PopupTracking.h"
#include "panels/TrainMenuModel.h"
#include "scenery/BitmapUtil.h"
#include "scenery/DrawSurface.h"
#include "scenery/LargeImgMgr.h"
#include "track/Layout.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace {

constexpr int kLineHeight = 16;
constexpr int kTextItemHeight = 15;
// Used both to measure the rows and to draw them; different values would make the pictures miss
// the width reserved for them.
constexpr double kPictureScale = 0.25;
const wxColour kSelectedBack(0x33, 0x99, 0xFF); // COLORREF 0xFF9933
const wxColour kLayoutSelectedFrame(0, 0, 0xFF); // COLORREF 0xFF0000
const wxColour kNameColour(0, 0x40, 0x40);       // COLORREF 0x404000
const wxColour kLabelColour(0x88, 0x15, 0);      // COLORREF 0x150088

// The setting covers the picture alone, and each text line shown adds 16. A setting of 40 gives 72
// with names and car labels, and 40 with neither. DrawTrainMenuItem takes the same lines off
// again.
int PictureItemHeight(int options)
{
    int h = GetSettings().GetInt(SettingNo::TrainMenuItemHeight);
    if (!(options & trainmenu::kNoNames))
        h += kLineHeight;
    if (options & trainmenu::kCarLabels)
        h += kLineHeight;
    return h;
}

// The fonts are made once and kept for the run, as the menu's look is.
const wxFont& TrainMenuFont(const wxDC& dc, bool italic)
{
    static wxFont regular;
    static wxFont slanted;
    wxFont& font = italic ? slanted : regular;
    // The first DC that asks for a font is used to make it, and later ones get the same font. If
    // making it failed, the next call tries again.
    if (!font.IsOk()) {
        CreateCarLoadFont(dc, font, false, false);
        if (italic && font.IsOk())
            font.MakeItalic();
    }
    return font;
}

} // namespace

TrainMenuModel BuildTrainMenu(const Trains& trains, int options, int screenWidth)
{
    TrainMenuModel model;
    bool dropped = false;
    const std::vector<int> listed = TrainMenuIndices(trains, options, dropped);
    // Filters that hide every train are off for this menu; the stored
    // options stay as the user chose them.
    model.options = dropped ? 0 : options;
    model.pictures = (model.options & trainmenu::kTextOnly) == 0;
    // Multiplying before dividing keeps the integer result exact: a width of 1920 gives 1536.
    model.maxItemWidth = screenWidth * 8 / 10;
    for (int i : listed) {
        Train* train = trains.GetTrainAt(i);
        TrainMenuEntry entry;
        // The command carries the train's index in the layout, not its place in the menu: if only
        // trains 0 and 3 are listed, their commands are TrainFirst and TrainFirst + 3.
        entry.command = panelcmd::TrainFirst + i;
        entry.text = TrainMenuText(*train);
        entry.checked = i == trains.GetSelectedIndex();
        entry.trainIndex = i;
        if (model.pictures) {
            // These pictures serve only to measure the train and go at the end of the pass;
            // DrawTrainMenuItem loads its own.
            CLargeImgMgrEx images;
            images.LoadTrain(*train, 0);
            images.scale = kPictureScale;
            entry.size = wxSize(std::min(model.maxItemWidth, images.GetTrainWidth(true)),
                                PictureItemHeight(model.options));
        } else {
            entry.size = wxSize(0, kTextItemHeight);
        }
        model.entries.push_back(entry);
    }
    return model;
}

// Fills the row first, then cuts the name line off the top and the label line off the bottom; the
// picture gets what is left between them.
void DrawTrainMenuItem(wxDC& dc, const wxRect& rect, Train& train, int options, bool highlighted,
                       bool selectedInLayout)
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(highlighted ? kSelectedBack : *wxWHITE));
    dc.DrawRectangle(rect);
    if (selectedInLayout) {
        dc.SetPen(wxPen(kLayoutSelectedFrame));
        // The transparent brush keeps the frame from painting over the background just filled, so
        // a row can be highlighted and framed at once.
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(rect);
    }
    wxRect picture = rect;
    wxRect nameLine;
    wxRect labelLine;
    if (!(options & trainmenu::kNoNames)) {
        nameLine = wxRect(rect.x, rect.y, rect.width, kLineHeight);
        picture.y += kLineHeight;
        picture.height -= kLineHeight;
    }
    if (options & trainmenu::kCarLabels) {
        // GetBottom is the last row of pixels inside, hence the + 1. A row at y 35 with height 72
        // ends at 106, so its labels start at 107 - 16 = 91.
        labelLine = wxRect(rect.x, rect.GetBottom() + 1 - kLineHeight, rect.width, kLineHeight);
        picture.height -= kLineHeight;
    }
    // The popup paints its rows with one DC, so font and text colour are put back at the end.
    const wxFont previous = dc.GetFont();
    const wxColour previousText = dc.GetTextForeground();
    dc.SetBackgroundMode(wxTRANSPARENT);
    if (!nameLine.IsEmpty()) {
        dc.SetFont(TrainMenuFont(dc, true));
        dc.SetTextForeground(kNameColour);
        dc.DrawText(wxString::FromUTF8(TrainMenuText(train).c_str()), nameLine.GetTopLeft());
    }
    CLargeImgMgrEx images;
    images.LoadTrain(train, 0);
    images.scale = kPictureScale;
    // Filled by DrawTrain with the width of each car. It stays empty when the surface is not
    // usable, and then no labels are drawn.
    std::vector<int> widths;
    {
        DrawSurface surface(dc);
        // The rectangle takes exclusive right and bottom edges, while GetRight and GetBottom give
        // the last pixel inside.
        if (surface.IsOk())
            images.DrawTrain(surface,
                             CRect(picture.x, picture.y, picture.GetRight() + 1, picture.GetBottom() + 1),
                             &widths);
    }
    if (!labelLine.IsEmpty()) {
        dc.SetFont(TrainMenuFont(dc, false));
        dc.SetTextForeground(kLabelColour);
        int right = labelLine.GetRight() + 1;
        // Car 0 stands at the right end, so the cells are laid out leftwards. With the edge at 400
        // and widths of 60 and 50, the first label is centred in 340 to 400 and the second in 290
        // to 340.
        for (int i = 0; i < train.GetCarCount() && i < static_cast<int>(widths.size()); ++i) {
            Car* car = train.GetCar(i);
            const wxRect cell(right - widths[static_cast<size_t>(i)], labelLine.y,
                              widths[static_cast<size_t>(i)], kLineHeight);
            dc.DrawLabel(wxString::FromUTF8(car->GetLabel(true).c_str()), cell, wxALIGN_CENTRE);
            right = cell.x;
        }
    }
    dc.SetFont(previous);
    dc.SetTextForeground(previousText);
}

namespace {

// The picture menu: two settings lines, a rule, then a picture per train.
class CTrainMenuPopup : public wxPopupTransientWindow {
public:
    // Rows start at 2 * 15 + 5 = 35, below the two settings lines and the rule. With heights of 72
    // the next row starts at 107. The final width is known only after the loop, so the rows get it
    // afterwards; it is at least 160.
    CTrainMenuPopup(wxWindow& target, Trains& trains, TrainMenuModel model)
        : wxPopupTransientWindow(&target, wxBORDER_SIMPLE), m_target(&target), m_trains(trains),
          m_model(std::move(model))
    {
        // wxAutoBufferedPaintDC requires this background style, and it has to be set before the
        // first paint.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        int width = 160;
        int y = 2 * kTextItemHeight + 5;
        for (const TrainMenuEntry& e : m_model.entries) {
            m_rows.push_back(wxRect(0, y, 0, e.size.y));
            width = std::max(width, e.size.x);
            y += e.size.y;
        }
        for (wxRect& r : m_rows)
            r.width = width;
        SetClientSize(width, y);
        Bind(wxEVT_PAINT, &CTrainMenuPopup::OnPaint, this);
        Bind(wxEVT_MOTION, &CTrainMenuPopup::OnMotion, this);
        Bind(wxEVT_LEFT_UP, &CTrainMenuPopup::OnClick, this);
    }

private:
    // The window may still be inside one of its own event handlers here, so its destruction waits
    // until the event loop is reached again.
    void OnDismiss() override
    {
        CallAfter([this] { Destroy(); });
    }
    // Must match the layout made by the constructor and OnPaint. For y, 0 to 14 and 15 to 29 are
    // the settings lines, and 30 to 34 is the rule, which gives 0 for no command.
    int CommandAt(const wxPoint& p) const
    {
        if (p.y < kTextItemHeight)
            return panelcmd::TrainMenuSettings;
        if (p.y < 2 * kTextItemHeight)
            return panelcmd::TrainBarSettings;
        for (size_t i = 0; i < m_rows.size(); ++i)
            if (m_rows[i].Contains(p))
                return m_model.entries[i].command;
        return 0;
    }
    void OnMotion(wxMouseEvent& e)
    {
        const int hot = CommandAt(e.GetPosition());
        // Repaints only when the pointer reaches another item, not on every mouse move.
        if (hot != m_hot) {
            m_hot = hot;
            Refresh(false);
        }
    }
    void OnClick(wxMouseEvent& e)
    {
        const int command = CommandAt(e.GetPosition());
        // Taken before the popup is dismissed, so that sending the command needs no member of the
        // closing window.
        wxWindow* target = m_target;
        Dismiss();
        // wxWidgets does not call OnDismiss when the program itself calls Dismiss, so without this
        // line the window would be hidden but not destroyed.
        OnDismiss();
        // A click on the rule closes the popup without sending anything. The target is null when
        // its window has been destroyed meanwhile.
        if (command != 0 && target) {
            wxCommandEvent chosen(wxEVT_MENU, command);
            chosen.SetEventObject(target);
            target->GetEventHandler()->ProcessEvent(chosen);
        }
    }
    void OnPaint(wxPaintEvent&)
    {
        wxAutoBufferedPaintDC dc(this);
        const wxSize size = GetClientSize();
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
        const char* const lines[] = {"Train Menu Settings...", "Train Bar Settings..."};
        const int commands[] = {panelcmd::TrainMenuSettings, panelcmd::TrainBarSettings};
        for (int i = 0; i < 2; ++i) {
            const wxRect r(0, i * kTextItemHeight, size.x, kTextItemHeight);
            // The order of commands must match that of lines, and both must match the order in
            // CommandAt.
            if (m_hot == commands[i]) {
                dc.SetPen(*wxTRANSPARENT_PEN);
                dc.SetBrush(wxBrush(kSelectedBack));
                dc.DrawRectangle(r);
            }
            dc.DrawLabel(lines[i], r.Deflate(4, 0), wxALIGN_CENTRE_VERTICAL);
        }
        dc.SetPen(*wxLIGHT_GREY_PEN);
        dc.DrawLine(2, 2 * kTextItemHeight + 2, size.x - 2, 2 * kTextItemHeight + 2);
        for (size_t i = 0; i < m_rows.size(); ++i) {
            const TrainMenuEntry& e = m_model.entries[i];
            if (Train* train = m_trains.GetTrainAt(e.trainIndex))
                DrawTrainMenuItem(dc, m_rows[i], *train, m_model.options, m_hot == e.command, e.checked);
        }
    }

    wxWeakRef<wxWindow> m_target;
    // Held by reference, so the document's trains must outlive the popup.
    Trains& m_trains;
    TrainMenuModel m_model;
    std::vector<wxRect> m_rows;
    // The command under the pointer, 0 for none; OnPaint highlights the item that has it.
    int m_hot = 0;
};

} // namespace

bool ShowTrainMenuFor(CKZMDoc& doc, wxWindow& window, const wxPoint& at)
{
    Trains& trains = doc.GetLayout().GetTrains();
    const int displayIndex = wxDisplay::GetFromWindow(&window);
    // A window found on no display is measured against display 0.
    const int screenWidth =
        wxDisplay(displayIndex == wxNOT_FOUND ? 0u : static_cast<unsigned>(displayIndex)).GetGeometry().width;
    TrainMenuModel model = BuildTrainMenu(trains, GetSettings().GetInt(SettingNo::TrainMenuOpts), screenWidth);
    const wxPoint place = at + wxPoint(200, 0);
    // With no trains to draw, the plain menu is used even for pictures; it still offers the two
    // settings items.
    if (!model.pictures || model.entries.empty()) {
        wxMenu menu;
        menu.Append(UiIdForCommand(panelcmd::TrainMenuSettings), "Train Menu Settings...");
        menu.Append(UiIdForCommand(panelcmd::TrainBarSettings), "Train Bar Settings...");
        menu.AppendSeparator();
        for (const TrainMenuEntry& e : model.entries)
            menu.AppendCheckItem(UiIdForCommand(e.command), wxString::FromUTF8(e.text.c_str()))
                ->Check(e.checked);
        const wxPoint screen = window.ClientToScreen(place);
        TrackPopupAndSend(menu, screen.x, screen.y, &window);
        return true;
    }
    // Nobody here deletes the popup: it destroys itself through OnDismiss. The model is moved into
    // it and must not be used below.
    auto* popup = new CTrainMenuPopup(window, trains, std::move(model));
    // Right-aligned on the place, as the menu was.
    const wxSize size = popup->GetSize();
    // Subtracting the width puts the right edge on the place. For a point at x 10 the place is
    // 210, so a popup 300 wide starts at -90, counted from the window.
    popup->Position(window.ClientToScreen(place) - wxPoint(size.x, 0), wxSize(0, 0));
    popup->Popup();
    return true;
}
