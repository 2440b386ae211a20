// The switchlist tests' small layouts: labelled tracks of 7,000 units with
// their Locations rows, Industries and Sequence rows, cars standing on the
// tracks, and the operations output kept line by line.
#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/ScopedSetting.h"
#include "foundation/ModelServices.h"
#include "ops/AwardFlag.h"
#include "opsmodel/OpsModelFixtures.h"
#include "trains/CarKinds.h"

namespace opsmodel {

// The operations output, the main window commands sent, and how many lines
// came while the award dialog was held back.
struct OpsLines : ModelServices {
    void SendOpsText(const CString& text) override
    {
        lines.push_back(text);
        quietLines += SuppressAwardDialog ? 1 : 0;
    }
    void SendMainCommand(int commandId) override { commands.push_back(commandId); }
    void OnLayoutChange(int /*kind*/, CObj* /*object*/) override { ++layoutChanges; }
    bool Has(const CString& text) const
    {
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    }
    std::vector<CString> lines;
    std::vector<int> commands;
    size_t quietLines = 0;
    int layoutChanges = 0;
};

// A draw source that counts up, so that runs repeat exactly.
inline Rand15Source CountingSource(int step = 7919)
{
    auto next = std::make_shared<int>(0);
    return [next, step] { return (*next += step) % (RAND15_MAX + 1); };
}

inline Rand15Source FixedSource(int value)
{
    return [value] { return value; };
}

// Ten 700-unit cars fit on each track.
struct SwLayout {
    SwLayout() { engine().SetRandomSource(CountingSource()); }

    int Place(const char* label, int kind, int vacantSpots = 0, int length = 7000)
    {
        const int track = AddLabelledTrack(layout, label, length, rows++);
        AddLocation(layout, label, kind, vacantSpots);
        tracks[label] = track;
        return track;
    }
    SRDef& Industry(const char* industry, const char* aar, bool shipper, const char* load,
                    const char* staging, const char* viaIn, const char* viaOut)
    {
        return AddIndustry(layout, industry, aar, shipper, load, staging, viaIn, viaOut);
    }
    TrainSeq& Sequence(int id, const char* engineLabel, const char* start, const char* visits,
                       const char* finish, int carsToPull = 0)
    {
        return AddSequence(layout, id, engineLabel, start, visits, finish, carsToPull);
    }
    // A car on the track of the label, with its own label and note.
    Car& AddCar(const char* at, const char* label, const char* aar = "XM",
                const char* note = "", const char* dest = nullptr, int kind = CARKIND_BOXCAR)
    {
        Train* train = AddCarsOnTrack(layout, tracks.at(at), {{kind, 700}});
        Car& car = *train->GetCar(0);
        if (aar)
            car.SetAarOverride(aar);
        car.SetLabel(label);
        car.SetNote(note);
        car.SetDest(dest ? dest : at);
        return car;
    }
    // The first job's layout: staging West, the Mill served from it by way
    // of YardA, engine E1 and one car C standing in West. The numbers of
    // the engine and the car.
    std::pair<int32_t, int32_t> PlaceFirstJob()
    {
        Place("West", TLK_STAGING);
        Place("Mill", TLK_INDUSTRY, 0);
        Place("YardA", TLK_CLASS_YARD);
        Industry("Mill", "XM", false, "grain", "West", "~", "YardA");
        Sequence(1, "E1", "West", "Mill,YardA", "West");
        const int32_t loco = AddCar("West", "E1", nullptr, "", nullptr, CARKIND_DIESEL).id;
        return {loco, AddCar("West", "C", "XMI").id};
    }
    Car& Get(const char* label) { return *layout.GetTrains().FindCarByLabel(label, false); }
    AOHelper& engine() { return layout.GetAdvOpsMgr()->GetEngine(); }

    OpsLines out;
    ScopedModelServices scoped{out};
    ScopedTestHome home;
    ScopedSetting dev{SettingNo::AdvOpsDevMode, "1"};
    ScopedSetting stdLength{SettingNo::StdCarLen, "700"};
    Layout layout;
    std::map<std::string, int> tracks;
    int rows = 0;
};

} // namespace opsmodel
