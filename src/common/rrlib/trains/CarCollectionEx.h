// A car collection: an ordered list of car types kept in one XML file (the
// collection file, root "carcollection") with collection-wide settings and
// the folder that holds its picture files. Collections are registered by
// file path and read on first use (EnsureLoaded); one can also be made from
// a folder of pictures, sorted into car order, edited and written back.
#pragma once

#include <functional>
#include <vector>

#include "CString.h"
#include "Services.h"
#include "trains/CartypeEx.h"

class CStringMatrix;
class Layout;
class Car;
class QXElement;

class CarCollectionEx {
public:
    CarCollectionEx() = default;
    // Registered before it is read: load state -1, no types.
    CarCollectionEx(const CString& name, const CString& filePath);
    CarCollectionEx(const CarCollectionEx& other) = default;
    CarCollectionEx& operator=(const CarCollectionEx& other) = default;
    virtual ~CarCollectionEx() = default;

    // --- files (CarCollectionXml.cpp)
    // Reads the collection file; false when it is missing, empty, not a
    // collection or holds no readable type. Problems go into the table.
    bool ReadFile(const CString& path, CStringMatrix* messages);
    // Reads the element; false when it is not "carcollection" (the types
    // are then kept) or no type was read.
    bool ReadXml(const QXElement& elem, CStringMatrix* messages);
    // Reads the file on first use; true when the collection holds types.
    bool EnsureLoaded(CStringMatrix* messages);
    void WriteXml(QXElement& elem);
    // Writes the collection file (replacing it only once the new content is
    // whole); false, the old file untouched, when it cannot be written.
    bool WriteFile(const CString& path);
    // Makes one type per picture of the folder; false when the folder does
    // not exist or holds no picture that loads.
    bool ImportFromFolder(const CString& folder);
    // Cuts every picture path inside the images folder to its path relative
    // to that folder (a bare name for one directly in it); saving writes
    // such names as they are. Pictures elsewhere keep their paths.
    void RebuildImageFileNames();

    // --- the types (CarCollectionEx.cpp)
    int GetCount() const { return static_cast<int>(m_types.size()); }
    std::vector<CartypeEx>& GetTypes() { return m_types; }
    const std::vector<CartypeEx>& GetTypes() const { return m_types; }
    // The type at the index; the first type for an index out of range, a
    // shared empty type when there is none. Never reads the file.
    CartypeEx* GetCartype(int index);
    // A copy placed after the index (clamped); answers its position.
    int InsertCartype(const CartypeEx& type, int index);
    // Removes the type. With deleteFiles its picture files are deleted too,
    // but only regular files inside the images folder that no other type
    // of the collection uses. False for an index out of range.
    bool RemoveCartype(int index, bool deleteFiles);
    // The type's picture files in their full form, each once; empty for an
    // index out of range.
    std::vector<CString> GetImageFiles(int index) const;
    // Deletes those of the files that are regular files inside the images
    // folder and that no type of the collection uses; answers how many went.
    int DeleteUnusedImageFiles(const std::vector<CString>& files) const;
    // Puts the types in car order once; afterwards `sorted` is set.
    void Sort();
    // Points every type back at this collection (after a copy).
    void AdoptTypes();

    // --- look-ups: -1 when nothing matches
    int FindCartypeIndex(const CString& typeName) const;
    // By type name, else by side picture base name, else by the AAR code's
    // generic class ("diesel" only for a type whose code is "ED").
    int MatchCartype(const CString& text) const;
    int FindCartypeIndexById(int menuNumber) const;
    int FindCartypeIndexByAarResource(int kind) const;
    // One of the types of the built-in kind, drawn from the source (the
    // platform's generator when empty).
    int FindRandomCartypeOfKind(int kind, const Rand15Source& random = {}) const;

    // --- menu numbers and queries
    void SetTypeIdsFromAar();
    // Built-in kind names take their kind number, other types 12, 13, ...
    void AssignMenuIndexes();
    // The icon number (kind number) of every type, appended in order;
    // answers the number of types.
    int FillIconList(std::vector<int>& icons) const;
    // Space between two cars of this collection in a train, in layout units.
    int GetCarGap() const;
    // Mean length of the types; 0 without types.
    int GetAverageLength() const;
    CString GetFileTitle() const;
    bool IsDefaultsCollection() const;
    bool IsLoadCollection() const;
    // Types of the layout's cars, as `typeOf` gives them (null skips a car).
    using CarTypeOf = std::function<const CartypeEx*(const Car& car)>;
    bool BuildFromLayoutCars(Layout& layout, const CarTypeOf& typeOf);
    void NotifyChanged() {}

    const CString& GetFilePath() const { return m_filePath; }
    void SetFilePath(const CString& path) { m_filePath = path; }
    const CString& GetImagesFolder() const { return m_imagesFolder; }
    // The folder beside the collection file named like it, where the
    // program keeps a collection's pictures.
    CString GetOwnImagesFolder() const;
    void SetImagesFolder(const CString& folder) { m_imagesFolder = folder; }
    int GetLoadState() const { return m_loadState; }
    bool IsBuiltFromLayout() const { return m_builtFromLayout; }

    CString name;
    CString comments;
    bool zerogap = false;
    int32_t gapsize = 0;
    CString defcode;
    CString defaar;
    bool show_loads = false;
    bool listview = false;
    int32_t imagesize = 0;
    bool sorted = false;
    bool edit_bg = false;

private:
    // The element as the file at filePath stores it.
    void WriteXmlFor(QXElement& elem, const CString& filePath);

    std::vector<CartypeEx> m_types;
    CString m_filePath;
    CString m_imagesFolder;
    int32_t m_loadState = -1;
    bool m_builtFromLayout = false;
};

// The type that stands in where there is none; shared, never null.
CartypeEx& GetEmptyCartype();

// While held, collections read for filling a train keep their file order.
class HoldCollectionSorting {
public:
    HoldCollectionSorting();
    ~HoldCollectionSorting();
    HoldCollectionSorting(const HoldCollectionSorting&) = delete;
    HoldCollectionSorting& operator=(const HoldCollectionSorting&) = delete;
};
bool IsCollectionSortingHeld();

// The picture names of "cartype" elements, each once (ignoring case):
// "fside" and "ftop", or with frontViews "ftop" and its "_t" made "_f".
void CollectCartypeImageNames(const std::vector<const QXElement*>& elems,
                              std::vector<CString>& names, bool frontViews);

// Start-up hook with the data folder; nothing to do yet.
inline void CartypesStartupHook(const CString& /*dataFolder*/) {}
