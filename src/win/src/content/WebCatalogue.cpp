#include "content/WebCatalogue.h"

#include <algorithm>

#include "MessageBox.h"
#include "content/FavItemsList.h"
#include "foundation/FileUtil.h"
#include "foundation/Filename.h"
#include "foundation/QXElement.h"
#include "foundation/ResourceStrings.h"
#include "foundation/SafeFileNames.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "foundation/WebAccess.h"
#include "script/SubroutineManager.h"

namespace {

const char kCataloguePath[] = "WebDL2/wchoosers.xml";
const char kVersionFilePath[] = "WebDL2/upgrades_70.xml";
const int kFailedWebFileId = 40579;

bool g_webFailed = false;
CString g_versionText;
CString g_latestVersion;
CString g_installerFile;
int g_videoCount = 0;

} // namespace

bool CheckWebConnection()
{
    // Without a server address there is nothing to connect to.
    const bool up = !GetWebServerAddress().IsEmpty() && EnsureWebSession();
    g_webFailed = !up;
    return up;
}

bool CanConnectToWeb()
{
    if (GetSettings()[SettingNo::ConnectToWeb].value != "1" || g_webFailed)
        return false;
    return CheckWebConnection();
}

void ResetWebCatalogueForTests()
{
    g_webFailed = false;
    g_versionText.Empty();
    g_latestVersion.Empty();
    g_installerFile.Empty();
    g_videoCount = 0;
}

CString GetWebCatalogueUrl()
{
    return WebServerUrl(kCataloguePath);
}

CString FetchWebCatalogue(bool showError, bool subroutines)
{
    CString url = GetWebCatalogueUrl();
    if (subroutines)
        url.Replace(".xml", "_subs.xml");
    const CString text = url.IsEmpty() ? CString() : ReadWebFileText(url, true);
    if (text.IsEmpty()) {
        g_webFailed = true;
        if (showError)
            AppMessageBox(LoadResString(kFailedWebFileId, "Failed to open web file ") + url,
                          MB_OK | MB_DONT_SHOW_AGAIN, 0, "FailToOpenWebFile");
    }
    return text;
}

bool FavItemsList::LoadWebList(bool onlyIfEmpty)
{
    if (onlyIfEmpty && GetCount() > 0)
        return false;
    BuildWebList(FetchWebCatalogue(true, false), onlyIfEmpty);
    return true;
}

bool FavItemsList::BuildWebList(const CString& text, bool onlyIfEmpty)
{
    if (onlyIfEmpty && GetCount() > 0)
        return false;
    Clear();
    if (text.IsEmpty() || !CanConnectToWeb())
        return false;
    LoadFromXmlText(text);
    // No web folder is a disk folder.
    for (int i = 0; i < GetCount(); ++i)
        GetAt(i)->flags &= ~FAVF_DISK;
    // The catalogue wraps its layouts in a folder of their own: the item
    // after it takes its place, and its other children follow.
    if (FavItem* wrapper = FindFolder("Layouts")) {
        const int at = IndexOf(wrapper);
        if (at >= 0 && at < GetCount() - 2) {
            FavItem* next = GetAt(at + 1);
            for (FavItem* child : GetChildren(wrapper))
                child->parent = child == next ? wrapper->parent : next;
            RemoveItem(wrapper);
        }
    }
    return true;
}

CString SubroutineLocalPath(const CString& webAddress)
{
    const CString address = ToInternalSeparators(webAddress);
    const int at = address.Find("/Subroutines");
    // Only the part below the library's folder names the local file; an
    // address without one gives just its file name there.
    const CString relative = at >= 0 ? address.Mid(at + 12) : FileNameOf(address);
    return SafePathBelow(SubroutineManager::DefaultFolder(), relative);
}

bool ListUpdatedWebSubroutines(std::vector<CString>& out)
{
    out.clear();
    if (!CanConnectToWeb())
        return false;
    const CString text = FetchWebCatalogue(false, true);
    if (text.IsEmpty())
        return false;
    FavItemsList list;
    list.LoadFromXmlText(text);
    for (int i = 0; i < list.GetCount(); ++i) {
        const FavItem& item = *list.GetAt(i);
        if (!StrEndsWith(item.name, ".txt", true))
            continue;
        const CString local = SubroutineLocalPath(item.path);
        if (local.IsEmpty())
            continue;
        const bool known = theSubroutineManager.FindByName(local) != nullptr;
        if (known && GetFileModTime(local).GetTime() >= item.time)
            continue;
        const bool listed = std::any_of(out.begin(), out.end(), [&](const CString& u) {
            return u.CompareNoCase(item.path) == 0;
        });
        if (!listed)
            out.push_back(item.path);
    }
    return !out.empty();
}

CString GetWebVersionText()
{
    if (g_versionText.IsEmpty()) {
        const CString url = WebServerUrl(kVersionFilePath);
        if (!url.IsEmpty())
            g_versionText = StripXmlDeclaration(ReadWebFileText(url, true));
    }
    return g_versionText;
}

void ReadWebVersionInfo()
{
    const CString text = GetWebVersionText();
    if (text.IsEmpty())
        return;
    QXElement root;
    if (!root.ParseString(text)) {
        g_latestVersion.Empty();
        g_installerFile.Empty();
        g_videoCount = 0;
        return;
    }
    g_latestVersion = root.GetAttr("exe_ver").c_str();
    g_installerFile = root.GetAttr("exe_file").c_str();
    g_videoCount = StrToInt(root.GetAttr("ntvids").c_str());
}

const CString& GetLatestVersionText()
{
    return g_latestVersion;
}

int GetWebVideoCount()
{
    return g_videoCount;
}

void CloseInternetSession()
{
    CloseWebSession();
}
