// Waybills and car orders: the car's own fields, where it stands and the
// engine's track sets choose the text.
#include "ops/WaybillText.h"

#include "foundation/StringMatrix.h"
#include "foundation/Tokenizer.h"
#include "ops/AOHelper.h"
#include "ops/AdvOpsMgr.h"
#include "track/Layout.h"
#include "trains/CartypeAar.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"

// Gathers what the texts need from the layout once, so that one object can serve many cars. It
// keeps a pointer to the layout's location manager and must not be used after that is gone; later
// changes to the engine's sets do not show here.
WaybillSources::WaybillSources(Layout& layout)
{
    locations = layout.GetTrackLocnMgr();
    // Without an operations manager the staging and yard sets stay empty and the industries hold
    // only "~", so few of the order texts can apply.
    if (AdvOpsMgr* ops = layout.GetAdvOpsMgr()) {
        const AOHelper& engine = ops->GetEngine();
        staging = engine.tStagingPlus;
        industries = engine.tInds;
        // The XO labels are treated as industries from here on, so a loaded car bound for one is
        // told to unload there.
        industries.insert(engine.tXO.begin(), engine.tXO.end());
        yards = engine.tYards;
    }
    // A car whose track label is "~" is thereby handled as if it stood at an industry, which gives
    // it an order while it is on its way.
    industries.insert("~");
    std::set<Car*> engines;
    layout.GetTrains().CollectCarsMatching(engines, "eng_plus");
    for (Car* car : engines)
        engineLabels.insert(car->GetLabelOrDefault());
}

namespace {

constexpr const char* kCrLf = "\r\n";

// Writes the text for one car: the constructor reads the car's fields, Build picks the wording. It
// holds references to the car and the sources, so both must outlive it.
class WaybillWriter {
public:
    WaybillWriter(Car& car, const WaybillSources& sources) : car(car), src(sources)
    {
        label = car.GetLabelOrDefault();
        L = TrackLabelOfCar(car);
        D = car.GetDest();
        note = car.GetNote();
        // SplitToken is given a copy, so that the whole note is still there for the tests in
        // Build.
        CString rest = note;
        SplitToken(N1, rest, ",");
        const CString props = car.GetPropStr();
        shipment = KeyValueListGet(props, "Shipment");
        loadAt = KeyValueListGet(props, "Loadat");
        // Case is ignored. A car with neither a track label nor a destination also counts as being
        // at its destination.
        atDest = D.CompareNoCase(L) == 0;
    }

    // The blocks run from general to special, and each Heading discards the text so far, so the
    // last one that applies wins. An engine standing in staging at its destination with an empty
    // note first gets "NOT IN SERVICE", which the movement order then replaces. Changing the order
    // of the blocks changes the result.
    CString Build()
    {
        if (car.IsLoaded())
            Loaded();
        else
            Empty();
        if (In(src.staging, L) && note.IsEmpty() && atDest) {
            Heading("NOT IN SERVICE");
            Line("Car is available for selection.");
        }
        if (src.engineLabels.count(label)) {
            Heading("CAR MOVEMENT ORDER");
            if (!atDest)
                Line("Action: Move car to " + Place(D) + ".");
            else
                Line("Non revenue earning car awaiting new Movement Order");
        }
        // The mark must be an entry of its own in the comma list: "A,]]" has it, "A]]" does not.
        if (CommaListToStrSet(note).count("]]")) {
            Heading("ROUTED CAR MOVEMENT ORDER");
            if (!atDest) {
                Line("Destination: " + Place(D));
            } else {
                Line("Action: Await orders to move car.");
                Line("Destination: " + Place(N1));
            }
        }
        return text;
    }

private:
    static bool In(const StrSet& set, const CString& label) { return set.count(label) != 0; }

    CString Locale(const CString& label) const
    {
        // Without a location manager the name is empty, and Place then shows just the label in its
        // brackets.
        return src.locations ? src.locations->GetLocationOfLabel(label) : CString();
    }
    // "<locale> [<label>]".
    CString Place(const CString& label) const { return Locale(label) + " [" + label + "]"; }

    void Line(const CString& line)
    {
        text += line;
        text += kCrLf;
    }
    // Starts the text afresh.
    void Heading(const char* title)
    {
        text = title;
        text += kCrLf;
        text += kCrLf;
        Line("Car:  " + AarClassText(car.GetTypeAarCode()) + " " + label);
        // For a car on "~" the destination's location name is shown, but the brackets still hold
        // "~", as in "On route to Mill [~]".
        const CString where = L.CompareNoCase("~") == 0 ? "On route to " + Locale(D) : Locale(L);
        Line("Location: " + where + " [" + L + "]");
    }
    void Order(const char* title, const char* close)
    {
        Heading(title);
        // The opening bracket is written here and the closing one comes from the caller, so each
        // closing text has to begin with "]".
        Line("Destination: " + Locale(D) + " [" + D + close);
    }
    void PickUpLine(const char* prefix)
    {
        // With no loading point in the car's properties the line is left out altogether, even if a
        // shipment is given.
        if (!loadAt.IsEmpty())
            Line(prefix + shipment + " at " + Locale(loadAt));
    }

    void Loaded()
    {
        Heading("WAYBILL");
        Line("Lading: " + car.GetLoadName());
        if (!atDest) {
            Line("Destination: " + Place(D));
            // This ends only the waybill part; Build still goes on to its later blocks.
            if (N1.IsEmpty())
                return;
            // The sets are tried in the order staging, industries, yards, so a label found in more
            // than one gets the wording of the first.
            if (In(src.staging, D)) {
                Line("For forwarding to Off Line destination.");
            } else if (In(src.industries, D)) {
                Line("For unloading.");
                Line("Forward empty car to " + Place(N1));
            } else if (In(src.yards, D)) {
                Line("For forwarding to " + Place(N1));
            }
        } else if (In(src.staging, L)) {
            Line("For forwarding to off line destination.");
        } else if (In(src.industries, L)) {
            Line("Unload at " + Place(D));
            Line("Return empty to: " + Place(N1));
        } else if (In(src.yards, L)) {
            Line("Await train to: " + Place(N1));
        }
    }

    void Empty()
    {
        const bool lStg = In(src.staging, L);
        const bool lInd = In(src.industries, L);
        const bool lYrd = In(src.yards, L);
        const bool dStg = In(src.staging, D);
        const bool dInd = In(src.industries, D);
        const bool dYrd = In(src.yards, D);
        // The first matching pair of places decides. A car on "~" bound for a yard matches as
        // coming from an industry, if "~" is in neither of the other sets, and gets the "CAR
        // MOVEMENT ORDER" below. Pairs not listed, such as yard to yard, write nothing, so the
        // text stays empty unless a later block of Build fills it.
        if (!atDest && lStg && dInd) {
            ForLoading("Lading: Pick up ");
        } else if (!atDest && lStg && dYrd) {
            Order("EMPTY CAR ORDER", "] for forwarding.");
            PickUpLine("Lading: Pick up ");
        } else if (!atDest && lInd && dStg) {
            Order("HOME ROUTE ORDER", "] for loading.");
        } else if (!atDest && lInd && dYrd) {
            Order("CAR MOVEMENT ORDER", "].");
        } else if (!atDest && lInd && dInd) {
            ForLoading("Lading: Pick up ");
        } else if (!atDest && lYrd && dInd) {
            Order("EMPTY CAR ORDER", "] for loading.");
            PickUpLine("Pick up ");
        } else if (!atDest && lYrd && dStg) {
            Order("HOME ROUTE ORDER", "] for loading.");
        } else if (atDest && lStg) {
            Heading("HOME ROUTE ORDER");
            Line("Status: For forwarding to off line destination.");
        } else if (atDest && lInd) {
            Heading("EMPTY CAR ORDER");
            if (!loadAt.IsEmpty()) {
                Line("Load car at " + Place(loadAt));
                Line("Lading: " + shipment);
            }
            Line("Forward loaded car to: " + Place(N1));
        } else if (atDest && lYrd && In(src.industries, N1)) {
            Heading("EMPTY CAR ORDER");
            Line("Status: Awaiting train to: " + Place(N1));
        } else if (atDest && lYrd && In(src.staging, N1)) {
            Heading("HOME ROUTE ORDER");
            Line("For forwarding to Off Line destination.");
        }
    }
    // An empty car sent to an industry for its load.
    void ForLoading(const char* pickUp)
    {
        // Order has to come first, since it starts the text afresh and would wipe out the lines
        // added below.
        Order("EMPTY CAR ORDER", "] for loading.");
        PickUpLine(pickUp);
        Line("Forward loaded car to " + Place(N1));
    }

    Car& car;
    const WaybillSources& src;
    CString label, L, D, note, N1, shipment, loadAt;
    bool atDest = false;
    CString text;
};

} // namespace

CString FormatWaybillText(Car& car, const WaybillSources& sources)
{
    return WaybillWriter(car, sources).Build();
}

CString FormatWaybillText(Car& car)
{
    Train* train = car.GetTrain();
    Trains* trains = train ? train->GetOwner() : nullptr;
    Layout* layout = trains ? trains->GetLayout() : nullptr;
    // A car that cannot be traced through its train to a layout gets an empty text.
    if (!layout)
        return CString();
    // This collects the sources, with a walk over the cars for engines, for a single text. For
    // many cars, build one WaybillSources and pass it to the other overload.
    return FormatWaybillText(car, WaybillSources(*layout));
}
