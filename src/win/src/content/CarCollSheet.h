// The car-collection editor: a sheet that edits one loaded collection in
// place (its car types, pictures, loads, name and description), keeps a
// copy to restore everything on Cancel and writes the file on OK only when
// something changed. The same sheet edits a load collection, whose types
// are loads.
#pragma once

#include <functional>
#include <vector>

#include <wx/panel.h>

#include "CString.h"
#include "kit/CommandIds.h"
#include "kit/ResizableSheet.h"
#include "trains/CarCollectionEx.h"

class CCarCollSheet;
class CCarClassifDlg;
class Layout;

inline constexpr int IDD_CARTYPE_PAGE = 391;
inline constexpr int IDD_COLLECTION_PAGE = 392;
inline constexpr int IDD_IMAGES_PAGE = 432;
inline constexpr int IDD_LOAD_PAGE = 1521;


// Controls of the pages (shared numbers mean the same control kind).
enum : int {
    IDC_CT_NAME = 1164, IDC_CT_CLASS = 1167, IDC_CT_UNITS = 1030, IDC_CT_LENGTH = 1018,
    IDC_CT_WIDTH = 1023, IDC_CT_COUNT = 1185, IDC_CT_AAR = 1239, IDC_CT_MESSAGE = 1319,
    IDC_CT_INDEX = 1215, IDC_CT_SPIN = 1165, IDC_CT_ADD = 1279, IDC_CT_DELETE = 1243,
    IDC_CT_SHOW_LOAD = 1335, IDC_CT_STRETCHABLE = 1339, IDC_CT_LOAD_ON_TOP = 1337,
    IDC_CT_SIZE_LABEL = 1206, IDC_CT_X_LABEL = 1154, IDC_CT_PANEL = 1349,
    IDC_IMG_SIDE = 1250, IDC_IMG_TOP = 1247, IDC_IMG_BROWSE_SIDE = 1252, IDC_IMG_BROWSE_TOP = 1249,
    IDC_IMG_PAINT_SIDE = 1251, IDC_IMG_PAINT_TOP = 1248, IDC_IMG_CHOOSE_TOP = 5, IDC_IMG_TYPE = 1206,
    IDC_COLL_NAME = 1166, IDC_COLL_PATH = 1165, IDC_COLL_DESCRIPTION = 1180, IDC_COLL_EXPORT = 1251,
    IDC_LD_INSET_X = 1593, IDC_LD_INSET_Y = 1594, IDC_LD_FLOOR = 1022, IDC_LD_LOAD = 1203,
    IDC_LD_IN_FRONT = 1335, IDC_LD_SHOW_LOAD = 1336, IDC_LD_AS_TEXT = 1337, IDC_LD_PERCENT = 1021,
    IDC_LD_PERCENT_SPIN = 1224, IDC_LD_PATTERN = 1182, IDC_LD_NAME = 1597, IDC_LD_CHOOSER = 1590,
    IDC_LD_CLOSED = 1596,
};

// Base of the editor's pages: the sheet that owns them and the collection.
class CCarCollPageBase : public CResizablePropertyPage {
public:
    CCarCollPageBase(int templateId, CCarCollSheet& sheet) : CResizablePropertyPage(templateId), m_owner(sheet) {}
    CCarCollSheet& Owner() const { return m_owner; }
    CarCollectionEx* Collection() const;
    // The current type of the car type page; null for an empty collection.
    CartypeEx* CurrentType() const;
    void OnCancel() override;

    // Fills the controls from the fields without taking them as typed.
    void WriteControls();
    // The page's car panel shows the current type as a car, loaded while
    // the car type page's "Show load" is on.
    void ShowInPanel();

protected:
    // The base's activation, which writes the controls again: no typing.
    void ActivateQuietly();
    // The arrow pair of that id calls `step` with -1 (up) or 1 (down).
    void BindArrows(int id, std::function<void(int)> step);
    // Lengths in layout units in the chosen unit (setting Units) and back.
    CString LengthToText(double length, int units) const;
    bool TextToLength(const CString& text, int units, double& length) const;

    CCarCollSheet& m_owner;
    // Set while the page itself writes its controls.
    bool m_filling = false;
};

class CCarPage : public CCarCollPageBase {
public:
    explicit CCarPage(CCarCollSheet& sheet) : CCarCollPageBase(IDD_CARTYPE_PAGE, sheet) {}

    bool OnInitDialog() override;
    bool OnSetActive() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange& dx) override;

    // Brings the index into range and shows that type.
    void ShowCurrentType();
    // Takes the text upper-cased and selects its class.
    void SetAarText(const CString& text);
    void MarkChanged();
    // Validates and stores the current type; false when the user refused.
    bool Commit();
    // Name, length, width and AAR code into the type, without checks.
    void StoreFields();
    void FillClassList();
    // The faults of the current record joined by ", "; empty when none.
    CString Validate() const;
    void Refresh();
    void Navigate(int step);
    void GoToIndex(int index);
    void AddType();
    void DeleteType();
    // Stretchable or Load on top changed.
    void OnTagBoxes();
    void OnClassChanged();
    void OpenAarWindow();

    int m_current = -1;
    CString m_name;
    int m_class = -1;
    int m_units = 0;
    double m_length = 0;
    double m_width = 0;
    bool m_lengthsTyped = false;
    bool m_dirty = false;
    bool m_commitRefused = false;
    CString m_aar;
    CString m_message;
    CString m_indexText;
    bool m_adding = false;
    int m_showLoad = 0;
    int m_stretchable = 0;
    int m_loadOnTop = 0;

private:
    int FirstFixedClass() const;
    void MarkChangedAndRefresh();
    void OnAarTyped();
    void OnLengthTyped();
    void OnIndexTyped();
    void OnUnitsChanged();
    void OnShowLoad();
};

class CLoadPage : public CCarCollPageBase {
public:
    explicit CLoadPage(CCarCollSheet& sheet) : CCarCollPageBase(IDD_LOAD_PAGE, sheet) {}

    bool OnInitDialog() override;
    bool OnSetActive() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange& dx) override;

    void ShowType();
    // A load setting changed: stored into the type at once.
    void OnLoadSetting();
    void OnLoadChosen(const CString& name);
    void Navigate(int step);
    void UpdateEnabling();
    void StoreFields();

    int m_units = 0;
    double m_insetX = 0;
    double m_insetY = 0;
    double m_floor = 0;
    bool m_dirty = false;
    CString m_loadName;
    int m_inFront = 0;
    int m_showLoad = 0;
    int m_asText = 0;
    int m_percent = 100;
    CString m_pattern;
    CString m_indexText;
};

class CImagePage : public CCarCollPageBase {
public:
    explicit CImagePage(CCarCollSheet& sheet) : CCarCollPageBase(IDD_IMAGES_PAGE, sheet) {}

    bool OnInitDialog() override;
    bool OnSetActive() override;
    void DoDataExchange(CDataExchange& dx) override;

    void ShowType();
    void UpdateEnabling();
    // A typed path: loaded when it names another existing file.
    void OnPathTyped(bool side);
    void Browse(bool side);
    void Paint(bool side);
    void ChooseTop();

    CString m_sidePath;
    CString m_topPath;
    CString m_imageType;

private:
    // The picture file becomes the type's side or top picture.
    void TakePicture(CartypeEx& type, bool side, const CString& path);
};

class CCollPage : public CCarCollPageBase {
public:
    explicit CCollPage(CCarCollSheet& sheet) : CCarCollPageBase(IDD_COLLECTION_PAGE, sheet) {}

    bool OnInitDialog() override;
    bool OnSetActive() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange& dx) override;
    void Export();

    CString m_name;
    CString m_path;
    CString m_description;
};

class CCarCollSheet : public CResizablePropertySheet {
public:
    // showLoad > 0 draws the cars with their default load. The collection
    // is read first when it was not yet.
    CCarCollSheet(CarCollectionEx& collection, ::Layout* layout, int typeIndex, wxWindow* parent, int showLoad);
    ~CCarCollSheet() override;

    CString GetPositionKey() const override { return "CarColl_Sheet"; }
    bool OnInitDialog() override;

    bool IsModified() const { return m_modified; }
    void SetCollModified() { m_modified = true; }
    CarCollectionEx& GetCollection() const { return m_collection; }
    ::Layout* GetLayout() const { return m_layout; }
    bool IsLoadCollection() const { return m_collection.IsLoadCollection(); }
    const CarCollectionEx& GetBackup() const { return m_backup; }

    CCarPage& GetCarPage() { return m_carPage; }
    CCollPage& GetCollPage() { return m_collPage; }
    CImagePage& GetImagePage() { return m_imagePage; }
    CLoadPage& GetLoadPage() { return m_loadPage; }
    // Adds or takes out the Load tab (car collections only).
    void ShowLoadPage(bool show);
    bool HasLoadPage() const { return GetPageIndex(&m_loadPage) >= 0; }

    // Picture files of a deleted type, deleted once OK has saved the file.
    void AddDeletedImageFiles(const std::vector<CString>& files);
    const std::vector<CString>& GetDeletedImageFiles() const { return m_deletedFiles; }

    // The AAR window's list was clicked, or its edition changed.
    void OnAarListClicked();
    void OnAarEditionChanged();

    // The open AAR car types window of the editors; null when none.
    static CCarClassifDlg* GetAarWindow();
    static void SetAarWindow(CCarClassifDlg* window);

    void OnSheetOK() override;
    void OnSheetCancel() override;

private:
    CarCollectionEx& m_collection;
    ::Layout* m_layout;
    CarCollectionEx m_backup;
    CCarPage m_carPage;
    CCollPage m_collPage;
    CImagePage m_imagePage;
    CLoadPage m_loadPage;
    bool m_modified = false;
    std::vector<CString> m_deletedFiles;
};

// The sheet modally on the type; true when it changed the collection.
bool RunCarCollSheet(CarCollectionEx& collection, int typeIndex, Layout* layout, wxWindow* parent, int showLoad);

// What the collection page's Export... runs: the collection publisher.
using CollectionPublisher = std::function<void(CarCollectionEx& collection, wxWindow* parent)>;
CollectionPublisher SetCollectionPublisher(CollectionPublisher publisher);

// Where a type without a top picture gets one to paint: "<side title>_t.bmp"
// beside the side picture, copied from the generic top picture; empty,
// after a message, when the generic picture is missing.
CString MakeTopImageFromGeneric(const CString& sidePath);
