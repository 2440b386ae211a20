// Where a car's top picture comes from: the one place that chooses the
// picture source for the turned top view.
#pragma once

#include <wx/image.h>

#include "Geometry.h"

class Car;

// The car's top picture at natural size, upright (the front end at the
// top), with its load overlay, and its key colour; false when the car has
// no picture, not even the generic one.
bool MakeCarTopPicture(const Car& car, wxImage& picture, COLORREF& key);
