// One car type of a car collection: its name, size on the layout, AAR code,
// default load, load placement numbers and its side and top pictures. A
// type read from a collection under a "Loads" folder describes a load; its
// `aar` then holds the list of the AAR codes of the cars that may carry it.
// Also here: the car order that trains and collections are sorted in, the
// drag-and-drop text of a type, and the AAR code lists of load types.
#pragma once

#include <functional>
#include <vector>

#include "CString.h"
#include "scenery/CarImage.h"

class CarCollectionEx;
class CStringMatrix;
class QXElement;
class Train;

class CartypeEx {
public:
    // A type of the collection (or of none): empty texts and images,
    // menuindex -1, load inset (8, 20), the load-type flag from the
    // collection's file path.
    explicit CartypeEx(CarCollectionEx* owner = nullptr);
    CartypeEx(const CartypeEx& other);
    CartypeEx& operator=(const CartypeEx& other);
    virtual ~CartypeEx() = default;

    // Reads or writes the "cartype" element. Reading answers false when the
    // side picture is missing (a load type never fails); missing pictures
    // are reported into the table when one is given. Writing always succeeds.
    bool ExchangeXml(QXElement& elem, bool load, const CString& collName,
                     const CString& imagesFolder, CStringMatrix* messages, const CString& defaar);

    const CString& GetName() const { return name; }
    CString CopyName() const { return name; }
    // "CB$<collection>|<type>"; empty without a collection.
    CString GetDragText() const;

    // The AAR code's class text; empty when the table has no row for it.
    CString GetAarTypeText() const;
    // The built-in car kind of the AAR code (0..11); -1 when it has none.
    int GetAarResourceId() const;

    // The load, first filled from the AAR code's default load when the
    // type carries loads and has none of its own.
    const CString& GetLoad();
    void SetLoad(const CString& text) { load = text; }
    // The type's own image-size kind, else its collection's, else 0.
    int GetImageSize() const;

    CarImage& GetSideImage() { return m_side; }
    const CarImage& GetSideImage() const { return m_side; }
    CarImage& SideImageRef() { return m_side; }
    CarImage& GetTopImage() { return m_top; }
    const CarImage& GetTopImage() const { return m_top; }
    CarImage& TopImageRef() { return m_top; }

    // The front view: the top picture's "_T." file as "_F.", else that name
    // without its first "-r", when the file exists; empty otherwise.
    CString GetFrontImagePath() const;
    bool HasFrontImage() const { return !GetFrontImagePath().IsEmpty(); }
    // The front view, else the side picture; empty when that file is not there.
    CString GetSideImageFile() const;

    // Makes the type a medium-size one when its side picture's base name
    // ends in "_M" (and is not "b_m").
    void DetectMediumImage();

    // --- class tests on the AAR code
    bool IsCaboose() const;
    bool HasClosedAarCode() const;
    bool IsEngine() const;
    bool IsDieselOrElectric() const;
    bool IsFreight() const;
    bool IsGondola() const;
    bool IsPassenger() const;
    bool IsGeneralFreight() const;
    bool IsSteamEngine() const;
    bool IsTender() const;
    bool CanCarryLoads() const;
    // Both passenger types, or both AAR codes begin with the same letter;
    // byName: the names are equal ignoring case.
    bool IsEquivalentType(const CartypeEx& other, bool byName = false) const;
    bool IsClosedCar() const { return HasClosedAarCode() || loadtext; }
    // 0 carries no load, 1 carries it unseen, 2 shows it.
    int GetLoadView() const;
    bool IsClosedLoadable() const { return GetLoadView() == 1; }

    bool IsLoadType() const { return m_isLoadType; }
    CarCollectionEx* GetCollection() const { return m_owner; }
    // The manager points a copied type at the collection that holds it.
    void SetCollection(CarCollectionEx* owner) { m_owner = owner; }

    bool loadtext = false;
    CString name;
    CString aar;
    int32_t length = 0;
    int32_t width = 0;
    CString load;
    int32_t menuindex = -1;
    bool loadinfront = false;
    int32_t floor_height = 0;
    CPoint loadinset{8, 20};
    int32_t loadlen = 0;
    int32_t imagesize = 0;
    bool chooserMark = false; // hidden by the chooser's filter; never stored
    int32_t thumbIndex = -1;  // picture index in an image list; never stored

private:
    void CopyFields(const CartypeEx& other);
    bool ReadXml(QXElement& elem, const CString& collName, const CString& imagesFolder,
                 CStringMatrix* messages, const CString& defaar);
    void WriteXml(QXElement& elem, const CString& imagesFolder, const CString& defaar);

    CarImage m_side;
    CarImage m_top;
    bool m_isLoadType = false;
    CarCollectionEx* m_owner = nullptr;
};

// An image-size kind as files store it (types and collections): 0
// standard, 1 medium, 2 large; other numbers read as the nearest of them.
int ClampImageSizeKind(int stored);

// The type a drag text ("CB$coll|type", or "CBR$..." from a drop that
// replaces a car's type) names, with its index; null (index untouched)
// when the prefix, the collection or the type is missing. The collection
// is found by `findCollection` and must already be read.
using CollectionFinder = std::function<CarCollectionEx*(const CString& name)>;
CartypeEx* ParseCartypeDragText(const CString& text, const CollectionFinder& findCollection,
                                int& index);

// The data folder's "Cartypes/top_generic.bmp": the top view of a type
// without one.
CString GetGenericTopImagePath();

// --- car order
// Position of the first of ES ET ED EE EP B P C D M X R F G H L O T S N MW
// the code begins with (ignoring case; "MW" is not taken by "M"); 99 when none.
int GetCarOrderRank(const CString& code);

// One car or type to put in car order.
struct CarOrderItem {
    CString aar;
    CString typeName;
    // The collection of the type and its index there, for finding the
    // tender that follows a steam engine's type; null when not known.
    const CarCollectionEx* collection = nullptr;
    int typeIndex = -1;
    int tag = 0; // the caller's number for the item
};
// Sorts by rank, then by upper-cased type name, then puts each leading
// steam engine's tender right behind it.
void SortCarOrder(std::vector<CarOrderItem>& items);
// The train's cars in car order.
void SortTrainCars(Train& train, const CollectionFinder& findCollection = nullptr);

// --- AAR code lists
// The type's list read against the collection's default list.
CString MergeAarList(const CString& defaar, const CString& attr);
// The inverse, for writing: empty when the list is the default one.
CString SplitAarList(const CString& defaar, const CString& list);
// Entries of a list; "(..." entries skipped, "-X" removes an earlier X.
std::vector<CString> ParseCodeListText(const CString& text);
// Name tags of a load type's list: 1 for "S", 16 for "T" inside "(...)".
int ParseNameTagFlags(const CString& text);
CString FormatNameTagFlags(int flags, bool wrap);

// The code of a type without one: from its name when that is a built-in
// kind name, else from its class text's prefix; empty otherwise.
CString DeriveAarCode(const CString& name, const CString& classText);
// "Steam" ES, "Caboose" N, "Freight" X, "Passenger" P, "Diesel" ED, "Coal"
// ET by prefix ignoring case; empty for any other text.
CString AarCodeFromClassName(const CString& classText);
