// Checks a shown window as a reader meets it: the window on the screen,
// every control inside its parent, no control lying over another, no text
// larger than the control that shows it, no list column narrower than its
// heading. Each fault comes back as one line naming the control.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dataview.h>
#include <wx/display.h>
#include <wx/grid.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/toplevel.h>

namespace uitest {

namespace readable_detail {

// Pixels a drawn edge may stray before it counts: rounding of the toolkit's
// own layout, not a fault a reader sees.
inline constexpr int kSlack = 1;
// An entry's frame and padding on either side of its text.
inline constexpr int kEntryPadding = 8;

inline std::string Describe(const wxWindow& w)
{
    std::string text = w.GetClassInfo() ? std::string(wxString(w.GetClassInfo()->GetClassName()).utf8_string()) : "window";
    wxString label = w.GetLabel();
    if (label.empty())
        label = w.GetName();
    if (!label.empty()) {
        label.Replace("\n", " ");
        if (label.length() > 40)
            label = label.Left(37) + "...";
        text += " \"" + std::string(label.utf8_string()) + "\"";
    }
    const wxRect r = w.GetRect();
    text += " at " + std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
            std::to_string(r.height);
    return text;
}

inline wxSize TextSize(const wxWindow& w, const wxString& text)
{
    wxSize size;
    for (const wxString& line : wxSplit(text, '\n', '\0')) {
        const wxSize one = w.GetTextExtent(line.empty() ? wxString("W") : line);
        size.x = std::max(size.x, line.empty() ? 0 : one.x);
        size.y += one.y;
    }
    return size;
}

// The text broken into lines no wider than width as a label shows it: at
// spaces, and after a hyphen. As wide as its widest line (a word wider
// than width stands alone and sticks out), as high as its lines.
inline wxSize WrappedTextSize(const wxWindow& w, const wxString& text, int width)
{
    wxSize size;
    const int lineHeight = w.GetTextExtent("W").y;
    for (const wxString& paragraph : wxSplit(text, '\n', '\0')) {
        // Each piece ends where a line may break.
        std::vector<wxString> pieces;
        wxString piece;
        for (const wxUniChar c : paragraph) {
            piece += c;
            if (c == ' ' || c == '-') {
                pieces.push_back(piece);
                piece.clear();
            }
        }
        if (!piece.empty())
            pieces.push_back(piece);
        const auto measure = [&](wxString line) {
            line.Trim();
            return w.GetTextExtent(line).x;
        };
        wxString line;
        int lines = 1;
        for (const wxString& next : pieces) {
            if (!line.empty() && measure(line + next) > width) {
                size.x = std::max(size.x, measure(line));
                line = next;
                ++lines;
            } else {
                line += next;
            }
        }
        size.x = std::max(size.x, measure(line));
        size.y += lines * lineHeight;
    }
    return size;
}

// Windows whose children are the control's own machinery (or laid out by
// scrolling), not controls a layout places.
inline bool KeepsOwnChildren(const wxWindow& w)
{
    return dynamic_cast<const wxGrid*>(&w) || dynamic_cast<const wxDataViewCtrl*>(&w) ||
           dynamic_cast<const wxListCtrl*>(&w) || dynamic_cast<const wxSpinCtrl*>(&w) ||
           dynamic_cast<const wxSpinCtrlDouble*>(&w) || dynamic_cast<const wxComboBox*>(&w);
}

inline bool Scrolls(const wxWindow& w)
{
    return dynamic_cast<const wxScrollHelperBase*>(&w) != nullptr;
}

// A control that shows a value in an entry: its value must fit the entry.
inline void CheckEntryText(const wxControl& w, const wxString& value, std::vector<std::string>& faults)
{
    if (value.empty())
        return;
    const wxSize needed = w.GetSizeFromText(value);
    if (needed.x > 0 && w.GetSize().x + kSlack < needed.x)
        faults.push_back(Describe(w) + ": its text \"" + std::string(value.utf8_string()) + "\" needs " +
                         std::to_string(needed.x) + " px wide");
}

inline void CheckText(const wxWindow& w, std::vector<std::string>& faults)
{
    const wxSize size = w.GetSize();
    if (auto* label = dynamic_cast<const wxStaticText*>(&w)) {
        if (label->HasFlag(wxST_ELLIPSIZE_START | wxST_ELLIPSIZE_MIDDLE | wxST_ELLIPSIZE_END))
            return;
        // The toolkit breaks a label's lines at spaces to fit its width.
        const wxSize text = WrappedTextSize(w, label->GetLabelText(), size.x + kSlack);
        if (text.x > size.x + kSlack || text.y > size.y + kSlack)
            faults.push_back(Describe(w) + ": text cut, it needs " + std::to_string(text.x) + "x" +
                             std::to_string(text.y));
        return;
    }
    if (dynamic_cast<const wxButton*>(&w) || dynamic_cast<const wxToggleButton*>(&w)) {
        const wxString label = static_cast<const wxControl&>(w).GetLabelText();
        if (label.empty())
            return;
        // The face keeps a few pixels of border and padding either side.
        const wxSize text = TextSize(w, label);
        if (text.x + 8 > size.x + kSlack || text.y > size.y + kSlack)
            faults.push_back(Describe(w) + ": label cut, it needs " + std::to_string(text.x + 8) + "x" +
                             std::to_string(text.y));
        return;
    }
    if (dynamic_cast<const wxCheckBox*>(&w) || dynamic_cast<const wxRadioButton*>(&w)) {
        const wxSize best = w.GetBestSize();
        if (best.x > size.x + kSlack || best.y > size.y + kSlack)
            faults.push_back(Describe(w) + ": label cut, it needs " + std::to_string(best.x) + "x" +
                             std::to_string(best.y));
        return;
    }
    if (auto* box = dynamic_cast<const wxStaticBox*>(&w)) {
        const wxSize text = TextSize(w, box->GetLabelText());
        if (!box->GetLabel().empty() && text.x + 16 > size.x + kSlack)
            faults.push_back(Describe(w) + ": caption cut");
        return;
    }
    if (auto* spin = dynamic_cast<const wxSpinCtrl*>(&w)) {
        CheckEntryText(*spin, spin->GetTextValue(), faults);
        return;
    }
    if (auto* spin = dynamic_cast<const wxSpinCtrlDouble*>(&w)) {
        CheckEntryText(*spin, spin->GetTextValue(), faults);
        return;
    }
    if (auto* combo = dynamic_cast<const wxComboBox*>(&w)) {
        CheckEntryText(*combo, combo->GetValue(), faults);
        return;
    }
    if (auto* choice = dynamic_cast<const wxChoice*>(&w)) {
        CheckEntryText(*choice, choice->GetStringSelection(), faults);
        return;
    }
    if (auto* entry = dynamic_cast<const wxTextCtrl*>(&w)) {
        // A long value scrolls in its entry; a short one (a number, a code)
        // is meant to be read whole.
        if (entry->IsMultiLine() || entry->GetValue().length() > 8)
            return;
        if (entry->HasFlag(wxTE_RIGHT | wxTE_CENTRE)) {
            // The toolkit counts the room left of a right-aligned text as
            // margin: the text and the entry's padding must fit.
            const int needed = TextSize(w, entry->GetValue()).x + 2 * kEntryPadding;
            if (!entry->GetValue().empty() && w.GetSize().x + kSlack < needed)
                faults.push_back(Describe(w) + ": its text \"" + std::string(entry->GetValue().utf8_string()) +
                                 "\" needs " + std::to_string(needed) + " px wide");
            return;
        }
        CheckEntryText(*entry, entry->GetValue(), faults);
        return;
    }
    if (auto* list = dynamic_cast<const wxListCtrl*>(&w)) {
        if (!list->InReportView())
            return;
        for (int i = 0; i < list->GetColumnCount(); ++i) {
            wxListItem heading;
            heading.SetMask(wxLIST_MASK_TEXT);
            list->GetColumn(i, heading);
            const int width = list->GetColumnWidth(i);
            const int needed = TextSize(w, heading.GetText()).x + 8;
            if (!heading.GetText().empty() && width < needed)
                faults.push_back(Describe(w) + ": column \"" + std::string(heading.GetText().utf8_string()) +
                                 "\" is " + std::to_string(width) + " px, its heading needs " +
                                 std::to_string(needed));
        }
    }
}

// Frames and group boxes may hold other controls; everything else beside
// another control must not lie over it.
inline bool MayHoldOthers(const wxWindow& w)
{
    return dynamic_cast<const wxStaticBox*>(&w) || dynamic_cast<const wxStaticLine*>(&w);
}

inline void CheckChildren(const wxWindow& parent, std::vector<std::string>& faults)
{
    std::vector<const wxWindow*> shown;
    for (const wxWindow* child : parent.GetChildren())
        if (child->IsShown() && !child->IsTopLevel())
            shown.push_back(child);

    // A notebook's pages lie outside their book's client coordinates, and a
    // frame's bars outside its client area, yet each inside the window that
    // holds it: inner windows are compared on the screen, and a top-level
    // window's children against the whole window (its place on the screen
    // may not be known yet).
    const bool top = parent.IsTopLevel();
    const wxRect room =
        (top ? wxRect(wxPoint(0, 0) - parent.GetClientAreaOrigin(), parent.GetSize()) : parent.GetScreenRect())
            .Inflate(kSlack);
    for (const wxWindow* child : shown) {
        const wxRect r = top ? child->GetRect() : child->GetScreenRect();
        if (r.width <= 0 || r.height <= 0) {
            if (!child->GetLabel().empty())
                faults.push_back(Describe(*child) + ": has no room at all");
            continue;
        }
        if (!Scrolls(parent) && !room.Contains(r))
            faults.push_back(Describe(*child) + ": outside its parent " + Describe(parent));
        CheckText(*child, faults);
    }

    for (size_t i = 0; i < shown.size(); ++i) {
        if (MayHoldOthers(*shown[i]))
            continue;
        for (size_t j = i + 1; j < shown.size(); ++j) {
            if (MayHoldOthers(*shown[j]))
                continue;
            // Siblings share their parent's coordinates.
            const wxRect a = shown[i]->GetRect().Deflate(kSlack);
            const wxRect b = shown[j]->GetRect().Deflate(kSlack);
            if (a.Intersects(b))
                faults.push_back(Describe(*shown[i]) + ": lies over " + Describe(*shown[j]));
        }
    }

    // A control is in a group box or beside it, never across its frame.
    for (const wxWindow* box : shown) {
        if (!dynamic_cast<const wxStaticBox*>(box))
            continue;
        const wxRect frame = box->GetRect();
        for (const wxWindow* other : shown) {
            if (other == box || MayHoldOthers(*other))
                continue;
            const wxRect r = other->GetRect();
            wxRect inner = r, outer = frame;
            if (inner.Deflate(kSlack).Intersects(frame) && !outer.Inflate(kSlack).Contains(r))
                faults.push_back(Describe(*other) + ": stands out of its group box " + Describe(*box));
        }
    }

    for (const wxWindow* child : shown)
        if (!KeepsOwnChildren(*child))
            CheckChildren(*child, faults);
}

} // namespace readable_detail

// Empty when a reader can read the whole window; otherwise one line per fault.
inline std::vector<std::string> ReadabilityFaults(wxWindow& window)
{
    using namespace readable_detail;
    std::vector<std::string> faults;
    if (window.IsTopLevel()) {
        const int index = wxDisplay::GetFromWindow(&window);
        const wxRect screen = wxDisplay(index == wxNOT_FOUND ? 0u : unsigned(index)).GetGeometry();
        const wxRect r = window.GetScreenRect();
        if (!screen.Contains(r))
            faults.push_back(Describe(window) + ": not whole on the screen " + std::to_string(screen.width) + "x" +
                             std::to_string(screen.height) + " (at " + std::to_string(r.x) + "," +
                             std::to_string(r.y) + ")");
    }
    CheckText(window, faults);
    CheckChildren(window, faults);
    return faults;
}

// For test output: the faults one per line.
inline std::string JoinFaults(const std::vector<std::string>& faults)
{
    std::string text;
    for (const std::string& fault : faults)
        text += fault + "\n";
    return text;
}

} // namespace uitest
