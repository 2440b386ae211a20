// The index of painted pictures kept on disk: every paint job (its colour
// part) gets a number in "pj_index.txt", and the painted picture of a car
// type under that paint job is cached as "<type>_<number>[_t].bmp" beside
// it. The folder is "VL_pjobs" in the user's private cache folder.
#pragma once

#include "CString.h"

class Car;

// The cache folder's "VL_pjobs"; empty when there is no cache folder.
CString PaintJobFolder();
// The part of a paint-job text the index keys on: the text before the
// first "d=" less the separator before it; the whole text without one.
CString PaintJobIndexKey(const CString& text);
// The key's number in the index; -1 when absent (or, with add, when the
// index cannot be written). With add an absent key gets the next number.
int PaintJobIndexFind(const CString& text, bool add);
// "<folder>/<type>_<number>[_t].bmp" for the car's type.
CString PaintJobImagePath(int number, const Car& car, bool top);
// The cached picture's path for the car's paint job (added to the index
// when absent); empty when the car has none.
CString CachedPaintJobImagePath(const Car& car, bool top);
