#include "scenery/RSPenMgr.h"

#include <wx/bitmap.h>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/pen.h>

#include "scenery/DrawUtil.h"
#include "scenery/RoadStyle.h"

RSPenMgr::RSPenMgr() = default;
RSPenMgr::~RSPenMgr() = default;

namespace {

// The picture as a stipple bitmap; an invalid bitmap when it does not load.
wxBitmap LoadStipple(const CString& file)
{
    const wxString path = wxString::FromUTF8(static_cast<const char*>(file));
    if (!wxFileExists(path))
        return wxBitmap();
    wxLogNull quiet; // a broken picture falls back to the colour, without a message box
    wxImage image;
    if (!image.LoadFile(path, wxBITMAP_TYPE_ANY) || !image.IsOk())
        return wxBitmap();
    return wxBitmap(image);
}

} // namespace

const wxPen* RSPenMgr::GetPen(int width, COLORREF color, bool flatCaps, const CString& pictureFile)
{
    // A pen of width 0 would be drawn one pixel wide at every zoom.
    if (width < 1)
        return nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::string_view picture(pictureFile.c_str(), pictureFile.GetLength());
    auto it = m_pens.find(KeyView(width, color, flatCaps, picture));
    if (it != m_pens.end())
        return it->second.get();
    Key key{width, color, flatCaps, std::string(picture)};

    // GTK pens cannot carry a picture: the pen keeps the colour and the
    // picture is kept beside it for drawing through a graphics context.
    auto pen = std::make_unique<wxPen>(ToWxColour(color), width, wxPENSTYLE_SOLID);
    if (!pictureFile.IsEmpty()) {
        wxBitmap stipple = LoadStipple(pictureFile);
        if (stipple.IsOk())
            m_pictures[pen.get()] = stipple;
    }
    if (!pen->IsOk())
        return nullptr;
    pen->SetCap(flatCaps ? wxCAP_BUTT : wxCAP_ROUND);
    pen->SetJoin(wxJOIN_ROUND);
    const wxPen* made = pen.get();
    m_pens.emplace(std::move(key), std::move(pen));
    return made;
}

const wxBitmap* RSPenMgr::GetPicture(const wxPen* pen) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_pictures.find(pen);
    return it == m_pictures.end() ? nullptr : &it->second;
}

CString RSPenMgr::FindPicture(const RoadbedPaint& paint)
{
    if (paint.bitmap.IsEmpty())
        return CString();
    const std::string_view stored(paint.bitmap.c_str(), paint.bitmap.GetLength());
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_picturePaths.find(stored);
        if (it != m_picturePaths.end())
            return it->second;
    }
    const CString path = paint.GetFullBitmapPath();
    const bool exists = !path.IsEmpty() && wxFileExists(wxString::FromUTF8(static_cast<const char*>(path)));
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_picturePaths[std::string(stored)] = exists ? path : CString();
}

void RSPenMgr::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_picturePaths.clear();
    m_pictures.clear();
    m_pens.clear();
}

int RSPenMgr::GetCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_pens.size());
}
