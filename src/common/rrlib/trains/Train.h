// A train: a layout object owned by the layout's Trains. Its cars are held
// by value, front first unless the train runs reversed.
#pragma once

#include <set>
#include <vector>

#include "track/RRObj.h"
#include "trains/Car.h"

class TScript;
class Trains;

enum : uint32_t {
    TRNF_EMPTIED = 0x10,     // left out of car collections and not written
    TRNF_LINK_TRAIN = 0x80000, // a copy on the other side of a layout link
};

class Train : public RRObj {
    VM_DECLARE_RUNTIME_CLASS(Train)
public:
    // An empty train belonging to that collection.
    explicit Train(Trains* owner) : m_owner(owner) { type = RRT_TRN; }
    // The cars are copied and point at the copy.
    Train(const Train& other);
    Train& operator=(const Train&) = delete;
    ~Train() override = default;

    CObj* Clone() override { return TrainCopy(*this); }
    void ExchangeXml(QXElement& elem, bool load) override;
    void ExchangeXmlCars(QXElement& trainElement, bool load);

    // A new train of the same owner with every field and car copied.
    static Train* TrainCopy(const Train& other);

    Trains* GetOwner() const { return m_owner; }
    void SetOwner(Trains* owner) { m_owner = owner; }

    std::vector<Car>& GetCars() { return m_cars; }
    const std::vector<Car>& GetCars() const { return m_cars; }
    int GetCarCount() const { return static_cast<int>(m_cars.size()); }
    // Null when the index is out of range.
    Car* GetCar(int index);
    const Car* GetCar(int index) const;
    // Appends a copy that belongs to this train; answers it.
    Car& AddCar(const Car& car);
    // 0, or the last car's index when the train runs reversed.
    int GetFrontCarIndex() const;
    // The other end of the train from the front car.
    int GetRearCarIndex() const;
    // Number of the first engine car; -1 when the train has none.
    int GetLeadEngineId() const;
    bool HasCarOnTrack(int trackNumber) const;
    void CollectCars(std::set<Car*>& out, bool loadableOnly);
    // 1 when every car has all the bits, 0 when none has them, -1 when mixed.
    int GetCarFlagState(uint32_t mask) const;
    // Direction of every car's position and the reversed flag.
    void Reverse();
    // --- linked layouts (TrainHandOff.cpp)
    // Re-spaces the cars one behind the other from the front car (or, with
    // fromRear, from the rear car) along the track; false when that car
    // stands on no track.
    bool ArrangeCars(bool fromRear);

    // The name kept in the cars' train names: the first car's that has one.
    CString GetName() const;
    void SetName(const CString& name);
    // The name, else "Train" and the number.
    CString GetDisplayName() const;
    // "Freight", "Passenger", "Mixed" or "Switcher"; empty while the car
    // types that decide it are not known.
    CString GetConsistKindText() const;

    // The train's script from its layout's script manager, or null.
    TScript* GetScript() const;
    // A script whose text is not empty.
    bool HasScript() const;

    bool IsReversed() const { return m_rev; }
    void SetReversed(bool on) { m_rev = on; }
    double GetSpeed() const { return m_speed; }
    void SetSpeed(double s) { m_speed = s; }
    double GetDesiredSpeed() const { return m_dspeed; }
    void SetDesiredSpeed(double s) { m_dspeed = s; }
    int GetSelectedCarIndex() const { return m_selCarNo; }
    void SetSelectedCarIndex(int i) { m_selCarNo = i; }
    int GetScriptNumber() const { return m_script; }
    void SetScriptNumber(int n) { m_script = n; }
    const CString& GetChuff() const { return m_chuff; }
    const CString& GetHornPath() const { return m_hornPath; }

private:
    Trains* m_owner = nullptr;
    std::vector<Car> m_cars;
    double m_dspeed = 0;
    double m_speed = 0;
    bool m_rev = false;
    int32_t m_hornType = 0;
    CString m_hornPath;
    CString m_chuff;
    CString m_propStr;
    int32_t m_selCarNo = -1;
    int32_t m_script = 0;
};

// Names the train generator gives, which are not kept as the train's own.
bool IsGeneratedTrainName(const CString& name);
// The data folder followed by "\Sounds".
CString GetSoundsFolder();
