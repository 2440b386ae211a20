/*
 * Keeps the settings in one wxFileConfig that is opened on first use and guarded, together with
 * the batch depth, by a single mutex. The read, write and delete calls take the lock, get the
 * store from Config and address an entry by the path KeyPath builds; writes and deletions then
 * flush at once unless a Batch is alive. The folder functions choose their place from environment
 * variables on each call and use neither the mutex nor the store.
 */
#include "Profile.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>

#include <wx/fileconf.h>
#include <wx/stdpaths.h>

namespace {

std::mutex g_mutex;
std::unique_ptr<wxFileConfig> g_config;
int g_batchDepth = 0;

// Inside a batch this answers true without writing; the disk write is left to the end of the
// outermost Batch.
bool FlushUnlessBatched(wxFileConfig& c) { return g_batchDepth > 0 || c.Flush(); }

// Call with g_mutex held: the mutex is not recursive, so locking it again here would deadlock.
// After Close has reset the pointer, the next call opens the store anew.
wxFileConfig& Config()
{
    if (!g_config) {
        const CString path = ProfileStore::FilePath();
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(path.c_str()).parent_path(), ec);
        g_config = std::make_unique<wxFileConfig>(wxEmptyString, wxEmptyString,
            wxString::FromUTF8(path.c_str()), wxEmptyString,
            wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_RELATIVE_PATH); // the path is absolute already
        // Keys hold backslashes and percent signs as plain text.
        g_config->SetExpandEnvVars(false);
    }
    return *g_config;
}

wxString KeyPath(const char* section, const char* key)
{
    wxString s = wxString::FromUTF8(section ? section : "");
    // wxFileConfig splits its paths at '/', so a slash inside a name becomes a backslash to keep
    // the name in one piece: section "A/B" with key "C" gives "/A\B/C".
    s.Replace("/", "\\");
    wxString k = wxString::FromUTF8(key ? key : "");
    k.Replace("/", "\\");
    return "/" + s + "/" + k;
}

} // namespace

CString GetConfigFolder()
{
    // The first variable that is set and not empty wins; an empty one counts as unset.
    if (const char* home = std::getenv("VELMORANTIS_HOME"); home && *home)
        return CString(home);
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return CString((std::filesystem::path(xdg) / "velmorantis").string());
    if (const char* h = std::getenv("HOME"); h && *h)
        return CString((std::filesystem::path(h) / ".config" / "velmorantis").string());
    return CString((std::filesystem::temp_directory_path() / "velmorantis").string());
}

CString GetCacheFolder()
{
    namespace fs = std::filesystem;
    fs::path dir;
    // There is no fall-back to the temporary folder here: with none of the variables set the
    // answer is empty, so callers must be ready to work without a cache.
    if (const char* home = std::getenv("VELMORANTIS_HOME"); home && *home)
        dir = fs::path(home) / "cache";
    else if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg)
        dir = fs::path(xdg) / "velmorantis";
    else if (const char* h = std::getenv("HOME"); h && *h)
        dir = fs::path(h) / ".cache" / "velmorantis";
    else
        return CString();
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        fs::create_directories(dir, ec);
        if (ec)
            return CString();
    }
    // Files cached here are the user's own: nobody else may read or plant them.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
    // The mode is set again on each call, also for a folder that existed before; when that fails
    // the caller gets no folder at all.
    if (ec)
        return CString();
    return CString(dir.string());
}

CString GetCacheSubfolder(const char* name)
{
    namespace fs = std::filesystem;
    const CString cache = GetCacheFolder();
    if (cache.IsEmpty() || !name || !*name)
        return CString();
    const fs::path dir = fs::path(cache.c_str()) / name;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        fs::create_directories(dir, ec);
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
        if (!fs::is_directory(dir, ec))
            return CString();
    }
    return CString(dir.string());
}

namespace ProfileStore {

CString FilePath()
{
    return CString((std::filesystem::path(GetConfigFolder().c_str()) / "velmorantis.ini").string());
}

Batch::Batch()
{
    std::lock_guard lock(g_mutex);
    ++g_batchDepth;
}

Batch::~Batch()
{
    std::lock_guard lock(g_mutex);
    // Batches may nest, and just the one that brings the depth back to 0 writes. If nothing opened
    // the store, there is nothing to save.
    if (--g_batchDepth == 0 && g_config)
        g_config->Flush();
}

bool Flush()
{
    std::lock_guard lock(g_mutex);
    return g_config ? g_config->Flush() : true;
}

void Close()
{
    std::lock_guard lock(g_mutex);
    if (g_config)
        g_config->Flush();
    g_config.reset();
}

} // namespace ProfileStore

int GetProfileInt(const char* section, const char* key, int defaultValue)
{
    std::lock_guard lock(g_mutex);
    wxString v;
    if (!Config().Read(KeyPath(section, key), &v))
        return defaultValue;
    long n = 0;
    // Text that is not a number as a whole, such as "12px", counts as missing and gives the
    // default.
    if (!v.ToCLong(&n))
        return defaultValue;
    return static_cast<int>(n);
}

CString GetProfileString(const char* section, const char* key, const char* defaultValue)
{
    std::lock_guard lock(g_mutex);
    wxString v;
    if (!Config().Read(KeyPath(section, key), &v))
        return CString(defaultValue);
    return CString(v.utf8_string());
}

bool WriteProfileInt(const char* section, const char* key, int value)
{
    std::lock_guard lock(g_mutex);
    wxFileConfig& c = Config();
    return c.Write(KeyPath(section, key), wxString::Format("%d", value)) && FlushUnlessBatched(c);
}

bool WriteProfileString(const char* section, const char* key, const char* value)
{
    std::lock_guard lock(g_mutex);
    wxFileConfig& c = Config();
    return c.Write(KeyPath(section, key), wxString::FromUTF8(value ? value : "")) && FlushUnlessBatched(c);
}

bool DeleteProfileEntry(const char* section, const char* key)
{
    std::lock_guard lock(g_mutex);
    wxFileConfig& c = Config();
    bool ok;
    // The true also removes the section once its last key is gone.
    if (key)
        ok = c.DeleteEntry(KeyPath(section, key), true);
    else
        ok = c.DeleteGroup("/" + wxString::FromUTF8(section ? section : ""));
    // The flush stands first so that it runs even when the deletion answered false.
    return FlushUnlessBatched(c) && ok;
}

bool ProfileHasEntry(const char* section, const char* key)
{
    std::lock_guard lock(g_mutex);
    return Config().HasEntry(KeyPath(section, key));
}
