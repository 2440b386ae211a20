// A table of name pairs read from a small text file, through which names are
// translated one way or the other, keeping a trailing number and the
// capitalisation of the name given.
//
// File form: one pair a line, the name, a comma and the value; blank lines
// give nothing, and Load skips lines that start with "*".
#pragma once

#include <cstring>
#include <functional>
#include <map>
#include <vector>

#include "CString.h"
#include "foundation/CTime.h"

class NameMapFile {
public:
    NameMapFile();
    explicit NameMapFile(const char* path);

    // Adds the pair in lower case unless the name is there already.
    void Add(const CString& name, const CString& value);
    // The value of the lower-cased name; empty when absent.
    CString Get(const CString& name) const;
    // Get, else the callback's answer, which is then added when not empty.
    CString GetOrCompute(const CString& name, const std::function<CString(const CString&)>& compute);
    // Update and Remove match the name exactly, letter case included.
    void Update(const CString& name, const CString& value);
    void Remove(const CString& name);

    bool IsOlderThan(const CTime& time) const { return m_fileTime < time; }
    bool IsModified() const { return m_modified; }
    CTime GetFileTime() const { return m_fileTime; }
    int GetCount() const { return static_cast<int>(m_map.size()); }

    // Adds every pair of the file; nothing when it does not exist.
    void Load(const char* path);
    // The names are paths relative to baseFile; pairs whose path names
    // nothing existing are dropped. Takes the file's modification time.
    void LoadRelative(const char* path, const char* baseFile);
    // Writes the pairs with their names relative to baseFile, only when the
    // table was modified. False when the file could not be written; the
    // table then stays modified.
    bool SaveRelative(const char* path, const char* baseFile);

    CString TranslateName(const CString& name) const;
    void TranslateNames(std::vector<CString>& names) const;
    CString ReverseTranslateName(const CString& name) const;
    void ReverseTranslateNames(std::vector<CString>& names) const;

private:
    struct Less {
        bool operator()(const CString& a, const CString& b) const { return std::strcmp(a, b) < 0; }
    };
    // Calls add for every (name, value) line of the file's text.
    static void ForEachLine(const CString& text, bool skipStarLines,
                            const std::function<void(const CString&, const CString&)>& add);

    std::map<CString, CString, Less> m_map;
    std::map<CString, CString, Less> m_spelling; // key -> name as first added
    bool m_modified = false;
    CTime m_fileTime;
};
