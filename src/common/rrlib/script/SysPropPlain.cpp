// The plain "$" values and functions: time and date, the selected and the
// calling train, keys, crashes, notes, settings, numbers and substrings.
#include <algorithm>
#include <cctype>
#include <string>

#include "Services.h"
#include "foundation/AppStrings.h"
#include "foundation/CTime.h"
#include "foundation/Rounding.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "foundation/TextForms.h"
#include "foundation/TextRoutines.h"
#include "script/JxnActionList.h"
#include "script/ScrVariableMgr.h"
#include "script/ScriptErrors.h"
#include "script/SysPropDef.h"
#include "script/SysPropManager.h"
#include "script/TScript.h"
#include "script/TScriptMgr.h"
#include "track/Layout.h"
#include "track/LayoutUnits.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace {

// A null layout gives a null train, so callers need one test for both "no layout" and "nothing
// selected".
Train* PlainSelectedTrain(Layout* layout)
{
    return layout ? layout->GetTrains().GetSelectedTrain() : nullptr;
}

// The train or layout script the variable table works for.
TScript* PlainCallingScript()
{
    // The current script may be absent or of another kind than TScript. The cast turns both cases
    // into null, which callers must test.
    return dynamic_cast<TScript*>(GetScriptVariables().GetCurrentScript());
}

Train* PlainCallingTrain()
{
    const TScript* script = PlainCallingScript();
    return script ? script->GetTrain() : nullptr;
}

// Finds the note by its numeric id, given as text. Without an active script manager the answer is
// null: reading then yields empty text, and assigning changes nothing.
TScript* PlainNoteScript(const CString& idText)
{
    TScriptMgr* scripts = GetSysPropServices().GetActiveScriptMgr();
    return scripts ? scripts->GetAt(scripts->FindIndexById(StrToInt(idText))) : nullptr;
}

// Converts layout units per second to whole miles per hour, so that "$SPEED" and "$X_SPEED" round
// alike.
int PlainMph(double rruPerSecond)
{
    return RoundHalfAway(RRUPerSecToMph(rruPerSecond));
}

CString GetOutputWindowText(const CString& argument)
{
    const CString all = GetSysPropServices().GetOutputText();
    // "ALL" may stand anywhere in the argument to select the whole text. Otherwise, as with an
    // empty argument, only the last line is returned.
    return StrContains(argument, "ALL", true) ? all : GetLastLine(all);
}

} // namespace

int RandomFromArgs(const CString& lo, const CString& hi)
{
    int low = StrToInt(lo);
    int high = StrToInt(hi);
    // An empty first argument discards the second as well: lo "" with hi "5" still gives the
    // bounds 0 and 100. A single argument is the upper bound, so "6" alone gives 0 and 6.
    if (lo.IsEmpty()) {
        low = 0;
        high = 100;
    } else if (hi.IsEmpty()) {
        high = low;
        low = 0;
    }
    return RandomInt(low, high);
}

CString SubstringFromArgs(const CString& start, const CString& length, const CString& s)
{
    // Positions count from 0 and a negative start is raised to 0. On "ABCDEF", start 2 and length
    // 3 give "CDE", while start 2 and length 0 give "CDEF". A start at or past the end gives empty
    // text.
    const int from = std::max(0, StrToInt(start));
    const int n = StrToInt(length);
    if (from >= s.GetLength())
        return CString();
    return n <= 0 ? s.Mid(from) : s.Mid(from, n);
}

int FindNoCase(const CString& haystack, const CString& needle, int from)
{
    // Folds case byte by byte, so the copy keeps its length and an index found in it also fits the
    // original text. The cast to unsigned char is needed because toupper is undefined for negative
    // char values.
    auto upper = [](const std::string& text) {
        std::string out = text;
        for (char& c : out)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return out;
    };
    if (from < 0)
        from = 0;
    // An empty needle matches at the start position itself. This is tested before the length
    // check, so the answer can lie past the end of the haystack.
    if (needle.IsEmpty())
        return from;
    if (from > haystack.GetLength())
        return -1;
    const size_t at = upper(haystack.str()).find(upper(needle.str()), static_cast<size_t>(from));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

// Takes the sought text first, the reverse of FindNoCase. The position counts from 0: "b" in "abc"
// gives 1, and -1 means not found.
int FindStringPosition(const CString& sub, const CString& s)
{
    return FindNoCase(s, sub, 0);
}

// Compares the word with each known name, ignoring case, and answers from the first match. The
// arguments are those SysPropRef has already substituted variables in. A word that matches nothing
// yields the error value, which SysPropAccess reports as failure.
CString SysPropDef::Evaluate()
{
    const CString a0 = ref.GetArg0();
    const CString a1 = ref.GetArg1();
    auto is = [this](const char* w) { return word.CompareNoCase(w) == 0; };

    if (is("$TIME"))
        return FormatTimeOfDay(CTime::GetCurrentTime());
    if (is("$DATE"))
        return FormatDate(CTime::GetCurrentTime());
    if (is("$SPEED")) {
        const Train* train = PlainSelectedTrain(layout);
        return train ? IntToStr(PlainMph(train->GetSpeed())) : CString(AppStrings::SysPropErrorValue);
    }
    // The key code is printed as unsigned, so a code of -1 would read 4294967295.
    if (is("$KEY"))
        return UIntToString(static_cast<uint32_t>(GetSysPropServices().GetLastKey()));
    if (is("$CRASHES"))
        return layout ? IntToStr(layout->GetCrashCount()) : CString(AppStrings::SysPropErrorValue);
    if (is("$NOTE")) {
        const TScript* note = PlainNoteScript(a0);
        return note ? note->text : CString();
    }
    if (is("$X_TRAIN")) {
        const Train* train = PlainCallingTrain();
        return train ? train->GetDisplayName() : CString(AppStrings::SysPropErrorValue);
    }
    // Without a calling train this answers 0, where "$X_TRAIN" answers the error value.
    if (is("$X_SPEED")) {
        const Train* train = PlainCallingTrain();
        return IntToStr(train ? PlainMph(train->GetSpeed()) : 0);
    }
    if (is("$X_CAR")) {
        const TScript* script = PlainCallingScript();
        return script && layout ? layout->GetJxnActions().GetFiringCarLabel(script) : CString();
    }
    if (is("$RAND"))
        return IntToStr(RandomFromArgs(a0, a1));
    if (is("$INT"))
        return IntToStr(StrToInt(a0));
    if (is("$SUBSTR"))
        return SubstringFromArgs(a0, a1, ref.GetArg2());
    if (is("$FINDSTR"))
        return IntToStr(FindStringPosition(a0, a1));
    // FindByName answers a negative index for an unknown name, which reads as empty text rather
    // than as an error.
    if (is("$SETTING")) {
        const Settings& settings = GetSettings();
        const int setting = settings.FindByName(a0.c_str());
        return setting >= 0 ? settings[setting].value : CString();
    }
    if (is("$DATADIR"))
        return GetAppDataFolder();
    if (is("$STRLEN"))
        return IntToStr(a0.GetLength());
    if (is("$OUTPUT"))
        return GetOutputWindowText(a0);
    // The empty position makes this a pure query: the switch is not thrown.
    if (is("$SWITCH"))
        return SwitchPositionFunction(layout, a0, CString());
    if (is("$CAPAC"))
        return CapacityFunction(layout, a0, a1);
    if (is("$RRCLOCK"))
        return ClockFunction(a0, a1, layout);
    if (is("$MSGBOX"))
        return MessageBoxFunction(a0, a1);
    // The shared function reads when its second argument is empty. "$READ" therefore passes an
    // empty one, so that a stray second argument cannot turn it into a write.
    if (is("$READ") || is("$WRITE"))
        return ReadWriteFileFunction(layout, a0, is("$READ") ? CString() : a1, ref.GetArg2());
    if (is("$SYSTEM"))
        return SystemCommandFunction(a0);
    if (is("$EXPIMAGE"))
        return ExportImageFunction(layout, a0, a1, ref.GetArg2());
    if (is("$VIEW"))
        return GetSysPropServices().ViewFunction(a0, a1);
    return AppStrings::SysPropErrorValue;
}

// Each branch returns once it has handled the value. A branch that lacks its train or layout falls
// through to the error report at the end, as an unknown word does.
bool SysPropDef::SetPlainValue(const CString& value)
{
    auto is = [this](const char* w) { return word.CompareNoCase(w) == 0; };
    if (is("$SPEED")) {
        if (Train* train = PlainSelectedTrain(layout)) {
            SetTrainSpeedNow(*train, StrToDouble(value));
            // The layout cannot be null here, since a selected train was found through it.
            GetSysPropServices().OnTrainsChanged(*layout);
            return true;
        }
    } else if (is("$KEY")) {
        GetSysPropServices().SetLastKey(StrToInt(value));
        return true;
    } else if (is("$CRASHES")) {
        if (layout) {
            layout->SetCrashCount(StrToInt(value));
            return true;
        }
    } else if (is("$NOTE")) {
        // An id without a note still counts as a successful assignment; the value is dropped.
        if (TScript* note = PlainNoteScript(ref.GetArg0()))
            note->text = value;
        return true;
    } else if (is("$SETTING")) {
        const int setting = GetSettings().FindByName(ref.GetArg0().c_str());
        // An unknown setting name is accepted without effect; for a known one the result of the
        // assignment decides.
        return setting < 0 || AssignSettingFromScript(setting, value);
    } else if (is("$SWITCH")) {
        // The returned text is a route number even when the position is refused, so success has to
        // come back through the flag.
        bool ok = false;
        SwitchPositionFunction(layout, ref.GetArg0(), value, &ok);
        return ok;
    }
    ReportScriptError("Invalid property: " + word);
    return false;
}
