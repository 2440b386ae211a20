/*
 * Gives junction actions their display titles, their stored form and the script that runs when one
 * fires. Titles come from the base class first and are completed here, with the travel direction
 * worked out from where the junction's tracks lie. Loading and saving add the junction and vehicle
 * filter to the fields shared with other scripts. Firing compiles the text, hands the script to
 * the layout's script manager and remembers its number in the action.
 */
#include "script/JxnAction.h"

#include <cstdlib>

#include "foundation/QXElement.h"
#include "foundation/StringHelpers.h"
#include "script/TScriptMgr.h"
#include "track/Curve.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"

JxnAction::JxnAction(int junction, const CString& scriptText, int vehicleKind,
                     const CString& vehicleId, int direction)
    : CScriptBase(scriptText), jxn(junction), vehType(vehicleKind), vehID(vehicleId),
      vehDir(direction)
{
}

bool JxnAction::DiffersFrom(const JxnAction& other) const
{
    return GetKind() != other.GetKind() || text != other.text || flags != other.flags;
}

CString JxnVehicleTitle(int vehicleKind, const CString& vehicleId)
{
    switch (vehicleKind) {
    case JAV_ANY_TRAIN: return "any train";
    case JAV_CAR: return CString("car ") + vehicleId;
    case JAV_AAR_CODE: return CString("aar code ") + vehicleId;
    case JAV_TRAIN: return CString("train ") + vehicleId;
    case JAV_TRAIN_TYPE: return CString("train type ") + vehicleId;
    case JAV_LAST_CAR: return "last car any train";
    case JAV_LAST_CAR_OF: return CString("last car of ") + vehicleId;
    case JAV_ANY_CAR: return "any car";
    case JAV_CLICK: return CString("click on object ") + vehicleId;
    default: return CString();
    }
}

namespace {

// Where a link's track leads away from the junction.
CPoint LinkPoint(const Jxn& j, int index)
{
    Track* t = j.GetLinkTrack(index);
    if (!t)
        return j.GetPoint();
    // The link's end is the one at the junction, so the opposite end is taken: end 1 gives point
    // 0, any other end gives point 1.
    const JxnLink& l = j.GetLinks()[index];
    if (const auto* c = dynamic_cast<const Curve*>(t))
        return c->GetArc().GetPointAt(100, l.end == 1);
    return t->GetEndPoint(l.end == 1 ? 0 : 1);
}

} // namespace

CString JxnDirectionText(int direction, int junction, Tracks* tracks)
{
    const Jxn* j = (direction != 0 && tracks) ? tracks->FindJxn(junction) : nullptr;
    if (!j || j->GetLinkCount() < 2)
        return "Any direction";
    int a = 0, b = 1;
    if (j->GetLinkCount() > 2)
        j->FindThroughLinkPair(a, b);
    // Direction 1 runs from the lower track number to the higher. With links on tracks 12 and 7
    // the pair is swapped, so travel starts at 7; direction 2 then reverses the points.
    if (j->GetLinks()[b].track < j->GetLinks()[a].track)
        std::swap(a, b);
    CPoint from = LinkPoint(*j, a), to = LinkPoint(*j, b);
    if (direction == 2)
        std::swap(from, to);
    // The larger difference decides, and y grows southward. From (100,50) to (160,90) gives dx 60
    // and dy 40, hence "W->E". A tie counts as horizontal.
    const int dx = to.x - from.x, dy = to.y - from.y;
    if (std::abs(dx) < std::abs(dy))
        return dy > 0 ? "N->S" : "S->N";
    return dx > 0 ? "W->E" : "E->W";
}

CString JxnAction::GetTitle(int form, Layout* layout) const
{
    CString title = CScriptBase::GetTitle(form, layout);
    if (!title.IsEmpty())
        return title;
    switch (form) {
    case 0:
        if (flags & JAF_LAYOUT_ACTION)
            return "Layout";
        title.Format("J%d", static_cast<int>(jxn));
        return title;
    case 1:
        title.Format("%s%d", "JA", static_cast<int>(number));
        return title;
    case 3: {
        if (flags & JAF_LAYOUT_ACTION)
            return CString();
        CString dir;
        // A click has no direction, so the text stays empty. Without a layout the junction cannot
        // be looked up, and even a set direction reads "any dir".
        if (vehType != JAV_CLICK)
            dir = (vehDir == 0 || !layout) ? CString("any dir")
                                           : JxnDirectionText(vehDir, jxn, &layout->GetTracks());
        title.Format("%s %s", JxnVehicleTitle(vehType, vehID).GetString(), dir.GetString());
        if (flags & JAF_DISABLED)
            title += " [disabled]";
        return title;
    }
    case 6:
        title.Format("Action %d on junction %d", static_cast<int>(number), static_cast<int>(jxn));
        return title;
    default:
        return CString();
    }
}

void JxnAction::ExchangeXml(QXElement& elem, bool load, const CString& layoutPath)
{
    ExchangeScriptXml(elem, load, layoutPath);
    if (load) {
        jxn = StrToInt(elem.GetAttr("jxn"));
        vehType = StrToInt(elem.GetAttr("vehType"));
        vehID = elem.GetAttr("vehID");
        vehDir = StrToInt(elem.GetAttr("vehDir"));
        return;
    }
    // Written even when zero, unlike the shared id and flags. The firing values are neither saved
    // nor loaded.
    elem.AddAttr("jxn", IntToStr(jxn));
    elem.AddAttr("vehType", IntToStr(vehType));
    elem.AddAttr("vehID", vehID);
    elem.AddAttr("vehDir", IntToStr(vehDir));
}

int JxnAction::GetScriptId(Layout* layout)
{
    // Later calls return the same script, even with a null layout. A copy of the action carries
    // the number along, so a new script needs firingScriptId at 0. After a failed compile it stays
    // 0, and the next call compiles again.
    if (firingScriptId != 0)
        return firingScriptId;
    if (!layout)
        return 0;
    TScriptMgr& scripts = layout->GetScripts();
    TScript script(&scripts, text);
    script.SetOneShot(true);
    // A text that does not compile (reported) makes no script: nothing of
    // it runs, and no dead script is left holding the train.
    if (!script.CompileText(false))
        return 0;
    firingScriptId = scripts.AddScript(script);
    firingLayout = layout;
    return firingScriptId;
}
