// The trains, train and car elements of the layout file: what is written
// under which condition, the defaults and old forms a reader takes, and
// that writing leaves the trains as they are.
#include <gtest/gtest.h>

#include "foundation/QXElement.h"
#include "foundation/TextEncoding.h"
#include "foundation/Settings.h"
#include "trains/TrainFixtures.h"

#include "common/TempDir.h"

namespace {

class TrainXmlTest : public ::testing::Test {
protected:
    // The trains as text, then read into a fresh collection.
    CString Write(Trains& from)
    {
        QXElement out;
        from.WriteXml(out, "trains");
        return out.ToXmlString();
    }
    void Read(Trains& into, const CString& text)
    {
        QXElement elem;
        ASSERT_TRUE(elem.ParseString(text)) << text.c_str();
        into.ReadXml(elem);
    }
    // One car element written from the car inside a fresh train element.
    static QXElement WriteCar(Car& car)
    {
        ResetRememberedTrainName();
        QXElement elem("car", "");
        car.ExchangeXml(elem, false);
        return elem;
    }
    Train* ReadTrain(const CString& trainAttrs, const CString& cars)
    {
        const CString text = "<trains><trn t=\"6\" id=\"1\" " + trainAttrs + "><cars>" + cars +
                             "</cars></trn></trains>";
        Read(readBack.GetTrains(), text);
        return readBack.GetTrains().GetTrainAt(readBack.GetTrains().GetCount() - 1);
    }

    ScopedTestHome home;
    Layout layout;
    Trains& trains = layout.GetTrains();
    Layout readBack;
};

TEST_F(TrainXmlTest, AFullTrainRoundTripsToTheSameText)
{
    Train* t = AddTrainOfKinds(trains, {0, 8, 11});
    t->SetDesiredSpeed(12.25);
    t->SetReversed(true);
    t->SetHornType(3);
    t->SetChuff("Electric");
    t->SetPropStr("k=v");
    t->SetSelectedCarIndex(1);
    t->tag = "Local <1>";
    t->flags |= TRNF_LINK_TRAIN;
    t->flags |= OBJ_SELECTED;
    t->SetName("Night Local");
    // Cars of the default collection as a reader leaves them.
    for (int i : {0, 2}) {
        t->GetCars()[i].SetCollectionName("Default");
        t->GetCars()[i].SetCarTypeName(GetCarKindName(t->GetCars()[i].GetKind()));
    }
    Car& box = t->GetCars()[1];
    box.SetOutline(RGB(1, 2, 3));
    box.SetLabel("UP \"41\" & co");
    box.SetLoad(true, "grain");
    box.SetNote("note");
    box.SetDest("Mill");
    box.SetCollectionName("Eastern");
    box.SetCarTypeName("Box 40");
    box.SetCollId("Eastern_3");
    box.SetPropStr("p");
    box.SetAarOverride("XM");
    box.SetPaintJob("J1", false);
    box.SetPaintJob("J2", true);
    box.GetPos().SetTrackNumber(4);
    box.GetPos().SetDistFromStart(300);
    box.GetPos().SetHeadingToStart(true);
    box.flags |= CARF_BACKWARDS | CARF_NO_OPS;
    trains.SelectTrainByIndex(0, true);

    const CString first = Write(trains);
    Read(readBack.GetTrains(), first);
    EXPECT_EQ(Write(readBack.GetTrains()), first);

    Trains& r = readBack.GetTrains();
    EXPECT_EQ(r.GetSelectedIndex(), 0);
    const Train* back = r.GetTrainAt(0);
    ASSERT_NE(back, nullptr);
    EXPECT_DOUBLE_EQ(back->GetDesiredSpeed(), 12.25);
    EXPECT_TRUE(back->IsReversed());
    EXPECT_EQ(back->GetHornType(), 3);
    EXPECT_EQ(back->GetChuff(), "Electric");
    EXPECT_EQ(back->GetSelectedCarIndex(), 1);
    // The link-train flag is kept, the selected bit is not.
    EXPECT_EQ(back->flags, TRNF_LINK_TRAIN);
    EXPECT_EQ(back->GetName(), "Night Local");
    const Car& b = back->GetCars()[1];
    EXPECT_FALSE(b.flags & OBJ_SELECTED);
    EXPECT_EQ(b.flags, CARF_BACKWARDS | CARF_NO_OPS);
    EXPECT_EQ(b.GetLabelOrDefault(), "UP \"41\" & co");
    EXPECT_EQ(b.GetOutline(), RGB(1, 2, 3));
    EXPECT_EQ(b.GetCollId(), "Eastern_3");
    EXPECT_EQ(b.GetPaintJob(true), "J2");
    EXPECT_EQ(b.GetPositionText(), "(4,300,1)");
    EXPECT_EQ(b.GetTrain(), back);
    EXPECT_EQ(b.id, t->GetCars()[1].id);
}

TEST_F(TrainXmlTest, CarAttributesWrittenOnlyUnderTheirConditions)
{
    Car car = CarOfKindNumbered(8, 5);
    car.SetOutline(0);
    car.SetCollectionName("Default");
    car.SetPaintJob("R:random", false);
    car.SetPaintJob("rfresh", true);
    QXElement plain = WriteCar(car);
    const CString text = plain.ToXmlString();
    // Black outline, default collection, "R" paint jobs: left out. The
    // label is written even when empty.
    EXPECT_EQ(text, "<car t=\"5\" id=\"5\" type=\"8\" fill=\"204,102,0\" len=\"552\" wid=\"138\" "
                    "label=\"\" trk=\"0\" dists=\"0\"></car>");

    car.SetTrainName("$2_Ghost");
    EXPECT_EQ(WriteCar(car).GetAttr("tname"), "");
    car.SetSavedTypeRef("Western,,Western_9");
    QXElement saved = WriteCar(car);
    EXPECT_EQ(saved.GetAttr("collname"), "Western");
    EXPECT_EQ(saved.FindChild("cartype"), nullptr);
    EXPECT_EQ(saved.ToXmlString().Find("cartype"), -1);
    EXPECT_EQ(saved.GetAttr("coll_id"), "Western_9");
}

TEST_F(TrainXmlTest, RepeatedTrainNamesAreWrittenAsDollarAndReadBack)
{
    Train* t = AddTrainOfKinds(trains, {8, 8, 8});
    t->GetCars()[0].SetTrainName("Coal");
    t->GetCars()[1].SetTrainName("COAL");
    t->GetCars()[2].SetTrainName("coal");
    QXElement elem("trn", "");
    t->ExchangeXml(elem, false);
    const QXElement* cars = elem.FindChild("cars");
    ASSERT_NE(cars, nullptr);
    ASSERT_EQ(cars->m_children.size(), 3u);
    EXPECT_EQ(cars->m_children[0]->GetAttr("tname"), "Coal");
    EXPECT_EQ(cars->m_children[1]->GetAttr("tname"), "$");
    EXPECT_EQ(cars->m_children[2]->GetAttr("tname"), "$");

    Train back(&readBack.GetTrains());
    back.ExchangeXml(elem, true);
    for (const Car& c : back.GetCars())
        EXPECT_EQ(c.GetTrainName(), "Coal");
}

TEST_F(TrainXmlTest, ReaderDefaultsAndOldForms)
{
    Train* t =
        ReadTrain("rev=\"yes\" chuff=\"sTEAM\" name=\"Boxcar Special\"",
                  "<car t=\"5\" id=\"3\" type=\"9\" loadname=\"NT\" back_e=\"1\"/>"
                  "<car t=\"5\" id=\"4\" type=\"8\" trk=\"2\" gs=\"1\" fs=\"1\" back_e=\"1\"/>"
                  "<car t=\"5\" id=\"5\" type=\"8\" fs=\"1\"/>");
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->IsReversed());
    EXPECT_EQ(t->GetChuff(), "");
    EXPECT_EQ(t->GetSelectedCarIndex(), -1);
    EXPECT_EQ(t->GetHornType(), 0);
    EXPECT_DOUBLE_EQ(t->GetDesiredSpeed(), 0);
    // A generated name is dropped.
    EXPECT_EQ(t->GetName(), "");
    ASSERT_EQ(t->GetCarCount(), 3);
    const Car& tank = t->GetCars()[0];
    EXPECT_EQ(tank.GetLoadName(), "mt");
    EXPECT_EQ(tank.GetCollectionName(), "Default");
    EXPECT_EQ(tank.GetCarTypeName(), "Tankcar");
    EXPECT_EQ(tank.GetOutline(), 0u);
    EXPECT_TRUE(tank.flags & CARF_BACKWARDS);
    // "fs" wins over "back_e": backwards exactly when whether it says 1
    // matches the heading (to the start) as the reversed flag does.
    EXPECT_FALSE(t->GetCars()[1].flags & CARF_BACKWARDS);
    EXPECT_TRUE(t->GetCars()[2].flags & CARF_BACKWARDS);

    Train* named = ReadTrain("selcarno=\"2\" chuff=\"Electric\" name=\"Night Local\"",
                             "<car t=\"5\" id=\"6\" type=\"8\"/><car t=\"5\" id=\"7\" type=\"8\"/>"
                             "<car t=\"5\" id=\"8\" type=\"8\"/>");
    EXPECT_EQ(named->GetSelectedCarIndex(), 2);
    EXPECT_FALSE(named->GetCars()[2].flags & OBJ_SELECTED);
    EXPECT_EQ(named->GetChuff(), "Electric");
    EXPECT_EQ(named->GetName(), "Night Local");
    EXPECT_EQ(named->GetCars()[0].GetTrainName(), "$3_Night Local");
}

// Fault: the name of a train without an engine lived only in its cars'
// "$count_name" texts, which are never written, so saving lost it.
TEST_F(TrainXmlTest, ANameWithoutAnEngineSurvivesSaving)
{
    Train* t = AddTrainOfKinds(trains, {8, 9});
    t->SetName("Tank Train");
    Train* withEngine = AddTrainOfKinds(trains, {0, 9});
    withEngine->SetName("Oil Run");
    Read(readBack.GetTrains(), Write(trains));
    ASSERT_EQ(readBack.GetTrains().GetCount(), 2);
    EXPECT_EQ(readBack.GetTrains().GetTrainAt(0)->GetName(), "Tank Train");
    EXPECT_EQ(readBack.GetTrains().GetTrainAt(1)->GetName(), "Oil Run");
}

// Fault: the writer deleted trains without cars, so a save or a snapshot
// changed the layout (and left pointers to those trains dangling).
TEST_F(TrainXmlTest, WritingLeavesEmptyTrainsInPlace)
{
    Train* empty = AddTrainOfKinds(trains, {});
    AddTrainOfKinds(trains, {8});
    Train* emptied = AddTrainOfKinds(trains, {8});
    emptied->flags |= TRNF_EMPTIED;
    trains.SelectTrain(empty);
    const CString text = Write(trains);
    EXPECT_EQ(trains.GetCount(), 3);
    EXPECT_EQ(trains.GetTrainAt(0), empty);
    EXPECT_EQ(trains.GetSelectedTrain(), empty);
    Read(readBack.GetTrains(), text);
    ASSERT_EQ(readBack.GetTrains().GetCount(), 1);
    EXPECT_EQ(readBack.GetTrains().GetTrainAt(0)->id, 2);
}

TEST_F(TrainXmlTest, StoredNumbersAreKeptAndDuplicateTrainNumbersRepaired)
{
    // The layout already uses car 1: a file read into it keeps its own numbers.
    Read(trains, "<trains selno=\"1\" trk=\"3\" dists=\"40\">"
                 "<trn t=\"6\" id=\"4\"><cars><car t=\"5\" id=\"9\"/><car t=\"5\" id=\"9\"/>"
                 "</cars></trn>"
                 "<trn t=\"6\" id=\"4\"><cars><car t=\"5\" id=\"2\"/></cars></trn>"
                 "<scn t=\"16\" id=\"1\"/></trains>");
    ASSERT_EQ(trains.GetCount(), 2);
    EXPECT_EQ(trains.GetTrainAt(0)->id, 4);
    EXPECT_NE(trains.GetTrainAt(1)->id, 4);
    // Duplicate car numbers stay until the layout check repairs them.
    EXPECT_EQ(trains.GetTrainAt(0)->GetCars()[1].id, 9);
    EXPECT_TRUE(trains.IsCarIdUsed(9));
    EXPECT_TRUE(trains.IsCarIdUsed(2));
    EXPECT_FALSE(trains.IsCarIdUsed(1));
    EXPECT_FALSE(trains.GetCarIds().IsFrozen());
    EXPECT_FALSE(trains.GetTrainIds().IsFrozen());
    EXPECT_EQ(trains.GetSelectedIndex(), 1);
    EXPECT_EQ(trains.GetSavedPos().GetTrackNumber(), 3);
    // New numbers come after the stored ones.
    EXPECT_EQ(trains.NewCarId(), 1);
    EXPECT_TRUE(trains.FixDuplicateNumbers());
    EXPECT_EQ(trains.GetTrainAt(0)->GetCars()[1].id, 10);
}

TEST_F(TrainXmlTest, ReadingIntoACopyTakesNoNumbersFromTheLayout)
{
    // Saved positions and snapshots read trains into a collection of their
    // own that still names the layout.
    const CString text = "<trains><trn t=\"6\" id=\"7\"><cars><car t=\"5\" id=\"30\"/>"
                         "</cars></trn></trains>";
    Trains copy(&layout);
    Read(copy, text);
    ASSERT_EQ(copy.GetCount(), 1);
    EXPECT_EQ(copy.GetTrainAt(0)->GetOwner(), &copy);
    EXPECT_EQ(trains.GetTrainIds().Count(), 0u);
    EXPECT_EQ(trains.GetCarIds().Count(), 0u);
}

// Fault: a "]]>" in a text written as a CDATA section ended the section
// early and the file no longer parsed.
TEST_F(TrainXmlTest, CDataClosersInTextsKeepTheFileWellFormed)
{
    Train* t = AddTrainOfKinds(trains, {8});
    t->tag = "a]]>b";
    t->GetCars()[0].SetLabel("x]]>y");
    t->GetCars()[0].SetNote("<![CDATA[n]]>");
    Read(readBack.GetTrains(), Write(trains));
    const Train* back = readBack.GetTrains().GetTrainAt(0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->tag, "a]]>b");
    EXPECT_EQ(back->GetCars()[0].GetLabelOrDefault(), "x]]>y");
    EXPECT_EQ(back->GetCars()[0].GetNote(), "<![CDATA[n]]>");

    for (const char* body : {"notes ]]> more", "]]>", "a]]>]]>b", "]]"}) {
        QXElement root("root", "");
        root.AddChild(new QXElement("notes", WrapCData(body)));
        QXElement parsed;
        ASSERT_TRUE(parsed.ParseString(root.ToXmlString())) << body;
        ASSERT_NE(parsed.FindChild("notes"), nullptr);
        EXPECT_EQ(parsed.FindChild("notes")->GetText(), body);
    }
}

} // namespace

namespace {

// Sound files are told apart by case here: a horn read ignoring case is
// written back as the file is spelled, never lower-cased.
TEST_F(TrainXmlTest, AHornPathIsFoundIgnoringCaseAndWrittenWithItsCase)
{
    ScopedTempDir data("horn");
    data.Write("Sounds/Horns/Big Horn.WAV");
    CString& dataDir = GetSettings()[SettingNo::DataDirectory6].value;
    const CString saved = dataDir;
    dataDir = data.Path().string();
    Train* t = ReadTrain("hornpath=\"horns\\big horn.wav\"", "<car t=\"5\" id=\"3\" type=\"8\"/>");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetHornPath(), CString((data.Path() / "Sounds/Horns/Big Horn.WAV").string()));
    const CString text = Write(readBack.GetTrains());
    EXPECT_NE(text.Find("hornpath=\"Horns\\Big Horn.WAV\""), -1) << text.c_str();
    dataDir = saved;
}

} // namespace
