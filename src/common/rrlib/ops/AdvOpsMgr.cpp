/*
 * Manages the operations data of one layout: its grids of industries, locations, sequences and
 * switch rows, the engine that runs on them, two texts and a captured car placement. It judges how
 * far the set-up has come, exchanges the data with XML, passes commands to the engine and gives
 * named access to engine values. The captured placement is held as an XML element, which both
 * saving and restoring read. The free functions at the end send refresh requests and text through
 * the model services and tell one listener that the engine ran.
 */
#include "ops/AdvOpsMgr.h"

#include <cstdarg>
#include <cstdio>
#include <initializer_list>

#include "foundation/QXElement.h"
#include "foundation/StringHelpers.h"
#include "foundation/ModelServices.h"
#include "foundation/Settings.h"
#include "foundation/TextEncoding.h"
#include "ops/AdvOpsPlacementState.h"
#include "ops/DevCommands.h"
#include "track/Layout.h"
#include "track/Tracks.h"
#include "trains/Car.h"
#include "trains/TrainPlacement.h"
#include "trains/Trains.h"

namespace {

void ReadSwitch(const QXElement& elem, const char* name, bool& value)
{
    const CString v = elem.GetAttr(name);
    // A missing or empty attribute leaves the value as it was. This matters because saving writes
    // these attributes only when a switch is off. Any text other than "1" reads as off.
    if (!v.IsEmpty())
        value = v == "1";
}

} // namespace

AdvOpsMgr::AdvOpsMgr(Layout* layout) : m_layout(layout), m_xoCars(layout), m_engine(layout) {}

AdvOpsMgr::AdvOpsMgr(const AdvOpsMgr& other) = default;

AdvOpsMgr& AdvOpsMgr::operator=(const AdvOpsMgr& other) = default;

AdvOpsMgr::~AdvOpsMgr() = default;

bool AdvOpsMgr::IsEmpty() const
{
    // Locations, XO cars and the two texts do not count here: a manager holding only locations is
    // empty, yet HasData answers true for it.
    return m_industries.GetCount() == 0 && m_sequences.GetCount() == 0 && m_swRows.GetCount() == 0;
}

bool AdvOpsMgr::HasData() const
{
    return !IsEmpty() || m_locations.GetCount() > 0 || m_xoCars.GetCount() > 0 ||
           !m_intro.IsEmpty() || !m_notes.IsEmpty();
}

bool AdvOpsMgr::HasIntroAndLocations() const
{
    return !m_intro.IsEmpty() && m_locations.GetCount() > 0;
}

bool AdvOpsMgr::IsReadyToOperate()
{
    if (IsEmpty() || !m_layout)
        return false;
    // This is more than a question: GetCurrentSeq can make row 1 current. The order of the tests
    // means it is reached only once the engine's check has passed.
    return m_engine.CheckPasses(*m_layout) && m_sequences.GetCurrentSeq() != nullptr &&
           m_engine.nSwitchlistNo > 0;
}

// Answers 0 to 4, and the first test that holds decides. A layout without a file path gives 0 even
// when its operations data is complete; one with a path and stations but nothing further gives 1.
int AdvOpsMgr::GetSetupLevel()
{
    if (!m_layout || m_layout->IsEmpty() || m_layout->GetFilePath().IsEmpty())
        return 0;
    if (m_layout->HasAdvOps())
        return IsReadyToOperate() ? 4 : 3;
    if (HasIntroAndLocations())
        return 3;
    if (m_layout->IsKlendermaxLayout())
        return 2;
    return m_layout->GetTracks().GetStationList().GetCount() > 0 ? 1 : 0;
}

void AdvOpsMgr::SavePlacement()
{
    if (!m_layout)
        return;
    // Declared before the placement, which is given its address, so that it is destroyed after the
    // placement.
    AdvOpsPlacementState state(*this);
    TrainPlacement_AO placement(&state);
    placement.Capture(m_layout->GetTrains());
    QXElement written("captured", CString());
    placement.ExchangeXml(written, false);
    // Kept as a file would give it back, its CDATA sections read.
    auto captured = std::make_unique<QXElement>();
    // The new capture replaces the old one only if it parses, so a failure leaves the earlier
    // placement usable.
    if (captured->ParseString(written.ToXmlString()))
        m_captured = std::move(captured);
}

bool AdvOpsMgr::RestoreSavedPlacement(CStringMatrix& report)
{
    if (m_captured && m_layout) {
        AdvOpsPlacementState state(*this);
        TrainPlacement_AO placement(&state);
        placement.ExchangeXml(*m_captured, true);
        // A failed restore returns before the engine's sets are initialised. With nothing
        // captured, or an empty placement, the sets are still initialised and the answer is true.
        if (!placement.IsEmpty() && !placement.Restore(m_layout->GetTrains(), report))
            return false;
    }
    m_engine.InitializeSets(false);
    return true;
}

void AdvOpsMgr::OnLayoutOpened()
{
    m_engine.EnsureSetsInitialized();
    m_vars.ResetToDefaults();
}

CString AdvOpsMgr::RunOpsCommand(CString& result, const CString& command, const CString& argument,
                                 const CString& third, const CString& whole)
{
    // DEV takes the name of the command to run from the argument and bypasses the engine. On both
    // paths the answer is left in result as well as returned.
    if (command.CompareNoCase("DEV") == 0) {
        result = RunDevCommandByName(argument, nullptr);
        return result;
    }
    m_engine.RunCommand(result, command, argument, third, whole);
    return result;
}

void AdvOpsMgr::ExchangeXml(QXElement& elem, bool load)
{
    // Sections are written in this order, but loading finds each by its tag, so their order in the
    // element does not matter.
    IObjManager* const stored[] = {&m_industries, &m_locations, &m_sequences, &m_swRows};
    if (!load) {
        // Each section is written in its place: a copy of a thousand rows
        // costs as much as writing them.
        for (const IObjManager* mgr : stored)
            mgr->WriteXml(*elem.AddChild(new QXElement), &mgr->GetColList());
        m_engine.WriteSettingsXml(*elem.AddChild(new QXElement));
        if (!m_showOnOpen)
            elem.AddAttr("ShowOCOnOpen", "0");
        if (!m_zoomOnOpen)
            elem.AddAttr("ZoomOnOpen", "0");
        ExchangeTexts(elem, false);
        ExchangePlacementXml(elem, false);
        return;
    }

    // A grid whose section is missing keeps the rows it has; it is not emptied.
    for (IObjManager* mgr : stored)
        if (const QXElement* c = elem.FindChild(mgr->GetXmlTag()))
            mgr->ReadXml(*c);
    if (const QXElement* c = elem.FindChild("ao_settings"))
        m_engine.ReadSettingsXml(*c);
    // Runs after the rows are read, so that the id sets, from which ChangeGridRow draws new
    // numbers, match the loaded rows.
    for (IObjManager* mgr : stored)
        mgr->RebuildIdSet();
    ReadSwitch(elem, "ShowOCOnOpen", m_showOnOpen);
    ReadSwitch(elem, "ZoomOnOpen", m_zoomOnOpen);
    ExchangeTexts(elem, true);
    ExchangePlacementXml(elem, true);
    // The layout brings the locations in step with its labels once every
    // section is read.
    if (!m_layout)
        return;
    // Asking for the current sequence makes row 1 current: not for a layout
    // without sequences, whose file would change by being opened.
    if (m_zoomOnOpen && m_sequences.GetCount() > 0)
        if (const TrainSeq* seq = m_sequences.GetCurrentSeq())
            if (auto* engineCar = dynamic_cast<Car*>(seq->GetModelObject())) {
                // Reached only if the sequence's model object is a Car. For null or another type
                // the cast gives null, and neither the selection nor the timer takes place.
                m_layout->GetTrains().SelectCar(engineCar);
                StartCarXTimer();
            }
}

void AdvOpsMgr::ExchangeTexts(QXElement& elem, bool load)
{
    const std::pair<const char*, CString*> texts[] = {{"intro", &m_intro}, {"notes", &m_notes}};
    for (const auto& [name, text] : texts) {
        if (!load) {
            // WrapCData splits the section around a "]]>" of the text.
            if (!text->IsEmpty())
                elem.AddChild(new QXElement(name, WrapCData(*text)));
            continue;
        }
        // Saving leaves out an empty text, so a missing child has to clear the member; otherwise
        // loading over existing data would keep the old text.
        const QXElement* child = elem.FindChild(name);
        *text = child ? NormaliseLineEnds(child->GetText()) : CString();
    }
}

void AdvOpsMgr::ExchangePlacementXml(QXElement& elem, bool load)
{
    if (!load) {
        if (m_captured)
            elem.AddChildCopy(*m_captured);
        return;
    }
    // The manager takes its own copy, so the loaded element may be freed afterwards. Without this
    // child an earlier capture stays in place.
    if (const QXElement* c = elem.FindChild("captured"))
        m_captured = std::make_unique<QXElement>(*c);
}

// --- the manager's own variables

namespace {

enum class OwnVar { CarsToPull, MinBridge, MaxBridge, SwitchlistNo, CarsBridge, FreeStaging,
                    FreeYard, Pickups, SpotsVacant, Routed, Intro, None };

OwnVar OwnVarOf(const CString& name)
{
    static const std::pair<const char*, OwnVar> names[] = {
        {"NCarsToPull", OwnVar::CarsToPull},     {"NMinBridge", OwnVar::MinBridge},
        {"NMaxBridge", OwnVar::MaxBridge},       {"NSwitchlistNo", OwnVar::SwitchlistNo},
        {"NCarsbridge", OwnVar::CarsBridge},     {"NFreeStaging", OwnVar::FreeStaging},
        {"NFreeYard", OwnVar::FreeYard},         {"cPickuplist", OwnVar::Pickups},
        {"tSpotsvacant", OwnVar::SpotsVacant},   {"cRouted", OwnVar::Routed},
        {"Intro", OwnVar::Intro},
    };
    // Case is ignored, so "nminbridge" finds MinBridge. A new variable needs an entry in this
    // table and a case in both GetVariable and SetVariableValue.
    for (const auto& [n, v] : names)
        if (name.CompareNoCase(n) == 0)
            return v;
    return OwnVar::None;
}

} // namespace

bool AdvOpsMgr::IsVariable(const CString& name) const
{
    return OwnVarOf(name) != OwnVar::None;
}

// An unknown name gives an empty text, just as an empty Intro does, so RunGridCommand asks
// IsVariable first to tell them apart.
CString AdvOpsMgr::GetVariable(const CString& name) const
{
    const AOHelper& e = m_engine;
    switch (OwnVarOf(name)) {
    case OwnVar::CarsToPull: return IntToStr(e.nCarsToPull);
    case OwnVar::MinBridge: return IntToStr(e.nMinBridge);
    case OwnVar::MaxBridge: return IntToStr(e.nMaxBridge);
    case OwnVar::SwitchlistNo: return IntToStr(e.nSwitchlistNo);
    case OwnVar::CarsBridge: return IntToStr(e.nCarsBridge);
    case OwnVar::FreeStaging: return IntToStr(e.nFreeStaging);
    case OwnVar::FreeYard: return IntToStr(e.nFreeYard);
    case OwnVar::Pickups: return e.cPickuplist.ToCommaList();
    case OwnVar::SpotsVacant: return e.tSpotsvacant.ToCommaList();
    case OwnVar::Routed: return StrSetToCommaList(e.cRouted);
    case OwnVar::Intro: return m_intro;
    case OwnVar::None: break;
    }
    return CString();
}

void AdvOpsMgr::SetVariableValue(const CString& name, const CString& text)
{
    AOHelper& e = m_engine;
    switch (OwnVarOf(name)) {
    // Unlike the other numbers, this one also replaces its default.
    case OwnVar::CarsToPull: e.nCarsToPull = e.nCarsToPullDefault = StrToInt(text); break;
    case OwnVar::MinBridge: e.nMinBridge = StrToInt(text); break;
    case OwnVar::MaxBridge: e.nMaxBridge = StrToInt(text); break;
    case OwnVar::SwitchlistNo: e.nSwitchlistNo = StrToInt(text); break;
    case OwnVar::CarsBridge: e.nCarsBridge = StrToInt(text); break;
    case OwnVar::FreeStaging: e.nFreeStaging = StrToInt(text); break;
    case OwnVar::FreeYard: e.nFreeYard = StrToInt(text); break;
    case OwnVar::Pickups: e.cPickuplist.SetFromCommaList(text); break;
    case OwnVar::SpotsVacant: e.tSpotsvacant.SetFromCommaList(text); break;
    case OwnVar::Routed: e.cRouted = CommaListToStrSet(text); break;
    case OwnVar::Intro: m_intro = text; break;
    case OwnVar::None: break;
    }
}

bool AdvOpsMgr::SetVariable(const CString& name, const CString& text)
{
    // ActiveTrainRow belongs to the sequences and is not in the table of own variables: IsVariable
    // answers false for it, so it is handled separately here and in RunGridCommand. An unknown
    // name returns false before the refresh is posted.
    if (name.CompareNoCase("ActiveTrainRow") == 0)
        m_sequences.SetActiveRow(StrToInt(text));
    else if (!IsVariable(name))
        return false;
    else
        SetVariableValue(name, text);
    PostOpsDataChanged();
    return true;
}

// Called after a change has been made, by the grid commands and by SetVariable. SetVariableValue
// does not call it, so code using that directly must ask for the refresh itself.
void PostOpsDataChanged()
{
    constexpr int kRefreshOpsCentral = 33345;
    GetModelServices().PostMainCommand(kRefreshOpsCentral);
}

namespace {
OpsEngineRunListener g_opsEngineRunListener = nullptr;
} // namespace

// There is room for one listener, and setting another replaces it. The previous one is returned so
// that a caller can put it back later; null switches the notices off.
OpsEngineRunListener SetOpsEngineRunListener(OpsEngineRunListener listener)
{
    const OpsEngineRunListener previous = g_opsEngineRunListener;
    g_opsEngineRunListener = listener;
    return previous;
}

void NotifyOpsEngineRan(Layout* layout)
{
    // The listener receives a reference, so a null layout has to be stopped here.
    if (layout && g_opsEngineRunListener)
        g_opsEngineRunListener(*layout);
}

// --- the operations output and the CarX timer

void StartCarXTimer()
{
    // The setting is in seconds and is multiplied by 1000 for the service: 5 becomes 5000. Zero or
    // less starts no timer.
    const int seconds = GetSettings().GetInt(SettingNo::CarXDurationSecs);
    if (seconds > 0)
        GetModelServices().StartCarXTimer(seconds * 1000);
}

void SendOpsText(const CString& text)
{
    GetModelServices().SendOpsText(text);
}

namespace {

// vsnprintf into the 4,096-character buffer: a longer text is cut.
CString FormatOpsText(const char* format, va_list args)
{
    char buffer[4096];
    // The ending zero takes one place of the buffer, so at most 4,095 characters survive. For a
    // cut text n is the full length, say 5000, which is no error; only a negative n gives an empty
    // text.
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    return n < 0 ? CString() : CString(buffer);
}

} // namespace

// The format follows printf rules, so a ready text that may contain "%" belongs in SendOpsText,
// which passes it on as it stands.
void OpsPrint(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const CString text = FormatOpsText(format, args);
    va_end(args);
    SendOpsText(text);
}

void OpsLogPrintf(const char* format, ...)
{
    // Tested before any formatting, so with the setting at anything but "1" the call costs little
    // more than evaluating its arguments.
    if (GetSettings()[SettingNo::AdvOpsDevMode].value != "1")
        return;
    va_list args;
    va_start(args, format);
    const CString text = FormatOpsText(format, args);
    va_end(args);
    SendOpsText(text);
}
