// Reading the AAR code table, finding (or fetching) its file, and the
// process-wide instance.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "MessageBox.h"
#include "foundation/AppStrings.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "foundation/Tokenizer.h"
#include "foundation/ResourceStrings.h"
#include "foundation/WebAccess.h"
#include "trains/AarCodes.h"
#include "trains/CarKinds.h"

namespace {

constexpr int IDS_CARCODES_NOT_FOUND = 40078;
constexpr int IDS_CARCODES_CANNOT_OPEN = 40079;

// Null until CreateAarTypesManager has succeeded and again after DeleteAarTypesManager. The code
// tests fall back on the letters of a code while it is null.
std::unique_ptr<AARTypesMgrEx> g_table;

// One static row lives as long as the program, so GetRow can return a reference even for an
// unknown code.
const AarTypeRow& EmptyAarTypeRow()
{
    static const AarTypeRow empty;
    return empty;
}

// The form of the keys in m_index. AddLine and FindRow must both use it, or codes in another case
// would not be found.
CString Lower(const CString& text)
{
    CString lower = text;
    lower.MakeLower();
    return lower;
}

// Such a line also starts with "*", so IsSkippedLine keeps it out of the rows.
bool IsHeaderWithFlags(const CString& line)
{
    return StrStartsWith(line, "* AAR", true) && StrContains(line, "Flags", true);
}

// Skips remarks, lines whose first two fields are empty, and blank lines.
bool IsSkippedLine(const CString& line)
{
    if (line.Left(1) == "*" || line.Left(2) == ",,")
        return true;
    CString trimmed = line;
    trimmed.Trim(" \t\r\n");
    return trimmed.IsEmpty();
}

bool IsEditionText(const CString& edition)
{
    for (int i = 0; i < edition.GetLength(); ++i) {
        // isalnum is defined only for unsigned char values and EOF, so a negative char has to be
        // converted first. An empty text passes.
        const unsigned char c = static_cast<unsigned char>(edition.GetAt(i));
        if (!std::isalnum(c) && c != '_' && c != '-')
            return false;
    }
    return true;
}

void ShowNotFound(const CString& path)
{
    const CString text =
        LoadResString(IDS_CARCODES_NOT_FOUND, "Car codes definition file not found: ") + path;
    AppMessageBox(text, MB_OK);
}

} // namespace

// --- reading

void AARTypesMgrEx::OnStartup(const CString&) {}

// Takes the fields in the order code, class, default load, generic class, flags; a short line
// leaves the rest empty. Flags may be combined: "PX" marks a passenger code that also needs an
// exact match.
void AARTypesMgrEx::AddLine(const CString& line, CString& carriedClass)
{
    AarTypeRow row;
    CString rest = line;
    CString* fields[] = {&row.code, &row.classText, &row.defaultLoad, &row.genericClass, &row.flags};
    for (CString* field : fields)
        if (!SplitToken(*field, rest, ","))
            break;
    row.classText = CapitalizeWords(row.classText);
    row.exactMatch = StrContains(row.flags, "X", true) || StrContains(row.flags, "D", true);
    row.passenger = StrContains(row.flags, "P", true);
    row.open = StrContains(row.flags, "O", true);
    // A blank generic class continues the one above it.
    if (row.genericClass.IsEmpty())
        row.genericClass = carriedClass;
    else
        carriedClass = row.genericClass;
    // Looked up after the generic class has been filled in, so a row with a blank class gets the
    // kind of the class it continues.
    row.kind = FindCarKindByName(row.genericClass);

    // The number is the row's place in m_rows and must be taken before the row is added.
    const int number = static_cast<int>(m_rows.size());
    m_index.emplace(Lower(row.code), number); // the first row of a code wins
    if (row.exactMatch)
        m_exactMatchCodes += row.code + " ";
    m_rows.push_back(std::move(row));
}

// Rows are added to those already there; Reload empties the table first.
bool AARTypesMgrEx::ReadCodesFrom(const CString& path)
{
    std::ifstream in(path.str());
    if (!in) {
        const CString text =
            LoadResString(IDS_CARCODES_CANNOT_OPEN, "Unable to open car codes file ") + path;
        AppMessageBox(text, MB_OK);
        return false;
    }
    m_hasFlagsColumn = false;
    m_exactMatchCodes.Empty();
    CString carriedClass;
    std::string raw;
    bool first = true;
    while (std::getline(in, raw)) {
        // Removes a UTF-8 byte order mark, which would otherwise hide the "*" or the code at the
        // start of the first line.
        if (first && raw.compare(0, 3, "\xEF\xBB\xBF") == 0)
            raw.erase(0, 3);
        first = false;
        // getline removes only the line feed; a carriage return left behind would end up in the
        // last field.
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        const CString line(raw);
        if (IsHeaderWithFlags(line))
            m_hasFlagsColumn = true;
        if (!IsSkippedLine(line))
            AddLine(line, carriedClass);
    }
    return true;
}

bool AARTypesMgrEx::ReadCodes()
{
    const CString path = LocateCarCodesFile();
    // The user has already been told why when the path is empty.
    if (path.IsEmpty())
        return false;
    return ReadCodesFrom(path);
}

// The old rows must go first, because the first row of a code wins and would hide the new one. If
// reading fails the table stays empty.
bool AARTypesMgrEx::Reload()
{
    m_rows.clear();
    m_index.clear();
    return ReadCodes();
}

// --- queries

int AARTypesMgrEx::FindRow(const CString& code) const
{
    const auto it = m_index.find(Lower(code));
    return it == m_index.end() ? -1 : it->second;
}

// The reference into the table holds only until the rows are cleared or added to.
const AarTypeRow& AARTypesMgrEx::GetRow(const CString& code) const
{
    const int row = FindRow(code);
    return row < 0 ? EmptyAarTypeRow() : m_rows[static_cast<size_t>(row)];
}

CString AARTypesMgrEx::GetDefaultLoad(const CString& code) const
{
    return GetRow(code).defaultLoad;
}

CString AARTypesMgrEx::GetClassText(const CString& code) const
{
    return GetRow(code).classText;
}

int AARTypesMgrEx::GetKind(const CString& code) const
{
    return GetRow(code).kind;
}

// The load name is compared without regard to case. An empty name collects the codes that have no
// default load.
AarCodeSet AARTypesMgrEx::CollectCodesForDefaultLoad(const CString& loadName) const
{
    AarCodeSet codes;
    for (const AarTypeRow& row : m_rows)
        if (row.defaultLoad.CompareNoCase(loadName) == 0)
            codes.insert(row.code);
    return codes;
}

bool AARTypesMgrEx::IsExactMatchCode(const CString& code) const
{
    // The joined list is only a quick first test: "XM" would also be found inside "XMI". The flag
    // of the code's own row decides.
    return StrContains(m_exactMatchCodes, code, true) && GetRow(code).exactMatch;
}

// --- the file

CString CarCodesFileName()
{
    // Without an edition the standard name is used; edition "ab-2" gives "carcodes_ab-2.csv". An
    // empty result means the edition has a character that is not allowed, which LocateCarCodesFile
    // reports.
    const CString edition = GetSettings()[SettingNo::ForeignVersion].value;
    if (edition.IsEmpty())
        return AppStrings::CarCodesFileName;
    // The edition becomes part of a file name and of a web address.
    if (!IsEditionText(edition))
        return CString();
    return "carcodes_" + edition + ".csv";
}

CString LocateCarCodesFile()
{
    const CString name = CarCodesFileName();
    if (name.IsEmpty()) {
        CString text;
        text.Format("The car codes edition \"%s\" may hold only letters, digits, \"_\" and \"-\".",
                    GetSettings()[SettingNo::ForeignVersion].value.c_str());
        AppMessageBox(text, MB_OK);
        return CString();
    }
    const CString folder = GetAppDataFolder();
    if (folder.IsEmpty()) {
        ShowNotFound(name);
        return CString();
    }
    const CString path = folder + "/" + name;
    // With an error code the check does not throw; a path that cannot be examined counts as not
    // found. A file on disk is used as it is, and only a missing one is fetched.
    std::error_code ec;
    if (std::filesystem::is_regular_file(path.str(), ec))
        return path;
    // Each edition has its own web copy; the download replaces nothing
    // unless it arrived whole.
    const CString url = WebServerUrl(CString(AppStrings::CarCodesWebFolder) + "/" + name);
    if (!url.IsEmpty() && DownloadToFile(url, path, false))
        return path;
    ShowNotFound(path);
    return CString();
}

// --- the process-wide table

AARTypesMgrEx* GetAarTypesManager()
{
    return g_table.get();
}

// A table that could not be read is deleted again, so that callers get null and use the letter
// rules instead of an empty table. A call with a table already present replaces it, and pointers
// to the old one become invalid.
bool CreateAarTypesManager()
{
    g_table = std::make_unique<AARTypesMgrEx>();
    if (!g_table->ReadCodes()) {
        DeleteAarTypesManager();
        return false;
    }
    return true;
}

void DeleteAarTypesManager()
{
    g_table.reset();
}
