// Profile storage by section and key, kept in one configuration file under
// the user's configuration folder (or VELMORANTIS_HOME when that is set).
#pragma once

#include "CString.h"

// Folder that holds the configuration file and the user's own data.
CString GetConfigFolder();
// The user's private cache folder (made with mode 0700 when missing): a
// "cache" folder under VELMORANTIS_HOME when that is set, else under
// XDG_CACHE_HOME or ~/.cache. Empty when it cannot be made.
CString GetCacheFolder();
// The named folder inside it, made (mode 0700) when missing; empty when it
// cannot be had.
CString GetCacheSubfolder(const char* name);

int GetProfileInt(const char* section, const char* key, int defaultValue);
CString GetProfileString(const char* section, const char* key, const char* defaultValue = "");
bool WriteProfileInt(const char* section, const char* key, int value);
bool WriteProfileString(const char* section, const char* key, const char* value);
// Removes one key, or the whole section when key is null.
bool DeleteProfileEntry(const char* section, const char* key);
bool ProfileHasEntry(const char* section, const char* key);

namespace ProfileStore {
// Writes pending changes to disk (replacing the file only once it is whole).
bool Flush();
// Drops the in-memory store; the next access reads the file again.
void Close();
// Path of the configuration file.
CString FilePath();
// While one is alive, writes stay in memory and are written once at its end.
class Batch {
public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
};
}
