/*
 * Turns version texts, settings values and command-line arguments into start-up decisions and
 * leaves it to the caller to act on them. Version texts are cut, split at the dots and compared
 * number by number. ApplyInstalledVersionRules is the one function here that changes something,
 * the settings passed to it, and it must run before the current version is stored over
 * InstalledVer.
 */
#include "app/StartupRules.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "foundation/Settings.h"

namespace {

// The install that changed the meaning of DisableTouchMap.
const char* const kTouchMapResetVersion = "4.2.2.21";

} // namespace

const char* GetVersionText()
{
    return "9.0.0";
}

int PackVersion(const CString& text)
{
    int a = 0, b = 0, c = 0, d = 0;
    std::sscanf(text.c_str(), "%d.%d.%d.%d", &a, &b, &c, &d);
    return a * 10000 + b * 1000 + c * 100 + d;
}

namespace {

// The text before its first " T" (compared ignoring case), trimmed.
CString WithoutTestSuffix(CString text)
{
    CString upper = text;
    upper.MakeUpper();
    const int at = upper.Find(" T");
    if (at >= 0)
        text = text.Left(at);
    return text.Trim();
}

std::vector<int> VersionParts(const CString& text)
{
    std::vector<int> parts;
    const CString t = WithoutTestSuffix(text);
    if (t.IsEmpty())
        return parts;
    int start = 0;
    // The end of the text closes the last part as a dot would, so "9." gives 9 and 0.
    while (start <= t.GetLength()) {
        int dot = t.Find('.', start);
        if (dot < 0)
            dot = t.GetLength();
        parts.push_back(std::atoi(t.Mid(start, dot - start).c_str()));
        start = dot + 1;
    }
    return parts;
}

} // namespace

bool IsVersionOlder(const CString& a, const CString& b)
{
    std::vector<int> pa = VersionParts(a), pb = VersionParts(b);
    const size_t n = std::max(pa.size(), pb.size());
    // Without the padding the shorter list would count as smaller, and "9.0" would be older than
    // "9.0.0".
    pa.resize(n, 0);
    pb.resize(n, 0);
    return pa < pb;
}

CString FormatSubroutineUpdateList(const std::vector<CString>& files)
{
    constexpr size_t kShown = 9;
    CString list;
    for (size_t i = 0; i < files.size(); ++i) {
        if (i == kShown) {
            list += "   ...\n";
            break;
        }
        // Either separator: web addresses and local paths both come here.
        CString name = files[i];
        name.Replace('\\', '/');
        name = name.Mid(name.ReverseFind('/') + 1);
        // Searched after the folder is cut off, so a dot in a folder name cuts nothing;
        // "a.b/yard.main.txt" gives "yard.main".
        const int dot = name.ReverseFind('.');
        if (dot >= 0)
            name = name.Left(dot);
        list += "   " + name + "\n";
    }
    return list;
}

void ApplyInstalledVersionRules(Settings& settings)
{
    // Compared part by part: packing lets a part of 10 or more spill over.
    if (IsVersionOlder(settings[SettingNo::InstalledVer].value, kTouchMapResetVersion))
        settings.SetBool(SettingNo::DisableTouchMap, false);
}

bool HasRestartSwitch(const std::vector<CString>& arguments)
{
    for (const CString& a : arguments)
        if (a.CompareNoCase("/RESTART") == 0)
            return true;
    return false;
}

StartDocumentPlan PlanStartDocument(bool splashShown, bool restart, bool showLastLayout,
                                    bool showOpenDlg, bool fileNamed)
{
    StartDocumentPlan plan;
    // With the splash shown and a file named, all three flags stay false.
    if (splashShown) {
        plan.leftToSplash = !fileNamed;
        return plan;
    }
    plan.openFirstRecent = restart || showLastLayout;
    plan.openLayoutList = showOpenDlg && !restart;
    return plan;
}

StartDocumentPlan PlanSplashStartDocument(bool showLastLayout, bool showOpenDlg)
{
    StartDocumentPlan plan;
    plan.openFirstRecent = showLastLayout;
    plan.openLayoutList = showOpenDlg;
    return plan;
}
