// The developer's hook in the script language: an ECHO whose text begins
// with "JTEST" (any case) in a train's script first comes here, then echoes
// as usual. The hook looks up the train's document and name and changes
// nothing; a developer's test code plugs in as a probe.
#pragma once

#include <functional>

#include "CString.h"

class CKZMDoc;
class CScript;
class Train;
struct ScrStatement;

// What the hook hands a probe.
struct JtestContext {
    CScript& script;
    const ScrStatement& statement;
    Train& train;
    CKZMDoc* doc;       // the open document whose layout holds the train, or null
    CString trainName;  // as the user sees it
    bool isTestTrain;   // named "test train", case ignored
};

using JtestProbe = std::function<void(const JtestContext&)>;

// Installs the probe (empty: none) and answers the one it replaces.
JtestProbe SetJtestProbe(JtestProbe probe);

// The statement is an ECHO whose text begins with "JTEST", case ignored.
bool IsJtestStatement(const ScrStatement& statement);

// Runs the hook for the statement of the script; nothing for a script
// without a train (a master script).
void ExecJtestCommand(CScript& script, const ScrStatement& statement);
