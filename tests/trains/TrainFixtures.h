// Trains of built-in kinds for the rolling stock tests, and a stand-in for
// the collection manager that knows a chosen set of default types.
#pragma once

#include <initializer_list>
#include <map>
#include <memory>

#include "common/TestHome.h"
#include "foundation/ModelServices.h"
#include "track/Layout.h"
#include "trains/CarKinds.h"
#include "trains/Train.h"
#include "trains/Trains.h"

// Default types for some kinds, each with its own size and load; records
// the current script it is handed.
class FakeCatalog : public ModelServices {
public:
    void Offer(int kind, const CString& aar, int len, const CString& load = "")
    {
        CarTypeFacts f;
        f.collName = "Default";
        f.collFile = "default.xml";
        f.typeName = kind >= 0 ? GetCarKindName(kind) : CString("First");
        f.typeIndex = static_cast<int>(m_types.size());
        f.aar = aar;
        f.len = len;
        f.wid = 120;
        f.load = load;
        m_types[kind] = f;
    }
    bool FindDefaultCarType(int kind, CarTypeFacts& out) override
    {
        auto it = m_types.find(kind);
        if (it == m_types.end())
            return false;
        out = it->second;
        return true;
    }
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
    std::map<int, CarTypeFacts> m_types;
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
