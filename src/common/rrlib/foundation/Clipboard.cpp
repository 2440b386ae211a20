/*
 * Copies text and images to whichever clipboard service is registered, and reads text back. Each
 * of these functions fetches the service once, opens it through a scope guard, does its work and
 * lets the guard close that same service on return. With nothing registered, the calls reach one
 * in-process clipboard.
 */
#include "foundation/Clipboard.h"

#include <atomic>
#include <cstring>

namespace {

std::atomic<IClipboardService*> g_service{nullptr};

MemoryClipboard& Fallback()
{
    // Built on first use and kept until the program ends, so what was copied is still there at the
    // next call.
    static MemoryClipboard clipboard;
    return clipboard;
}

// Closes the clipboard on every way out.
class OpenClipboard {
public:
    explicit OpenClipboard(IClipboardService& c) : m_c(c), m_open(c.Open()) {}
    ~OpenClipboard()
    {
        // After a refused Open there must be no Close: it would end the session of whoever holds
        // the clipboard.
        if (m_open)
            m_c.Close();
    }
    OpenClipboard(const OpenClipboard&) = delete;
    OpenClipboard& operator=(const OpenClipboard&) = delete;
    bool IsOpen() const { return m_open; }

private:
    IClipboardService& m_c;
    bool m_open;
};

} // namespace

bool MemoryClipboard::Open()
{
    if (m_open)
        return false;
    m_open = true;
    return true;
}

bool MemoryClipboard::Empty()
{
    m_hasText = false;
    m_text.Empty();
    m_image = wxImage();
    return true;
}

bool MemoryClipboard::PutText(const CString& text)
{
    m_text = text;
    m_hasText = true;
    return true;
}

bool MemoryClipboard::PutImage(const wxImage& image)
{
    m_image = image;
    return true;
}

bool MemoryClipboard::GetText(CString& text)
{
    if (!m_hasText)
        return false;
    text = m_text;
    return true;
}

// Only the pointer is stored, so the service must outlive its registration.
void SetClipboardService(IClipboardService* service) { g_service.store(service); }

IClipboardService& GetClipboardService()
{
    IClipboardService* s = g_service.load();
    return s ? *s : Fallback();
}

bool CopyTextToClipboard(const CString& text)
{
    IClipboardService& c = GetClipboardService();
    OpenClipboard open(c);
    if (!open.IsOpen() || !c.Empty())
        return false;
    // The clipboard's text ends at its terminating zero, like the copy made here.
    return c.PutText(CString(text.c_str()));
}

bool CopyBitmapToClipboard(const wxImage& image, bool emptyFirst)
{
    // Nothing to hand over is not a success.
    if (!image.IsOk())
        return false;
    IClipboardService& c = GetClipboardService();
    OpenClipboard open(c);
    if (!open.IsOpen() || (emptyFirst && !c.Empty()))
        return false;
    // Plain copies of a wxImage share their pixels; Copy gives the clipboard its own, so later
    // changes to the caller's image do not reach it.
    return c.PutImage(image.Copy());
}

CString GetClipboardText()
{
    IClipboardService& c = GetClipboardService();
    OpenClipboard open(c);
    CString text;
    if (!open.IsOpen() || !c.GetText(text))
        return CString();
    return CString(text.c_str());
}
