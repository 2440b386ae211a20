// Trains of built-in kinds for the rolling stock tests, and a default
// collection that holds a chosen set of types.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <map>
#include <memory>

#include "common/ImageHandlers.h"
#include "common/TempDir.h"
#include "common/TestHome.h"
#include "foundation/ModelServices.h"
#include "track/Layout.h"
#include "trains/CarKinds.h"
#include "trains/CarMgrEx.h"
#include "trains/Train.h"
#include "trains/Trains.h"

// Registers a collection manager as the program's for a scope, with the
// default collection's name it settles; both are put back afterwards.
class ScopedCarMgr {
public:
    explicit ScopedCarMgr(CarMgrEx* mgr, const CString& defaultName = CString())
        : m_previous(GetCarMgr()), m_previousDefault(ActiveDefaultCollName)
    {
        SetCarMgr(mgr);
        ActiveDefaultCollName = defaultName;
    }
    ~ScopedCarMgr()
    {
        SetCarMgr(m_previous);
        ActiveDefaultCollName = m_previousDefault;
    }
    ScopedCarMgr(const ScopedCarMgr&) = delete;
    ScopedCarMgr& operator=(const ScopedCarMgr&) = delete;

private:
    CarMgrEx* m_previous;
    CString m_previousDefault;
};

// A default collection ("Fake", in a folder of its own) with types offered
// for some kinds, each with its own size and load; also records the current
// script and the car report changes it is handed.
class FakeCatalog : public ModelServices {
public:
    FakeCatalog() { EnsureImageHandlers(); }

    void Offer(int kind, const CString& aar, int len, const CString& load = "")
    {
        const std::string name = kind >= 0 ? GetCarKindName(kind).c_str() : "First";
        m_types += "<cartype name=\"" + name + "\" length=\"" + std::to_string(len) +
                   "\" width=\"120\" aar=\"" + aar.c_str() + "\" load=\"" + load.c_str() +
                   "\" fside=\"car.png\"/>\n";
        const std::filesystem::path folder = m_tmp.Path() / "Defaults" / "Fake";
        std::filesystem::create_directories(folder);
        wxImage picture(8, 4);
        picture.SetRGB(wxRect(0, 0, 8, 4), 255, 255, 255);
        picture.SetRGB(wxRect(1, 1, 6, 2), 40, 40, 90);
        picture.SaveFile(wxString::FromUTF8((folder / "car.png").string()), wxBITMAP_TYPE_PNG);
        m_tmp.Write("Defaults/Fake.xml",
                    "<carcollection name=\"Fake\" sorted=\"1\">\n" + m_types + "</carcollection>\n");
        // Registered afresh, unread, as the content library would.
        m_mgr.DeleteAllCollections();
        m_mgr.AddCollection(CarCollectionEx("Fake", (m_tmp.Path() / "Defaults/Fake.xml").string()));
    }
    CarMgrEx& Manager() { return m_mgr; }

    void SetCurrentScript(TScript* script) override
    {
        current = script;
        ++scriptCalls;
    }
    void OnCarReportChange(Car*, int kind) override { reportKinds.push_back(kind); }

    TScript* current = nullptr;
    int scriptCalls = 0;
    std::vector<int> reportKinds;

private:
    ScopedTempDir m_tmp{"catalog"};
    std::string m_types;
    CarMgrEx m_mgr;
    ScopedCarMgr m_scope{&m_mgr, "Fake"};
};

// A car of the kind numbered by hand, not taken from any set.
inline Car CarOfKindNumbered(int kind, int number)
{
    Car car = Car::CarOfKind(nullptr, kind);
    car.id = number;
    return car;
}

// A listed train of cars of those kinds, numbered by the collection.
inline Train* AddTrainOfKinds(Trains& trains, std::initializer_list<int> kinds)
{
    auto* train = new Train(&trains);
    for (int k : kinds)
        train->AddCar(Car::CarOfKind(train, k));
    trains.AddTrain(train);
    return train;
}

// Puts the kind table back after a test changed it.
struct KindTableGuard {
    ~KindTableGuard() { ResetCarKindDefaults(); }
};
