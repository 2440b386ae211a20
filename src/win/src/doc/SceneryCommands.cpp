// The document's scenery commands.
#include "doc/DocCommands.h"

const DocCommandList& SceneryCommands()
{
    static const DocCommandList list;
    return list;
}
