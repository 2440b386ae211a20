// The waybill window (dialog 939): the selected car's picture, the first
// line of its waybill or car order as a title in large type and the rest
// below it. The fonts grow with the window's width and the window grows to
// show a long body. One window at most exists; closing it only hides it,
// the toggle command destroys it.
#pragma once

#include <wx/font.h>

#include "CString.h"
#include "kit/DlgItemResizer.h"
#include "kit/FontableDialog.h"

class COneCarPanel;
class wxStaticText;

class CAOWaybillDlg : public CPositionedDialog {
public:
    enum : int {
        IDD = 939,
        IDC_TITLE = 1126,
        IDC_BODY = 1233,
        IDC_CAR = 1171,
        IDC_TITLE_GROUP = 1677,
        IDC_BODY_GROUP = 1678,
        IDC_CAR_GROUP = 1679,
    };
    explicit CAOWaybillDlg(wxWindow* parent);
    ~CAOWaybillDlg() override;

    // Makes the window from its template (hidden) and becomes the one
    // waybill window. False, and no window, without the template.
    bool CreateWindow();
    // The one waybill window; null when none.
    static CAOWaybillDlg* GetOpen();

    CString GetPositionKey() const override { return "AO_Waybill_Dialog"; }
    bool OnInitDialog() override;
    bool Show(bool show = true) override;

    // Shows the selected car of the active document's layout, or says
    // that none is selected.
    void OnShowWaybill();
    // The caption and texts shown; the window grows to fit the body.
    void ShowTexts(const CString& caption, const CString& title, const CString& body);
    // Fonts for a window of that client width; a font is made again only
    // when its size changes.
    void UpdateFonts(int width);
    // Taller by the body's missing height plus 24 pixels; never shorter.
    void GrowToFitText();

    const CString& GetCaptionText() const { return m_caption; }
    const CString& GetTitleText() const { return m_title; }
    const CString& GetBodyText() const { return m_body; }
    int GetTitleFontSize() const { return m_titleSize; }
    int GetBodyFontSize() const { return m_bodySize; }
    // How often a font was made (for the resize checks).
    int GetFontsMade() const { return m_fontsMade; }
    COneCarPanel* GetCarPanel() const { return m_carPanel; }

private:
    void RecreateScaledFont(wxFont& font, int& rememberedSize, int size, const char* face, bool bold);
    void UpdateControls();
    void OnSize(wxSizeEvent& event);

    wxFont m_titleFont;
    wxFont m_bodyFont;
    int m_titleSize = 0; // 0: not made yet
    int m_bodySize = 0;
    int m_fontsMade = 0;
    CDlgItemResizer m_resizer;
    wxStaticText* m_titleCtrl = nullptr;
    wxStaticText* m_bodyCtrl = nullptr;
    CString m_caption;
    CString m_title;
    CString m_body;
    COneCarPanel* m_carPanel = nullptr;
};

// a + (w clamped to 200..600 - 200) / 400 * (b - a), rounded half away from zero.
int ScaleFontSize(int width, int smallest, int largest);
// "NO WAYBILL", CR LF, and why.
CString MakeNoWaybillText();
// The first line becomes the title, the rest, trimmed, the body.
void SplitWaybillText(const CString& text, CString& title, CString& body);
// The height the text needs word-wrapped into that width with the font.
int MeasureWrappedTextHeight(wxWindow& window, const wxFont& font, const CString& text, int width);
