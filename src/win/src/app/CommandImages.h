// The images of commands, for the caption's quick-access buttons and the
// quick-access menu: those of the tool-bar buttons, those of the commands
// the frame gives images without a button (windows, files, help, cars, the
// script player, operations), and images registered for the ids the
// quick-access menu gives out.
#pragma once

#include <wx/bmpbndl.h>

// The image name of the command; null when it has none.
const char* FindCommandImage(int command);
// Gives an id the image of a command (nothing when the command has none);
// a later call for the same id replaces it.
void RegisterCommandImage(int id, int command);
// The command's image at the size; an empty bundle when it has none.
wxBitmapBundle CommandImage(int command, const wxSize& size);

// The framework's stock commands reach the toolkit's own ids (Undo is
// wxID_UNDO, Save wxID_SAVE, ...): the id a menu item or button of the
// command carries, and the command of a menu item's id.
int UiIdForStockCommand(int command);
int StockCommandForUiId(int uiId);
