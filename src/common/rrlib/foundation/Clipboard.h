// Copying text and images to the system clipboard and reading text back.
// The UI registers the real clipboard at start-up; until then (and in tests)
// an in-process clipboard stands in.
#pragma once

#include <wx/image.h>

#include "CString.h"

// The steps the clipboard functions are built from. Every successful Open
// is followed by exactly one Close.
class IClipboardService {
public:
    virtual ~IClipboardService() = default;
    virtual bool Open() = 0;
    virtual void Close() = 0;
    // Drops everything the clipboard holds.
    virtual bool Empty() = 0;
    // Add a format beside those already there (text and image may coexist).
    virtual bool PutText(const CString& text) = 0;
    virtual bool PutImage(const wxImage& image) = 0;
    // False when the clipboard holds no text.
    virtual bool GetText(CString& text) = 0;
};

// Clipboard kept in memory: the fallback, and a base for test doubles.
class MemoryClipboard : public IClipboardService {
public:
    bool Open() override;
    void Close() override { m_open = false; }
    bool Empty() override;
    bool PutText(const CString& text) override;
    bool PutImage(const wxImage& image) override;
    bool GetText(CString& text) override;

    bool IsOpen() const { return m_open; }
    bool HasText() const { return m_hasText; }
    const wxImage& Image() const { return m_image; }

private:
    bool m_open = false;
    bool m_hasText = false;
    CString m_text;
    wxImage m_image;
};

// The registered clipboard, or null to go back to the in-process one.
void SetClipboardService(IClipboardService* service);
IClipboardService& GetClipboardService();

// Empties the clipboard and places the text on it; false when it cannot be
// opened or emptied or refuses the text.
bool CopyTextToClipboard(const CString& text);
// Places a copy of the image; the clipboard is emptied first only when
// asked, so a text copied just before stays beside the image.
bool CopyBitmapToClipboard(const wxImage& image, bool emptyFirst);
// The clipboard's text up to its first zero byte; empty when there is none.
CString GetClipboardText();
