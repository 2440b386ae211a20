// What a chooser page lists: the columns of each kind of chooser, the rows
// of an ordinary folder and the car types of a car collection, with their
// pictures in the icon view.
#include <map>

#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/wupdlock.h>

#include "content/ChooserPage.h"
#include "content/ChooserPreview.h"
#include "content/ChooserSheet.h"
#include "content/FavItemsList.h"
#include "foundation/FileUtil.h"
#include "foundation/Filename.h"
#include "foundation/PathLookup.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "track/LayoutUnits.h"
#include "trains/CarCollectionEx.h"
#include "trains/CartypeEx.h"

namespace {

// The width of every thumbnail cell, and the height too outside the car chooser. ChooserThumbnail
// and the image lists both take it from here, because a bitmap has to be the size its image list
// was made with.
constexpr int kThumbSize = 100;
// The cells of car pictures: long and low, so that the chooser's first size
// holds two rows of cars with their names.
constexpr int kMinThumbHeight = 24;
// The ceiling used while measuring car pictures, so FillFromCollection ends with cells between 24
// and 30 pixels high.
constexpr int kMaxCarThumbHeight = 30;

// The picture's size fitted into a thumbnail of the width and the height.
wxSize FittedThumbSize(const wxImage& picture, int height = kThumbSize)
{
    // A picture that did not load counts as 0 x 0: ChooserThumbnail then leaves its cell white,
    // and the cell height FillFromCollection measures does not grow.
    if (!picture.IsOk() || picture.GetWidth() <= 0 || picture.GetHeight() <= 0)
        return wxSize(0, 0);
    // The smaller ratio keeps the proportions and fits both sides. For 400 x 100 in a cell 30 high
    // the ratios are 0.25 and 0.3, so the result is 100 x 25. Nothing caps the scale at 1, so
    // small pictures are enlarged.
    const double scale = std::min(double(kThumbSize) / picture.GetWidth(), double(height) / picture.GetHeight());
    // Truncation could bring a very thin picture down to 0, which cannot be scaled to: 1000 x 5
    // gives a height of 0.5, held at 1 here.
    return wxSize(std::max(1, int(picture.GetWidth() * scale)), std::max(1, int(picture.GetHeight() * scale)));
}

// The picture fitted into a thumbnail of the cell's height, on white, its
// foot on the cell's foot: a car's name then stands right under its wheels.
wxBitmap ChooserThumbnail(const wxImage& picture, int cellHeight = kThumbSize)
{
    wxImage cell(kThumbSize, cellHeight);
    cell.SetRGB(wxRect(0, 0, kThumbSize, cellHeight), 255, 255, 255);
    const wxSize fitted = FittedThumbSize(picture, cellHeight);
    if (fitted.x > 0) {
        wxImage scaled = picture.Scale(fitted.x, fitted.y, wxIMAGE_QUALITY_BILINEAR);
        // Pasting skips masked pixels, so turning alpha into a mask lets the white of the cell
        // show through the transparent parts.
        if (scaled.HasAlpha())
            scaled.ConvertAlphaToMask();
        // Centred across and set on the bottom edge: a 60 x 20 picture in a cell 30 high goes to x
        // 20, y 10.
        cell.Paste(scaled, (kThumbSize - scaled.GetWidth()) / 2, cellHeight - scaled.GetHeight());
    }
    return wxBitmap(cell);
}

// Counts the layouts directly in the folder, not those in sub-folders. A tie, or a folder without
// layouts, answers false, which leaves the sizes in HO.
bool IsMostlyNScale(const FavItemsList& list, const FavItem* folder)
{
    int n = 0, other = 0;
    for (const FavItem* child : list.GetChildren(folder)) {
        if (child->kind != FAV_LAYOUT)
            continue;
        if (child->scale == 1 || StrContains(child->path, "NTrak", true))
            ++n;
        else
            ++other;
    }
    return n > other;
}

} // namespace

// The last number of each column is its kind, the key that FillCellTexts, FillFromCollection and
// CompareChooserItems switch on. A new kind needs a case there, or its cells stay empty and it
// sorts by name.
std::vector<ChooserColumn> CChooserPage::BuildColumns() const
{
    const CString fileTitle = IsWebPage() ? "Local File" : "Filename";
    std::vector<ChooserColumn> c;
    // Loads are tested first because IsCarChooser answers true for a load chooser as well.
    if (IsLoadChooser()) {
        c = {{"Name", 100, {}, 0}, {"AAR", 80, {}, 10}};
        if (!IsWebPage())
            c.insert(c.end(), {{"Side Image", 140, {}, 6}, {"Top Image", 140, {}, 7}});
    } else if (IsCarChooser()) {
        c = {{"Name", 100, {}, 0}, {"Class", 80, {}, 5}, {"AAR", 40, {}, 10}};
        if (!IsWebPage())
            c.insert(c.end(), {{"Side Image", 140, {}, 6}, {"Top Image", 140, {}, 7}});
    } else if (IsSoundChooser()) {
        c = {{"Name", 140, {}, 0}, {fileTitle, 200, {}, 1}, {"Date", 140, {}, 4}};
    } else if (IsSceneryChooser(true)) {
        c = {{"Name", 140, {}, 0}, {fileTitle, 200, {}, 9}, {"Date", 140, {}, 4}};
    } else {
        c = {{"No.", 40, {}, 2}, {"Name", 140, {}, 0}, {"Size (HO)", 60, {}, 3}, {fileTitle, 200, {}, 1}, {"Date", 140, {}, 4}};
    }
    return c;
}

CString CChooserPage::GetListRowTip(long row) const
{
    if (!m_list || row < 0 || row >= m_list->GetItemCount() || IsCarChooser())
        return CString();
    // The row's data is the FavItem pointer InsertRow stored, so the tip follows the item however
    // the rows are sorted.
    const auto* item = reinterpret_cast<const FavItem*>(m_list->GetItemData(row));
    return item ? item->GetTipText(IsWebPage()).Left(259) : CString();
}

void CChooserPage::OnListMouseMove(wxMouseEvent& event)
{
    // Skipped before the early returns, so the list still gets its own mouse handling in every
    // case.
    event.Skip();
    auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
    if (!window)
        return;
    // The rows lie in the list's own inner window, where the mouse is.
    int where = 0;
    long row = m_list->HitTest(event.GetPosition(), where);
    if (!(where & wxLIST_HITTEST_ONITEM))
        row = -1;
    // The tip is touched only when the pointer changes rows, not at each motion event; -1 stands
    // for no row.
    if (row == m_tipRow)
        return;
    m_tipRow = row;
    const CString tip = GetListRowTip(row);
    if (tip.IsEmpty())
        window->UnsetToolTip();
    else
        window->SetToolTip(wxString::FromUTF8(tip.c_str()));
}

// Appends one row from the texts now in m_columns. They are shared scratch space, so they must be
// filled for this item just before the call.
void CChooserPage::InsertRow(FavItem* item, int image, int state)
{
    const long row = m_list->GetItemCount();
    const wxString first = m_columns.empty() ? wxString() : wxString::FromUTF8(m_columns[0].text.c_str());
    const wxString label = m_viewMode == 2 ? first : wxString::FromUTF8(item->name.c_str());
    // The report view's row picture is its web state, where rows carry one.
    const long at = m_list->InsertItem(row, label, state > 0 && m_viewMode == 2 ? state : image);
    // The row borrows the pointer and does not own the item. Selection, sorting and tips all read
    // it back, so rows must be deleted before the items they point to.
    m_list->SetItemPtrData(at, reinterpret_cast<wxUIntPtr>(item));
    if (m_viewMode != 2)
        return;
    // Column 0 went in as the row's label, so the cells start at 1.
    for (size_t i = 1; i < m_columns.size(); ++i)
        m_list->SetItem(at, static_cast<int>(i), wxString::FromUTF8(m_columns[i].text.c_str()));
}

bool CChooserPage::ListShowsWebStates() const
{
    // A scenery page in an icon view uses its pictures as row images, which leaves the web states
    // to the report view.
    return IsWebPage() && !IsCarChooser() && (!IsSceneryChooser(true) || m_viewMode == 2);
}

// Overwrites the text of each column for one item, ready for InsertRow. Car types do not come
// through here; FillFromCollection fills their cells itself.
void CChooserPage::FillCellTexts(const FavItem& item, bool nScale, const CString& localPath)
{
    const CString sceneryBase =
        RemoveTrailingBackslash(GetAppDataFolder()) + (IsDecalChooser() ? "/Decals" : "/Scenery");
    for (ChooserColumn& column : m_columns) {
        switch (column.kind) {
        case 0:
            column.text = item.kind == FAV_SOUND ? CFilename(ToInternalSeparators(item.name)).GetBaseName()
                                                 : item.name;
            break;
        case 1:
            // The web page names the local copy, if there is one.
            if (IsWebPage())
                column.text = localPath.IsEmpty() ? CString() : FileNameOf(ToInternalSeparators(localPath));
            else
                column.text = StrStartsWith(item.path, "http", true) ? CString()
                                                                     : FileNameOf(ToInternalSeparators(item.path));
            break;
        case 2: column.text = item.lnum; break;
        case 3:
            column.text = nScale ? FormatLayoutFileSize(item.lsize, 1) : FormatLayoutFileSizeDefault(item.lsize);
            break;
        case 4: column.text = item.GetTimeText(); break;
        case 9:
            column.text = GetRelativeFolder(item.path, sceneryBase) + "/" + FileNameOf(ToInternalSeparators(item.path));
            break;
        // Cleared, since the text left by the row before would otherwise be shown again.
        default: column.text.Empty(); break;
        }
    }
}

// Brings one web row up to date in place, so the selection and scroll position survive. An item
// that is not listed is left alone.
void CChooserPage::UpdateWebRowState(FavItem* item)
{
    if (!m_list || !item || !ListShowsWebStates())
        return;
    long row = -1;
    for (long r = 0; r < m_list->GetItemCount() && row < 0; ++r)
        if (reinterpret_cast<FavItem*>(m_list->GetItemData(r)) == item)
            row = r;
    if (row < 0)
        return;
    // Resetting the remembered state makes GetWebItemState look again, as the full fill does.
    item->webState = -1;
    CString local;
    const int state = GetWebItemState(item, &local);
    if (m_viewMode == 2)
        m_list->SetItemImage(row, state);
    const CString file = local.IsEmpty() ? CString() : FileNameOf(ToInternalSeparators(local));
    // Kind 1 is the local file's name. Scenery pages use kind 9 there, so for them just the row's
    // picture changes.
    for (size_t i = 0; i < m_columns.size() && m_viewMode == 2; ++i)
        if (m_columns[i].kind == 1)
            m_list->SetItem(row, static_cast<int>(i), wxString::FromUTF8(file.c_str()));
}

// Lists the files of one folder. The folder already shown is skipped, so a caller that changed its
// contents or the view mode must call ForgetFolder first.
void CChooserPage::FillWithFolder(FavItem* folder, bool pictures)
{
    FavItemsList* list = GetFavItemsList();
    if (!list || !m_list || folder == m_shownFolder)
        return;
    // Keeps OnListSelected quiet while rows come and go.
    m_filling = true;
    m_list->DeleteAllItems();
    m_shownFolder = folder;
    const CChooserSheet* sheet = GetChooserSheet();
    const bool withScn = sheet && sheet->rootName == "Scenery" && !sheet->IsPicturesOnly();
    std::vector<FavItem*> rows;
    for (FavItem* item : list->GetChildren(folder)) {
        if (item->IsFolder() || item->kind == FAV_DOC || item->path.IsEmpty())
            continue;
        if (item->kind == FAV_SCENERY && StrEndsWith(item->path, ".scn", true) && !withScn)
            continue;
        if (StrStartsWith(CFilename(ToInternalSeparators(item->path)).GetBaseName(), "_"))
            continue;
        // A local page leaves out entries whose file has gone from the disk; web addresses have no
        // file to test and stay.
        if (!IsWebPage() && !StrStartsWith(item->path, "http", true) && !IsExistingFile(item->path))
            continue;
        if (item->image < 0)
            item->UpdateIcon();
        rows.push_back(item);
    }
    bool nScale = false;
    if (IsLayoutChooser() && !IsWebPage()) {
        for (FavItem* item : rows)
            item->ReadLayoutInfo();
        // The N scale is taken from the folder's flag, else from its path, else from the majority
        // of its layouts. The layout details were read just before, because the count looks at
        // each item's scale.
        nScale = (folder->flags & FAVF_NSCALE) || StrContains(folder->path, "Ntrak", true) ||
                 IsMostlyNScale(*list, folder);
        for (size_t i = 0; i < m_columns.size(); ++i)
            if (m_columns[i].kind == 3) {
                CString title = m_columns[i].title;
                // The title is cut at the bracket before a new one is added, so repeated fills do
                // not pile up endings: "Size (HO)" becomes "Size", then "Size (N)".
                const int paren = title.Find('(');
                if (paren >= 0)
                    title = title.Left(paren);
                title.TrimRight();
                m_columns[i].title = title + (nScale ? " (N)" : " (HO)");
                if (m_viewMode == 2 && static_cast<int>(i) < m_list->GetColumnCount()) {
                    wxListItem column;
                    // With the text mask alone the column keeps the width the user gave it.
                    column.SetMask(wxLIST_MASK_TEXT);
                    column.SetText(wxString::FromUTF8(m_columns[i].title.c_str()));
                    m_list->SetColumn(static_cast<int>(i), column);
                }
            }
    }
    wxWindowUpdateLocker noUpdates(m_list);
    wxImageList* images = nullptr;
    if (pictures) {
        images = new wxImageList(kThumbSize, kThumbSize, true, 12);
        // The list control takes ownership of an assigned image list, so it is not deleted here.
        m_list->AssignImageList(images, wxIMAGE_LIST_NORMAL);
    }
    const bool states = ListShowsWebStates();
    if (states)
        m_list->AssignImageList(MakeWebStateImages(), wxIMAGE_LIST_SMALL);
    for (FavItem* item : rows) {
        CString local;
        int state = 0;
        if (IsWebPage()) {
            // Listed again, so looked at again: the local copy may be new.
            item->webState = -1;
            state = GetWebItemState(item, &local);
        }
        FillCellTexts(*item, nScale, local);
        int image = -1;
        if (images) {
            const wxImage picture = StrEndsWith(item->path, ".scn", true)
                                        ? RenderScnThumbnail(item->path, kThumbSize, kThumbSize, true)
                                        : LoadContentPicture(item->path);
            // An item without a usable picture keeps image -1 and is still listed by name.
            if (picture.IsOk())
                image = images->Add(ChooserThumbnail(picture));
        }
        InsertRow(item, image, states ? state : 0);
    }
    m_filling = false;
    SortList();
}

// Lists the types of a loaded collection. Their FavItems must already exist under collectionItem,
// which ShowItem sees to with AddCartypeItems; a type without one gets no row.
void CChooserPage::FillFromCollection(FavItem* collectionItem, CarCollectionEx* collection)
{
    FavItemsList* list = GetFavItemsList();
    if (!m_list || !list)
        return;
    m_filling = true;
    m_list->DeleteAllItems();
    m_shownFolder = collectionItem;
    if (!collection || !collectionItem) {
        m_filling = false;
        return;
    }
    // One layout pass for all the rows, not one per row.
    wxWindowUpdateLocker noUpdates(m_list);
    // Each picture is read once per fill, however many types share it, and
    // the folders' listings are read once for all the name look-ups.
    PathLookupScope lookups;
    const std::vector<CartypeEx>& types = collection->GetTypes();
    // Both passes below name the file through this, so the second finds each picture the first one
    // read.
    auto pictureFile = [this](const CartypeEx& type) {
        return m_viewMode == 1 ? type.GetTopImage().path : type.GetSideImageFile();
    };
    std::map<std::string, wxImage> pictures;
    int cellHeight = kMinThumbHeight;
    if (m_viewMode != 2)
        for (const CartypeEx& type : types) {
            const CString file = pictureFile(type);
            if (pictures.count(file.str()))
                continue;
            const wxImage picture = LoadContentPicture(file);
            // Measured before any thumbnail is drawn, as all the cells of an image list share one
            // size. A 400 x 100 picture asks for 25 and lifts the cells from 24 to 25.
            cellHeight = std::max(cellHeight, FittedThumbSize(picture, kMaxCarThumbHeight).y);
            pictures.emplace(file.str(), picture);
        }
    // Cells as high as the highest picture: side views of cars are long and
    // low, and a square cell would leave their names far below them.
    wxImageList* images = nullptr;
    if (m_viewMode != 2) {
        images = new wxImageList(kThumbSize, cellHeight, true, collection->GetCount());
        m_list->AssignImageList(images, wxIMAGE_LIST_NORMAL);
        // The list's item spacing is its icons' width, used for their height
        // too: low cells get a spacing as low, so each name follows its car.
        m_list->SetItemSpacing(cellHeight + 8);
    }
    std::map<std::string, int> loaded;
    for (size_t i = 0; i < types.size(); ++i) {
        const CartypeEx& type = types[i];
        FavItem* item = list->FindChild(type.name, collectionItem);
        if (!item)
            continue;
        for (ChooserColumn& column : m_columns) {
            switch (column.kind) {
            case 0: column.text = type.name; break;
            case 5: column.text = type.GetAarTypeText(); break;
            case 6: column.text = FileNameOf(ToInternalSeparators(type.GetSideImageFile())); break;
            case 7: column.text = FileNameOf(ToInternalSeparators(type.GetTopImage().path)); break;
            case 10: column.text = type.aar; break;
            default: column.text.Empty(); break;
            }
        }
        int image = -1;
        if (images) {
            const CString file = pictureFile(type);
            const auto known = loaded.find(file.str());
            // Types that share a file share one image. A file that failed is remembered as -1 too,
            // so it is not tried again.
            if (known != loaded.end()) {
                image = known->second;
            } else {
                const wxImage& picture = pictures[file.str()];
                if (picture.IsOk())
                    image = images->Add(ChooserThumbnail(picture, cellHeight));
                loaded.emplace(file.str(), image);
            }
        }
        InsertRow(item, image, 0);
    }
    m_filling = false;
    // The icon views keep the collection's own order; just the report view is sorted.
    if (m_viewMode == 2)
        SortList();
}
