// The document's background picture: finding, loading, placing, drawing the
// scenery into it and writing it back; and the picture files of the
// scenery: resolving them when a layout is opened and saved, and choosing one.
#include "doc/KZMDoc.h"

#include <cmath>
#include <filesystem>

#include "MessageBox.h"
#include "doc/DocServices.h"
#include "foundation/FileRefs.h"
#include "foundation/Filename.h"
#include "foundation/ImageHelpers.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "scenery/BitmapUtil.h"
#include "scenery/ObjStyle.h"
#include "scenery/PaintJob.h"
#include "scenery/ScnObj.h"
#include "scenery/ScnObjList.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "view/DisplayFlags.h"
#include "view/LayoutImage.h"

namespace {

// Gives back the path FindExistingPath reports rather than the argument. A folder counts as not
// found, so callers need only test the result for empty.
CString ExistingFile(const CString& path)
{
    if (path.IsEmpty())
        return CString();
    const CString found = FindExistingPath(path);
    return !found.IsEmpty() && !IsFolder(found) ? found : CString();
}

// The same file: by identity when both exist, else by name.
bool SameFile(const CString& a, const CString& b)
{
    // The error_code form answers false for a missing file instead of throwing, so two names of a
    // file that is not on disk still reach the text comparison.
    std::error_code ec;
    if (std::filesystem::equivalent(a.c_str(), b.c_str(), ec))
        return true;
    return a == b;
}

// The picture covers the layout and the first view shows it with the
// background scenery.
constexpr uint32_t kSceneryPictureBits = VF_BACKGROUND | VF_SCENERY_BG;
// Limits the width of the picture that CreateBackgroundBitmap keeps; the height has no limit of
// its own.
constexpr int kMaxBitmapWidth = 6000;
// Counted in units of 1024 * 1024 pixels, as LimitPictureArea computes the area.
constexpr double kMaxPictureMegapixels = 15.0;

} // namespace

// The candidate wins when it exists. Otherwise a picture beside the layout with the same base name
// is taken: for Yard.kzm that is Yard.jpg, then Yard.jpeg, then Yard.png. Empty means none was
// found.
CString ResolveBackgroundFile(const CString& candidate, const CString& openingPath)
{
    if (const CString found = ExistingFile(candidate); !found.IsEmpty())
        return found;
    if (openingPath.IsEmpty())
        return CString();
    const CString base = StripExtension(openingPath);
    for (const char* ext : {".jpg", ".jpeg", ".png"})
        if (const CString found = ExistingFile(base + ext); !found.IsEmpty())
            return found;
    return CString();
}

// Scales both sides by the square root of the area ratio, which keeps the proportions and brings
// the area down to the limit. 8192 x 7680 is 60 megapixels, so f = sqrt(15 / 60) = 0.5 and the
// result is 4096 x 3840.
CSize LimitPictureArea(int width, int height)
{
    // Width becomes a double before the multiplication, so a large layout cannot overflow an int
    // here.
    const double area = double(width) * height / (1024.0 * 1024.0);
    if (area <= kMaxPictureMegapixels)
        return CSize(width, height);
    const double f = std::sqrt(kMaxPictureMegapixels / area);
    return CSize(static_cast<int>(width * f), static_cast<int>(height * f));
}

bool IsLayoutPath(const CString& path)
{
    return StrEndsWith(path, ".kzm", true);
}

// --- the document's picture

bool CKZMDoc::LoadBackgroundImage(const CString& name)
{
    // The old picture goes first, so a failed load or an empty name leaves the document without a
    // background, not with the previous one.
    m_background = wxImage();
    m_noBackground = true;
    m_backgroundFile.Empty();
    if (name.IsEmpty())
        return false;
    wxImage picture;
    if (!LoadPictureFile(name, picture))
        return false;
    m_background = picture;
    m_noBackground = false;
    m_backgroundFile = name;
    return true;
}

// For a picture that has no file. With m_backgroundFile empty, WriteBackgroundImage asks for a
// name instead of offering to overwrite a file. An image that is not Ok counts as no background.
void CKZMDoc::SetBackgroundPicture(const wxImage& picture)
{
    m_background = picture;
    m_noBackground = !picture.IsOk();
    m_backgroundFile.Empty();
}

// The picture must already be in m_background, because its pixel size is recorded together with
// the name.
void CKZMDoc::SetupLayoutFromPicture(const CString& picturePath)
{
    m_layout.SetBackgroundImageName(picturePath,
                                    CSize(m_background.GetWidth(), m_background.GetHeight()));
    // Saved beside the picture under the same name, numbered when that exists.
    SetPathName(NumberedPath(StripExtension(picturePath) + ".kzm"), false);
}

void CKZMDoc::FitBackgroundToImage()
{
    // Only a size of 0 x 0 means "not placed yet"; a placement with either side set is kept.
    const CSize placed = m_layout.GetBackgroundSize();
    if (placed.cx == 0 && placed.cy == 0 && m_background.IsOk())
        m_layout.FitBackgroundImage(m_background.GetWidth(), m_background.GetHeight());
}

namespace {

// A rendered picture shows the whole layout, so it is placed at the origin in the layout's own
// size, whatever its size in pixels.
void CoverLayout(Layout& layout)
{
    layout.SetBackgroundOrigin(CPoint(0, 0));
    layout.SetBackgroundSize(CSize(layout.GetWidth(), layout.GetHeight()));
}

} // namespace

bool CKZMDoc::DrawSceneryToNewBackground()
{
    GetDocServices().ShowStatusInformation("Drawing scenery to background", true);
    const CSize size = LimitPictureArea(m_layout.GetWidth(), m_layout.GetHeight());
    wxImage picture;
    // Drawn into a local image: when rendering fails, the present background, its placement and
    // the view flags are still untouched.
    if (!RenderLayoutToImage(size.cx, size.cy, m_layout, nullptr, VF_SCENERY_BG, picture))
        return false;
    // Made here: it has no file of its own until the user names one.
    SetBackgroundPicture(picture);
    // Without this flag WriteBackgroundImage would return early and the new picture would never
    // reach a file.
    m_backgroundChanged = true;
    CoverLayout(m_layout);
    SetViewFlags(GetViewFlags() | kSceneryPictureBits);
    return true;
}

// Draws at the existing picture's own pixel size, so LimitPictureArea plays no part. The old
// picture is the input and the result goes to a separate image, which replaces it only when
// rendering succeeds.
bool CKZMDoc::DrawSceneryOntoBackground()
{
    GetDocServices().ShowStatusInformation("Drawing scenery onto existing background", true);
    if (m_noBackground || !m_background.IsOk())
        return false;
    wxImage picture;
    if (!RenderLayoutToImage(m_background.GetWidth(), m_background.GetHeight(), m_layout,
                             &m_background, kSceneryPictureBits, picture))
        return false;
    wxImage copy;
    CopyImageTo(picture, copy);
    // Still the loaded file's picture: writing it back asks as for any change.
    m_background = copy;
    m_backgroundChanged = true;
    CoverLayout(m_layout);
    SetViewFlags(GetViewFlags() | kSceneryPictureBits);
    return true;
}

// Made at the first call and kept; later calls return the same picture. The document owns it. A
// failed rendering returns null and is not remembered, so the next call tries again.
const wxImage* CKZMDoc::CreateBackgroundBitmap()
{
    if (m_backgroundBitmap)
        return m_backgroundBitmap.get();
    int width = m_layout.GetWidth();
    int height = m_layout.GetHeight();
    // Halving both sides keeps the proportions apart from rounding: 14000 x 5000 becomes 7000 x
    // 2500, then 3500 x 1250.
    while (width > kMaxBitmapWidth) {
        width /= 2;
        height /= 2;
    }
    auto picture = std::make_unique<wxImage>();
    // The cab view draws the trains itself.
    if (RenderLayoutToImage(width, height, m_layout, HasBackground() ? &m_background : nullptr,
                            GetViewFlags() & ~VF_TRAINS, *picture, true))
        m_backgroundBitmap = std::move(picture);
    return m_backgroundBitmap.get();
}

// --- writing the picture back

CString AskBackgroundSaveName(const CString& documentPath, const CString& pictureName)
{
    // Having no browser gives the same empty name as a cancelled dialog, which
    // WriteBackgroundImage takes as "not saved".
    IFolderBrowser* browser = GetFolderBrowser();
    if (!browser)
        return CString();
    CString ext = GetPathExtension(pictureName);
    if (ext.IsEmpty())
        ext = ".png"; // a picture made in the program
    // The picture is offered under the layout's name but keeps its own format: Yard.kzm with a
    // picture old.jpg proposes Yard.jpg. A document without a path proposes the picture's own
    // name.
    const CString proposed =
        documentPath.IsEmpty() ? pictureName : StripExtension(documentPath) + ext;
    return browser->AskFileName("All files (*.*)|*.*||", ext.Mid(1).c_str(), proposed.c_str(),
                                false);
}

// True means the picture was written or there was nothing to write; false means the user backed
// out or the write failed. In the false case m_backgroundChanged stays set, so the next call tries
// again.
bool CKZMDoc::WriteBackgroundImage(const CString& documentPath)
{
    if (!m_backgroundChanged || m_noBackground || !m_background.IsOk())
        return true;
    // Two names are compared below: the one the layout refers to, and m_backgroundFile, the file
    // the pixels were loaded from or last written to. Overwriting is offered only when they are
    // the same file.
    const CString name = m_layout.GetBackgroundPath();
    // A reference the user removed: the loaded file is left alone.
    if (name.IsEmpty() && !m_backgroundFile.IsEmpty())
        return true;
    CString target;
    if (!m_backgroundFile.IsEmpty() && SameFile(name, m_backgroundFile)) {
        target = m_backgroundFile;
        // If the file has vanished there is nothing to overwrite, so it is written again under its
        // name without a question.
        if (!ExistingFile(target).IsEmpty()) {
            CString question;
            question.Format("Background image has changed.  OK to overwrite original file %s?",
                            target.c_str());
            const int answer =
                AppMessageBox(question, MB_YESNOCANCEL | MB_ICONQUESTION | MB_DONT_ASK_AGAIN, 0,
                              "OK to overwrite image file");
            if (answer == IDCANCEL)
                return false;
            // No means "keep the original", so another name is asked for; Cancel above gives up
            // altogether.
            if (answer == IDNO)
                target = AskBackgroundSaveName(documentPath, target);
        }
    } else {
        // Never over a file the picture did not come from without asking.
        target = AskBackgroundSaveName(documentPath, name);
    }
    if (target.IsEmpty())
        return false;
    return WriteBackgroundTo(target);
}

// The members change only after the image is on disk. Layout path and m_backgroundFile then name
// the same file, so the next changed picture takes the overwrite question, not the name dialog.
bool CKZMDoc::WriteBackgroundTo(const CString& target)
{
    if (!SaveImageByExtension(m_background, target)) {
        AppMessageBox("Failed to save output image file " + target, MB_OK | MB_ICONERROR);
        return false;
    }
    m_layout.SetBackgroundPath(target);
    m_backgroundFile = target;
    m_backgroundChanged = false;
    return true;
}

// --- scenery pictures

void ResolveSceneryImages(const CString& layoutPath, bool writing, TextTable* missing,
                          ScnObjList& scenery)
{
    // Two jobs in one loop: when writing, stored names are only made full and no file is looked
    // for; when reading, each picture is located and its element marked or unmarked.
    for (ScnObj* s : scenery.GetFlatList()) {
        if (!s->HasBitmapFill() || s->GetFillBitmap().IsEmpty())
            continue;
        const CString stored = s->GetFillBitmap();
        if (writing) {
            // The element stores a full path relative to the Scenery folder
            // when it lies there; a name relative to anything else would be
            // read back against the Scenery folder, so it is made full.
            const CString local = FromStoredPath(stored);
            if (!IsAbsolutePath(local))
                s->SetFillBitmap(AddTrailingBackslash(GetSceneryFolder()) + local);
            continue;
        }
        // The Scenery folder is tried before Layouts, so it wins when both hold a file of that
        // name.
        CString found = LocateFile(stored.c_str(), layoutPath.c_str(), "Scenery", true);
        if (found.IsEmpty())
            found = LocateFile(stored.c_str(), layoutPath.c_str(), "Layouts", true);
        if (found.IsEmpty()) {
            // The table is optional. The element is marked either way, since
            // ClearMissingSceneryImages goes by the mark alone.
            if (missing) {
                const CString shown = s->GetStyle().fill.GetBitmapPath(false);
                missing->AddRow("Scenery image not found", shown, shown, true);
            }
            s->AddFlags(OBJ_MARK);
            continue;
        }
        // Case is ignored, so a path that differs only in case is not rewritten. A really
        // different path also drops the loaded image, which belonged to the old one.
        if (found.CompareNoCase(stored) != 0) {
            s->SetFillBitmap(found);
            s->UnloadImage();
            s->ClearFlags(OBJ_MARK);
        } else if (s->HasFlags(OBJ_MARK)) {
            s->UnloadImage(); // loaded again at its next drawing
            s->ClearFlags(OBJ_MARK);
        }
    }
}

// Relies on the marks set by a reading pass of ResolveSceneryImages, so it has to run after one.
void ClearMissingSceneryImages(ScnObjList& scenery)
{
    for (ScnObj* s : scenery.GetFlatList())
        if (s->HasFlags(OBJ_MARK))
            s->ReplaceMissingPicture();
}

const char* const kSceneryImageFilter =
    "Readable files|*.bmp;*.jpg;*.gif;*.png|Bitmap|*.bmp|Jpeg|*.jpg;*.jpeg|Gif|*.gif|Png|*.png|"
    "All files (*.*)|*.*||";

SceneryImageDialogStart SceneryImageDialogFor(const CString& currentPath)
{
    SceneryImageDialogStart start;
    if (currentPath.IsEmpty()) {
        start.initialName = GetAppDataFolder() + "/Scenery/*.*";
        return start;
    }
    const CString local = FromStoredPath(currentPath);
    const CString ext = GetPathExtension(local);
    start.initialName = RemoveTrailingBackslash(GetPathFolder(local)) + "/*" + ext;
    CString lower = ext;
    lower.MakeLower();
    // Tested by containment, "jpeg" last.
    static const struct {
        const char* part;
        // Position in kSceneryImageFilter counted from zero, where 0 is "Readable files" and 5
        // "All files". Reordering that string means changing these numbers too.
        int index;
    } kByExtension[] = {{"jpg", 2}, {"bmp", 1}, {"png", 4}, {"gif", 3}, {"anm", 5}, {"jpeg", 2}};
    for (const auto& e : kByExtension)
        if (lower.Find(e.part) >= 0) {
            start.filterIndex = e.index;
            break;
        }
    return start;
}

CString BrowseForSceneryImage(const CString& currentPath)
{
    IFolderBrowser* browser = GetFolderBrowser();
    if (!browser)
        return CString();
    const SceneryImageDialogStart start = SceneryImageDialogFor(currentPath);
    return browser->AskFileNameInFilter(kSceneryImageFilter, "", start.initialName.c_str(), true,
                                        start.filterIndex);
}

void CollectMissingDecals(Layout& layout, TextTable& missing)
{
    Trains& trains = layout.GetTrains();
    for (int i = 0; i < trains.GetCount(); ++i) {
        Train* train = trains.GetTrainAt(i);
        // Empty slots and trains flagged as emptied have no cars worth checking.
        if (!train || (train->flags & TRNF_EMPTIED))
            continue;
        // A car has two paint job texts, chosen by top. Each one that is not empty is parsed into
        // a temporary PaintJob just to check its decal files.
        for (const Car& car : train->GetCars())
            for (bool top : {false, true})
                if (const CString& text = car.GetPaintJob(top); !text.IsEmpty())
                    PaintJob(text).CheckDecalFiles(missing);
    }
}
