// The program's way to the web: one shared internet session that exists
// only while the user allows web access, web files opened with their status
// handling, and reading or downloading them whole.
//
// Callers pass full URLs (http or https). Web access is allowed while
// setting ConnectToWeb is "1", the maker's web server address is set and
// the user has not turned it off for this run at the failed-web-file prompt.
// A worker thread gets a session of its own and is never shown a prompt.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>

#include "CString.h"
#include "foundation/CTime.h"

// An internet failure while reading; the error numbers are those the
// program knows (12002 for a time-out).
class WebException : public std::runtime_error {
public:
    WebException(uint32_t error, const char* what);
    uint32_t GetError() const { return m_error; }

    static constexpr uint32_t Timeout = 12002;
    static constexpr uint32_t InternalError = 12004;
    static constexpr uint32_t InvalidUrl = 12005;
    static constexpr uint32_t UnrecognizedScheme = 12006;
    static constexpr uint32_t NameNotResolved = 12007;
    static constexpr uint32_t CannotConnect = 12029;
    static constexpr uint32_t ConnectionAborted = 12030;
    static constexpr uint32_t SecureChannelError = 12157;

private:
    uint32_t m_error;
};

// An open HTTP file whose status and headers have arrived; its body is read
// as it comes. Deleting it ends the transfer.
class WebFile {
public:
    ~WebFile();
    WebFile(const WebFile&) = delete;
    WebFile& operator=(const WebFile&) = delete;

    // Reads up to `count` bytes, waiting until that many have come or the
    // body has ended; answers the number read (0 at the end). Throws
    // WebException when the transfer failed and nothing is left to give.
    uint32_t Read(void* buffer, uint32_t count);
    void Close();

    int GetStatusCode() const;
    // The Content-Length header, -1 when the server sent none.
    int64_t GetContentLength() const;
    // The Last-Modified header as seconds since 1970 (UTC), -1 when none.
    int64_t GetLastModified() const;
    // The body has ended and the transfer reported no failure.
    bool IsComplete() const;
    // The transfer ended with a failure (a short body, a time-out, a reset).
    bool HasFailed() const;
    const CString& GetUrl() const;

    // The transfer behind the file; made only by OpenWebFile.
    struct Impl;
    explicit WebFile(std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Impl> m_impl;
};

// --- the session

// Creates the session when web access is allowed; answers whether it exists.
bool EnsureWebSession();
// True when the calling thread's session exists (the shared one on the UI thread).
bool IsWebSessionOpen();
// Closes the calling thread's session, if any, and forgets it.
void CloseWebSession();

// True once web access has been turned off for the rest of the run.
bool IsWebAccessTurnedOff();
// Why web access is not available now; empty while it is.
CString GetWebOffReason();
// Puts the web-off state back to the start-up state (for tests only: the
// program itself never clears it).
void ResetWebAccessForTests();

// The largest body a web file may have (bytes); a larger one fails. Answers
// the previous limit.
uint32_t SetMaxWebFileSize(uint32_t bytes);
uint32_t GetMaxWebFileSize();

// --- web files

// Opens the URL, asking for a fresh copy. None unless the server answers
// 200; on 400 the user is first asked whether to go on without the web.
// `lastModified`, when given and the server sent the header, gets its time.
std::unique_ptr<WebFile> OpenWebFile(const char* url, bool binary, CTime* lastModified = nullptr);

// The Content-Length header; 0 for none or without a file.
uint32_t GetWebFileLength(const WebFile* file);
// The Last-Modified header; 0 when the server sent none or it is before 1900.
CTime GetWebFileTime(const WebFile* file);
// The Content-Length of the URL (0 when it cannot be opened) and, when
// asked, its Last-Modified time.
uint32_t GetWebFileSize(const char* url, CTime* time = nullptr);
bool WebFileExists(const char* url);

// The rest of the body as text, read in pieces of 8192 bytes (a piece ends
// at its first zero byte); converted from UTF-8 when asked.
CString ReadWebStream(WebFile* file, bool fromUtf8);
// The whole body of the URL as text; empty when it cannot be opened or did
// not arrive whole. With fromUtf8 a byte-order mark is dropped.
CString ReadWebFileText(const char* url, bool fromUtf8);

// Downloads the URL into the local file, which is replaced only when the
// whole, non-empty body arrived. Binary copies the bytes; text mode reads
// the body as UTF-8 text and writes it back as UTF-8. `size`, when given,
// gets the number of bytes (binary) or characters (text).
bool DownloadToFile(const char* url, const char* localPath, bool binary, uint32_t* size = nullptr);
