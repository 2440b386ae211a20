/*
 * Picks the file filter for a content folder and builds web addresses by joining fixed paths to
 * the web server address from the settings.
 */
#include "foundation/AppStrings.h"

#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"

namespace AppStrings {

CString FilterForContentFolder(const CString& folderName)
{
    // The order matters: a name with several of the words takes the first.
    static const struct {
        const char* word;
        const char* filter;
    } kFolders[] = {
        {"Scenery", FilterScenery}, {"Layouts", FilterLayouts}, {"Cartypes", FilterCartypes},
        {"Sounds", FilterSounds},   {"Decals", FilterDecals},
    };
    for (const auto& f : kFolders)
        if (StrContains(folderName, f.word, true))
            return f.filter;
    return CString();
}

CString WebSiteRoot()
{
    return GetWebServerAddress();
}

CString NewVersionPage()
{
    return WebServerUrl(NewVersionPagePath);
}

CString CarCodesWebFile()
{
    // One operand must be a CString, as two character arrays cannot be joined with +; the path
    // comes out as "WebDL2/carcodes.csv".
    return WebServerUrl(CString(CarCodesWebFolder) + "/" + CarCodesFileName);
}

CString AwardVideoWebFolder()
{
    return WebServerUrl(AwardVideoWebPath);
}

} // namespace AppStrings
