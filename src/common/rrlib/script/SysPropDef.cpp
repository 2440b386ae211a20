// The rows of the "$" table: how a name becomes a kind and its help syntax,
// which references reach a row, and the dispatch to the kind's evaluator.
#include "script/SysPropDef.h"

#include "foundation/AppStrings.h"
#include "foundation/StringHelpers.h"
#include "foundation/Tokenizer.h"
#include "script/ScriptErrors.h"

namespace {

// The kind is that of the first prefix in the table that the given name starts with.
struct KindPrefix {
    const char* prefix;
    int32_t kind;
};

// Tested in this order; "$SET" is not taken for "$SETTING".
constexpr KindPrefix kKindPrefixes[] = {
    {"$CAR", SPK_CAR},         {"$TRAIN", SPK_TRAIN},   {"$LAYOUT", SPK_LAYOUT}, {"$SCENERY", SPK_SCENERY},
    {"$TRACK", SPK_TRACK},     {"$JXN", SPK_JXN},       {"$TURNTABLE", SPK_TURNTABLE},
    {"$FILE", SPK_FILE},       {"$STRING", SPK_STRING}, {"$SET", SPK_SET},       {"$TIMER", SPK_TIMER},
    {"$OPS", SPK_OPS},         {"$AO_DEV", SPK_AO_DEV},
};

// The name up to its first "("; the whole name without one, or when it
// opens the name.
CString WordBeforeParen(const CString& name)
{
    // "$RAND(i1,i2)" gives "$RAND" and "$FILE(name" gives "$FILE", so the word is the same
    // whatever arguments the table row spells out.
    const int paren = name.Find('(');
    return paren > 0 ? name.Left(paren) : name;
}

// The kinds that GetValue and SetValue send through GetObjectProperty and SetObjectProperty. A new
// object kind must be added here as well as to those two switches, or it would be treated as a
// plain row.
bool IsObjectKind(int32_t kind)
{
    switch (kind) {
    case SPK_LAYOUT: case SPK_TRAIN: case SPK_CAR: case SPK_SCENERY: case SPK_TRACK:
    case SPK_TRACK_OBJECT: case SPK_TURNTABLE: case SPK_JXN: case SPK_OPS: case SPK_AO_DEV:
        return true;
    default:
        return false;
    }
}

} // namespace

// `word` is cut from the given name, not from `name`, which Classify rewrites. Lookups therefore
// don't depend on the help syntax.
SysPropDef::SysPropDef(const CString& givenName, bool canSet, const CString& help,
                       const CString& propertyWord, int note)
    : name(givenName), word(WordBeforeParen(givenName)), property(propertyWord), settable(canSet),
      helpText(help), noteNumber(note)
{
    Classify(givenName);
}

void SysPropDef::Classify(const CString& givenName)
{
    kind = SPK_PLAIN;
    for (const KindPrefix& k : kKindPrefixes) {
        if (!StrStartsWith(givenName, k.prefix, true))
            continue;
        // No later prefix fits "$SETTING(name)", so that row leaves the loop as SPK_PLAIN.
        if (k.kind == SPK_SET && StrStartsWith(givenName, "$SETTING", true))
            continue;
        kind = k.kind;
        break;
    }
    const CString& p = property;
    switch (kind) {
    case SPK_LAYOUT:
        // A default row keeps its bare name, such as "$LAYOUT", while the property "Name" turns it
        // into "$LAYOUT(Name)".
        if (!p.IsEmpty())
            name = "$LAYOUT(" + p + ")";
        break;
    case SPK_TRAIN:
        if (!p.IsEmpty())
            name = "$TRAIN(name, " + p + ")";
        break;
    case SPK_CAR:
        if (!p.IsEmpty())
            name = "$CAR(label, " + p + ")";
        break;
    case SPK_SCENERY:
        name = "$SCENERY(id, " + p + ")";
        break;
    case SPK_TRACK:
        name = p.CompareNoCase("FindFromJxns") == 0 ? "$TRACK(jxn1, " + p + ", jxn2)" : "$TRACK(id, " + p + ")";
        break;
    case SPK_TURNTABLE:
        name = "$TURNTABLE(id, " + p + ")";
        break;
    case SPK_JXN:
        name = "$JXN(id, " + p + ")";
        break;
    case SPK_FILE:
        // The given name already holds the opening parenthesis and first argument: "$FILE(id" with
        // "Close" becomes "$FILE(id, Close)".
        name = givenName + ", " + p + ")";
        break;
    case SPK_STRING:
        if (StrContains(p, "length", true))
            name = "$STRING(string, " + p + ")";
        else if (StrContains(p, "nexttoken", true))
            name = "$STRING(string, " + p + "[, delims])";
        else
            name = "$STRING(string, " + p + ", argument)";
        break;
    case SPK_SET: {
        // The verb is the second argument of a "$SET" reference, so a given name with two
        // arguments is split at its comma and the property goes between the parts.
        const int comma = givenName.Find(',');
        if (comma < 0) {
            name = givenName + ", " + p + ")";
        } else {
            CString before = givenName.Left(comma);
            CString after = givenName.Mid(comma + 1);
            CString argument;
            SplitToken(argument, after, " ");
            name = before + ", " + p + ", " + argument + ")";
        }
        break;
    }
    case SPK_TIMER:
        name = "$TIMER(" + p + ")";
        break;
    default:
        break;
    }
}

// FindProp asks the rows of a word in table order and takes the first that answers true, so a
// loose test here can hide the rows after it.
bool SysPropDef::Matches(const SysPropRef& reference) const
{
    if (word.CompareNoCase(reference.word) != 0)
        return false;
    if (kind == SPK_PLAIN)
        return true;
    CString p = reference.GetArg1();
    // "Car 3" reaches the "Car" row, and the index stays in the reference for the getter. The
    // blank in the prefix keeps "CarIDs" and "CarLabels" out.
    if (StrStartsWith(p, "car ", true))
        p = "Car";
    // A reference without a property takes the first row of its word.
    if (p.IsEmpty() || p.CompareNoCase(property) == 0)
        return true;
    if (kind == SPK_LAYOUT) {
        const CString first = reference.GetArg0();
        if (first.CompareNoCase("IDSet") == 0 && property.CompareNoCase("IDSet") == 0)
            return true;
        if (first.CompareNoCase("Active") == 0)
            return true;
    }
    // Custom rows accept whatever property is left, so they must stay last in their family.
    if (property == "<any>")
        return true;
    if (property.CompareNoCase("Direction") == 0 && StrStartsWith(p, "Dir", true))
        return true;
    // These two words have one row each, which takes any second argument and leaves it to the
    // evaluator.
    return kind == SPK_OPS || kind == SPK_AO_DEV;
}

// The evaluators take no arguments and read `ref` and `layout` from the row, so both are stored
// before the dispatch. The next GetValue or SetValue on the same row overwrites them.
CString SysPropDef::GetValue(Layout* onLayout, const SysPropRef& reference)
{
    ref = reference;
    layout = onLayout;
    switch (kind) {
    case SPK_FILE:
        return EvalFile();
    case SPK_STRING:
        return EvalString();
    case SPK_SET:
        return EvalSet();
    case SPK_TIMER:
        return EvalTimer();
    default:
        return IsObjectKind(kind) ? GetObjectProperty() : Evaluate();
    }
}

bool SysPropDef::SetValue(Layout* onLayout, const SysPropRef& reference, const CString& value)
{
    ref = reference;
    layout = onLayout;
    // Checked before the dispatch, so a setter runs only for settable rows.
    if (!settable) {
        ReportScriptError("Property cannot be set: " + ref.GetArg1());
        return false;
    }
    return IsObjectKind(kind) ? SetObjectProperty(value) : SetPlainValue(value);
}

CString SysPropDef::GetObjectProperty()
{
    switch (kind) {
    case SPK_TRAIN:
        return GetTrainProperty();
    case SPK_CAR:
        return GetCarProperty();
    case SPK_LAYOUT:
        return GetLayoutProperty();
    case SPK_OPS:
        return GetOpsProperty();
    case SPK_AO_DEV:
        return GetAoDevProperty();
    default:
        // Scenery, tracks, turntables and junctions share this getter.
        return GetTrackObjectProperty();
    }
}

bool SysPropDef::SetObjectProperty(const CString& value)
{
    switch (kind) {
    case SPK_TRAIN:
        return SetTrainProperty(value);
    case SPK_CAR:
        return SetCarProperty(value);
    case SPK_LAYOUT:
        return SetLayoutProperty(value);
    case SPK_OPS:
        return SetOpsProperty(value);
    case SPK_AO_DEV:
        return false;
    default:
        return SetTrackObjectProperty(value);
    }
}
