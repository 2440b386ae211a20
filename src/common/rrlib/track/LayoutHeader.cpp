#include "track/LayoutHeader.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "foundation/FileUtil.h"
#include "foundation/Filename.h"
#include "foundation/ReadChecks.h"
#include "foundation/StringHelpers.h"
#include "foundation/TextEncoding.h"
#include "foundation/Tokenizer.h"
#include "track/Layout.h"

namespace {

// Fewer bytes than this cannot hold a layout element worth reading.
constexpr size_t kMinHeaderBytes = 50;

// Reads at most one header block; the rest of a large file is never touched.
bool ReadHeaderBlock(const CString& path, std::string& bytes)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    bytes.resize(kLayoutHeaderBytes);
    const size_t n = std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    bytes.resize(n);
    return n >= kMinHeaderBytes;
}

// The text after a case-insensitive prefix, split at the first delimiter;
// empty when the text does not begin with the prefix.
CString TakeAfterPrefix(const CString& description, const char* prefix, const char* delimiters)
{
    CString text = description;
    text.TrimLeft();
    if (!StrStartsWith(text, prefix, true))
        return CString();
    CString rest = text.Mid(static_cast<int>(std::strlen(prefix)));
    CString token;
    SplitToken(token, rest, delimiters);
    return token;
}

} // namespace

CString FindHeaderAttr(const CString& key, const CString& header)
{
    const CString pattern = key + "=";
    const int pos = header.Find(pattern);
    if (pos < 0)
        return CString();
    CString rest = header.Mid(pos + pattern.GetLength());
    CString value;
    SplitToken(value, rest, " >");
    return value;
}

CString AuthorFromDescription(const CString& description)
{
    return TakeAfterPrefix(description, "By ", ".\r");
}

CString NoteFromDescription(const CString& description)
{
    return TakeAfterPrefix(description, "!NOTE! ", "\r");
}

void SplitAuthorAndNote(const CString& description, CString& author, CString& note)
{
    author = AuthorFromDescription(description);
    note = NoteFromDescription(description);
}

bool ReadLayoutHeader(const CString& path, LayoutFileInfo& out)
{
    std::string bytes;
    if (!ReadHeaderBlock(path, bytes))
        return false;
    const size_t nul = bytes.find('\0');
    if (nul != std::string::npos)
        bytes.resize(nul);
    const CString header = Utf8ToAnsi(CString(std::move(bytes)));

    // Sizes the layout reader would refuse make the file unreadable here
    // too, so that a list never shows them.
    int32_t width = 0, height = 0;
    try {
        width = CheckedSize(StrToInt(FindHeaderAttr("xdim", header)), "xdim");
        height = CheckedSize(StrToInt(FindHeaderAttr("ydim", header)), "ydim");
    } catch (const ReadRangeError&) {
        return false;
    }
    out.width = width;
    out.height = height;
    out.scale = StrToInt(FindHeaderAttr("scale", header));

    const CFilename file(path);
    out.name = FindHeaderAttr("name", header);
    out.name = out.name.IsEmpty() ? file.GetBaseName() : XmlUnescape(out.name);
    out.fileTitle = file.GetFileName();
    out.picture = FindHeaderAttr("bitmap", header);
    out.moduleKind = ModuleKindFromText(FindHeaderAttr("module", header));

    out.descrNumber = 0;
    out.description = FindHeaderAttr("descr", header);
    if (!out.description.IsEmpty() && std::isdigit(static_cast<unsigned char>(out.description[0])))
        out.descrNumber = StrToInt(out.description);
    SplitAuthorAndNote(out.description, out.author, out.note);
    return true;
}
