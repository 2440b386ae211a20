// An operations layout for the switchlist engine's benchmarks: 100
// industries, 10 classification yards and two staging yards on rows of
// straight pieces, an Industries row per industry, three train sequences
// and 1,000 cars in trains of ten standing at the industries, in the yards
// and in staging.
#pragma once

#include "BenchNetwork.h"
#include "foundation/StringHelpers.h"
#include "ops/AdvOpsMgr.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"

// Builds the layout on the first call and returns the same object afterwards, so changes made by
// one benchmark are seen by the next. The order matters: locations come from the piece labels, and
// the rows below refer to those labels by name.
inline Layout& BenchOpsLayout()
{
    static Layout* built = [] {
        UseBenchHome();
        auto* layout = new Layout;
        // 13 rows of 20 pieces of 1,500 units.
        BuildRowNetwork(*layout, RowNetwork{13, 20, 1500, 300});
        Tracks& t = layout->GetTracks();
        std::vector<int> placed; // the labelled pieces, in order
        // Counts tracks only. Pieces 0 to 199 become Ind 0 to 99, two pieces each; 200 to 239
        // become Yard 0 to 9, four each; 240 to 247 are West and East; the last 12 stay blank.
        int i = 0;
        for (CObj* obj : t.GetTrackList().Items()) {
            Track* track = AsTrack(obj);
            if (!track)
                continue;
            CString tag;
            if (i < 200)
                tag.Format("Ind %d", i / 2);
            else if (i < 240)
                tag.Format("Yard %d", (i - 200) / 4);
            else if (i < 248)
                tag = i < 244 ? "West" : "East";
            // Set even when empty, because BuildRowNetwork has put a Row label on every tenth
            // piece, and a leftover one would be classed as staging below.
            track->SetTag(tag);
            if (!tag.IsEmpty())
                placed.push_back(track->id);
            ++i;
        }
        TrackLocnMgr& locations = *layout->GetTrackLocnMgr();
        locations.SyncWithTrackLabels(*layout);
        for (TrackLocn& row : locations) {
            row.kind = StrStartsWith(row.label, "Ind", true)    ? TLK_INDUSTRY
                       : StrStartsWith(row.label, "Yard", true) ? TLK_CLASS_YARD
                                                                : TLK_STAGING;
            row.extraSpots = row.kind == TLK_INDUSTRY ? 1 : 0;
        }
        AdvOpsMgr& ops = *layout->GetAdvOpsMgr();
        SRDefMgr& industries = ops.GetSRDefMgr();
        for (int n = 0; n < 100; ++n) {
            auto& r = static_cast<SRDef&>(*industries.AddNewRow());
            r.id = n + 1;
            r.industry.Format("Ind %d", n);
            // For n = 12 this gives T, a shipper, paper and Yard 2; for n = 7 it gives XM, no
            // shipper, grain and Yard 7.
            r.aar = n % 3 ? "XM" : "T";
            r.shipper = n % 2 == 0;
            r.load = n % 2 ? "grain" : "paper";
            r.staging = n % 4 ? "West" : "~";
            r.viaIn.Format("Yard %d", n % 10);
            r.viaOut = r.viaIn;
        }
        industries.RebuildIdSet();
        TrainSeqMgr& seqs = ops.GetTrainSeqMgr();
        for (int n = 1; n <= 3; ++n) {
            auto& r = static_cast<TrainSeq&>(*seqs.AddNewRow());
            r.id = n;
            r.engine = "E" + IntToStr(n);
            r.trainName = "Job " + IntToStr(n);
            r.startAt = {"West"};
            r.endAt = {n == 2 ? "East" : "West"};
            r.visits = {"Yard " + IntToStr(n), "Ind " + IntToStr(n), "Ind " + IntToStr(n + 10)};
        }
        seqs.RebuildIdSet();
        int number = 0;
        for (int n = 0; n < 100; ++n) {
            auto* train = new Train(&layout->GetTrains());
            // Trains and cars share one counter, so no id occurs twice: the first train is 1 with
            // cars 2 to 11, the second is 12.
            train->id = ++number;
            TrkPos pos;
            // Steps of 7 through the 248 labelled pieces repeat none within 100 trains, as 7 and
            // 248 share no factor; n = 36 wraps to piece 4 (252 - 248).
            pos.TrkPosOnTrack(&t, placed[(n * 7) % placed.size()], 750, false);
            for (int c = 0; c < 10; ++c) {
                Car car;
                car.id = ++number;
                car.SetKind(c == 0 && n % 10 == 0 ? 0 : (c % 2 ? 8 : 9));
                car.SetLength(600 + (c * 37) % 200);
                car.SetWidth(40);
                train->AddCar(car).SetPosition(pos, true);
            }
            layout->GetTrains().AddTrain(train);
        }
        return layout;
    }();
    return *built;
}
