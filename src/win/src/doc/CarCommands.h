// What the document's car and load commands ask of windows built
// elsewhere: the car bar, the car and load choosers and the car-collection
// sheet. The default object does without them; the application registers
// its own once those windows exist. Also the program-wide last car type and
// the view's add-car step that the commands hand over to.
#pragma once

#include "CString.h"

class Car;
class CarCollectionEx;
class CKZMView;
class Layout;

class CarCommandServices {
public:
    virtual ~CarCommandServices() = default;

    // --- the car bar
    virtual bool IsCarBarVisible() { return false; }
    // Docks the bar visible.
    virtual void ShowCarBar() {}
    // The bar's car-type names window, opened or brought up.
    virtual void OpenCarBarNamesWindow() {}
    // The collection the bar shows; empty when none.
    virtual CString GetCarBarCollectionName() { return CString(); }
    // The bar shows the collection and refreshes its names window.
    virtual void ShowCarBarCollection(const CString& /*collectionName*/) {}
    virtual void SelectCarBarCarByName(const CString& /*typeName*/) {}
    virtual void RedrawCarBar() {}
    // The car of the bar's train at the bar's selected entry; null when none.
    virtual Car* GetCarBarSelectedCar() { return nullptr; }

    // --- choosers and sheets
    // The "Cartypes" picker on the collection's types, starting at the item,
    // registered with the view's modeless windows.
    virtual void OpenCarChooser(CKZMView& /*view*/, CarCollectionEx& /*collection*/,
                                const CString& /*startItem*/)
    {
    }
    // The "Cartypes" picker starting at the path, registered with the
    // view's modeless windows (an open one is kept).
    virtual void OpenCarChooserAtPath(CKZMView& /*view*/, const CString& /*path*/) {}
    // The modeless load chooser, started on the load name.
    virtual void OpenLoadChooser(CKZMView& /*view*/, const CString& /*loadName*/) {}
    // The modal car-collection sheet on the collection at the type index,
    // with an empty title, owned by the main window.
    virtual void RunCarCollSheet(CarCollectionEx& /*collection*/, int /*typeIndex*/,
                                 Layout* /*layout*/)
    {
    }
};

// The registered services, else the do-nothing default.
CarCommandServices& GetCarCommandServices();
// Answers the services replaced (null for the default).
CarCommandServices* SetCarCommandServices(CarCommandServices* services);

// The car type the program added last: a collection by name and a type
// index in it; the view's add-car-here step and the choosers set it.
struct LastCarType {
    CString collection;
    int typeIndex = -1;
};
const LastCarType& GetLastCarType();
void SetLastCarType(const CString& collection, int typeIndex);

// A load name as cars keep it: trimmed, with "MT" for every spelling of
// the empty load (the old "NT" included).
CString NormalizeLoadName(const CString& name);
