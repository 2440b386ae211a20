/*
 * Holds two captures of the layout, one from opening and one set by the user, and GetPlacement
 * picks between them. Each capture is tied to the operations state through AttachOpsState, which
 * runs before a placement is captured, read or handed out. A point in the file should be read
 * before CaptureOnOpen, which compares the trains with it to decide whether they are in place.
 * Save and Clear discard the XML element kept from reading, and that tells WriteXml to write the
 * current state instead.
 */
#include "script/RewindPoint.h"

#include <iterator>

#include "MessageBox.h"
#include "foundation/QXElement.h"
#include "foundation/StringHelpers.h"
#include "ops/AdvOpsMgr.h"
#include "ops/AdvOpsPlacementState.h"
#include "track/Layout.h"
#include "trains/Trains.h"

namespace {

// Two line breaks stand between the question and the buttons' meaning.
const char* const kRewindWarningTexts[] = {
    "This action replaces the existing Rewind Point with current train and switch positions.  "
    "Are you sure you want to do this?\n\nClick Yes to define a new Rewind Point, No to leave "
    "the old one.",
    "This is an AO layout.  Rewinding will reverse the switchlist moves undertaken in the "
    "current session, or to the saved Rewind Point. This is not recommended, are you sure you "
    "want to do this?\n\nClick Yes to proceed with the rewind (not recommended), No to cancel.",
    "This action sets the Rewind Point to current train and switch positions.  Any existing RP "
    "is overwritten.",
    "This action erases the existing Rewind Point.  Subsequent rewinds will return trains and "
    "switches to their positions on opening the layout.",
    "You are beginning a new script but trains are not positioned at the Rewind Point.  Do you "
    "want to update the Rewind Point to current positions?\n\nClick Yes to update the RP, No to "
    "leave the existing one unchanged, Cancel to abort.",
    "Cars have been exchanged with other open layouts.  If you rewind the active layout, you "
    "must also rewind the others.  Would you like to do this automatically?\n\nClick Yes to "
    "rewind all linked layouts (recommended), No to rewind only this one, Cancel to abort the "
    "rewind.",
};

} // namespace

// The message is an index into the text table, so the table's order must follow the RewindWarning
// values.
const char* RewindWarningText(int message)
{
    constexpr int count = static_cast<int>(std::size(kRewindWarningTexts));
    return message >= 0 && message < count ? kRewindWarningTexts[message] : "";
}

int WarnRewindPointReplace(int message, unsigned buttons)
{
    const unsigned remember =
        (buttons & MB_TYPEMASK) == MB_OKCANCEL ? MB_DONT_SHOW_AGAIN : MB_DONT_ASK_AGAIN;
    // Each message has its own key, such as "RPWarn0", so a remembered answer to one warning does
    // not silence the others.
    const CString key = CString("RPWarn") + IntToStr(message);
    return AppMessageBox(RewindWarningText(message), buttons | remember, 0, key.c_str());
}

RewindPoint::RewindPoint(Layout* layout) : m_layout(layout) {}

// Defined here because the header only forward-declares the types its unique_ptr members delete.
RewindPoint::~RewindPoint() = default;

void RewindPoint::AttachOpsState()
{
    AdvOpsMgr* ops = m_layout ? m_layout->GetAdvOpsMgr() : nullptr;
    // The state is rebuilt when the layout's operations manager has changed. Both placements must
    // then get the new pointer, since the old state has just been destroyed.
    if (ops == m_opsOwner)
        return;
    m_opsState = ops ? std::make_unique<AdvOpsPlacementState>(*ops) : nullptr;
    m_opsOwner = ops;
    m_onOpen.SetOpsState(m_opsState.get());
    m_saved.SetOpsState(m_opsState.get());
}

// Needs a layout; the callers here check for one first.
TrainPlacement_AO RewindPoint::CaptureNow()
{
    AttachOpsState();
    TrainPlacement_AO now(m_opsState.get());
    now.Capture(m_layout->GetTrains());
    return now;
}

TrainPlacement_AO& RewindPoint::GetPlacement()
{
    AttachOpsState();
    return m_saved.IsEmpty() ? m_onOpen : m_saved;
}

void RewindPoint::CaptureOnOpen()
{
    if (!m_layout)
        return;
    // This must come before the comparison: without a set point, GetPlacement returns the very
    // arrangement stored here.
    m_onOpen = CaptureNow();
    m_trainsInPlace = CaptureNow() == GetPlacement();
}

// The question appears when a set point exists, differs from the present arrangement and ask is
// on. For a new script, No keeps the old point and returns true so that the script can go on,
// while Cancel returns false. Trains still standing as at opening end the call early when
// skipWhenAtOpening is on, even if another point is set.
bool RewindPoint::Save(bool onlyIfNone, bool skipWhenAtOpening, bool ask, bool forNewScript)
{
    if ((onlyIfNone && HasSaved()) || !m_layout)
        return true;
    TrainPlacement_AO now = CaptureNow();
    if (skipWhenAtOpening && now == m_onOpen)
        return true;
    if (HasSaved() && !(now == m_saved) && ask) {
        if (forNewScript) {
            const int answer = WarnRewindPointReplace(RPWARN_NEW_SCRIPT, MB_YESNOCANCEL);
            if (answer == IDCANCEL)
                return false;
            if (answer == IDNO)
                return true;
        } else if (WarnRewindPointReplace(RPWARN_REPLACE, MB_YESNO) == IDNO) {
            return true;
        }
    }
    m_saved = now;
    // Without this, WriteXml would write the old element again instead of the new point.
    m_kept.reset();
    m_trainsInPlace = true;
    return true;
}

void RewindPoint::Clear()
{
    m_saved.Clear();
    m_kept.reset();
}

void RewindPoint::ReadXml(const QXElement& scripts)
{
    QXElement* child = scripts.FindChild("rewind_point");
    if (!child)
        return;
    // The state must be attached before the exchange so that the placement has it while reading.
    AttachOpsState();
    m_saved.ExchangeXml(*child, true);
    m_kept = std::make_unique<QXElement>(*child);
}

// An element as read has priority and is copied unchanged. Writing can also alter this object:
// once the trains have moved with nothing set, the opening arrangement becomes the set point, and
// HasSaved is true from then on.
void RewindPoint::WriteXml(QXElement& scripts)
{
    if (m_kept) {
        scripts.AddChildCopy(*m_kept);
        return;
    }
    if (m_saved.IsEmpty()) {
        if (m_trainsInPlace)
            return;
        m_saved = m_onOpen;
        if (m_saved.IsEmpty())
            return;
    }
    auto* child = scripts.AddChild(new QXElement("rewind_point", CString()));
    GetPlacement().ExchangeXml(*child, false);
}
