/*
 * Keeps one probe for the whole program and, for a script that runs a train, bundles script,
 * statement, train, document and name into a context for it. The context holds references, so it
 * is good only during the call.
 */
#include "devtools/JtestHook.h"

#include "doc/KZMDocManager.h"
#include "foundation/StringHelpers.h"
#include "script/ScrHelpTable.h"
#include "script/ScrStatement.h"
#include "script/TScript.h"
#include "trains/Train.h"

namespace {

JtestProbe& InstalledJtestProbe()
{
    static JtestProbe probe;
    return probe;
}

} // namespace

JtestProbe SetJtestProbe(JtestProbe probe)
{
    // Moved out before the slot is overwritten, so the caller can put the old probe back later.
    JtestProbe previous = std::move(InstalledJtestProbe());
    InstalledJtestProbe() = std::move(probe);
    return previous;
}

bool IsJtestStatement(const ScrStatement& statement)
{
    return statement.entry.kind == SCR_ENTRY_COMMAND && statement.entry.cmdId == SCR_CMD_ECHO &&
           StrStartsWith(statement.GetArgument(), "JTEST", true);
}

void ExecJtestCommand(CScript& script, const ScrStatement& statement)
{
    auto* trainScript = dynamic_cast<TScript*>(&script);
    Train* train = trainScript ? trainScript->GetTrain() : nullptr;
    if (!train)
        return;
    const CString name = train->GetDisplayName();
    JtestContext context{script, statement, *train, FindDocOfTrain(train), name,
                         name.CompareNoCase("test train") == 0};
    if (const JtestProbe& probe = InstalledJtestProbe())
        probe(context);
}
