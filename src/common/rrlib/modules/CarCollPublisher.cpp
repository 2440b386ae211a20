/*
 * Writes a copy of a car collection to an output folder, with its pictures in a folder beside it.
 * Names and folders are checked first, then the user may be asked, and only then is an existing
 * picture folder deleted and created anew. Pictures are copied while the paths in the copy are
 * changed, and the collection file is written last. Early problems end the run; a failed copy only
 * adds a row, and the rest is still written.
 */
#include "modules/CarCollPublisher.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include "foundation/FileUtil.h"
#include "foundation/Filename.h"
#include "foundation/ShellOps.h"
#include "foundation/StringHelpers.h"
#include "modules/PublishNames.h"
#include "trains/CarCollectionEx.h"
#include "trains/CartypeEx.h"

namespace fs = std::filesystem;

namespace {

void AddRowOnce(std::vector<CString>& rows, const CString& row)
{
    if (std::find(rows.begin(), rows.end(), row) == rows.end())
        rows.push_back(row);
}

// The side and top picture names a car type's pictures get in the folder.
struct PublishedPictures {
    CString side, top;
};

// Both names come from the side picture's lower-cased file name, so the top picture takes the side
// picture's extension too. Size 2 puts "_f" before the extension of the side picture.
PublishedPictures PictureNames(const CartypeEx& type, int imageSize)
{
    CString file = FileNameOf(ToInternalSeparators(type.GetSideImage().path));
    file.MakeLower();
    const CString ext = GetPathExtension(file);
    const CString base = file.Left(file.GetLength() - ext.GetLength());
    return {imageSize == 2 ? base + "_f" + ext : file, base + "_t" + ext};
}

// The folder holds only pictures this collection's publishing writes.
bool HoldsOnlyOwnPictures(const fs::path& folder, const CarCollectionEx& collection)
{
    std::set<std::string> own;
    // Either picture size: an earlier publishing may have had the other.
    for (const CartypeEx& t : collection.GetTypes())
        for (int size : {0, 2}) {
            const PublishedPictures p = PictureNames(t, size);
            own.insert(p.side.str());
            own.insert(p.top.str());
        }
    std::error_code ec;
    // A subfolder or a single unknown file is enough to fail, and so is an error while listing.
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (!entry.is_regular_file() || !own.count(entry.path().filename().string()))
            return false;
    return !ec;
}

} // namespace

CString NormalizeCollectionFileName(const CString& file)
{
    if (file.Find('/') >= 0 || file.Find('\\') >= 0)
        return CString();
    CString name = NormalizePublishFileName(file);
    if (!StrEndsWith(name, ".xml", true))
        name = ChangePathExtension(name, ".xml");
    // Four characters or fewer leave nothing in front of ".xml".
    if (name.GetLength() <= 4 || name == "..xml")
        return CString();
    return name;
}

bool PublishCarCollection(const CarCollectionEx& collection, const CollectionPublishRequest& request,
                          const PublishQuestion& ask, std::vector<CString>& rows)
{
    const CString file = NormalizeCollectionFileName(request.file);
    if (file.IsEmpty()) {
        AddRowOnce(rows, "Not a plain file name: " + request.file);
        return false;
    }
    if (request.folder.IsEmpty() || !IsFolder(request.folder)) {
        AddRowOnce(rows, "Output folder does not exist: " + request.folder);
        return false;
    }
    const CString target = CFilename::CFilenameFromParts(request.folder.c_str(), file.c_str()).GetPath();
    // Cutting four characters relies on the ".xml" ending that `NormalizeCollectionFileName`
    // provides.
    const CString images = target.Left(target.GetLength() - 4);
    // The pictures' folder is replaced whole: it may never be the output
    // folder or one that holds it.
    std::error_code sameError;
    // `equivalent` also catches another spelling of, or a link to, the same folder. `sameError` is
    // not looked at: when the pictures' folder does not exist yet, the result is simply false.
    if (IsPathInsideFolder(request.folder, images) ||
        fs::equivalent(fs::path(request.folder.str()), fs::path(images.str()), sameError)) {
        AddRowOnce(rows, "The pictures' folder would hold the output folder: " + images);
        return false;
    }
    if (IsExistingFile(target) && ask && !ask("OK to overwrite?"))
        return false;

    std::error_code ec;
    const fs::path folder(images.str());
    if (fs::exists(folder, ec)) {
        if (!fs::is_directory(folder, ec)) {
            AddRowOnce(rows, "Failed to delete folder " + images);
            return false;
        }
        // Without an `ask` callback an existing collection file is overwritten, but a folder
        // holding other files is kept and publishing stops.
        const bool empty = fs::is_empty(folder, ec);
        if (!empty && !HoldsOnlyOwnPictures(folder, collection) &&
            !(ask && ask("The folder " + images + " holds files the publisher did not write there. Delete it "
                         "with all it holds?")))
            return false;
        fs::remove_all(folder, ec);
        if (ec || fs::exists(folder)) {
            AddRowOnce(rows, "Failed to delete folder " + images);
            return false;
        }
    }
    if (!fs::create_directories(folder, ec) || ec) {
        AddRowOnce(rows, "Failed to create folder " + images);
        return false;
    }

    CarCollectionEx published = collection;
    const CString inFolder = AddTrailingBackslash(images);
    for (CartypeEx& type : published.GetTypes()) {
        const PublishedPictures names = PictureNames(type, published.imagesize);
        CarImage& side = type.SideImageRef();
        CarImage& top = type.TopImageRef();
        const CString sideTarget = inFolder + names.side, topTarget = inFolder + names.top;
        if (!CopyOneFile(ToInternalSeparators(side.path).c_str(), sideTarget.c_str()))
            AddRowOnce(rows, "Failed to save output side image file " + sideTarget);
        // A type without a top picture is no failure; its path is emptied below.
        if (!top.missing && !CopyOneFile(ToInternalSeparators(top.path).c_str(), topTarget.c_str()))
            AddRowOnce(rows, "Failed to save output top image file " + topTarget);
        side.path = sideTarget;
        top.path = top.missing ? CString() : topTarget;
    }
    published.name = request.name;
    published.comments = request.comments;
    published.SetImagesFolder(images);
    published.SetFilePath(target);
    published.Sort();
    if (!published.WriteFile(target))
        AddRowOnce(rows, "Failed to save collection file " + target);
    // Any row counts as failure, including one already there at the call, so callers should pass
    // an empty list.
    return rows.empty();
}
