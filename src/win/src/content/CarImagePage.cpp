// The editor's images and collection pages: a type's side and top pictures
// (typed, browsed, chosen or painted in the image editor), and the
// collection's own name and description with its Export.
#include "content/CarCollSheet.h"

#include <filesystem>

#include "content/ChooserSheet.h"
#include "content/ContentPickers.h"
#include "foundation/FileUtil.h"
#include "foundation/Filename.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "kit/ImageEditor.h"
#include "kit/ModalRun.h"
#include "kit/WinUtils.h"

namespace {

// The last picture chosen with Browse, for the run of the program.
CString g_lastBrowsedImage;

} // namespace

// The target takes the side picture's folder and title, so "Cars/box.jpg" gives "Cars/box_t.bmp",
// and a side path without a folder gives just "box_t.bmp". Separators are converted first because
// the folder is joined again with "/".
CString MakeTopImageFromGeneric(const CString& sidePath)
{
    const CString generic = ToInternalSeparators(GetGenericTopImagePath());
    if (!IsExistingFile(generic)) {
        AppMessageBox(LoadResString(40200, "Generic image not found: ") + generic, MB_OK | MB_DONT_SHOW_AGAIN);
        return CString();
    }
    const CString side = ToInternalSeparators(sidePath);
    const CString folder = RemoveTrailingBackslash(GetPathFolder(side));
    const CString title = CFilename(side).GetBaseName();
    const CString target = (folder.IsEmpty() ? CString() : folder + "/") + title + "_t.bmp";
    // With an error code passed in, copy_file reports a failure through it rather than by an
    // exception, so a failed copy ends in a message. A file already there under the target name is
    // replaced.
    std::error_code ec;
    std::filesystem::copy_file(generic.str(), target.str(), std::filesystem::copy_options::overwrite_existing, ec);
    if (ec)
        AppMessageBox(LoadResString(40201, "Failed to copy file: ") + target, MB_OK | MB_DONT_SHOW_AGAIN, 0,
                      "FailToCopy");
    return target;
}

// --- the images page

bool CImagePage::OnInitDialog()
{
    CResizablePropertyPage::OnInitDialog();
    // The path fields stretch with the page while their buttons keep to the right edge. The car
    // panel takes up the growth in both directions.
    for (int id : {IDC_IMG_SIDE, IDC_IMG_TOP})
        m_resizer.AddItem(this, id, ANCHOR_LEFT | ANCHOR_RIGHT);
    for (int id : {IDC_IMG_BROWSE_SIDE, IDC_IMG_BROWSE_TOP, IDC_IMG_PAINT_SIDE, IDC_IMG_PAINT_TOP})
        m_resizer.AddItem(this, id, ANCHOR_RIGHT);
    m_resizer.AddItem(this, IDC_CT_PANEL, ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_TOP | ANCHOR_BOTTOM);
    m_resizer.AddItem(this, IDC_IMG_TYPE, ANCHOR_LEFT | ANCHOR_BOTTOM);
    m_resizer.ResizeOnSize(this);
    // Each pass wires one picture's field and its Browse and Paint buttons, and the captured flag
    // tells the shared handlers which picture is meant. The path is checked on every text change
    // and again when the field loses the focus; Skip lets the field go on with its own focus
    // handling.
    for (const bool side : {true, false}) {
        const int edit = side ? IDC_IMG_SIDE : IDC_IMG_TOP;
        Bind(wxEVT_TEXT, [this, side](wxCommandEvent&) { OnPathTyped(side); }, edit);
        if (wxWindow* w = GetDlgItem(edit))
            w->Bind(wxEVT_KILL_FOCUS, [this, side](wxFocusEvent& e) { e.Skip(); OnPathTyped(side); });
        Bind(wxEVT_BUTTON, [this, side](wxCommandEvent&) { Browse(side); }, side ? IDC_IMG_BROWSE_SIDE : IDC_IMG_BROWSE_TOP);
        Bind(wxEVT_BUTTON, [this, side](wxCommandEvent&) { Paint(side); }, side ? IDC_IMG_PAINT_SIDE : IDC_IMG_PAINT_TOP);
    }
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ChooseTop(); }, IDC_IMG_CHOOSE_TOP);
    ShowType();
    return true;
}

// The type may have been switched on another page in the meantime, so the fields are taken from
// the current type again on each activation.
bool CImagePage::OnSetActive()
{
    ActivateQuietly();
    ShowType();
    return true;
}

// The two paths travel both ways, the image type is only ever written to the page.
void CImagePage::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, IDC_IMG_SIDE, m_sidePath);
    DDX_Text(dx, IDC_IMG_TOP, m_topPath);
    if (!dx.m_bSaveAndValidate)
        SetDlgItemText(IDC_IMG_TYPE, m_imageType);
}

// Copies the type's paths into the fields before WriteControls puts them on screen; since that
// counts as filling, OnPathTyped ignores the text changes it causes. Without a current type the
// page is left as it was.
void CImagePage::ShowType()
{
    CartypeEx* t = CurrentType();
    if (!t)
        return;
    m_sidePath = t->GetSideImage().path;
    m_topPath = t->GetTopImage().path;
    // Size 0 is small, 1 is medium and any other value counts as large.
    const int size = t->GetImageSize();
    m_imageType = CString("Image type: ") + (size == 0 ? "Small" : size == 1 ? "Medium" : "Large");
    WriteControls();
    ShowInPanel();
    UpdateEnabling();
}

void CImagePage::UpdateEnabling()
{
    ShowInPanel();
    // A load drawn with the generic load picture keeps that picture.
    const bool genericLoad = StrContains(ToInternalSeparators(m_topPath), "Loads/generic", true);
    // The top path field with its Browse and Paint buttons stays enabled, so the user can still
    // replace the generic picture, after which the others come back.
    for (int id : {IDC_IMG_CHOOSE_TOP, IDC_IMG_SIDE, IDC_IMG_PAINT_SIDE, IDC_IMG_BROWSE_SIDE})
        EnableDlgItem(id, !genericLoad);
}

void CImagePage::OnPathTyped(bool side)
{
    if (m_filling)
        return;
    CartypeEx* t = CurrentType();
    if (!t)
        return;
    // The old path must be taken before UpdateData, which overwrites both path fields with what
    // the controls hold.
    const CString previous = side ? m_sidePath : m_topPath;
    UpdateData(true);
    const CString typed = side ? m_sidePath : m_topPath;
    // Runs on each keystroke, so a half-typed path that names no file is passed over until it is
    // complete. A change of letter case alone does not load the picture again.
    if (typed.CompareNoCase(previous) == 0 || !IsExistingFile(ToInternalSeparators(typed)))
        return;
    TakePicture(*t, side, typed);
}

// The common end of typing, browsing, choosing and painting: loads the file into the type, puts
// its path in the page's field and reports the change through the car type page.
void CImagePage::TakePicture(CartypeEx& type, bool side, const CString& file)
{
    const CString path = ToInternalSeparators(file);
    CarImage& image = side ? type.GetSideImage() : type.GetTopImage();
    image.Load(path, side, side);
    image.path = path;
    (side ? m_sidePath : m_topPath) = path;
    // Must follow the assignment of the field, or the old path would be written back. Writing as a
    // fill also keeps this from coming back in through OnPathTyped.
    WriteControls();
    m_owner.GetCarPage().MarkChanged();
    UpdateEnabling();
}

void CImagePage::Browse(bool side)
{
    CartypeEx* t = CurrentType();
    if (!t)
        return;
    CarImage& image = side ? t->GetSideImage() : t->GetTopImage();
    // The dialog starts at the type's present picture, else at the last one browsed, else in the
    // collection's images folder with every file shown.
    CString start = image.path;
    if (start.IsEmpty())
        start = g_lastBrowsedImage;
    if (start.IsEmpty())
        start = RemoveTrailingBackslash(Collection()->GetImagesFolder()) + "/*.*";
    const CString chosen = AskChooserOpenFile(
        start, "JPEG (*.jpg)|*.jpg|Bitmap (*.bmp)|*.bmp|PNG (*.png)|*.png|GIF (*.gif)|*.gif|All Files (*.*)|*.*||");
    if (chosen.IsEmpty()) {
        UpdateEnabling();
        return;
    }
    // Remembered for side and top pictures alike, so a type without a picture starts where the
    // previous one was found.
    g_lastBrowsedImage = ToInternalSeparators(chosen);
    TakePicture(*t, side, chosen);
}

void CImagePage::Paint(bool side)
{
    CartypeEx* t = CurrentType();
    if (!t)
        return;
    CarImage& image = side ? t->GetSideImage() : t->GetTopImage();
    // A top picture that is missing or was never set is first made from the generic one and taken
    // into the type. The reference still points at the same image, so its path is the new file's
    // by the time the editor opens.
    if (!side && (image.missing || image.path.IsEmpty())) {
        const CString made = MakeTopImageFromGeneric(t->GetSideImage().path);
        if (made.IsEmpty())
            return;
        TakePicture(*t, false, made);
    }
    // A side picture needs a file to paint in: Browse finds one.
    if (image.path.IsEmpty())
        return;
    OpenInImageEditor(image.path);
    // The type counts as changed once the editor was opened, without a check whether anything was
    // painted.
    m_owner.GetCarPage().MarkChanged();
    UpdateEnabling();
}

void CImagePage::ChooseTop()
{
    CartypeEx* t = CurrentType();
    if (!t)
        return;
    // Reads the controls first, so the chooser is given the path as it now stands in the field.
    UpdateData(true);
    CTopChooser chooser(this, 0, m_topPath);
    if (chooser.DoModal() != wxID_OK || chooser.GetChosenTopImage().IsEmpty())
        return;
    TakePicture(*t, false, chooser.GetChosenTopImage());
}

// --- the collection page

bool CCollPage::OnInitDialog()
{
    CResizablePropertyPage::OnInitDialog();
    for (int id : {IDC_COLL_NAME, IDC_COLL_PATH})
        m_resizer.AddItem(this, id, ANCHOR_LEFT | ANCHOR_RIGHT);
    m_resizer.AddItem(this, IDC_COLL_DESCRIPTION, ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_TOP | ANCHOR_BOTTOM);
    m_resizer.AddItem(this, IDC_COLL_EXPORT, ANCHOR_LEFT | ANCHOR_BOTTOM);
    m_resizer.ResizeOnSize(this);
    // Only the user's typing marks the page and the sheet as changed; the texts set while the page
    // fills itself are let through by the m_filling test.
    for (int id : {IDC_COLL_NAME, IDC_COLL_DESCRIPTION})
        Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
            if (m_filling)
                return;
            SetModified(true);
            m_owner.SetCollModified();
        }, id);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Export(); }, IDC_COLL_EXPORT);
    return OnSetActive();
}

bool CCollPage::OnSetActive()
{
    const CarCollectionEx& c = m_owner.GetCollection();
    // Typed texts reach the collection only in OnOK. Once the page is modified, reading the
    // collection again would replace them with the old values, so the fields are kept.
    if (!IsModified()) {
        m_name = c.name;
        m_path = c.GetFilePath();
        m_description = c.comments;
    }
    WriteControls();
    ActivateQuietly();
    return true;
}

void CCollPage::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, IDC_COLL_NAME, m_name);
    DDX_Text(dx, IDC_COLL_PATH, m_path);
    DDX_Text(dx, IDC_COLL_DESCRIPTION, m_description);
}

// Moves the page's three fields into the collection. Until this runs, edits made here live only in
// the page.
void CCollPage::OnOK()
{
    UpdateData(true);
    CarCollectionEx& c = m_owner.GetCollection();
    c.name = m_name;
    c.SetFilePath(m_path);
    c.comments = m_description;
}
