// The trains of one layout, with the numbers in use by trains and by cars.
#pragma once

#include <set>
#include <vector>

#include "Geometry.h"
#include "foundation/IdSet.h"
#include "foundation/StringSets.h"
#include "track/RRObjList.h"
#include "track/TrkPos.h"
#include "trains/EndCarGrid.h"
#include "trains/TrainStep.h"

class Car;
class CObjList;
class wxDC;
class CStringMatrix;
class Layout;
class QXElement;
class Train;

// The tests Trains::CollectCars applies; a car passes every one switched on.
struct CarTests {
    bool engine = false;
    bool loadable = false;
    bool notExcluded = false; // excluded from operations (0x40000) clear
    bool spotted = false;
};

// Tallies of Trains::CountCars, in the order they are kept.
struct CarCounts {
    int32_t cars = 0;
    int32_t loadable = 0;
    int32_t excluded = 0;
    int32_t engines = 0;
    int32_t spotted = 0;
    int32_t unspotted = 0;
    int32_t passenger = 0;
};

// A car's or train's bounds meet the area being painted (touching counts;
// empty bounds meet nothing; no area is everything).
bool CarBoundsMeet(const CRect& bounds, const CRect* clip);

class Trains {
public:
    explicit Trains(Layout* owner) : m_owner(owner) {}
    Trains(const Trains&) = delete;
    Trains& operator=(const Trains&) = delete;
    virtual ~Trains() { Clear(); }

    Layout* GetLayout() const { return m_owner; }
    // --- copy features between layouts: CopyFrom takes the other's layout
    void SetLayout(Layout* owner) { m_owner = owner; }
    RRObjList& GetTrainList() { return m_trains; }
    const RRObjList& GetTrainList() const { return m_trains; }
    int GetCount() const { return m_trains.GetCount(); }
    Train* GetTrainAt(int index) const;
    Train* FindTrain(int number) const;
    // Spelled out so that a number never turns into a text on a non-const collection.
    Train* FindTrain(int number) { return static_cast<const Trains*>(this)->FindTrain(number); }
    IdSet& GetCarIds() { return m_carIds; }
    IdSet& GetTrainIds() { return m_trains.GetNumberSet(); }
    TrkPos& GetSavedPos() { return m_savedPos; }

    // Appends the train and makes this collection its owner; answers its
    // index (-1 for null).
    int AddTrain(Train* train);
    // Removes the train (and, with withLinkedTwin, a link train's twin in
    // its partner layout with the link record); the selection stays on the
    // same train number.
    void RemoveTrain(Train* train, bool destroy, bool withLinkedTwin);
    // Empties the train list and both number sets; nothing stays selected.
    void Clear();
    // Empties this collection and copies the other's trains and state.
    void CopyFrom(const Trains& other);

    int GetSelectedIndex() const { return m_selNo; }
    void SetSelectedIndex(int index) { m_selNo = index; }
    // Null when none is selected or the index is out of range.
    Train* GetSelectedTrain() const;

    // --- selection and whole trains (TrainsData.cpp)
    // Deselects the selected train unless it is the one asked for; with
    // select, selects the train at the index (any index is accepted) and
    // makes its script the current one.
    void SelectTrainByIndex(int index, bool select);
    void SelectTrain(const Train* train, bool select = true);
    // Selects the car and its train; null leaves the selected train without
    // a selected car.
    void SelectCar(Car* car);
    // Null when no train or no car of it is selected.
    Car* GetSelectedCar() const;
    // A new train, with a steam engine (else a diesel, else a car of no
    // kind) when asked for one; answers its index.
    int CreateTrain(bool withEngine, bool select);
    // Removes and deletes every train without cars, with its twins.
    void RemoveEmptyTrains();
    // Adds to the target list a copy of the selected train, or of its
    // selected car; 0 (and nothing added) when there is none.
    int CopySelectedTrain(CObjList& target, bool wholeTrain);
    void InvalidateEngineCaches();
    // The highest train or car number; 0 without trains.
    int GetMaxNumber() const;
    // Tells the layout's car reports of a change (CarReportChange).
    void ReportChange(int kind, CObj* object);
    // A batch step's many changes give one notice: while a hold lasts the
    // notices wait, and the end of the last hold sends the first one
    // (without its object, which may be gone by then).
    void HoldChangeReports() { ++m_reportHolds; }
    void ReleaseChangeReports();
    bool IsRedrawRequested() const { return m_redrawRequest; }
    // On: the next tick draws the trains again (and a resting heartbeat wakes).
    void SetRedrawRequest(bool on);
    bool AreMarksOn() const { return m_marksOn; }
    void SetMarksOn(bool on) { m_marksOn = on; }
    // Set after any change to the trains (the document's trains-changed
    // notice, a rewind); whoever shows the trains reads and clears it.
    bool AreTrainsChanged() const { return m_trainsChanged; }
    void SetTrainsChanged(bool on) { m_trainsChanged = on; }
    // --- end of selection and whole trains

    // --- queries (TrainQueries.cpp, TrainHitTest.cpp). Labels are taken
    // with their default made; names, labels and codes ignore case.
    // A text that is a whole number names a train number (a real number its
    // integer part), any other a train's display name; failing that, the
    // train of the car with that label or number. Null when none.
    Train* FindTrain(const CString& text);
    // The first live train with the name (display names with display);
    // its index into *index.
    Train* FindTrainByName(const CString& name, int* index = nullptr, bool display = false) const;
    bool HasTrainNamed(const CString& name) const;
    // The first train holding a car with the number; the car's index into carIndex.
    Train* FindTrainByCarId(int carNumber, int& carIndex) const;
    // The first car of a live train with the label, or (with numbersAllowed
    // and a number for text) with that number; null when none.
    Car* FindCarByLabel(const CString& label, bool numbersAllowed);

    // --- finding cars by number (TrainStatements.cpp)
    // The car with the number in a train not emptied; null when none.
    Car* FindCarById(int carNumber) const;
    // --- end of finding

    // The first train with a car on the track.
    Train* FindTrainOnTrack(int trackNumber) const;
    bool IsCarLabelUsed(const CString& label);
    // No car other than the given one (by number) has the label.
    bool IsCarLabelFree(const CString& label, const Car* car = nullptr);
    // Some car of a train not emptied comes from a collection of large
    // pictures (image size 2).
    bool AnyCarInLargeImageCollection() const;

    // Collectors walk the live trains unless said otherwise.
    // Cars that pass every test switched on.
    void CollectCars(std::set<Car*>& out, const CarTests& tests = {});
    void CollectEngines(std::set<Car*>& out);
    void CollectLoadableNonXoCars(std::set<Car*>& out);
    // Cars that the filter word takes (Car::MatchesFilter).
    void CollectCarsMatching(std::set<Car*>& out, const CString& filterWord);
    // Cars whose AAR code matches the pattern in the mode (TextMatchesByMode).
    void CollectCarsByAarCode(std::set<Car*>& out, const CString& pattern, int mode);
    void CollectCarsOnTracks(std::set<Car*>& out, const std::set<int32_t>& tracks);
    void CollectTrainsOnTracks(std::set<Train*>& out, const std::set<int32_t>& tracks);
    // Car numbers; with labelledOnly of the cars that show their label.
    void CollectCarIds(std::set<int32_t>& out, bool labelledOnly);
    // Of all trains, appended in order, duplicates kept.
    void CollectEngineLabels(std::vector<CString>& out);
    void CollectLoadableCarLabels(std::vector<CString>& out);
    // Every car of all trains with any bit of the mask, in order.
    std::vector<Car*> CollectFlaggedCars(uint32_t mask);
    // Replaces the list with the distinct collection names of all cars; true
    // when there is any.
    bool ListUsedCollections(std::vector<CString>& out) const;
    // Adds to the counters; the caller zeroes them.
    void CountCars(CarCounts& counts) const;

    // Bulk setters.
    // Sets or clears the mask's bits on every car of the live trains.
    void SetCarFlags(uint32_t mask, bool set);
    // Engines, tenders, cabooses and passenger cars are excluded from
    // operations, each destined for the label of its track.
    void FlagXoCars();

    // ID labels on car tops; scope 0 the selected car, 1 the selected
    // train, 2 all trains. The low byte is 1 when a label shows.
    int GetCarLabelState(int scope) const;
    void ShowCarLabels(int scope, bool show);
    // Unspotted cars show their label, spotted ones do not; true when any changed.
    bool ShowLabelsOnUnspottedCars();
    void DiscardLabelledTopImages() { DiscardTopImages(true); }

    // The train index at the point (-1 when none) and the car's index in it:
    // a coupling within tolerance (25 when 0 or less) first, then a car.
    int HitTest(const CPoint& pt, int tolerance, int& carIndex) const;
    // --- end of queries

    // --- drawing (TrainDraw.cpp)
    // The trains not emptied whose bounds meet the clip (all without one).
    void Draw(wxDC& dc, const CRect* clip);
    // --- end of drawing

    // --- car types (TrainsCarTypes.cpp)
    // Every car of every train finds its type again from its own reference,
    // else falls back to the default collection's type of its kind; the
    // problems go into errors. False when some car has neither.
    bool ResolveCarTypes(CStringMatrix* errors);
    // Cars whose type name is a type of the named collection take that
    // collection's name and the type's size; their link stays. Nothing
    // happens when the collection is not known.
    void MoveCarsToCollection(const CString& collName);
    // Every train's cars drop their cached top images; a redraw is asked for.
    void DiscardTopImages(bool labelledOnly);
    // --- end of car types

    bool IsCarIdUsed(int carNumber) const { return m_carIds.Contains(carNumber); }
    void MarkCarId(int carNumber, bool add);
    // The smallest free car number, marked as used.
    int NewCarId() { return m_carIds.NextFreeId(); }
    void RebuildCarIdSet();
    // A train whose number another listed train holds takes a free one.
    void EnsureUniqueTrainId(Train* train);
    // Duplicate train and car numbers take fresh numbers above the highest
    // of either; of trains sharing one the last keeps it, of cars the
    // first. True when any changed.
    bool FixDuplicateNumbers();

    // --- running (TrainStep.cpp, Collision.cpp, TrainPlacing.cpp)
    // One tick for every train: each train's script takes its step, then the
    // train moves. The event is the first of the tick (a coupling wins), a
    // crash or a link event of any train ends the walk; trainNumber names
    // the train of a link event. True when a train moved.
    bool Step(TrainStepEvent& event, StatementExecutor* executor, int& trainNumber);
    // Contact of the train's car with an end car of another train ahead of it.
    bool FindCollision(Train& train, int carIndex, Train*& other, int& otherIndex);
    // The other train's cars join the moving train; the other is emptied
    // and stays listed until PurgeDeadTrains.
    void Couple(Train& train, Train& other, int hitIndex);
    // Removes and deletes the emptied trains, keeping the selection.
    void PurgeDeadTrains();
    bool IsAnyTrainRunning() const;
    bool IsSelectedTrainRunning() const;
    void ApplySpeeds();
    void StopAll(bool immediate);
    // After a pause, so that the pause does not become one long jump.
    void RestartSpeedClocks();
    void ArrangeAllCars();
    // --- end of running

    // --- commands (TrainCommands.cpp)
    // Every train whose engines all face backwards has its car order
    // turned round (after a layout is opened).
    void NormalizeAllEngineFacing();
    // --- end of commands

    // Fills the element (named by the caller) with "selno", the saved
    // position and one child per train that has cars and was not emptied.
    // The collection is not changed.
    QXElement& WriteXml(QXElement& out, const CString& tag = "trains");
    // Appends the stored trains to the collection.
    void ReadXml(QXElement& elem);

private:
    Layout* m_owner = nullptr;
    RRObjList m_trains;
    IdSet m_carIds;
    int32_t m_selNo = -1;
    TrkPos m_savedPos;
    bool m_marksOn = true;
    bool m_trainsChanged = false;
    int m_reportHolds = 0;
    int m_heldReport = 0; // the first change held; 0 for none
    // --- running
    // The outlines of every train's end cars, kept while a tick runs so that
    // the contact scan reads one compact list.
    struct EndCar {
        CRect rect;
        Train* train = nullptr;
        int32_t index = 0;
    };
    void BuildEndCars();
    // After the train at the list index moved.
    void RefreshEndCars(int trainIndex, const Train& train);
    bool m_redrawRequest = false;
    bool m_endCarsValid = false;
    std::vector<EndCar> m_endCars;
    // Each listed train's first entry in m_endCars, -1 when it has none.
    std::vector<int32_t> m_endCarsOfTrain;
    EndCarGrid m_endCarGrid;
    std::vector<int> m_endCarCandidates; // reused by every scan
    // --- end of running
};

// One of the fourteen words that filter cars ("loaded", "XO", ...), ignoring
// case; the empty text is none.
bool IsCarFilterWord(const CString& text);
// Ignoring case, and false when either text is empty: mode 0 the first
// characters agree, 1 the texts are equal, 2 the pattern begins with the
// text, 3 the text begins with the pattern, 4 always; other modes never.
bool TextMatchesByMode(const CString& text, const CString& pattern, int mode);
// The AAR codes of the cars, each once whatever its case (the first form met).
void CollectAarCodes(StrSet& out, const std::set<Car*>& cars);
