// The Paint Shop's decal commands: copy, cut, delete and paste through the
// clipboard ("$DCL:" and a decal item, with the decal's picture beside it),
// drawing order, flips, transparency, the lock, the clone site, the
// properties dialog, the image editor and the decal chooser.
#include <filesystem>

#include <wx/utils.h>

#include "content/ContentPickers.h"
#include "foundation/Clipboard.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "kit/ImageEditor.h"
#include "kit/WinUtils.h"
#include "paint/DecalPropsDlg.h"
#include "paint/PaintShopDlg.h"
#include "panels/PSCarPanel.h"
#include "scenery/DrawSurface.h"

namespace {

constexpr char kDecalClipPrefix[] = "$DCL:";
constexpr char kPaintJobClipPrefix[] = "$PJ:";
// The stored default names a paint program of another system: the
// desktop's own editor stands for it.

bool DecalIsMask(const Decal* d)
{
    return d && d->kind == DecalMask;
}

} // namespace

// Strips the prefix that tells what kind of text is on the clipboard. An empty result means that
// there is nothing to paste, and isDecal, which may be null, is true only for text with the decal
// prefix.
CString CPaintShopDlg::ClipboardPayload(const CString& text, bool* isDecal)
{
    if (isDecal)
        *isDecal = false;
    if (StrStartsWith(text, kPaintJobClipPrefix, true))
        return text.Mid(static_cast<int>(strlen(kPaintJobClipPrefix)));
    if (StrStartsWith(text, kDecalClipPrefix, true)) {
        if (isDecal)
            *isDecal = true;
        return text.Mid(static_cast<int>(strlen(kDecalClipPrefix)));
    }
    return CString();
}

void CPaintShopDlg::AddDecalFromChooser(const CString& file, const wxPoint& screenPoint)
{
    // Let go anywhere but over the car (back on the chooser, say), the drag
    // adds nothing.
    if (!panel || !panel->HasPicture() || (panel->GetHandle() && !panel->GetScreenRect().Contains(screenPoint)))
        return;
    // The chooser stands in front of the Paint Shop.
    if (m_picker && m_picker->IsShown() && m_picker->GetScreenRect().Contains(screenPoint))
        return;
    panel->AddDecalAt(file, screenPoint, dropTransparent ? DecalTransparent : DecalOpaque);
    RefreshPaint(true);
}

void CPaintShopDlg::RunDecalCommand(int command)
{
    if (!panel)
        return;
    std::vector<Decal>& decals = panel->decals;
    int index = -1;
    // The selected decal is preferred to the current one. The lookup also sets index, which the
    // delete command needs for its erase, so the lookup has to run before index is used.
    auto selectedOrCurrent = [&]() -> Decal* {
        Decal* d = panel->GetSelectedDecal(&index);
        return d ? d : panel->GetCurrentDecal(&index);
    };
    switch (command) {
    case ID_PS_COPY_DECAL:
    case ID_PS_CUT_DECAL: {
        Decal* d = selectedOrCurrent();
        if (!d)
            return;
        CString text;
        text.Format("%s%s", kDecalClipPrefix, d->Format().c_str());
        CopyTextToClipboard(text);
        // A mask only protects an area from colour changes, so it is copied as text without a
        // picture.
        if (!DecalIsMask(d)) {
            const CRect shown = panel->ImageRectToPanel(d->rect);
            // A very thin or small decal can shrink to nothing at the panel's scale, so the canvas
            // is kept at least one pixel each way.
            const int w = std::max(1, shown.Width()), h = std::max(1, shown.Height());
            SurfacePicture canvas(w, h);
            if (canvas.IsOk()) {
                {
                    // The inner block ends the drawing surface before the canvas is turned into an
                    // image.
                    DrawSurface surface(canvas.Get());
                    d->Draw(surface, CRect(0, 0, w, h), false, panel->GetPicture(), panel->IsTopView());
                }
                const wxImage picture = SurfaceToImage(canvas.Get());
                // Beside the text, not in its place.
                if (picture.IsOk())
                    CopyBitmapToClipboard(picture, false);
            }
        }
        if (command == ID_PS_COPY_DECAL)
            return;
        // Cut is copy followed by delete: the case below looks the decal up again and removes it.
        [[fallthrough]];
    }
    case ID_PS_DELETE_DECAL: {
        if (selectedOrCurrent()) {
            decals.erase(decals.begin() + index);
            // Erasing shifts every later decal down by one place, so a selection kept from before
            // could point at the wrong one.
            panel->ClearSelection();
            RefreshPaint(true);
        } else {
            // Nothing was removed, so this refresh must not mark a change by itself; it only
            // carries on one that is already pending.
            RefreshPaint(modified != 0);
        }
        return;
    }
    case ID_PS_PASTE_DECAL: {
        bool isDecal = false;
        const CString payload = ClipboardPayload(GetClipboardText(), &isDecal);
        if (payload.IsEmpty())
            return;
        if (isDecal) {
            Decal d;
            d.Parse(payload);
            CPoint at = panel->GetLastMouseDown();
            // A last mouse press at (0, 0) is taken as no press at all, and the decal goes to the
            // cursor instead.
            if (at == CPoint(0, 0)) {
                const wxPoint cursor = panel->ScreenToClient(wxGetMousePosition());
                at = CPoint(cursor.x, cursor.y);
            }
            const CPoint p = panel->MapToImage(at);
            // Moves the decal so that its centre falls on the chosen image point and its size
            // stays. A decal spanning 10 to 30 across, pasted at 100, has its centre at 20, so it
            // shifts by 80 and spans 90 to 110.
            d.rect.OffsetRect(p.x - (d.rect.left + d.rect.right) / 2, p.y - (d.rect.top + d.rect.bottom) / 2);
            // Decals are ordered from back to front, so a pasted one joins at the front.
            decals.push_back(d);
        }
        RefreshPaint(true);
        return;
    }
    case ID_PS_TRANSPARENT: {
        Decal* d = panel->GetHitDecal();
        if (!d || (d->kind != DecalOpaque && d->kind != DecalTransparent))
            return;
        // Only the two image kinds reach this line, and each turns into the other; the file and
        // place are kept.
        d->kind = d->kind == DecalOpaque ? DecalTransparent : DecalOpaque;
        RefreshPaint(true);
        return;
    }
    case ID_PS_LOCK_PROPORTIONS:
        if (Decal* d = panel->GetHitDecal())
            d->lockShape = !d->lockShape;
        RefreshPaint(true);
        return;
    case ID_PS_FLIP_H:
    case ID_PS_FLIP_V: {
        Decal* d = panel->GetSelectedDecal();
        if (!d)
            return;
        const int bit = command == ID_PS_FLIP_H ? 1 : 2;
        // Bit 1 is the horizontal flip and bit 2 the vertical one, so 3 means both. Flipping 3
        // horizontally leaves 2, and a stored value outside 0 to 3 is reset to 0.
        d->flip = d->flip >= 0 && d->flip <= 3 ? (d->flip ^ bit) : 0;
        RefreshPaint(true);
        return;
    }
    case ID_PS_BRING_FORWARD:
    case ID_PS_SEND_BACKWARD:
    case ID_PS_BRING_TO_FRONT:
    case ID_PS_SEND_TO_BACK: {
        if (!panel->GetHitDecal(&index))
            return;
        const int n = static_cast<int>(decals.size());
        const int to = command == ID_PS_BRING_FORWARD   ? index + 1
                       : command == ID_PS_SEND_BACKWARD ? index - 1
                       : command == ID_PS_BRING_TO_FRONT ? n - 1
                                                         : 0;
        // The target is the place the decal ends up at after the move. With four decals, bringing
        // index 1 forward gives 2, while bringing index 3 forward gives 4, which is out of range
        // and moves nothing.
        if (to >= 0 && to < n && to != index) {
            // The copy is needed because the erase destroys the element in the list before it is
            // inserted again.
            const Decal moved = decals[index];
            decals.erase(decals.begin() + index);
            decals.insert(decals.begin() + to, moved);
        }
        RefreshPaint(true);
        return;
    }
    case ID_PS_RETURN_TO_CLONE: {
        Decal* d = panel->GetHitDecal();
        if (!d || d->kind != DecalClone)
            return;
        d->rect = d->sourceRect;
        RefreshPaint(true);
        return;
    }
    case ID_PS_PROPERTIES: {
        Decal* d = panel->GetHitDecal();
        if (!d)
            return;
        // The dialog writes straight into the decal, so the comparison needs a copy from before.
        // OK without a real change then leaves no trace in the history.
        const Decal before = *d;
        CDecalPropsDlg dlg(*d, this);
        if (dlg.DoModal() == IDOK && !d->Equals(before))
            RefreshPaint(true);
        return;
    }
    case ID_PS_EDIT_IN_EDITOR: {
        Decal* d = panel->GetHitDecal();
        const CString file = d ? d->file : CString();
        std::error_code ec;
        // The form with an error code reports a bad path as "not there" instead of throwing.
        if (file.IsEmpty() || !std::filesystem::exists(file.str(), ec))
            return;
        OpenInImageEditor(file);
        return;
    }
    case ID_PS_SHOW_ALL: panel->ShowAllDecals(); return;
    case IDC_PS_CHOOSER: {
        UpdateData(true);
        // The chooser is modeless and made once; later calls only show it and bring it to the
        // front again.
        if (!m_picker) {
            m_picker = new CDecalPicker(this, 0, false, CString(), false);
            if (!m_picker->Create(this)) {
                m_picker = nullptr;
                return;
            }
            m_picker->SetDecalDropHandler([this](const CString& file, const wxPoint& screen) {
                AddDecalFromChooser(file, screen);
            });
            m_picker->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
                // Destroy events of the chooser's child windows also travel up to this handler, so
                // the pointer is cleared only when the chooser itself goes.
                if (event.GetEventObject() == m_picker)
                    m_picker = nullptr;
                event.Skip();
            });
        }
        m_picker->Show();
        m_picker->Raise();
        return;
    }
    default: return;
    }
}

void CPaintShopDlg::UpdateDecalItem(wxUpdateUIEvent& event)
{
    const int command = event.GetId();
    int index = -1;
    Decal* d = panel ? panel->GetSelectedDecal(&index) : nullptr;
    const int n = panel ? static_cast<int>(panel->decals.size()) : 0;
    switch (command) {
    case ID_PS_PASTE_DECAL:
        event.Enable(!ClipboardPayload(GetClipboardText()).IsEmpty());
        event.SetText("Paste Decal       Ctrl+V");
        return;
    case ID_PS_COPY_DECAL:
    case ID_PS_CUT_DECAL:
    case ID_PS_DELETE_DECAL:
        event.Enable(d != nullptr);
        event.Check(false);
        event.SetText(command == ID_PS_COPY_DECAL  ? "Copy Decal              Ctrl+C"
                      : command == ID_PS_CUT_DECAL ? "Cut Decal                Ctrl+X"
                                                   : "Delete Decal            Del");
        return;
    case ID_PS_BRING_FORWARD:
    case ID_PS_BRING_TO_FRONT:
        // The last index is the front of the drawing order and index 0 the back, so a decal
        // already at the end in question cannot be moved further. Masks do not take part in the
        // ordering commands.
        event.Enable(d && index < n - 1 && !DecalIsMask(d));
        event.Check(false);
        return;
    case ID_PS_SEND_BACKWARD:
    case ID_PS_SEND_TO_BACK:
        event.Enable(d && index > 0 && !DecalIsMask(d));
        event.Check(false);
        return;
    case ID_PS_TRANSPARENT:
        event.Enable(d != nullptr);
        event.Check(d && d->kind == DecalTransparent);
        return;
    case ID_PS_LOCK_PROPORTIONS:
        event.Enable(d != nullptr);
        event.Check(d && d->lockShape);
        return;
    case ID_PS_FLIP_H:
        event.Enable(d != nullptr);
        // The value 3 has both flips set, so it checks the horizontal and the vertical item alike.
        event.Check(d && (d->flip == 1 || d->flip == 3));
        return;
    case ID_PS_FLIP_V:
        event.Enable(d != nullptr);
        event.Check(d && (d->flip == 2 || d->flip == 3));
        return;
    case kPsMaskMoved:
    case ID_PS_EDIT_IN_EDITOR:
    case ID_PS_PROPERTIES:
    case ID_PS_RETURN_TO_CLONE:
        event.Enable(d != nullptr);
        event.Check(false);
        return;
    case ID_PS_SHOW_ALL: event.Enable(n > 0); return;
    default: event.Skip(); return;
    }
}
