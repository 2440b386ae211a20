// One compiled script statement: the reference row its line matched plus the
// fields of its wait condition.
#pragma once

#include <cstdint>
#include <memory>

#include "CString.h"
#include "script/ScrHelpEntry.h"

class ScrCompiledArg;
class Train;

// Wait kinds of a statement.
enum ScrWaitKind : int {
    SCR_WAIT_NONE = 0,
    SCR_WAIT_CLOCK = 1,
    SCR_WAIT_JXN = 2,
    SCR_WAIT_AFTER_JXN = 3,
    SCR_WAIT_STOP = 6,
    SCR_WAIT_COUPLE = 7,
    SCR_WAIT_TIMER = 8,
    SCR_WAIT_THROW = 9,
    SCR_WAIT_TABLESTOP = 10,
    SCR_WAIT_TRACK_POS = 11,
    SCR_WAIT_AFTER_TRACK_POS = 12,
    SCR_WAIT_KEY = 13,
    SCR_WAIT_NOTECLOSE = 14,
    // The rear of the train still has to pass a reached junction or position.
    SCR_WAIT_AFTER_JXN_TRIGGER = 15,
};

// Statement codes: the reference row's cmdId of each command.
enum ScrCommand : int {
    SCR_CMD_FORWARD = 1,
    SCR_CMD_REVERSE = 2,
    SCR_CMD_SPEED = 3,
    SCR_CMD_STOP = 4,
    SCR_CMD_UNCOUPLE = 5,
    SCR_CMD_THROW = 6,
    SCR_CMD_AUTOPAUSE = 7,
    SCR_CMD_SET = 8,
    SCR_CMD_ECHO = 9,
    SCR_CMD_GOTO = 10,
    SCR_CMD_ROTATE = 11,
    SCR_CMD_LOAD = 14,
    SCR_CMD_UNLOAD = 15,
    SCR_CMD_IF = 16,
    SCR_CMD_ELSE = 17,
    SCR_CMD_ENDIF = 18,
    SCR_CMD_ELSEIF = 19,
    SCR_CMD_DRIVE = 20,
    SCR_CMD_ENDDRIVE = 21,
    SCR_CMD_HORN = 22,
    SCR_CMD_LET = 23,
    SCR_CMD_INPUT = 24,
    SCR_CMD_NOTE = 25,
    SCR_CMD_CALL = 26,
    SCR_CMD_PROC = 27,
    SCR_CMD_ENDPROC = 28,
    SCR_CMD_START = 29,
    SCR_CMD_SOUND = 30,
    SCR_CMD_WHILE = 31,
    SCR_CMD_ENDWHILE = 32,
    SCR_CMD_BREAK = 33,
    SCR_CMD_RESET = 34,
    SCR_CMD_CONTINUE = 35,
    SCR_CMD_EXIT = 36,
    SCR_CMD_LOCAL = 37,
    SCR_CMD_RETURN = 38,
    SCR_CMD_NOTEBOX = 39,
    SCR_CMD_TIMESTAMP = 40,
    SCR_CMD_LAUNCH = 41,
};

struct ScrStatement {
    uint8_t startsWait = 0;
    uint8_t isLabel = 0;
    int32_t waitKind = SCR_WAIT_NONE;
    CString waitWord;
    CString waitArg;
    int32_t waitValue = 0;  // junction, key code or track number by kind
    int32_t posJxn = 0;
    int32_t posDist = 0;
    int32_t posReversed = 0;
    int64_t clockTime = 0;  // seconds since 1970
    uint32_t startTicks = 0;
    int32_t waitSeconds = 0;
    ScrHelpEntry entry;
    Train* target = nullptr;
    int32_t textOffset = 0;
    uint8_t inserted = 0;
    CString source;
    int32_t lineIndex = 0;
    int32_t callNumber = 0;
    // The argument of LET, IF, ELSEIF and WHILE read once when the line
    // compiled; shared by copies, never changed. Null: none.
    std::shared_ptr<const ScrCompiledArg> compiled;
    // Set by the compiler where ScrRunsInPlace holds.
    uint8_t runsInPlace = 0;

    int GetCommand() const { return entry.cmdId; }
    // The rest of the line after the command word.
    const CString& GetArgument() const { return entry.description; }
};

// "none", "clock", "jxn" ...; empty for kinds without a name.
const char* GetWaitKindName(int kind);

// What CScript::PeekCurrentStatement gives for a script with nothing started
// and for one past its end. Tell them apart by address, not by content.
extern const ScrStatement ScrNoStatement;
extern const ScrStatement ScrEndStatement;
