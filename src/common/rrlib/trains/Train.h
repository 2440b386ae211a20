// A train: a layout object owned by the layout's Trains. Its cars are held
// by value, front first unless the train runs reversed.
#pragma once

#include <set>
#include <vector>

#include "track/RRObj.h"
#include "trains/Car.h"
#include "trains/SpeedController.h"
#include "trains/TrainStep.h"

class TScript;
struct ScrStatement;
class Tracks;
class Track;
class Trains;
class CStringMatrix;

// The sound settings of a train that was coupled, by its lead engine, so
// that each part gets its own back when the train is cut again.
struct EngineSoundRecord {
    int32_t hornType = 0;
    CString hornPath;
    CString chuff;
    int32_t engineId = -1; // the lead engine's car number; -1 when none
};

// Where a cut would fall: the train and the two cars either side of it.
struct UncouplePair {
    int32_t train = 0;
    int32_t carA = 0; // the car before the cut
    int32_t carB = 0; // the car after it
};

enum : uint32_t {
    TRNF_MOVED = 0x4,          // took part in the last tick
    TRNF_EMPTIED = 0x10,       // left out of car collections and not written
    TRNF_LINK_TRAIN = 0x80000, // a copy on the other side of a layout link
};

class Train : public RRObj {
    VM_DECLARE_RUNTIME_CLASS(Train)
public:
    // An empty train of that collection, not yet in its list; its number is
    // reserved at once in the collection's train numbers (0 while frozen).
    explicit Train(Trains* owner);
    // Same owner, no number of its own taken; then operator=.
    Train(const Train& other);
    // The consist and settings of the other train; the cars are copied and
    // point at this train. The speed controller and run state stay.
    Train& operator=(const Train& other);
    ~Train() override = default;

    CObj* Clone() override;
    void CopyFrom(const CObj* other) override;
    // Deselects every car as well.
    void Deselect() override;
    // This is the owner's selected train.
    bool IsSelected() const override;
    // The union of the cars' bounds; empty without cars.
    void GetBounds(CRect& bounds) const override;
    void ExchangeXml(QXElement& elem, bool load) override;
    void ExchangeXmlCars(QXElement& trainElement, bool load);

    // A new train of the same owner with every field and car copied.
    static Train* TrainCopy(const Train& other);

    Trains* GetOwner() const { return m_owner; }
    void SetOwner(Trains* owner) { m_owner = owner; }
    // The owner's layout's tracks; null without.
    Tracks* GetTracks() const;

    std::vector<Car>& GetCars() { return m_cars; }
    const std::vector<Car>& GetCars() const { return m_cars; }
    int GetCarCount() const { return static_cast<int>(m_cars.size()); }
    bool IsEmpty() const { return m_cars.empty(); }
    // Null when the index is out of range.
    Car* GetCar(int index);
    const Car* GetCar(int index) const;
    // Appends a copy that belongs to this train; answers it.
    Car& AddCar(const Car& car);
    // 0, or the last car's index when the train runs reversed; -1 for a
    // reversed train without cars.
    int GetFrontCarIndex() const;
    // The last car's index (-1 without cars), or 0 when reversed.
    int GetRearCarIndex() const;
    bool HasCarOnTrack(int trackNumber) const;
    void CollectCars(std::set<Car*>& out, bool loadableOnly);
    // 1 when every car has all the bits, 0 when none has them, -1 when mixed.
    int GetCarFlagState(uint32_t mask) const;
    // Direction of every car's position and the reversed flag.
    void Reverse();
    // Re-spaces the cars one behind the other from the front car (or, with
    // fromRear, from the rear car) along the track; false when that car
    // stands on no track.
    bool ArrangeCars(bool fromRear);

    // --- running (TrainStep.cpp, SpeedController.cpp, Collision.cpp, TrainPlacing.cpp)
    // One tick's move: by the speed controller, or by exactly forcedDistance
    // when that is not 0 (a drag). True when the train took part in the tick.
    bool Step(TrainStepEvent& event, int forcedDistance, bool allowCrash);
    // The controller's distance for this tick; tells the script and the car
    // reports when the train has just come to rest.
    int StepSpeed();
    // Hands the set speed to the controller, cut to what the train may run.
    void ApplySpeed();
    // Keeps the set speed for Resume; immediate stops dead, else it brakes.
    void Stop(bool immediate);
    void Resume();
    // Flagged a link train, or a car is crossing a layout link.
    bool IsLinkTrain() const;
    Mover& GetMover() { return m_mover; }
    const Mover& GetMover() const { return m_mover; }
    StationTracker& GetStationTracker() { return m_stationTracker; }
    int GetDistanceRun() const { return m_distanceRun; }
    // The cars' outlines before the last step that moved the train.
    const CRect& GetPrevBounds() const { return m_prevBounds; }
    // The union of the cars' outlines.
    CRect GetCarsBounds() const;
    double GetResumeSpeed() const { return m_resumeSpeed; }
    // Calendar seconds of the last stop of a running train; 0 when none.
    int64_t GetStopTime() const { return m_stopTime; }
    // The neighbour toward the front; null for the front car.
    Car* GetCarAhead(const Car& car);
    // The front car against the end cars of the other trains: true when
    // they are to couple; collided tells of any contact.
    bool TestCollision(Train*& other, int& hitIndex, bool& collided, bool forced);
    // Takes copies of the other train's cars in front of this one's front car.
    void AppendCarsFrom(Train& other, int hitIndex);
    void Crash(int severity);
    // Reverses the car order when every engine faces backwards.
    void NormalizeEngineFacing();
    // The same physical car stays in front.
    void ReverseCarOrder();
    // Car lengths plus the gap after every car but the last.
    int GetLength() const;
    // Whether the train fits around the position, which moves to where the
    // front car's centre goes.
    bool FitsAt(TrkPos& pos) const;
    bool CanAddCarAtFront(const Car& car);
    // A copy at the end, or at the index; answers the copy's index.
    int AppendCar(const Car& car);
    int InsertCarAt(const Car& car, int index);
    // Inserts a copy at the uncouple marker, pushing the front part ahead
    // to make room, and re-spaces the cars. With fitTest a train that has
    // no room at its front is reversed first, and refused (-1, nothing
    // changed) when it has none at either end. An engine-less train keeps
    // its name. Answers the new car's index.
    int InsertCar(const Car& car, bool select, bool fitTest, bool notify);
    // Takes the car out, freeing its number; the cars behind it stay where
    // they stand. The selection and the uncouple marker follow the cars
    // that move up; a name the cars carry with their count stays. False
    // for an index out of range.
    bool RemoveCar(int index);
    // A car of the built-in kind from the default collection, inserted with
    // the fit test and the car report; -1 when there is no such type or no
    // room for it.
    int AddDefaultCar(int kind, bool select);
    // Moves cars k and after into a new train of the same owner, appended
    // to its list; null, with nothing changed, when either part would be
    // left without cars.
    Train* SplitOff(int k);
    EngineSoundRecord CaptureEngineSounds() const;
    // The sound settings of this train and the other, as they couple.
    void KeepEngineSounds(const Train& other);
    const std::vector<EngineSoundRecord>& GetEngineSounds() const { return m_engineSounds; }
    // --- end of running

    // --- drawing (TrainDraw.cpp)
    // Every car whose bounds meet the clip rectangle (every car without one).
    void Draw(wxDC& dc) override { Draw(dc, nullptr); }
    void Draw(wxDC& dc, const CRect* clip);
    // --- end of drawing

    // --- car types (TrainsCarTypes.cpp)
    // Every car finds its type again, else takes the default collection's
    // type of its kind; the problems are not kept. False when some car has
    // neither.
    bool ResolveCarTypes(CStringMatrix* errors = nullptr);
    // Drops the cars' cached top images (with labelledOnly, of the cars
    // that show their label).
    void DiscardTopImages(bool labelledOnly);
    // --- end of car types

    // --- commands (TrainCommands.cpp)
    // Cuts the train before car k: the rear part becomes a new train of the
    // same owner. Nothing happens for a train of one car or a cut that
    // would leave either part without cars. With separate the parts are
    // moved "Uncouple Gap" apart.
    void Uncouple(int k, bool separate);
    // Cuts between the two cars; 0 when it cut, else the index of car B
    // (-1 when B is not in the train).
    int UncoupleBetweenCars(const UncouplePair& pair);
    // The cars either side of cut k (-1: the uncouple marker); false when
    // there is no such cut.
    bool GetUncouplePair(UncouplePair& out, int k) const;
    bool CanUncoupleSelected(UncouplePair& out) const { return GetUncouplePair(out, -1); }
    // The UNCOUPLE statement without arguments: cuts at the selected car.
    void UncoupleAtSelection();
    // Turns the train round where it stands: the rear car takes the front
    // car's place heading the other way and the others line up behind it.
    void Flip();
    // The HORN statement: sounds the horn for the milliseconds of the
    // argument (3000 when 0 or less), replacing a horn still sounding.
    bool HornTimer(const CString& argument);
    // Stands, and stopped less than setting "IdleTimeSecs" ago.
    bool IsRecentlyStopped() const;
    // Keeps the end cars' positions and the controller for RestoreRunState.
    void SaveRunState();
    // Puts them back when kept; the kept state is forgotten either way.
    void RestoreRunState();
    bool HasSavedRunState() const { return m_savedValid; }
    // Takes the record's horn, horn file and locomotive sound.
    void ApplyEngineSounds(const EngineSoundRecord& record);
    // --- end of commands

    // --- consist data (TrainData.cpp)
    // Destroys the cars; the uncouple marker goes to 0.
    void ClearCars();
    // Whether a car is an engine, cached until the consist changes; the
    // index of the first engine goes to *engineIndex when asked.
    bool HasEngine(int* engineIndex = nullptr) const;
    void InvalidateEngineCache() { m_engineCache = -1; }
    // The front car's number when it is an engine, else the first engine's;
    // -1 when the train has none.
    int GetLeadEngineId() const;
    Car* GetLeadEngine();
    // "Steam", "Diesel" or "Electric" from the first engine into the
    // locomotive sound kind; another engine leaves it alone.
    void DeriveLocoKind();
    // The sound kind; derived first when asked and empty.
    CString GetLocoKind(bool derive);

    // Selection is by index: -1 deselects every car.
    void SetSelectedCar(int index, bool select);
    void DeselectAllCars();
    // Null when none is selected.
    Car* GetSelectedCar();
    // -1 when no car has the number.
    int FindCarIndexById(int carNumber) const;
    int GetUncoupleMarker() const { return m_uncoupleMarker; }
    void SetUncoupleMarker(int gap) { m_uncoupleMarker = gap; }
    // Keeps the uncouple marker within the cars and next to the selected
    // car; -1 without a selected car, else the marker (n + 1 when it
    // already stood next to car n).
    int SyncCarMarker();

    // The name lives on the cars: the first engine's train name that is not
    // empty and does not begin with "__"; without one, the "$count_name"
    // text that every car carries, while the count matches. *fromEngine
    // tells which rule gave it.
    CString GetName(bool* fromEngine = nullptr) const;
    // With an engine, onto the first engine only; else "$count_name" onto
    // every car.
    void SetName(const CString& name);
    // "Train" and the number.
    CString MakeDefaultName() const;
    // The name, else the default name.
    CString GetDisplayName() const;
    // 1 freight, 2 passenger, 3 mixed, 4 switcher, 0 nothing to say, or the
    // complement of the built-in kind that every counted car shares.
    int ClassifyConsist() const;
    // The consist kind's name, plural from two cars on.
    CString GetConsistKindText() const;
    // --- end of consist data

    // --- queries (TrainQueries.cpp, TrainHitTest.cpp)
    // A car has the number; *index follows the walk and ends on the car found.
    bool ContainsCarId(int carNumber, int* index = nullptr) const;
    bool HasLoadableCar() const;
    // The first car whose type's name is the text (ignoring case); -1 when none.
    int FindCarIndexByTypeName(const CString& typeName) const;
    // The run of neighbouring cars around the car that share its destination,
    // in car order and the car included; out is emptied first.
    void FindDestinationBlock(const Car& car, std::vector<Car*>& out);
    // Sets the mask's bits on every car, or clears them.
    void SetCarFlags(uint32_t mask, bool set);
    // Every loadable car is loaded or emptied, keeping its load's name.
    void SetAllLoaded(bool loaded);
    // A car of the type at the index, inserted as InsertCar does; -1, with
    // nothing inserted, when the collection gives no such type.
    int AddNewCar(CarCollectionEx* coll, int typeIndex, bool select, bool fitTest, bool notify);
    // 1 when some car shows its label on its top, with that car's flag bits
    // 30 and 31 in bits 8 and 9; else 0.
    int GetCarLabelState() const;
    // Every car shows its label on its top, or none does.
    void ShowCarLabels(bool show);
    // The first car that the point hits exactly; -1 when none.
    int FindCarAt(const CPoint& pt, int minSize) const;
    // The centre of where the two cars' ends meet; (0,0) when they do not.
    CPoint GetCouplingPoint(int first, int second) const;
    // The point lies on a coupling of the train (within tolerance of it);
    // the pair names the train and the two cars.
    bool HitTestCoupling(const CPoint& pt, UncouplePair& out, int tolerance) const;
    // --- end of queries

    // --- script statements and the recorder (TrainStatements.cpp)
    // Carries out a statement whose command concerns trains (FORWARD,
    // REVERSE, SPEED, STOP, UNCOUPLE, LOAD, UNLOAD, HORN; THROW, AUTOPAUSE,
    // SET and ECHO do nothing here); false for any other command.
    bool RunScriptStatement(const ScrStatement& statement);
    // LOAD and UNLOAD; false, with "LOAD command invalid" reported, when the
    // arguments do not parse.
    bool RunLoadStatement(const ScrStatement& statement);
    // Blank: at the selected car; a number: before that car (held to the
    // cars); else between the cars one or two labels name. False when the
    // labels name no cut.
    bool RunUncoupleStatement(const CString& argument);
    // The cut index that car label X, or X and Y, names; -1 when no car has
    // label X.
    int FindUncoupleIndex(const CString& text) const;
    // With everyCar, the cars that can take the car's load; otherwise the
    // car and its unbroken run of neighbours of an equivalent type.
    void FindEquivalentCars(Car& car, std::vector<Car*>& out, bool everyCar);
    // Hands a user action (RecorderActionType) with the front car's position
    // to the script recorder while it records.
    void NotifyRecorder(int type, int value = 0, double realValue = 0);
    // --- end of script statements

    // The train's script from its layout's script manager, or null.
    TScript* GetScript() const;
    // A script whose text is not empty.
    bool HasScript() const;

    bool IsReversed() const { return m_rev; }

    // The piece kept for the cars that follow the lead car within one step;
    // null outside that walk.
    CarStepSpan* GetStepSpan() { return m_stepSpanOpen ? &m_stepSpan : nullptr; }
    // A car left the quick path: what it crossed may have moved a junction.
    void ForgetStepSpan()
    {
        m_stepSpan.track = nullptr;
        m_stepSpan.quick = false;
    }
    void SetReversed(bool on) { m_rev = on; }
    // The running speed, which the controller keeps.
    double GetSpeed() const { return m_mover.GetCurrentSpeed(); }
    void SetSpeed(double s) { m_mover.SetCurrentSpeed(s); }
    double GetDesiredSpeed() const { return m_dspeed; }
    void SetDesiredSpeed(double s) { m_dspeed = s; }
    int GetSelectedCarIndex() const { return m_selCarNo; }
    void SetSelectedCarIndex(int i) { m_selCarNo = i; }
    int GetScriptNumber() const { return m_script; }
    void SetScriptNumber(int n) { m_script = n; }
    const CString& GetChuff() const { return m_chuff; }
    void SetChuff(const CString& c) { m_chuff = c; }
    const CString& GetHornPath() const { return m_hornPath; }
    void SetHornPath(const CString& p) { m_hornPath = p; }
    int GetHornType() const { return m_hornType; }
    void SetHornType(int t) { m_hornType = t; }
    const CString& GetPropStr() const { return m_propStr; }
    void SetPropStr(const CString& p) { m_propStr = p; }

private:
    Trains* m_owner = nullptr;
    std::vector<Car> m_cars;
    double m_dspeed = 0;
    bool m_rev = false;
    int32_t m_hornType = 0;
    CString m_hornPath;
    CString m_chuff;
    CString m_propStr;
    int32_t m_selCarNo = -1;
    int32_t m_script = 0;
    // --- consist data
    int32_t m_uncoupleMarker = 0;       // gap 0..car count where uncoupling cuts
    mutable int32_t m_engineCache = -1; // -1 unknown, 0 no engine, 1 engine
    // --- running
    Mover m_mover;
    StationTracker m_stationTracker;
    CRect m_prevBounds;
    int32_t m_distanceRun = 0;
    double m_resumeSpeed = 0;
    int64_t m_stopTime = 0;
    std::vector<EngineSoundRecord> m_engineSounds;
    // --- commands: the run state kept for undo; not copied with the train
    bool m_savedValid = false;
    TrkPos m_savedFront;
    TrkPos m_savedRear;
    Mover m_savedMover;
    // Not copied with the train.
    CarStepSpan m_stepSpan;
    bool m_stepSpanOpen = false;
    // --- end of running
};

// The consist kind's name: "Freight", "Passenger", "Mixed", "Switcher" for
// 1..4; the built-in kind's name (with "s" when plural) for a complement;
// empty for 0 and above 4.
CString GetConsistKindName(int code, bool plural);

// Names that begin with a car kind or consist kind name: generated, not kept
// as the train's own.
bool IsGeneratedTrainName(const CString& name);
// The data folder followed by "\Sounds".
CString GetSoundsFolder();
