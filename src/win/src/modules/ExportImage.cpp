/*
 * Draws a layout into an image file of the chosen size and, when the mode is 1, makes that file
 * the layout's background. ExportLayoutImage goes in a fixed order: switch the display state,
 * render, check the size, pick the writer by the file name's ending, save, and only then read the
 * file back and change the layout. Each failure comes before the first change to the layout and
 * returns false. The two size functions work out a default size and steps above and below it.
 */
#include "modules/ExportImage.h"

#include <cmath>
#include <vector>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/window.h>

#include "MessageBox.h"
#include "doc/KZMDoc.h"
#include "foundation/ImageHelpers.h"
#include "foundation/Rounding.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "kit/WinUtils.h"
#include "scenery/BitmapUtil.h"
#include "scenery/ScnObj.h"
#include "track/Layout.h"
#include "view/DisplayFlags.h"
#include "view/KZMView.h"
#include "view/LayoutImage.h"

namespace {

// The writer the file name's ending asks for (by its MIME type, the ending
// compared ignoring case); false for an ending no installed writer takes.
bool ExportTypeOf(const CString& fileName, wxBitmapType& type)
{
    const struct {
        const char* ending;
        const char* mime;
    } endings[] = {{".jpg", "image/jpeg"}, {".bmp", "image/bmp"}, {".png", "image/png"}, {".gif", "image/gif"}};
    // An ending missing from the table leaves "NONE" as the type asked for; a negative answer from
    // the lookup makes the result false.
    const char* mime = "NONE";
    for (const auto& e : endings)
        if (StrEndsWith(fileName, e.ending, true))
            mime = e.mime;
    return GetEncoderClsid(mime, type) >= 0;
}

// Scenery of the layer the picture took in, gone after the merge: the
// background layer alone, the foreground alone, or all of it.
void DeleteMergedScenery(Layout& layout, int flags)
{
    const int layers = flags & (VF_SCENERY_FG | VF_SCENERY_BG);
    const int only = layers == VF_SCENERY_BG ? 1 : layers == (VF_SCENERY_FG | VF_SCENERY_BG) ? 0 : -1;
    Tracks& tracks = layout.GetTracks();
    // Collected first and deleted afterwards, so that the loop over the scenery does not run while
    // objects are being removed from it.
    std::vector<ScnObj*> doomed;
    for (CObj* obj : tracks.GetScenery().Items())
        if (auto* s = dynamic_cast<ScnObj*>(obj); s && (only < 0 || s->GetLayer() == only))
            doomed.push_back(s);
    for (ScnObj* s : doomed)
        tracks.DeleteScnObj(s);
}

// The switch-light settings and the view's car-ID display as they were,
// put back however the export ends.
class ExportDisplayState {
public:
    ExportDisplayState(const ExportImageSettings& settings, CKZMView* view) : m_view(view)
    {
        Settings& s = GetSettings();
        // Read before the settings are overwritten below. Any value other than "1" counts as off
        // and is put back as "0".
        m_open = s[SettingNo::ShowOpenTracks].value.CompareNoCase("1") == 0;
        m_closed = s[SettingNo::ShowClosedTracks].value.CompareNoCase("1") == 0;
        if (settings.switchLights) {
            s[SettingNo::ShowOpenTracks].value = "1";
            s[SettingNo::ShowClosedTracks].value = "1";
        }
        const bool wantIds = (settings.displayFlags & VF_CAR_IDS) != 0;
        // The bit is flipped only when the view differs from what the export wants, and m_toggled
        // tells the destructor to flip it back. With IDs showing and none wanted, it is cleared
        // here and set again at the end.
        if (m_view && wantIds != m_view->IsShowingCarIds()) {
            m_view->displayFlags ^= VF_CAR_IDS;
            m_toggled = true;
        }
    }
    ~ExportDisplayState()
    {
        Settings& s = GetSettings();
        s[SettingNo::ShowOpenTracks].value = m_open ? "1" : "0";
        s[SettingNo::ShowClosedTracks].value = m_closed ? "1" : "0";
        if (m_toggled && m_view)
            m_view->displayFlags ^= VF_CAR_IDS;
    }
    // A copy would flip the car-ID bit once more when it is destroyed, undoing the restoration.
    ExportDisplayState(const ExportDisplayState&) = delete;
    ExportDisplayState& operator=(const ExportDisplayState&) = delete;

private:
    CKZMView* m_view;
    bool m_open = false, m_closed = false, m_toggled = false;
};

// The drawing shrinks a picture it cannot have at full size; the file is
// written only at the size the user chose and was shown.
bool IsExportBitmapWhole(const wxImage& image, const ExportImageSettings& settings)
{
    return image.IsOk() && image.GetWidth() == settings.width && image.GetHeight() == settings.height;
}

// Returns false in every case, so a caller can report and leave in one statement. With a null
// error the text is dropped.
bool FailExport(CString* error, const CString& text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

CSize GetDefaultExportSize(const CKZMDoc& doc)
{
    const Layout& layout = doc.GetLayout();
    // Without a background picture the size is a fifth of the layout's: 1000 by 600 gives 200 by
    // 120. With one, it is the picture's own size passed through ScaleImagePoint.
    if (!doc.HasBackground())
        return {layout.GetWidth() / 5, layout.GetHeight() / 5};
    const CPoint p = layout.ScaleImagePoint(doc.GetBackground().GetWidth(), doc.GetBackground().GetHeight());
    return {p.x, p.y};
}

CSize ScaleExportSize(const CSize& base, int step)
{
    auto scaled = [step](int v) {
        // Each step multiplies the size by 10 to the power 0.125, about 1.33, and step 5 leaves it
        // alone. From 800, step 6 gives 1067 and step 13, eight steps up, gives 8000. Width and
        // height are rounded separately, so the proportions can shift slightly.
        return RoundHalfAway(std::pow(10.0, std::log10(static_cast<double>(v)) + (step - 5) * 0.125));
    };
    return {scaled(base.cx), scaled(base.cy)};
}

bool ExportLayoutImage(const ExportImageSettings& settings, CKZMDoc& doc, CString* error)
{
    Layout& layout = doc.GetLayout();
    CKZMView* view = doc.GetFirstView();
    // Must be a named local: it lives until the function returns, so the rendering sees the
    // switched settings and every return puts the old ones back.
    const ExportDisplayState restore(settings, view);

    wxImage image;
    if (!RenderLayoutToImage(settings.width, settings.height, layout,
                             doc.HasBackground() ? &doc.GetBackground() : nullptr,
                             static_cast<uint32_t>(settings.displayFlags), image))
        return FailExport(error, "Failure drawing layout image");
    if (!IsExportBitmapWhole(image, settings)) {
        CString text;
        text.Format("Failed to create bitmap of size %d x %d.  Try a smaller output size.", settings.width,
                    settings.height);
        // A caller that passes no error string has the message shown to the user instead.
        if (error)
            *error = text;
        else
            AppMessageBox(text, MB_OK | MB_ICONWARNING | MB_DONT_SHOW_AGAIN, 0, "ImageExportFailure", nullptr,
                          "Image Export Failure");
        return false;
    }
    static const int kDpi[] = {96, 200, 300};
    // The index picks 96, 200 or 300 dots per inch, and any other value sets no resolution. This
    // changes no pixels, only the printed size noted for the writer: 1200 pixels at 300 are 4
    // inches.
    if (settings.resolution >= 0 && settings.resolution <= 2) {
        image.SetOption(wxIMAGE_OPTION_RESOLUTIONUNIT, wxIMAGE_RESOLUTION_INCHES);
        image.SetOption(wxIMAGE_OPTION_RESOLUTIONX, kDpi[settings.resolution]);
        image.SetOption(wxIMAGE_OPTION_RESOLUTIONY, kDpi[settings.resolution]);
    }
    wxBitmapType type = wxBITMAP_TYPE_INVALID;
    if (!ExportTypeOf(settings.fileName, type))
        return FailExport(error, "Failure retrieving encoder clsID");
    if (!SaveImageWithEncoder(image, settings.fileName, type))
        return FailExport(error, "Failure saving image file " + settings.fileName);

    // Every mode but 1 is a plain export and ends here; only then is openPicture looked at.
    if (settings.mode != 1) {
        if (settings.openPicture)
            ShowPictureWithDesktop(settings.fileName);
        return true;
    }
    // The new picture is read back before the layout changes: a picture
    // that cannot be loaded leaves the background and the scenery as they were.
    wxImage merged;
    // The image read here serves only as a test that the file loads; the document loads it again
    // from its path further down.
    if (!LoadPictureFile(settings.fileName, merged))
        return FailExport(error, "Failure loading image file " + settings.fileName);
    layout.SetBackgroundPath(settings.fileName);
    layout.SetBackgroundOrigin(CPoint(0, 0));
    if (settings.deleteScenery)
        DeleteMergedScenery(layout, settings.displayFlags);
    doc.Modify(true);
    doc.DeleteBackgroundBitmap();
    doc.LoadBackgroundImage(settings.fileName);
    layout.SetBackgroundSize(CSize(0, 0));
    doc.FitBackgroundToImage();
    if (view) {
        // Stays on after the export, because the restoring object flips nothing but the car-ID bit
        // in these flags.
        view->displayFlags |= VF_BACKGROUND;
        view->DiscardPlateSys();
        if (wxWindow* w = view->GetFrame())
            w->Refresh();
    }
    // The Save As command is queued, not run here, so it is handled from the event loop after this
    // function has returned and the display settings are back. The queue takes ownership of the
    // event.
    if (settings.saveLayout)
        if (wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr)
            wxQueueEvent(top, new wxCommandEvent(wxEVT_MENU, wxID_SAVEAS));
    return true;
}
