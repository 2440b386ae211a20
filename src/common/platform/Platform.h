// Everything the platform layer offers, for code that wants it all.
#pragma once

#include "CString.h"
#include "Geometry.h"
#include "MessageBox.h"
#include "Profile.h"
#include "Services.h"
