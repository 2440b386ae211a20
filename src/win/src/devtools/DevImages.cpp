// The picture, HTML-table and help-index actions: each hands its inputs to
// the routines of devtools/PictureTools and devtools/HelpBookmarks, leaves
// what they composed in the output box and reports a failure in one box.
#include "devtools/DevActions.h"

#include <vector>

#include "MessageBox.h"
#include "devtools/HelpBookmarks.h"
#include "devtools/PictureTools.h"
#include "foundation/Filename.h"
#include "foundation/StringHelpers.h"
#include "foundation/StringSets.h"

namespace {

void ShowDevImagesProblem(const CString& text)
{
    AppMessageBox(text, MB_OK | MB_ICONWARNING);
}

// One line per path after the heading; nothing for no paths.
CString DevImagesPathList(const char* heading, const std::vector<CString>& paths)
{
    // The conditional covers the whole sum, so an empty list gives empty text without its heading;
    // BuildToolbarSvgsFromCsv relies on that to tell whether there is anything to report. Two
    // paths give three lines, with no line end after the last.
    return paths.empty() ? CString() : heading + CString("\n") + JoinWithSeparator(paths, "\n");
}

} // namespace

void ProcessHelpBookmarks(DevActionIO& io)
{
    devimg::HelpIndexEntries found;
    if (!devimg::ProcessHelpBookmarks(io.file, found)) {
        ShowDevImagesProblem("Cannot read the folder " + io.file);
        return;
    }
    // The folder was readable but gave no page. Returning here leaves the output box as it was
    // instead of emptying it.
    if (found.pages == 0) {
        ShowDevImagesProblem("No help pages in " + io.file);
        return;
    }
    io.output = JoinWithSeparator(found.entries, "\n");
}

void DeleteSmallCarImages(DevActionIO& io)
{
    const devimg::SmallImageDeletion result = devimg::DeleteSmallCarImages(io.file);
    if (!result.folderRead) {
        ShowDevImagesProblem("Cannot read the folder " + io.file);
        return;
    }
    // Deletions and failures can come from the same run, so what was deleted is listed first and
    // the box about the rest follows without a return.
    io.output = result.deleted.empty() ? CString("Nothing deleted")
                                       : JoinWithSeparator(result.deleted, "\n");
    if (!result.failed.empty())
        ShowDevImagesProblem(DevImagesPathList("Could not delete", result.failed));
}

void WhitenNearWhitePixels(DevActionIO& io)
{
    // One path serves as input and output: the picture is rewritten in place. Success shows
    // nothing, since only the two failures are tested.
    const devimg::ImageFileResult result = devimg::WhitenNearWhitePixels(io.file);
    if (result == devimg::ImageFileResult::ReadFailed)
        ShowDevImagesProblem("Cannot read " + io.file);
    else if (result == devimg::ImageFileResult::WriteFailed)
        ShowDevImagesProblem("Could not write " + io.file);
}

void TabTextToHtmlTable(DevActionIO& io)
{
    // The tab-separated text is taken from the output box itself and replaced there by the table,
    // so a second run would work on the HTML. An empty result is reported as a missing column
    // count and keeps the text for another try.
    const CString html = devimg::TabTextToHtmlTable(io.output, io.aux);
    if (html.IsEmpty()) {
        ShowDevImagesProblem("Enter the number of columns in Aux");
        return;
    }
    io.output = html;
}

void ImageFolderTo2ColTables(DevActionIO& io)
{
    CString filled;
    // The template pass comes before the folder check, so when both inputs are bad only the
    // template is reported. Its text waits in a local and reaches the output box only after both
    // checks.
    if (!devimg::ImageFolderTemplatePass(io.file, io.aux, devimg::kTwoColumnWebPrefix, 2, filled)) {
        ShowDevImagesProblem("Cannot read the template " + io.aux);
        return;
    }
    if (io.file.IsEmpty() || !IsFolder(io.file)) {
        ShowDevImagesProblem("Cannot read the folder " + io.file);
        return;
    }
    io.output = filled;
}

void ImageFolderToThumbnailTable(DevActionIO& io)
{
    if (io.file.IsEmpty() || !IsFolder(io.file)) {
        ShowDevImagesProblem("Cannot read the folder " + io.file);
        return;
    }
    std::vector<CString> failed;
    // The table is shown even when some pictures failed; those are named in a box afterwards.
    io.output = devimg::ImageFolderToThumbnailTable(io.file, &failed);
    if (!failed.empty())
        ShowDevImagesProblem(DevImagesPathList("Could not make a thumbnail of", failed));
}

void BuildToolbarSvgsFromCsv(DevActionIO& io)
{
    const devimg::ToolbarSvgReport report = devimg::BuildToolbarSvgsFromCsv(io.file, io.aux);
    if (!report.definitionsRead) {
        ShowDevImagesProblem("Cannot read " + io.file);
        return;
    }
    io.output = report.written.empty() ? CString("Nothing written")
                                       : JoinWithSeparator(report.written, "\n");
    CString problems = DevImagesPathList("Could not write", report.failed);
    const CString refused = DevImagesPathList("Not a tool-bar file name:", report.refused);
    // The line break goes in only between two lists. One failed a.svg and one refused b give
    // "Could not write", a.svg, "Not a tool-bar file name:" and b on four lines; a refused name
    // alone starts with its own heading.
    if (!refused.IsEmpty())
        problems += (problems.IsEmpty() ? "" : "\n") + refused;
    if (!problems.IsEmpty())
        ShowDevImagesProblem(problems);
}

void BitmapToPng32(DevActionIO& io)
{
    CString png;
    // The routine hands back the path of the copy in png, which the write failure and the success
    // message name; a read failure names the input instead.
    switch (devimg::BitmapToPng32(io.file, &png)) {
    case devimg::PngCopyResult::NotBitmapName:
        ShowDevImagesProblem("Enter the path of a .bmp file");
        break;
    case devimg::PngCopyResult::ReadFailed: ShowDevImagesProblem("Cannot read " + io.file); break;
    case devimg::PngCopyResult::WriteFailed: ShowDevImagesProblem("Could not write " + png); break;
    case devimg::PngCopyResult::Created: AppMessageBox("Created " + png, MB_OK); break;
    }
}
