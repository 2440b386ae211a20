#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>

#include "foundation/QXElement.h"
#include "foundation/StringHelpers.h"
#include "track/TrackFixtures.h"
#include "script/JxnActionList.h"
#include "script/TScriptMgr.h"
#include "track/TrkPos.h"
#include "trains/Train.h"
#include "trains/Trains.h"

#include "common/TempDir.h"

namespace {

// A straight line of three tracks, 1 -> 2 -> 3, and a train of three cars
// whose lead car stands on track 1 facing track 2.
class JxnActionFixture : public ::testing::Test {
protected:
    JxnActionFixture()
    {
        for (int i = 0; i < 4; ++i)
            jxn[i] = AddJxn(t, i * 1000, 0);
        for (int i = 0; i < 3; ++i)
            track[i] = AddTrack(t, jxn[i], jxn[i + 1]);
        t.RebuildAllJxnLinks();

        train = new Train(&layout.GetTrains());
        train->id = 7;
        layout.GetTrains().AddTrain(train);
        const char* labels[] = {"ENG1", "BOX2", "CAB3"};
        for (int i = 0; i < 3; ++i) {
            Car car;
            car.id = i + 1;
            car.SetLength(400);
            car.SetLabel(labels[i]);
            train->AddCar(car);
        }
    }

    Car* CarAt(int i) { return train->GetCar(i); }
    JxnActionList& Actions() { return layout.GetJxnActions(); }
    TScriptMgr& Scripts() { return layout.GetScripts(); }

    // Moves a car from 900 on track 1 across the junction between tracks 1 and 2.
    void Cross(Car* car, int kind)
    {
        TrkPos p;
        p.TrkPosOnTrack(&t, track[0], 900, false);
        p.Move(200, kind, nullptr, car);
    }

    Layout layout;
    Tracks& t = layout.GetTracks();
    int jxn[4] = {};
    int track[3] = {};
    Train* train = nullptr;
    SettingGuard actionsSetting{SettingNo::JunctionActions};
};

} // namespace

TEST_F(JxnActionFixture, CarRulesPickFrontRearOrNamedCars)
{
    struct Case {
        int kind;
        const char* id;
        bool front, middle, rear;
    } cases[] = {
        {JAV_ANY_TRAIN, "", true, false, false},
        {JAV_CAR, "box2", false, true, false},
        {JAV_LAST_CAR, "", false, false, true},
        {JAV_ANY_CAR, "", true, true, true},
        {JAV_CLICK, "BOX2", false, false, false},
        {42, "", false, false, false},
    };
    for (const Case& k : cases) {
        JxnAction a(jxn[1], "STOP", k.kind, k.id, 0);
        EXPECT_EQ(Actions().MatchesCar(CarAt(0), a), k.front) << k.kind;
        EXPECT_EQ(Actions().MatchesCar(CarAt(1), a), k.middle) << k.kind;
        EXPECT_EQ(Actions().MatchesCar(CarAt(2), a), k.rear) << k.kind;
    }

    // The train's own name, on its front or its rear car only.
    JxnAction named(jxn[1], "STOP", JAV_TRAIN, train->GetDisplayName(), 0);
    JxnAction lastOf(jxn[1], "STOP", JAV_LAST_CAR_OF, train->GetDisplayName(), 0);
    EXPECT_TRUE(Actions().MatchesCar(CarAt(0), named));
    EXPECT_FALSE(Actions().MatchesCar(CarAt(2), named));
    EXPECT_TRUE(Actions().MatchesCar(CarAt(2), lastOf));
    named.vehID = "Another train";
    EXPECT_FALSE(Actions().MatchesCar(CarAt(0), named));

    // Front and rear follow the train's direction.
    train->SetReversed(true);
    JxnAction anyTrain(jxn[1], "STOP", JAV_ANY_TRAIN, "", 0);
    EXPECT_TRUE(Actions().MatchesCar(CarAt(2), anyTrain));
    EXPECT_FALSE(Actions().MatchesCar(CarAt(0), anyTrain));
    train->SetReversed(false);

    // A train dragged with the mouse matches nothing while the setting says so.
    JxnAction anyCar(jxn[1], "STOP", JAV_ANY_CAR, "", 0);
    train->flags |= kTrainDraggedFlag;
    EXPECT_FALSE(Actions().MatchesCar(CarAt(1), anyCar));
    GetSettings().SetInt(SettingNo::JunctionActions, 255 & ~JAS_NOT_WHILE_DRAGGED);
    EXPECT_TRUE(Actions().MatchesCar(CarAt(1), anyCar));
    EXPECT_FALSE(Actions().MatchesCar(nullptr, anyCar));
}

TEST(JxnActionDirection, RuleComparesTheTrackNumbers)
{
    struct Case {
        int rule, from, to;
        bool expected;
    } cases[] = {
        {0, 30, 12, true}, {1, 12, 30, true}, {1, 30, 12, false}, {2, 30, 12, true},
        {2, 12, 30, false}, {3, 12, 30, false},
    };
    for (const Case& k : cases) {
        JxnAction a(1, "", JAV_ANY_TRAIN, "", k.rule);
        EXPECT_EQ(JxnActionList::MatchesDirection(a, k.from, k.to), k.expected) << k.rule << k.from;
    }
}

TEST_F(JxnActionFixture, TheCursorWalksOneJunctionsActionsInListOrder)
{
    Actions().Add(JxnAction(jxn[1], "A", JAV_ANY_TRAIN, "", 0));
    Actions().Add(JxnAction(jxn[2], "B", JAV_ANY_TRAIN, "", 0));
    Actions().Add(JxnAction(jxn[1], "C", JAV_ANY_TRAIN, "", 0));
    EXPECT_EQ(Actions().GetAt(2)->number, 3);
    EXPECT_TRUE(Actions().HasActionsFor(jxn[1]));
    EXPECT_FALSE(Actions().HasActionsFor(jxn[0]));

    CString seen;
    JxnAction a;
    for (int pos = -1; Actions().GetNextFor(jxn[1], a, pos);)
        seen += a.text;
    EXPECT_EQ(seen, "AC");

    // Deleting a junction keeps its actions as layout-wide ones.
    Actions().DisconnectJunctions({jxn[1]});
    EXPECT_FALSE(Actions().HasActionsFor(jxn[1]));
    EXPECT_EQ(Actions().GetAt(0)->jxn, 0);
    Actions().ReplaceForJunction(0, {JxnAction(0, "D", JAV_ANY_CAR, "", 0)});
    ASSERT_EQ(Actions().GetCount(), 2);
    EXPECT_EQ(Actions().GetAt(1)->text, "D");
    EXPECT_EQ(Actions().GetAt(1)->number, 3);
}

TEST_F(JxnActionFixture, XmlKeepsActionsOfExistingJunctionsOnly)
{
    JxnAction kept(jxn[1], "SPEED 10\r\nAFTER 0:0:5\r\nSTOP", JAV_CAR, "BOX2", 2);
    kept.flags = JAF_DISABLED;
    Actions().Add(kept);
    Actions().Add(JxnAction(0, "ECHO layout", JAV_ANY_TRAIN, "", 0));
    Actions().Add(JxnAction(99, "lost", JAV_ANY_TRAIN, "", 0));

    QXElement out("actions", "");
    Actions().SerializeXml(out, true, &layout);
    ASSERT_EQ(out.m_children.size(), 2u); // junction 99 does not exist
    const QXElement& first = *out.m_children[0];
    EXPECT_EQ(first.GetName(), "action");
    EXPECT_EQ(first.GetAttr("id"), "1");
    EXPECT_EQ(first.GetAttr("flags"), "1");
    EXPECT_EQ(first.GetAttr("jxn"), IntToStr(jxn[1]));
    EXPECT_EQ(first.GetAttr("vehType"), "1");
    EXPECT_EQ(first.GetAttr("vehID"), "BOX2");
    EXPECT_EQ(first.GetAttr("vehDir"), "2");

    QXElement parsed;
    ASSERT_TRUE(parsed.ParseString(out.ToXmlString()));
    // A stored action of a junction that is gone is dropped on reading, and an
    // element without the attributes reads as an empty layout-wide action.
    auto* stale = new QXElement("action", "");
    stale->AddAttr("jxn", "99");
    parsed.AddChild(stale);
    parsed.AddChild(new QXElement("action", "a\nb"));

    JxnActionList back;
    back.SerializeXml(parsed, false, &layout);
    ASSERT_EQ(back.GetCount(), 3);
    const JxnAction& a = back.GetActions()[0];
    EXPECT_EQ(a.number, 1);
    EXPECT_EQ(a.text, kept.text);
    EXPECT_TRUE(a.IsDisabled());
    EXPECT_EQ(a.jxn, jxn[1]);
    EXPECT_EQ(a.vehType, JAV_CAR);
    EXPECT_EQ(a.vehID, "BOX2");
    EXPECT_EQ(a.vehDir, 2);
    EXPECT_EQ(back.GetActions()[1].text, "ECHO layout");
    EXPECT_EQ(back.GetActions()[2].jxn, 0);
    EXPECT_EQ(back.GetActions()[2].text, "a\r\nb");
}

TEST_F(JxnActionFixture, FiringNestsAOneShotScriptOnTheTrainOnce)
{
    TScriptMgr& mgr = Scripts();
    const int own = mgr.AddScript(TScript(&mgr, "* the train's own script"));
    mgr.LinkTrainScript(train, own, false);

    Actions().Add(JxnAction(jxn[1], "STOP", JAV_ANY_CAR, "", 0));
    const JxnAction action = Actions().GetActions()[0];
    FireJxnAction(CarAt(1), action, &layout);

    TScript* fired = mgr.FindScriptOfTrain(train);
    ASSERT_NE(fired, nullptr);
    EXPECT_NE(fired->number, own);
    EXPECT_EQ(fired->text, "STOP");
    EXPECT_TRUE(fired->IsOneShot());
    EXPECT_EQ(mgr.GetTrainOfScript(fired), train);
    ASSERT_EQ(Actions().GetFirings().size(), 1u);
    EXPECT_EQ(Actions().GetFirings()[0].train, 7);
    EXPECT_EQ(Actions().GetFiringCarLabel(fired), "BOX2");
    EXPECT_EQ(Actions().GetActions()[0].firingScriptId, 0); // the list keeps no script

    // While that script runs, the same action is not fired again for the train.
    fired->running = 1;
    FireJxnAction(CarAt(2), action, &layout);
    EXPECT_EQ(mgr.GetCount(), 2);
    EXPECT_EQ(Actions().GetFirings().size(), 1u);

    // Its end hands the train back to the script it interrupted.
    mgr.PopTrainLink(fired->number);
    EXPECT_EQ(mgr.FindScriptOfTrain(train)->number, own);
    EXPECT_TRUE(Actions().GetFirings().empty());

    JxnAction disabled = action;
    disabled.flags |= JAF_DISABLED;
    FireJxnAction(CarAt(0), disabled, &layout);
    EXPECT_EQ(mgr.GetCount(), 2);
}

TEST_F(JxnActionFixture, CrossingCarsFireTheMatchingActions)
{
    Actions().Add(JxnAction(jxn[1], "ECHO A", JAV_ANY_TRAIN, "", 1)); // 1 -> 2: up
    Actions().Add(JxnAction(jxn[1], "ECHO B", JAV_LAST_CAR, "", 0));
    Actions().Add(JxnAction(jxn[1], "ECHO C", JAV_ANY_TRAIN, "", 2)); // the other way
    auto firedTexts = [&] {
        CString texts;
        for (const JxnFiring& f : Actions().GetFirings())
            texts += Actions().GetAt(Actions().FindIndexById(f.action))->text.Right(1);
        return texts;
    };

    Cross(CarAt(0), TRK_CROSS_CAR);
    Cross(CarAt(1), TRK_CROSS_CAR);
    EXPECT_EQ(firedTexts(), "A");
    Cross(CarAt(2), TRK_CROSS_REAR);
    EXPECT_EQ(firedTexts(), "AB");

    // A measuring walk fires nothing, nor does anything with bit 4 clear.
    Cross(CarAt(0), TRK_CROSS_PLAIN);
    GetSettings().SetInt(SettingNo::JunctionActions, 251);
    Cross(CarAt(0), TRK_CROSS_CAR);
    EXPECT_EQ(firedTexts(), "AB");
}

namespace {

namespace fs = std::filesystem;

// A layout in its folder, a data folder with subroutines, and a folder that
// has nothing to do with either.
class JxnActionFileFixture : public ::testing::Test {
protected:
    JxnActionFileFixture()
    {
        for (const char* folder : {"layouts", "data/Subroutines", "outside"})
            fs::create_directories(m_dir / folder);
        GetSettings()[SettingNo::DataDirectory6].value = (m_dir / "data").c_str();
    }

    std::string At(const char* rel) const { return (m_dir / rel).string(); }
    static std::string Bytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static time_t MTime(const std::string& path)
    {
        struct stat st {};
        ::stat(path.c_str(), &st);
        return st.st_mtime;
    }

    JxnAction Read(const QXElement& elem) const
    {
        JxnAction a;
        QXElement copy;
        EXPECT_TRUE(copy.ParseString(elem.ToXmlString()));
        a.ExchangeXml(copy, true, m_layout);
        return a;
    }
    JxnAction ReadPath(const CString& stored) const
    {
        QXElement elem("action", "");
        elem.AddAttr("path", stored);
        return Read(elem);
    }
    QXElement Write(JxnAction& a) const
    {
        QXElement elem("action", "");
        a.ExchangeXml(elem, false, m_layout);
        return elem;
    }

    ScopedTempDir m_tmp{"jxnfiles"};
    const fs::path m_dir = m_tmp.Path();
    const CString m_layout = At("layouts/plan.kzm").c_str();
    SettingGuard m_data{SettingNo::DataDirectory6};
};

} // namespace

TEST_F(JxnActionFileFixture, ASaveRewritesOnlyChangedFilesInTheLayoutOrSubroutineFolder)
{
    fs::create_symlink(At("outside/linked.txt"), At("layouts/sneaky.txt"));
    struct Case {
        const char* stored; // as the layout file holds it
        const char* file;   // the file it reaches
        bool writable;
    } cases[] = {
        {"act.txt", "layouts/act.txt", true},
        {"more\\..\\act2.txt", "layouts/act2.txt", true},
        {"..\\data\\Subroutines\\sub.txt", "data/Subroutines/sub.txt", true},
        {"..\\outside\\victim.txt", "outside/victim.txt", false},
        {"sneaky.txt", "outside/linked.txt", false},
        {"", "outside/absolute.txt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string file = At(c.file);
        m_tmp.Write(c.file, "ECHO old\nSTOP");
        JxnAction a = ReadPath(*c.stored ? CString(c.stored) : CString(file.c_str()));
        ASSERT_EQ(a.text, "ECHO old\r\nSTOP");

        // Unchanged: the file is left alone wherever it is.
        timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
        ::utimensat(AT_FDCWD, file.c_str(), past, 0);
        QXElement saved = Write(a);
        EXPECT_EQ(MTime(file), 1000000000);
        EXPECT_TRUE(saved.GetText().IsEmpty());

        a.text = "ECHO new";
        saved = Write(a);
        EXPECT_EQ(Bytes(file), c.writable ? "ECHO new" : "ECHO old\nSTOP");
        // A refused file keeps its text in the layout, which reading prefers
        // to the file; the path stays.
        EXPECT_EQ(saved.GetText().IsEmpty(), c.writable);
        const JxnAction back = Read(saved);
        EXPECT_EQ(back.text, "ECHO new");
        EXPECT_EQ(back.name, a.name);

        // Once written, the next save of the same text writes nothing more.
        if (c.writable) {
            ::utimensat(AT_FDCWD, file.c_str(), past, 0);
            Write(a);
            EXPECT_EQ(MTime(file), 1000000000);
        }
    }
}

TEST_F(JxnActionFileFixture, OnlyRegularFilesUpToAMegabyteAreRead)
{
    m_tmp.Write("layouts/full.txt", std::string(1 << 20, 'a'));
    m_tmp.Write("layouts/huge.txt", std::string((1 << 20) + 1, 'a'));
    ASSERT_EQ(::mkfifo(At("layouts/pipe.txt").c_str(), 0600), 0);
    fs::create_directory(At("layouts/folder.txt"));

    EXPECT_EQ(ReadPath("full.txt").text.GetLength(), 1 << 20);
    for (const char* stored : {"/dev/zero", "huge.txt", "pipe.txt", "folder.txt", "missing.txt"}) {
        SCOPED_TRACE(stored);
        JxnAction a = ReadPath(stored);
        EXPECT_TRUE(a.text.IsEmpty());
        // Nothing to write back: the file stays as it is.
        EXPECT_TRUE(Write(a).GetText().IsEmpty());
    }
    EXPECT_EQ(fs::file_size(At("layouts/huge.txt")), (1u << 20) + 1);
    EXPECT_FALSE(fs::exists(At("layouts/missing.txt")));
}

TEST_F(JxnActionFileFixture, OnlyTheScriptFileTheTextCameFromIsWrittenBack)
{
    struct Case {
        const char* stored; // the action's path
        bool inlineText;    // the layout holds the text beside the path
    } cases[] = {
        {"other.kzm", true},  // another layout beside this one
        {"other.kzm", false}, // read as a script, yet no script file
        {"plan.kzm", false},  // the layout itself
        {"notes.txt", true},  // a text file the action's text never came from
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << (c.inlineText ? " inline" : ""));
        const std::string file = At((std::string("layouts/") + c.stored).c_str());
        m_tmp.Write(std::string("layouts/") + c.stored, "<layout name=\"precious\"/>");
        QXElement elem("action", c.inlineText ? "ECHO inline" : "");
        elem.AddAttr("path", c.stored);
        JxnAction a = Read(elem);
        a.text = "ECHO edited";
        const QXElement saved = Write(a);
        EXPECT_EQ(Bytes(file), "<layout name=\"precious\"/>");
        // Nothing is lost: the text stays in the layout, which reading prefers.
        EXPECT_EQ(Read(saved).text, "ECHO edited");
    }
}
