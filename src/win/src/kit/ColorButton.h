// Small controls of the program's dialogs: a button showing a colour that
// the user picks, copies and pastes; a plain colour patch that can only be
// copied; a button drawn from pictures; and a picture whose magenta pixels
// let the window behind show through.
#pragma once

#include <memory>

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/defs.h>
#include <wx/panel.h>

#include "CString.h"
#include "Geometry.h"

class wxMenu;

// The toolkit's own copy and paste commands (menu ids stay below 0x7FFF).
inline constexpr int ID_COPY_COLOR = wxID_COPY;
inline constexpr int ID_PASTE_COLOR = wxID_PASTE;
// Sent to a colour button's parent (a menu command) after a paste changed it.
inline constexpr int ID_COLOR_CHANGED = 32797;
// The colour clipboard's value for "nothing copied".
inline constexpr COLORREF kNoClipboardColor = 1;

// --- colour clipboard, shared by every colour button
// Keeps the colour for the program and places its text ("R:%d,G:%d,B:%d")
// on the system clipboard, so that it can be pasted elsewhere too.
void CopyColorToClipboard(COLORREF color);
// A colour text on the system clipboard ("R:..,G:..,B:.." or "#rrggbb"),
// else the last colour copied here; kNoClipboardColor when neither.
COLORREF GetClipboardColor();
// Back to nothing copied (the program's own part).
void ResetColorClipboard();
// The colour of a colour text, or kNoClipboardColor when it is not one.
COLORREF ParseColorText(const CString& text);

class CDataExchange;

// Owners call ChooseColor from their click handler and read
// GetPreviousColor to undo.
class CColorButton : public wxButton {
public:
    CColorButton();
    CColorButton(wxWindow* parent, int id, COLORREF color, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize);

    COLORREF GetColor() const { return m_color; }
    void SetColor(COLORREF color);
    // The colour before the last pick or context menu.
    COLORREF GetPreviousColor() const { return m_previous; }

    // Lets the user pick in the colour chooser; true when confirmed.
    bool ChooseColor();
    virtual bool IsCopyOnly() const { return false; }
    // The context menu: "Copy Color" and, unless copy-only, "Paste Color"
    // (disabled while nothing is copied). Saves the colour as previous.
    std::unique_ptr<wxMenu> MakeContextMenu();

    bool Enable(bool enable = true) override;

protected:
    // The picture the native button shows: the colour patch.
    virtual wxBitmap MakePatch(bool enabled) const;
    void UpdatePatch();

private:
    void Init();
    void OnRightDown(wxMouseEvent& event);
    void OnCopy(wxCommandEvent& event);
    void OnPaste(wxCommandEvent& event);

    COLORREF m_color = 0;
    COLORREF m_previous = 0;

    wxDECLARE_DYNAMIC_CLASS(CColorButton);
};

// A framed colour patch without a button frame; copy only.
class CColorSwatch : public CColorButton {
public:
    CColorSwatch() = default;
    CColorSwatch(wxWindow* parent, int id, COLORREF color, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize);
    bool IsCopyOnly() const override { return true; }

protected:
    wxBitmap MakePatch(bool enabled) const override;

    wxDECLARE_DYNAMIC_CLASS(CColorSwatch);
};

// A button drawn from pictures of the bitmap table (BitmapResources.h);
// 0 for pressed or disabled means the normal picture (a disabled button
// then shows it checkered with the button face).
class CImageButton : public wxButton {
public:
    explicit CImageButton(int normalId = 0, int pressedId = 0, int disabledId = 0,
                          bool stretch = false);

    void SetBitmapIds(int normalId, int pressedId = 0, int disabledId = 0);
    void SetStretch(bool stretch);
    // Replace the style's horizontal (wxBU_LEFT, wxBU_RIGHT, centred: 0) or
    // vertical (wxBU_TOP, wxBU_BOTTOM) alignment bits; the former bits come back.
    long SetHorizontalAlignment(long bits);
    long SetVerticalAlignment(long bits);

    // The normal picture checkered with the button face colour.
    static wxBitmap Checkered(const wxBitmap& bitmap);

private:
    void ApplyBitmaps();
    wxBitmap Fitted(int id) const;
    long ReplaceStyleBits(long mask, long bits);

    int m_normalId;
    int m_pressedId;
    int m_disabledId;
    bool m_stretch;

    wxDECLARE_DYNAMIC_CLASS(CImageButton);
};

// Magenta 0xFF00FF is transparent; the picture is cut at the control's size.
class CTransparentImage : public wxPanel {
public:
    CTransparentImage();
    void SetImage(const wxBitmap& bitmap);
    const wxBitmap& GetImage() const { return m_bitmap; }

private:
    void OnPaint(wxPaintEvent& event);
    wxBitmap m_bitmap;

    wxDECLARE_DYNAMIC_CLASS(CTransparentImage);
};

// Data exchange of a colour button's colour (a missing button fails it).
void DDX_ButtonColor(CDataExchange& dx, int id, COLORREF& color);
