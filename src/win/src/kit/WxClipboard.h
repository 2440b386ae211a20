// The system clipboard through wxTheClipboard.
#pragma once

#include "foundation/Clipboard.h"

class CWxClipboardService : public IClipboardService {
public:
    bool Open() override;
    void Close() override;
    bool Empty() override;
    bool PutText(const CString& text) override;
    bool PutImage(const wxImage& image) override;
    bool GetText(CString& text) override;

private:
    // What we placed since the last Empty: the clipboard keeps one data
    // object, so an added format is placed together with the earlier ones.
    bool m_hasText = false;
    CString m_text;
    bool m_hasImage = false;
    wxImage m_image;

    bool Place();
};
