// The document's Paint Shop command reaches the dialog through these: the
// state of the active layout's Paint Shop, the car it shows, showing and
// hiding it, and making one for a view.
#pragma once

#include "doc/RunCommands.h"

RunCommandServices::WindowState GetPaintShopWindowState();
// A visible Paint Shop follows the document's current car; a hidden one
// takes the car (null: keeps its own).
void SetPaintShopWindowCar(Car* car);
// Shown or hidden; either way it starts again with nothing to apply.
void ShowPaintShopWindow(bool show);
void CreatePaintShopWindow(CKZMView& view, Car* car);
