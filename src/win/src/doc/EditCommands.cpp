// The document's edit commands.
#include "doc/DocCommands.h"

const DocCommandList& EditCommands()
{
    static const DocCommandList list;
    return list;
}
