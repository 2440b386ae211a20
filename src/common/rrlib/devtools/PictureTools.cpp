/*
 * Turns folders of pictures, a definition CSV and tab-separated text into thumbnails, HTML tables,
 * filled templates and SVG tool bars, and cleans up or converts single images. The folder actions
 * first gather a walk into a string matrix, with names in column 0 and paths in column 1, then
 * pass over the finished rows, where stack-word rows stand for folders rather than pictures. Table
 * building goes from row to cell to thumbnail, and a thumbnail is made only when its file is
 * missing. Between calls, state lives only in files on disk and in the pair collector, which has
 * to receive its pictures one after another.
 */
#include "devtools/PictureTools.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <wx/image.h>

#include "foundation/DirWalker.h"
#include "foundation/FileUtil.h"
#include "foundation/Filename.h"
#include "foundation/ImageHelpers.h"
#include "foundation/Rounding.h"
#include "foundation/StringHelpers.h"
#include "foundation/StringMatrix.h"
#include "scenery/BitmapUtil.h"

namespace devimg {

namespace {

// The position of the extension's dot in the path's file name; -1 when the
// file name has none.
int PictureExtensionDot(const CString& path)
{
    // A dot in a folder name does not count: "v1.2/car" has its dot at 2 and its separator at 4,
    // so the answer is -1. With neither present both are -1, and the answer is -1 again.
    const int dot = path.ReverseFind('.');
    const int sep = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    return dot > sep ? dot : -1;
}

bool PictureFileExists(const CString& path)
{
    return !path.IsEmpty() && IsExistingFile(path);
}

// The rows of a picture walk below the folder: names starting with "_"
// skipped, folders in which nothing matched left out. No rows without a
// folder (the walker would take the current one).
CStringMatrix WalkPictureFolder(const CString& folder)
{
    CStringMatrix rows(2);
    if (folder.IsEmpty() || !IsFolder(folder))
        return rows;
    // The walker fills the matrix through the pointer while it steps, so the loop body is empty
    // and the matrix is complete only once Step returns false.
    DirWalker walker(folder, "*.jpg,*.jpeg,*.png", true, &rows, false, false, true, true);
    while (walker.Step()) {
    }
    return rows;
}

// The name inside the folder; the name alone when no folder is given (a
// folder of "" is not the root).
CString PicturePathIn(const CString& folder, const CString& name)
{
    return folder.IsEmpty() ? name : AddTrailingBackslash(folder) + name;
}

CString PictureFolderNameOf(const CString& path)
{
    // The trailing separator has to go first, or the last part of the folder path would be empty:
    // "a/b/pic.jpg" gives "b".
    return FileNameOf(RemoveTrailingBackslash(GetPathFolder(path)));
}

} // namespace

// --- names

CString BaseNameOfPath(const CString& path)
{
    CString name = FileNameOf(path);
    // Only the last dot counts, and a name that starts with its only dot gives an empty base.
    const int dot = name.ReverseFind('.');
    return dot >= 0 ? name.Left(dot) : name;
}

bool IsThumbnailName(const CString& path)
{
    return StrEndsWith(BaseNameOfPath(path), "_t", true);
}

CString ThumbnailPathOf(const CString& picture)
{
    // "cars/box.jpg" becomes "cars/box_t.jpg"; without an extension, "v1.2/car" becomes
    // "v1.2/car_t".
    const int dot = PictureExtensionDot(picture);
    if (dot < 0)
        return picture + "_t";
    return picture.Left(dot) + "_t" + picture.Mid(dot);
}

// --- pictures

bool IsNearWhite(COLORREF colour)
{
    return GetRValue(colour) >= 239 && GetGValue(colour) >= 239 && GetBValue(colour) >= 239;
}

bool HasFrontAndTopImages(const CString& path)
{
    if (!StrEndsWith(path, ".png") || !PictureFileExists(path))
        return false;
    // The 4 is the length of ".png", which the test above has made certain: "box.png" asks for
    // "box_f.png" and "box_t.png".
    const CString stem = path.Left(path.GetLength() - 4);
    return PictureFileExists(stem + "_f.png") && PictureFileExists(stem + "_t.png");
}

bool MakeThumbnail(const CString& source, const CString& destination, int width)
{
    wxImage image;
    // The checks run left to right, so the image's width is asked for only after a successful
    // load, and it is known to be above zero before the division below.
    if (width <= 0 || !LoadPictureFile(source, image) || image.GetWidth() <= 0)
        return false;
    const int height =
        RoundHalfAway(static_cast<double>(image.GetHeight()) * width / image.GetWidth());
    // A very flat picture would round to no height at all: 1000 x 2 at width 200 gives 0.4,
    // rounded to 0, so one pixel is kept.
    ResizeImage(image, width, std::max(height, 1));
    return SaveImageByExtension(image, destination);
}

CString GetPictureThumbnail(const CString& path, int width)
{
    if (path.IsEmpty())
        return CString();
    const CString thumbnail = ThumbnailPathOf(path);
    // A thumbnail already on disk is kept whatever its width or age. The path is returned even
    // when making it fails, so callers test for the file to learn the outcome.
    if (!PictureFileExists(thumbnail))
        MakeThumbnail(path, thumbnail, width);
    return thumbnail;
}

int GetScaledImageHeight(const CString& path, int width)
{
    int w = 0;
    int h = 0;
    // The size is read from the file first, and the whole picture is loaded only when that fails.
    // A 560 x 300 picture at width 280 gives 150.
    if (!ReadPictureFileSize(path, w, h)) {
        wxImage image;
        if (!LoadPictureFile(path, image))
            return 0;
        w = image.GetWidth();
        h = image.GetHeight();
    }
    if (w <= 0)
        return 0;
    return RoundHalfAway(static_cast<double>(h) * width / w);
}

// --- HTML picture tables

CString PictureTableStart()
{
    return "<table>\n";
}

CString PictureTableEnd()
{
    return "</table>\n<!-------------------->\n";
}

CString PictureTableCell(const CString& path, bool makeThumbnail, std::vector<CString>* failed)
{
    const CString thumbnail =
        makeThumbnail ? GetPictureThumbnail(path, kThumbnailWidth) : CString();
    // The thumbnail's path is also filled in when it could not be made, so only the missing file
    // shows the failure. With makeThumbnail off the path is empty and nothing is reported.
    if (failed && !thumbnail.IsEmpty() && !PictureFileExists(thumbnail))
        failed->push_back(path);
    // The links hold bare file names, so a browser looks for them in the folder of the page
    // itself.
    return "<td><a href=\"" + FileNameOf(path) + "\">\n<img src=\"" + FileNameOf(thumbnail) +
           "\">\n</a></td>";
}

CString PictureTableRow(const CString& a, const CString& b, const CString& c)
{
    return "<tr>\n" + PictureTableCell(a) + "\n" + PictureTableCell(b) + "\n" +
           PictureTableCell(c) + "\n</tr>";
}

bool TwoPictureTemplate::Add(const CString& picture, const CString& templ, const CString& prefix,
                             CString* filled)
{
    const CString base = BaseNameOfPath(picture);
    if (StrEndsWith(base, "_t", true))
        return false;
    // The count is 0 or 1 on entry because a completed pair resets it, which keeps the slot inside
    // the two-element arrays. Thumbnails are turned away before this and take no slot.
    const int slot = m_count++;
    m_name[slot] = base;
    m_folder[slot] = prefix + PictureFolderNameOf(picture);
    m_height[slot] = GetScaledImageHeight(picture, kTemplatePictureWidth);
    if (m_count < 2)
        return true;
    // Work goes on in a copy, so the caller's template can serve the next pair. Only the template
    // passed with the second picture is used, while each picture keeps the prefix it came with.
    CString text = templ;
    text.Replace("$FNAME1", m_folder[0] + "/" + m_name[0]);
    text.Replace("$FNAME2", m_folder[1] + "/" + m_name[1]);
    text.Replace("$FWID", CString(std::to_string(kTemplatePictureWidth)));
    text.Replace("$FHGT1", CString(std::to_string(m_height[0])));
    text.Replace("$FHGT2", CString(std::to_string(m_height[1])));
    if (filled)
        *filled = text;
    // A true result with a count of 0 is how the caller recognises a completed pair.
    m_count = 0;
    return true;
}

// --- SVG tool bars

void ShiftSvgX(CString& text, int x)
{
    if (text.Find("svg x=\"0\"") < 0)
        return;
    text.Replace("svg x=\"0\"", CString("svg x=\"" + std::to_string(x) + "\""));
}

bool AssembleToolbarSvg(const CString& name, const std::vector<CString>& icons,
                        const CString& folder)
{
    if (icons.empty())
        return true;
    std::vector<CString> lines;
    lines.push_back("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>");
    lines.push_back("<svg>");
    int x = 0;
    for (const CString& icon : icons) {
        CString text = ReadTextFile(icon, false, true);
        // Whatever precedes the icon's own svg element, such as its XML declaration, is cut,
        // because a declaration may stand only at the very start of the combined document.
        const int start = text.Find("<svg");
        if (start > 0)
            text = text.Mid(start);
        text.Trim();
        ShiftSvgX(text, x);
        lines.push_back(text);
        // The step is taken for each icon, even one whose text has no x="0" to shift: the third
        // icon is placed at 64.
        x += 32;
    }
    lines.push_back("</svg>");
    return WriteTextLines(PicturePathIn(folder, name + ".svg"), lines, true);
}

// --- actions

SmallImageDeletion DeleteSmallCarImages(const CString& folder)
{
    SmallImageDeletion result;
    // Lets the caller tell a folder that could not be used from one that had nothing to delete.
    result.folderRead = !folder.IsEmpty() && IsFolder(folder);
    if (!result.folderRead)
        return result;
    // The walk is finished before the first deletion, so removing files cannot disturb it.
    CStringMatrix rows(2);
    DirWalker walker(folder, "*.png", true, &rows);
    while (walker.Step()) {
    }
    for (int r = 0; r < rows.GetRowCount(); ++r) {
        if (IsStackWord(rows.GetAt(r, 0)))
            continue;
        const CString path = rows.GetAt(r, 1);
        // Only the plain image, spelled ".png" exactly, ever goes.
        if (!StrEndsWith(path, ".png") || StrEndsWith(path, "_f.png", true) ||
            StrEndsWith(path, "_t.png", true) || !HasFrontAndTopImages(path))
            continue;
        // The error code form reports trouble without throwing. It also returns false when the
        // file is already gone, so that path lands among the failed ones.
        std::error_code ec;
        if (std::filesystem::remove(path.str(), ec))
            result.deleted.push_back(path);
        else
            result.failed.push_back(path);
    }
    return result;
}

ImageFileResult WhitenNearWhitePixels(const CString& path)
{
    wxImage image;
    if (!LoadPictureFile(path, image))
        return ImageFileResult::ReadFailed;
    // wxImage keeps three bytes per pixel, red, green and blue in turn, with any alpha in a
    // separate buffer, so transparency is untouched. The buffer belongs to the image, and writes
    // to it change the image directly.
    unsigned char* rgb = image.GetData();
    const size_t pixels = static_cast<size_t>(image.GetWidth()) * image.GetHeight();
    for (size_t i = 0; i < pixels; ++i) {
        unsigned char* p = rgb + 3 * i;
        // (240, 250, 239) becomes pure white, while (238, 255, 255) stays, since one channel below
        // the limit is enough.
        if (IsNearWhite(RGB(p[0], p[1], p[2])))
            p[0] = p[1] = p[2] = 255;
    }
    return SaveImageByExtension(image, path) ? ImageFileResult::Done : ImageFileResult::WriteFailed;
}

PngCopyResult BitmapToPng32(const CString& path, CString* pngPath)
{
    // Only the extension changes, so the copy stays beside the bitmap.
    if (!StrEndsWith(path, ".bmp"))
        return PngCopyResult::NotBitmapName;
    // The target is handed out before anything is read, so the caller can name it for read and
    // write failures too, but not for a wrong extension.
    const CString target = path.Left(path.GetLength() - 4) + ".png";
    if (pngPath)
        *pngPath = target;
    // This load serves only to tell an unreadable bitmap from a failed write; the saving below
    // starts again from the path.
    wxImage probe;
    if (!LoadPictureFile(path, probe))
        return PngCopyResult::ReadFailed;
    if (!SaveImageAsPng(path, target, true) || !IsExistingFile(target))
        return PngCopyResult::WriteFailed;
    return PngCopyResult::Created;
}

CString TabTextToHtmlTable(const CString& text, const CString& countText)
{
    const int columns = StrToInt(countText);
    if (columns <= 0)
        return CString();
    CString html = "<style type=\"text/css\">\n"
                   ".tstyle {\n"
                   "\tborder-style: solid;\n"
                   "\tborder-width: 1px;\n"
                   "\tfont-family: Arial, Helvetica, sans-serif;\n"
                   "\tfont-size: small;\n"
                   "}\n"
                   "</style>\n"
                   "<table class=\"tstyle\" style=\"width: 100%\">\n";
    const std::string& s = text.str();
    size_t pos = 0;
    // CR and LF each end a line, so CR LF yields an extra empty line, which is skipped as blank.
    // The position always moves past the line's end, so the loop stops even without a final line
    // break.
    while (pos <= s.size()) {
        size_t end = s.find_first_of("\r\n", pos);
        if (end == std::string::npos)
            end = s.size();
        const std::string line = s.substr(pos, end - pos);
        pos = end + 1;
        // Blank lines and "*" lines are no rows, as the program's tables read them.
        if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '*')
            continue;
        // Neighbouring tabs keep their empty cell: "a", tab, tab, "b" gives three cells.
        std::vector<std::string> cells;
        size_t c = 0;
        for (;;) {
            const size_t tab = line.find('\t', c);
            cells.push_back(line.substr(c, tab == std::string::npos ? std::string::npos : tab - c));
            if (tab == std::string::npos)
                break;
            c = tab + 1;
        }
        html += "\t<tr>\n";
        // Every row gets exactly the requested number of cells: missing ones are left empty and
        // surplus ones dropped.
        for (int i = 0; i < columns; ++i)
            html += "\t\t<td>" +
                    CString(i < static_cast<int>(cells.size()) ? cells[i] : std::string()) +
                    "</td>\n";
        html += "\t</tr>\n";
    }
    return html;
}

bool ImageFolderTemplatePass(const CString& folder, const CString& templatePath,
                             const CString& prefix, int mode, CString& filled)
{
    const CString templ = ReadTextFile(templatePath, true, true);
    if (templ.IsEmpty())
        return false;
    const CStringMatrix rows = WalkPictureFolder(folder);
    // One collector serves the whole walk, so a pair may span two folders, and an odd last picture
    // produces no output.
    TwoPictureTemplate pairs;
    for (int r = 0; r < rows.GetRowCount(); ++r) {
        // In any mode but 2 every row is passed over: the result is still true and the output text
        // stays as it was.
        if (IsStackWord(rows.GetAt(r, 0)) || mode != 2)
            continue;
        CString copy;
        if (pairs.Add(rows.GetAt(r, 1), templ, prefix, &copy) && pairs.PairCount() == 0)
            filled += copy;
    }
    return true;
}

CString ImageFolderToThumbnailTable(const CString& folder, std::vector<CString>* failed)
{
    // Rows are removed from the last one upwards, so a removal never shifts a row still to be
    // tested.
    CStringMatrix rows = WalkPictureFolder(folder);
    // Thumbnails of every format stay out of the table, so a second run
    // makes no thumbnails of thumbnails.
    for (int r = rows.GetRowCount() - 1; r >= 0; --r)
        if (!IsStackWord(rows.GetAt(r, 0)) && IsThumbnailName(rows.GetAt(r, 0)))
            rows.RemoveRow(r);
    CString html = PictureTableStart();
    auto cell = [&rows, failed](int r) {
        // Folder rows and the places past the end give a cell without a thumbnail.
        const bool picture = r < rows.GetRowCount() && !IsStackWord(rows.GetAt(r, 0));
        return PictureTableCell(rows.GetAt(r, 1), picture, failed);
    };
    // Folder rows take up a cell like pictures do. Four rows in all give two table rows, the
    // second with two filler cells.
    for (int r = 0; r < rows.GetRowCount(); r += 3)
        html += "<tr>\n" + cell(r) + "\n" + cell(r + 1) + "\n" + cell(r + 2) + "\n</tr>";
    return html + PictureTableEnd();
}

ToolbarSvgReport BuildToolbarSvgsFromCsv(const CString& csvPath, const CString& iconFolder)
{
    ToolbarSvgReport report;
    std::ifstream in(csvPath.str(), std::ios::binary);
    // Opening a folder as a stream can succeed on some platforms, so folders are ruled out
    // separately.
    if (csvPath.IsEmpty() || !in || IsFolder(csvPath))
        return report;
    report.definitionsRead = true;
    CStringMatrix rows(6);
    rows.LoadDelimited(in, ",", CString());
    const CString outFolder = GetPathFolder(csvPath);
    CString name;
    std::vector<CString> icons;
    // Closes the tool bar gathered so far, with its name and icons as they stand at the call. One
    // that found no icon files appears in none of the report's lists.
    auto flush = [&] {
        if (icons.empty())
            return;
        // The name comes from the file: it may only name a file beside it.
        if (name.IsEmpty() || name.FindOneOf("/\\") >= 0 || name == "." || name == "..")
            report.refused.push_back(name);
        else if (AssembleToolbarSvg(name, icons, outFolder))
            report.written.push_back(PicturePathIn(outFolder, name + ".svg"));
        else
            report.failed.push_back(PicturePathIn(outFolder, name + ".svg"));
    };
    for (int r = 0; r < rows.GetRowCount(); ++r) {
        const CString first = rows.GetAt(r, 0);
        if (!first.IsEmpty()) {
            // The previous tool bar must be written before its name and icons are overwritten. The
            // other columns of a naming row are not read.
            flush();
            name = first;
            icons.clear();
            continue;
        }
        // Column 5 wins and gets ".svg" added, so "save" means "save.svg"; column 3 is taken as a
        // complete file name.
        const CString base = rows.GetAt(r, 5);
        const CString file = base.IsEmpty() ? rows.GetAt(r, 3) : base + ".svg";
        // An icon without a file is left out before positions are given, so the remaining ones
        // close up with no gap.
        const CString icon = PicturePathIn(iconFolder, file);
        if (!file.IsEmpty() && IsExistingFile(icon))
            icons.push_back(icon);
    }
    // No naming row follows the last tool bar, so it has to be closed here.
    flush();
    return report;
}

} // namespace devimg
