// The model draws labels too, so the conversion lives in the model library.
#pragma once

#include "foundation/FontConvert.h"
