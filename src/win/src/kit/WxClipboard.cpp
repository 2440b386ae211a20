/*
 * Puts text and images on the system clipboard and reads text back. Each Put remembers its format
 * in the members, and Place then hands over a new composite object with all remembered formats, so
 * text followed by an image leaves both on offer. The order is Open, Empty to forget what an
 * earlier use placed, the Puts, then Close.
 */
#include "kit/WxClipboard.h"

#include <wx/bitmap.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/thread.h>

namespace {

wxString ClipboardWxText(const CString& text)
{
    // FromUTF8 gives an empty string for malformed input, so an empty result from a text that is
    // not empty marks another encoding.
    wxString s = wxString::FromUTF8(text.c_str());
    // Bytes that are not UTF-8 are kept as Latin-1 rather than dropped.
    if (s.empty() && !text.IsEmpty())
        s = wxString(text.c_str(), wxConvISO8859_1);
    return s;
}

} // namespace

bool CWxClipboardService::Open()
{
    if (!wxThread::IsMain())
        return false;
    return wxTheClipboard->Open();
}

void CWxClipboardService::Close()
{
    wxTheClipboard->Close();
}

bool CWxClipboardService::Empty()
{
    wxTheClipboard->Clear();
    m_hasText = false;
    m_text.Empty();
    m_hasImage = false;
    m_image = wxImage();
    return true;
}

bool CWxClipboardService::PutText(const CString& text)
{
    m_hasText = true;
    m_text = text;
    return Place();
}

bool CWxClipboardService::PutImage(const wxImage& image)
{
    if (!image.IsOk())
        return false;
    m_hasImage = true;
    m_image = image;
    return Place();
}

bool CWxClipboardService::Place()
{
    wxDataObjectComposite* all = new wxDataObjectComposite;
    if (m_hasText)
        all->Add(new wxTextDataObject(ClipboardWxText(m_text)));
    if (m_hasImage)
        all->Add(new wxBitmapDataObject(wxBitmap(m_image)));
    // The clipboard owns the data object from here on.
    return wxTheClipboard->SetData(all);
}

// When it returns false, text keeps the caller's value.
bool CWxClipboardService::GetText(CString& text)
{
    if (!wxTheClipboard->IsSupported(wxDF_TEXT) && !wxTheClipboard->IsSupported(wxDF_UNICODETEXT))
        return false;
    wxTextDataObject data;
    if (!wxTheClipboard->GetData(data))
        return false;
    text = CString(data.GetText().utf8_string());
    return true;
}
