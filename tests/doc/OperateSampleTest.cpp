// The shipped sample operated as a user works it: the first switchlist,
// the job train driven and its cars set out at their destinations, the
// next switchlist, the layout saved; the same random seed gives the same
// saved file, and the saved file reopened goes on as the layout did.
#include "DocTestFixture.h"
#include "SetOutCars.h"

#include "Services.h"
#include "app/AppPaneServices.h"
#include "common/WaitBound.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "foundation/StringMatrix.h"
#include "ops/AdvOpsMgr.h"
#include "ops/AwardFlag.h"
#include "panels/SchedCtrlBar.h"
#include "track/TrackFixtures.h"
#include "track/Tracks.h"
#include "trains/Car.h"
#include "trains/SpeedController.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace doctest {

namespace operate_sample_test {

using namespace setout;

enum : int {
    kFirstSwitchlistCommand = 33638,
    kNextSwitchlistCommand = 33047,
    kGoCommand = 32772,
    kStopCommand = 32773,
    kReverseCommand = 32774,
};

CString OpsOutput()
{
    SchedCtrlBar* schedule = GetFrameScheduleBar();
    return schedule ? schedule->GetOutput() : CString();
}

// No two cars of the layout overlap on a track: a refresh of the layout
// lines each train's cars up from its rear car, and a train whose cars are
// stored against their heading would be piled up at the end of its track.
::testing::AssertionResult CarsStandApart(Layout& layout)
{
    std::map<int, std::vector<Car*>> byTrack;
    Trains& trains = layout.GetTrains();
    for (int i = 0; i < trains.GetCount(); ++i)
        for (Car& car : trains.GetTrainAt(i)->GetCars())
            byTrack[car.GetTrackNumber()].push_back(&car);
    for (const auto& [track, cars] : byTrack)
        for (size_t a = 0; a < cars.size(); ++a)
            for (size_t b = a + 1; b < cars.size(); ++b) {
                const int apart = std::abs(cars[a]->GetPos().GetDistFromStart() -
                                           cars[b]->GetPos().GetDistFromStart());
                if (apart < (cars[a]->GetLength() + cars[b]->GetLength()) / 2)
                    return ::testing::AssertionFailure()
                           << cars[a]->GetLabel(false).c_str() << " and "
                           << cars[b]->GetLabel(false).c_str() << " overlap on track " << track;
            }
    return ::testing::AssertionSuccess();
}

class OperateSampleTest : public DocTest {
protected:
    // The program's tick in quarter seconds until done, at most the
    // seconds given on the program's clock; whether it got there.
    template <class Done>
    bool RunUntil(Done done, int seconds = uitest::kWaitMs / 1000)
    {
        for (int i = 0; i < seconds * 4 && !done(); ++i) {
            clock.Advance(250);
            GetKZMApp()->OnTick();
        }
        return done();
    }

    // A fresh copy of the sample in its own folder, operated through two
    // switchlists with the program's generator seeded; the saved file. The
    // cars of the first are set out by hand, or by completing the
    // switchlist (CCS) once the job has run. Saved and reopened first, the
    // copy must work the same.
    std::string OperateSample(const char* folder, uint32_t seed, bool byCompletion = false,
                              bool savedAndReopened = false, std::string* continued = nullptr)
    {
        const fs::path home = dir.Path() / folder;
        fs::create_directories(home);
        const fs::path p = home / "Sample.kzm";
        fs::copy_file(fs::path(VM_SOURCE_DIR) / "data/Layouts/Sample.kzm", p);
        if (savedAndReopened && !SaveAndClose(p))
            return {};
        SeedRand15(seed);
        CKZMDoc* doc = OpenStarted(p);
        if (!doc)
            return {};
        Layout& layout = doc->GetLayout();
        AdvOpsMgr& ops = *layout.GetAdvOpsMgr();
        const int outputBefore = OpsOutput().GetLength();

        RunCommand(*doc, kFirstSwitchlistCommand);
        Pump();
        const CString first = OpsOutput().Mid(outputBefore);
        EXPECT_GE(first.Find("Generating switchlist 1"), 0) << first.c_str();
        EXPECT_GE(first.Find("Switchlist 1 ready: "), 0) << first.c_str();
        const TrainSeq* current = ops.GetTrainSeqMgr().GetCurrentSeq();
        EXPECT_TRUE(current && current->id == 1 && current->engine == "VM 101");
        // The trains as the switchlist found them are kept for a rewind.
        EXPECT_TRUE(ops.HasSavedPlacement());

        // The job's train holds the inbound cars, each bound for an
        // industry the job serves.
        Trains& trains = layout.GetTrains();
        Train* job = trains.GetSelectedTrain();
        EXPECT_TRUE(job && job->GetLeadEngine() && job->GetLeadEngine()->GetLabel(false) == "VM 101");
        if (!job)
            return {};
        std::vector<Car*> inbound = UnspottedCars(layout);
        EXPECT_FALSE(inbound.empty());
        for (Car* car : inbound) {
            EXPECT_EQ(car->GetTrain(), job) << car->GetLabel(false).c_str();
            EXPECT_TRUE(car->GetDest() == "Siding" || car->GetDest() == "Yard 3")
                << car->GetDest().c_str();
            EXPECT_EQ(KeyValueListGet(car->GetPropStr(), "Route").Left(8), "Staging,");
        }
        const std::set<int> setOut = [&] {
            std::set<int> ids;
            for (Car* car : inbound)
                ids.insert(car->id);
            return ids;
        }();

        // The job backs along the staging track on the program's clock
        // and stops there.
        Car& engine = *job->GetLeadEngine();
        const int engineAt = engine.GetPos().GetDistFromStart();
        FrameCommand(kReverseCommand);
        FrameCommand(kGoCommand);
        EXPECT_TRUE(RunUntil([&] { return engine.GetPos().GetDistFromStart() < engineAt - 600; }, 120));
        FrameCommand(kStopCommand);
        EXPECT_TRUE(RunUntil([&] { return job->GetSpeed() == 0; }));
        EXPECT_EQ(engine.GetTrack()->tag, "Staging");

        if (byCompletion) {
            const int outputBeforeCcs = OpsOutput().GetLength();
            CString result;
            ops.GetEngine().RunCommand(result, "CCS", "", "", "");
            Pump();
            const CString done = OpsOutput().Mid(outputBeforeCcs);
            CString completed;
            completed.Format("Switchlist 1 completed -- %d cars delivered.",
                             static_cast<int>(setOut.size()));
            EXPECT_GE(done.Find("Completing switchlist 1:"), 0) << done.c_str();
            EXPECT_GE(done.Find(completed), 0) << done.c_str();
            EXPECT_GE(done.Find("Selecting engine VM 101"), 0) << done.c_str();
            EXPECT_FALSE(SuppressAwardDialog);
        }
        // Every car still to spot is cut out and set out where it goes.
        SetOutUnspottedCars(layout);
        if (::testing::Test::HasFatalFailure())
            return {};
        EXPECT_TRUE(UnspottedCars(layout).empty());
        ops.GetEngine().MarkCarsChanged();
        ops.GetEngine().UpdateCarStatus();
        EXPECT_TRUE(ops.GetEngine().cStilltospot.empty());

        // The next switchlist is the next job's: the switcher pulls the
        // cars set out at the industries, loaded where their waybill says
        // they are loaded.
        const int outputMiddle = OpsOutput().GetLength();
        RunCommand(*doc, kNextSwitchlistCommand);
        Pump();
        const CString second = OpsOutput().Mid(outputMiddle);
        EXPECT_GE(second.Find("Generating switchlist 2"), 0) << second.c_str();
        EXPECT_EQ(ops.GetEngine().nSwitchlistNo, 2);
        const TrainSeq* next = ops.GetTrainSeqMgr().GetCurrentSeq();
        EXPECT_TRUE(next && next->id == 2 && next->engine == "VM 51");
        int pulled = 0;
        for (int id : setOut) {
            Car* car = trains.FindCarById(id);
            EXPECT_NE(car, nullptr);
            if (!car || car->IsSpotted())
                continue;
            ++pulled;
            const CString props = car->GetPropStr();
            const CString at = car->GetTrack()->tag;
            const bool loadedHere = KeyValueListGet(props, "LoadAt").CompareNoCase(at) == 0;
            EXPECT_EQ(car->IsLoaded(), loadedHere) << car->GetLabel(false).c_str() << " " << props.c_str();
            if (loadedHere)
                EXPECT_EQ(car->GetLoadName(), KeyValueListGet(props, "Shipment"));
        }
        EXPECT_GT(pulled, 0) << second.c_str();

        EXPECT_TRUE(CarsStandApart(layout));
        EXPECT_TRUE(doc->WriteDocumentFile(p.string().c_str()));
        const std::string saved = ReadAll(p);
        EXPECT_NE(saved.find("switchlistno=\"2\""), std::string::npos);
        if (continued)
            *continued = NextSwitchlistState(*doc, home / "Continued.kzm", seed + 1);
        CloseUnsaved(*doc);
        return saved;
    }

    CKZMDoc* OpenStarted(const fs::path& p)
    {
        CKZMDoc* doc = Open(p);
        EXPECT_NE(doc, nullptr);
        if (doc && !doc->IsStarted())
            doc->DeferredStart();
        Pump();
        return doc;
    }

    void CloseUnsaved(CKZMDoc& doc)
    {
        doc.Modify(false);
        Manager().CloseDocuments(true);
        Pump();
    }

    // The next switchlist generated with the generator seeded: its lines,
    // then each car's place, waybill and load, then the saved operations
    // data.
    std::string NextSwitchlistState(CKZMDoc& doc, const fs::path& to, uint32_t seed)
    {
        Layout& layout = doc.GetLayout();
        SeedRand15(seed);
        const int before = layout.GetAdvOpsMgr()->GetEngine().nSwitchlistNo;
        const int outputBefore = OpsOutput().GetLength();
        RunCommand(doc, kNextSwitchlistCommand);
        Pump();
        EXPECT_EQ(layout.GetAdvOpsMgr()->GetEngine().nSwitchlistNo, before + 1);
        std::string state = OpsOutput().Mid(outputBefore).str();
        Trains& trains = layout.GetTrains();
        for (int i = 0; i < trains.GetCount(); ++i)
            for (Car& car : trains.GetTrainAt(i)->GetCars())
                state += "\n" + (car.GetLabel(false) + " " + IntToStr(car.GetTrackNumber()) + " " +
                                 car.GetDest() + "|" + car.GetNote() + "|" + car.GetPropStr() +
                                 "|" + car.GetLoadName() + (car.IsLoaded() ? " loaded" : ""))
                                    .str();
        EXPECT_TRUE(doc.WriteDocumentFile(to.string().c_str()));
        return state + "\n" + OpsSection(ReadAll(to));
    }

    static std::string OpsSection(const std::string& file)
    {
        const size_t from = file.find("<advops");
        const size_t to = file.find("</advops>");
        EXPECT_NE(from, std::string::npos);
        return from == std::string::npos || to == std::string::npos ? std::string()
                                                                     : file.substr(from, to - from);
    }

    // The saved layout reopened: its operations data saves the same, and
    // its next switchlist is the one generated before it was saved.
    std::string ReopenAndContinue(const std::string& saved, const char* folder, uint32_t seed)
    {
        const fs::path home = dir.Path() / folder;
        fs::create_directories(home);
        const fs::path p = home / "Sample.kzm";
        {
            std::ofstream out(p, std::ios::binary);
            out << saved;
        }
        CKZMDoc* doc = OpenStarted(p);
        if (!doc)
            return {};
        const fs::path resaved = home / "Resaved.kzm";
        EXPECT_TRUE(doc->WriteDocumentFile(resaved.string().c_str()));
        EXPECT_EQ(OpsSection(ReadAll(resaved)), OpsSection(saved)) << "saved again unchanged";
        const std::string continued = NextSwitchlistState(*doc, home / "Continued.kzm", seed);
        CloseUnsaved(*doc);
        return continued;
    }

    // The layout opened, started and saved over itself by the program.
    bool SaveAndClose(const fs::path& p)
    {
        CKZMDoc* doc = OpenStarted(p);
        if (!doc)
            return false;
        const bool written = doc->WriteDocumentFile(p.string().c_str());
        EXPECT_TRUE(written);
        CloseUnsaved(*doc);
        return written;
    }

    ManualTrainClock clock;
    ScopedTrainClock clockScope{clock};
    SettingGuard accel{SettingNo::AccelFactor};
    ScopedHandTick handTick;
};

TEST_F(OperateSampleTest, TwoSwitchlistsWorkedOnTheSampleSaveTheSameFileForTheSameSeed)
{
    const std::string first = OperateSample("first", 4545);
    ASSERT_FALSE(first.empty());
    const std::string again = OperateSample("again", 4545);
    EXPECT_EQ(first, again);
}

TEST_F(OperateSampleTest, CompletingTheFirstSwitchlistSetsOutItsCarsTheSameForTheSameSeed)
{
    std::string continued;
    const std::string first = OperateSample("ccs", 4545, true, false, &continued);
    ASSERT_FALSE(first.empty());
    const std::string again = OperateSample("ccs-again", 4545, true);
    EXPECT_EQ(first, again);
    EXPECT_EQ(ReopenAndContinue(first, "ccs-continued", 4546), continued);
    const std::string reopened = OperateSample("ccs-reopened", 4545, true, true);
    EXPECT_EQ(first, reopened) << "saved and reopened before the first switchlist";
}

} // namespace operate_sample_test

} // namespace doctest
