/*
 * Keeps the pairs in two maps under the same lower-cased key: one holds the value, the other the
 * name as first given, so Get ignores letter case while saving can still write usable paths.
 * Loading passes each line of the file through ForEachLine into Add, then clears the modified mark
 * that Add sets; SaveRelative does nothing while that mark is clear. Translation takes off a
 * trailing number, looks up the rest and puts the number back.
 */
#include "foundation/NameMap.h"

#include <filesystem>

#include "foundation/FileUtil.h"
#include "foundation/Filename.h"
#include "foundation/StringHelpers.h"
#include "foundation/TextRoutines.h"
#include "foundation/Tokenizer.h"

namespace {

// The program's value for a missing date.
CTime MissingDate()
{
    CTime t;
    CTime::FromLocal(1970, 2, 2, 0, 0, 0, t);
    return t;
}

bool FileExists(const char* path)
{
    // The error_code overload makes a failed query answer false instead of throwing; a directory
    // answers false too.
    std::error_code ec;
    return path && *path && std::filesystem::is_regular_file(path, ec);
}

CString Lower(CString s)
{
    s.MakeLower();
    return s;
}

} // namespace

// Only LoadRelative replaces this date, so a table filled through Load or Add keeps it.
NameMapFile::NameMapFile() : m_fileTime(MissingDate()) {}

NameMapFile::NameMapFile(const char* path) : NameMapFile()
{
    Load(path);
}

void NameMapFile::Add(const CString& name, const CString& value)
{
    const CString key = Lower(name);
    // emplace leaves an existing pair alone, so the first of two duplicate names wins; its
    // spelling is stored only then, which keeps both maps on the same keys.
    if (m_map.emplace(key, Lower(value)).second)
        m_spelling.emplace(key, name);
    m_modified = true;
}

CString NameMapFile::Get(const CString& name) const
{
    const auto it = m_map.find(Lower(name));
    return it == m_map.end() ? CString() : it->second;
}

CString NameMapFile::GetOrCompute(const CString& name,
                                  const std::function<CString(const CString&)>& compute)
{
    CString value = Get(name);
    // An empty answer is not stored, so the callback is asked again the next time the name is
    // wanted.
    if (value.IsEmpty() && compute) {
        value = compute(name);
        if (!value.IsEmpty())
            Add(name, value);
    }
    return value;
}

void NameMapFile::Update(const CString& name, const CString& value)
{
    const auto it = m_map.find(name);
    if (it == m_map.end())
        return;
    it->second = value;
    m_modified = true;
}

void NameMapFile::Remove(const CString& name)
{
    m_map.erase(name);
    m_spelling.erase(name);
    m_modified = true;
}

void NameMapFile::ForEachLine(const CString& text, bool skipStarLines,
                              const std::function<void(const CString&, const CString&)>& add)
{
    // Lines are split without quote handling: a line such as "a",b "c" would
    // otherwise count as quoted as a whole and lose its outer quotes.
    Tokenizer lines(text.c_str(), "\r\n", true, false);
    CString line;
    while (lines.NextToken(line)) {
        if (line.IsEmpty() || (skipStarLines && line[0] == '*'))
            continue;
        CString name;
        CString rest = line;
        // Only the first comma divides the line, so the value may hold further commas; of the two
        // parts, just the name is trimmed and unquoted here.
        SplitToken(name, rest, ",");
        name.Trim();
        StrUnquote(name);
        add(name, rest);
    }
}

void NameMapFile::Load(const char* path)
{
    if (!FileExists(path))
        return;
    ForEachLine(ReadTextFile(path, true, true), true,
                [this](const CString& name, const CString& value) { Add(name, value); });
    m_modified = false;
}

void NameMapFile::LoadRelative(const char* path, const char* baseFile)
{
    if (!FileExists(path))
        return;
    m_fileTime = GetFileModTime(path);
    const CString base(baseFile);
    // Lines starting with "*" are kept here, unlike in Load.
    ForEachLine(ReadTextFile(path, true, true), false,
                [this, &base](const CString& name, const CString& value) {
                    const CString full = MakeAbsolutePath(base, name, true);
                    if (!full.IsEmpty())
                        Add(full, value);
                });
    m_modified = false;
}

bool NameMapFile::SaveRelative(const char* path, const char* baseFile)
{
    if (!m_modified)
        return true;
    const CString base(baseFile);
    CString text;
    for (const auto& [key, value] : m_map) {
        // Paths are written as they were given: on this system letter case
        // tells two files apart, so the lower-cased key would name no file.
        const auto spelt = m_spelling.find(key);
        // The key stands in when no spelling is stored.
        const CString& name = spelt == m_spelling.end() ? key : spelt->second;
        CString rel = MakeRelativePath(base, name, false);
        // Without a relative form the name is written as it was first given.
        if (rel.IsEmpty())
            rel = name;
        rel.Replace('/', '\\'); // stored references keep the Windows form
        text += "\"" + rel + "\"," + value + "\r\n";
    }
    if (!text.IsEmpty() && !WriteTextFile(path, text, true))
        return false;
    m_modified = false;
    return true;
}

CString NameMapFile::TranslateName(const CString& name) const
{
    if (m_map.empty())
        return name;
    CString base = name;
    CString tail;
    TakeTrailingDigitChars(base, tail);
    const CString value = Get(base);
    // Returns the whole name, not base, so that an unknown name keeps its number.
    if (value.IsEmpty())
        return name;
    // With the pair "engine", "lok", the name "Engine12" is looked up as "engine"; "lok" then
    // takes its capitals from the name and gets "12" back.
    return CopyCapitalization(value, name) + tail;
}

void NameMapFile::TranslateNames(std::vector<CString>& names) const
{
    for (CString& n : names)
        n = TranslateName(n);
}

CString NameMapFile::ReverseTranslateName(const CString& name) const
{
    CString base = name;
    CString tail;
    TakeTrailingDigitChars(base, tail);
    // Values are not indexed, so this walks the table in key order: if "a" and "b" both have the
    // value "x", "x3" gives "a3".
    for (const auto& [key, value] : m_map)
        if (value.CompareNoCase(base) == 0)
            return CopyCapitalization(key, name) + tail;
    return name;
}

void NameMapFile::ReverseTranslateNames(std::vector<CString>& names) const
{
    for (CString& n : names)
        n = ReverseTranslateName(n);
}
