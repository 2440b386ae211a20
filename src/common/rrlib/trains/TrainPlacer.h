// Puts a whole train on the track: the front car at a position, the other
// cars one behind the other by their lengths and gaps.
#pragma once

class CObjList;
class Train;
class TrkPos;

class TrainPlacer {
public:
    enum Result : int {
        Placed = 0,
        Refused = 1, // the track around the position is too short
        ArrangeFailed = 4,
    };

    explicit TrainPlacer(Train& train) : m_train(train) {}

    // True on success; otherwise GetResult says why.
    bool PlaceAt(const TrkPos& pos);
    // Re-spaces the cars from the front car, or from the rear car; false
    // when the reference car's track does not exist.
    bool ArrangeCars(bool fromFront);
    Result GetResult() const { return m_result; }

    // Centre to centre along the track of neighbours a (nearer the
    // reference car) and b.
    static int Spacing(const class Car& a, const class Car& b);

private:
    Train& m_train;
    Result m_result = Placed;
};

// Dropping the first train of the list at the position: true when the list
// holds no train or that train fits there.
bool CanPlaceSelectedTrain(const CObjList& objects, const TrkPos& pos);
// Pasting the list's first car onto the train: true without a train or a
// car, else whether the train has room for it at its front.
bool CanPasteTrain(const CObjList& objects, Train* train);
