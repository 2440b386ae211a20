/*
 * Holds the settings as text and converts on access: the typed getters parse an entry's text, the
 * setters format into it, and Load and Save move it to and from the profile store. The constructor
 * fills the catalogue with defaults, so stored values appear only after LoadAll, and changes last
 * beyond the run only through SaveAll. Lookup by name goes through a sorted index beside the
 * entries. One global catalogue, created on demand, serves the free functions, which derive
 * folders and web addresses from it.
 */
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

#include "Profile.h"
#include "foundation/StringHelpers.h"

namespace {

const char* const kSection = "Settings";
const char* const kUnused = "UNUSED";

// Leading blanks, a sign and digits, as "%d" reads them. Texts from
// 2147483648 to 4294967295 stand for the same 32-bit pattern, so a negative
// value stored as unsigned text reads back as itself.
bool ReadInt32(const char* text, int32_t& out)
{
    const char* s = SkipBlanks(text);
    bool negative = false;
    if (*s == '+' || *s == '-')
        negative = *s++ == '-';
    if (!std::isdigit(static_cast<unsigned char>(*s)))
        return false;
    uint64_t v = 0;
    // Digits past the 32-bit range are consumed but no longer added, so v cannot overflow its 64
    // bits however long the text is.
    for (; std::isdigit(static_cast<unsigned char>(*s)); ++s)
        if (v <= 0xFFFFFFFFull)
            v = v * 10 + static_cast<unsigned>(*s - '0');
    if (v > 0xFFFFFFFFull)
        v = negative ? 0x80000000ull : 0x7FFFFFFFull; // out of range: clamp
    uint32_t bits = static_cast<uint32_t>(v);
    // Negation in unsigned arithmetic: "-5" becomes 0xFFFFFFFB, the same bits that "4294967291"
    // gives, and both read as -5. The clamped 0x80000000 negates to itself, the lowest int32.
    if (negative)
        bits = ~bits + 1u;
    out = static_cast<int32_t>(bits);
    return true;
}

// A real number as "%lf" reads it, always with a decimal point; end is set
// past the number.
bool ReadDouble(const char* text, double& out, const char** end = nullptr)
{
    const char* s = SkipBlanks(text);
    // from_chars accepts no leading plus, so it is skipped here. In "+-5" it stays, which makes
    // the parse fail instead of giving -5.
    if (*s == '+' && s[1] != '-')
        ++s;
    const char* last = s + std::strlen(s);
    double v = 0;
    // from_chars ignores the locale, so a comma locale cannot change how stored numbers read. Text
    // after the number is allowed; a number out of range fails and leaves `out` untouched.
    const auto r = std::from_chars(s, last, v);
    if (r.ec != std::errc())
        return false;
    out = v;
    if (end)
        *end = r.ptr;
    return true;
}

// The default reads as one number with nothing but blanks after it.
bool IsNumberText(const char* text)
{
    // AddEntry takes `numeric` from this, so even an entry added with AddString is stored as an
    // integer when its default reads as a number.
    double v = 0;
    return ParseDoubleStrict(text, v);
}

// Owns the global catalogue; settings_detail::g_current is only a plain pointer to it and must be
// cleared with it.
std::unique_ptr<Settings> g_settings;

// Entries are placed by the order of the builder calls; a number that
// disagrees means the table has lost or gained an entry.
void CheckNumberAt(int n, size_t index)
{
    if (n != static_cast<int>(index))
        throw std::logic_error("settings table out of order at " + std::to_string(n));
}

std::filesystem::path ProgramFolder()
{
    // With the error code a failed lookup gives an empty path instead of an exception;
    // GetAppDataFolder tests for that.
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

} // namespace

// --- SettingEntry

bool SettingEntry::IsUnused() const
{
    return name == kUnused;
}

void SettingEntry::Load()
{
    if (IsUnused())
        return;
    // `real` must be tested before `numeric`: a real entry's default also reads as a number, and
    // the integer branch would lose the fraction. Stored text that does not parse gives the
    // default.
    if (real) {
        const CString stored = GetProfileString(kSection, name, defaultValue);
        double v = 0;
        value = ReadDouble(stored, v) ? DoubleToStr(v) : defaultValue;
    } else if (numeric) {
        value = IntToStr(GetProfileInt(kSection, name, StrToInt(defaultValue)));
    } else {
        value = GetProfileString(kSection, name, defaultValue);
        StrUnquote(value);
    }
}

void SettingEntry::Save() const
{
    if (IsUnused() || temporary)
        return;
    // Same order of tests as in Load. A value that does not parse is written as 0, which is also
    // what GetInt and GetDouble return for it.
    if (real) {
        double v = 0;
        if (!ReadDouble(value, v))
            v = 0;
        WriteProfileString(kSection, name, DoubleToStr(v));
    } else if (numeric) {
        int32_t v = 0;
        if (!ReadInt32(value, v))
            v = 0;
        WriteProfileInt(kSection, name, v);
    } else {
        WriteProfileString(kSection, name, value);
    }
}

// --- Settings

namespace {

using SettingNameRows = std::vector<std::pair<CString, int>>;

// The first row whose name is not below `name`, ignoring case.
SettingNameRows::const_iterator FindSettingNameRow(const SettingNameRows& rows, const CString& name)
{
    // The binary search relies on the rows being sorted by this same comparison. The result may be
    // the end or a row with a greater name, so callers compare the name again.
    return std::lower_bound(rows.begin(), rows.end(), name, [](const auto& row, const CString& wanted) {
        return row.first.CompareNoCase(wanted) < 0;
    });
}

} // namespace

Settings::Settings()
{
    Build();
}

void Settings::CheckNumber(int n) const
{
    // size() is the index the next entry will get, so the check has to run before AddEntry
    // appends.
    CheckNumberAt(n, size());
}

void Settings::AddEntry(const char* value, const char* name)
{
    SettingEntry e;
    e.name = name;
    e.value = value;
    e.defaultValue = value;
    e.numeric = IsNumberText(value);
    const auto at = FindSettingNameRow(m_byName, e.name);
    // Only the first entry of a name gets a row, so the many that may share "UNUSED" take one.
    // This must come before push_back: size() is still the new entry's number, and the name has
    // not been moved away.
    if (at == m_byName.end() || at->first.CompareNoCase(e.name) != 0)
        m_byName.insert(at, {e.name, size()});
    m_entries.push_back(std::move(e));
}

void Settings::AddInt(int n, int32_t defaultValue, const char* name)
{
    CheckNumber(n);
    AddEntry(IntToStr(defaultValue), name);
}

void Settings::AddBool(int n, bool defaultValue, const char* name)
{
    CheckNumber(n);
    AddEntry(defaultValue ? "1" : "0", name);
}

void Settings::AddColor(int n, COLORREF defaultValue, const char* name)
{
    CheckNumber(n);
    AddEntry(ULongToStr(defaultValue), name);
}

void Settings::AddString(int n, const char* defaultValue, const char* name)
{
    CheckNumber(n);
    AddEntry(defaultValue, name);
}

void Settings::AddDouble(int n, double defaultValue, const char* name)
{
    CheckNumber(n);
    AddEntry(DoubleToStr(defaultValue), name);
    // Set afterwards because AddEntry creates the entry and knows only the `numeric` flag.
    m_entries.back().real = true;
}

int Settings::GetInt(int n) const
{
    int32_t v = 0;
    return ReadInt32((*this)[n].value, v) ? v : 0;
}

int Settings::GetIntMemo(int n) const
{
    struct Memo {
        CString text;
        int value = 0;
        bool read = false;
    };
    // One memo per thread, since the drawing runs on more than one; the
    // value follows from the text alone, so a changed text is all it watches.
    thread_local std::vector<Memo> memos;
    // The memos are shared by all Settings objects on the thread. Two catalogues with different
    // texts under one number just cause a new parse, since the text is compared each time.
    if (memos.size() < m_entries.size())
        memos.resize(m_entries.size());
    Memo& m = memos[static_cast<size_t>(n)];
    const CString& text = (*this)[n].value;
    if (!m.read || m.text != text) {
        m.text = text;
        m.value = GetInt(n);
        m.read = true;
    }
    return m.value;
}

double Settings::GetDouble(int n) const
{
    double v = 0;
    return ReadDouble((*this)[n].value, v) ? v : 0.0;
}

COLORREF Settings::GetColor(int n) const
{
    // Colours are written as unsigned text. 4294967295 reads as -1, and the cast brings back the
    // bits 0xFFFFFFFF.
    return static_cast<COLORREF>(GetInt(n));
}

void Settings::SetInt(int n, int value)
{
    (*this)[n].value = IntToStr(value);
}

void Settings::SetBool(int n, bool value)
{
    (*this)[n].value = value ? "1" : "0";
}

void Settings::SetColor(int n, COLORREF value)
{
    (*this)[n].value = ULongToStr(value);
}

void Settings::SetDouble(int n, double value)
{
    (*this)[n].value = DoubleToStr(value);
}

int Settings::FindByName(const char* name) const
{
    CString wanted(name);
    StrUnquote(wanted);
    const auto at = FindSettingNameRow(m_byName, wanted);
    return at != m_byName.end() && at->first.CompareNoCase(wanted) == 0 ? at->second : -1;
}

void Settings::LoadAll()
{
    for (SettingEntry& e : *this)
        e.Load();
}

void Settings::SaveAll() const
{
    ProfileStore::Batch batch; // one write of the file for the whole catalogue
    for (const SettingEntry& e : *this)
        e.Save();
}

bool Settings::HasSameValues(const Settings& other) const
{
    // Entries that `other` has beyond this catalogue's size are ignored. Values compare as text,
    // so "1" and "01" differ.
    if (other.size() < size())
        return false;
    for (int i = 0; i < size(); ++i)
        if ((*this)[i].value != other[i].value)
            return false;
    return true;
}

// --- the global catalogue

Settings* settings_detail::g_current = nullptr;

Settings& settings_detail::CreateSettings()
{
    // g_current stays null until the constructor has finished, so nothing that runs while building
    // the catalogue may call GetSettings; it would start building another.
    if (!g_settings)
        g_settings = std::make_unique<Settings>();
    g_current = g_settings.get();
    return *g_settings;
}

void FreeSettings()
{
    // Cleared first so that GetSettings cannot hand out the destroyed object. A later call builds
    // a new catalogue holding defaults until LoadAll runs.
    settings_detail::g_current = nullptr;
    g_settings.reset();
}

int GetSettingInt(int n)
{
    return GetSettings().GetInt(n);
}

int GetSettingInt(const Settings& settings, int n)
{
    return settings.GetInt(n);
}

void UpgradeCarLabelFontSetting()
{
    // Only an exact match is replaced, so a font the user chose stays. To catch a stored value
    // this must run after loading, and the change reaches the store with the next save.
    CString& font = GetSettings()[SettingNo::CarLabelFont].value;
    if (font == "-24,700,0,0,Arial Black")
        font = "-12,700,0,0,Arial";
}

CString GetAppDataFolder()
{
    CString folder = GetSettings()[SettingNo::DataDirectory6].value;
    if (!folder.IsEmpty())
        return folder;
    if (const char* env = std::getenv("VELMORANTIS_DATA"); env && *env)
        return CString(env);
    // Installed, the data folder lies beside the program; in a build tree,
    // one level up.
    const std::filesystem::path exeDir = ProgramFolder();
    std::error_code ec;
    // An empty exeDir would turn the candidates into paths relative to the working directory,
    // hence the test. The error code makes an unreadable candidate count as absent.
    for (const auto& candidate : {exeDir / "data", exeDir.parent_path() / "data"})
        if (!exeDir.empty() && std::filesystem::is_directory(candidate, ec))
            return CString(std::filesystem::weakly_canonical(candidate, ec).string());
    return CString();
}

CString GetInstallFolder()
{
    const CString folder = GetSettings()[SettingNo::InstallDirectory6].value;
    if (!folder.IsEmpty())
        return folder;
    return CString(ProgramFolder().string());
}

CString GetWebServerAddress()
{
    CString address = GetSettings()[SettingNo::WebServerAddress].value;
    // Blanks go first, since a trailing one would hide the slash from the next trim.
    address.Trim();
    address.TrimRight('/');
    return address;
}

CString WebServerUrl(const CString& path)
{
    const CString address = GetWebServerAddress();
    if (address.IsEmpty())
        return CString();
    CString rest = path;
    // Leading slashes are dropped so that "/a/b.xml" and "a/b.xml" give the same address, joined
    // by a single slash.
    rest.TrimLeft('/');
    return address + "/" + rest;
}
