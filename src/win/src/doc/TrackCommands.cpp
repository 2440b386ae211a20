// The document's track commands.
#include "doc/DocCommands.h"

const DocCommandList& TrackCommands()
{
    static const DocCommandList list;
    return list;
}
