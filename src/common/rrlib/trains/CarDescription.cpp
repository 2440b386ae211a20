// The texts a car shows in tooltips, status lines, panels and property
// pages, the caption of a car type, and a car's line on the trace log.
#include "trains/CarDescription.h"

#include "foundation/TraceLog.h"
#include "trains/AarCodes.h"
#include "trains/Car.h"
#include "trains/CartypeEx.h"

CString AarClassDescription(const CString& code)
{
    const AARTypesMgrEx* table = GetAarTypesManager();
    if (code.IsEmpty() || !table || !table->HasCode(code))
        return "?";
    return table->GetClassText(code);
}

CString FormatCartypeCaption(const CartypeEx& type)
{
    CString text;
    text.Format("%s [class %s - %s]", type.GetName().c_str(), type.aar.c_str(),
                AarClassDescription(type.aar).c_str());
    return text;
}

namespace {

// "empty" or "loaded [name]" for a car that carries loads; empty otherwise.
// A loaded car whose load is "MT" reads as empty.
CString LoadText(const Car& car)
{
    if (!car.IsLoadable())
        return CString();
    if (!car.IsLoaded() || car.GetLoadName().CompareNoCase("MT") == 0)
        return "empty";
    CString text;
    text.Format("loaded [%s]", car.GetLoadName().c_str());
    return text;
}

} // namespace

CString Car::GetDescription(int mode)
{
    if (mode < 0 || mode > 6)
        return CString();
    // Only the layouts that show the label make and keep the default one.
    const CString label = (mode == 0 || mode == 1 || mode == 6) ? GetLabel(true) : CString();
    // Mode 1 names every car of a train list: it skips the table lookups
    // of the texts it does not show.
    const bool brief = mode == 1;
    const CString aar = brief ? CString() : GetAarCode();
    CString aarShown = aar;
    if (!brief && !m_aar.IsEmpty())
        aarShown.Format("%s[o]", aar.c_str());
    // An unlinked car rests on the empty type, which has no name.
    const CString typeName = GetLinkedTypeName();
    const CString collName = IsLinked() ? m_collName : CString("?");
    const CString classText = brief ? CString() : AarClassDescription(aar);
    const CString load = brief ? CString() : LoadText(*this);

    CString text;
    switch (mode) {
    case 0:
        text.Format("ID: %s\nType: %s\nClass: %s - %s\nTag: %d", label.c_str(), typeName.c_str(),
                    aarShown.c_str(), classText.c_str(), id);
        if (!load.IsEmpty())
            text += "\nLoad: " + load;
        if (IsExcludedFromOps())
            text += "\nExcluded From Ops";
        if (!m_note.IsEmpty())
            text += "\n=> " + m_note;
        if (!m_dest.IsEmpty())
            text += CString(IsSpotted() ? "\nSpotted at " : "\nDest: ") + m_dest;
        if (flags & CARF_BACKWARDS)
            text += "\nBACKWD_CAR";
        break;
    case 1:
        text.Format("%s - %s%s", label.c_str(), typeName.c_str(),
                    IsExcludedFromOps() ? " [xo]" : "");
        break;
    case 2:
        text.Format("Type:\t%s\nClass:\t%s => %s", typeName.c_str(), aarShown.c_str(),
                    classText.c_str());
        if (!load.IsEmpty())
            text += "\nLoad:\t" + load;
        text += "\nColl:\t" + collName;
        break;
    case 3:
        text.Format("%s\n%s - %s", typeName.c_str(), aar.c_str(), classText.c_str());
        break;
    case 4:
        text.Format("%s -- %s -- %s", typeName.c_str(), aar.c_str(), classText.c_str());
        break;
    case 5:
        text.Format("AAR:\t%s\nClass:\t%s", aarShown.c_str(), classText.c_str());
        break;
    case 6:
        text.Format("Car %s [tag %d]\n%s\n%s", label.c_str(), id, typeName.c_str(),
                    collName.c_str());
        break;
    }
    return text;
}

CString Car::GetDescription() const
{
    // Cars live in their trains' vectors, never as constant objects; the
    // object description keeps the default label as every mode 0 text does.
    return const_cast<Car*>(this)->GetDescription(0);
}

void Car::DumpDebug()
{
    TraceF("CAR id %d type %2d  label='%s'  len %3d wid %3d  flags %x  ndflip? %s\t%s", id, m_kind,
           GetLabel(true).c_str(), m_length, m_width, flags, IsFlipped() ? "Y" : "n",
           m_pos.Dump().c_str());
}
