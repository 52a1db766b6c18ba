#pragma once
// The road: pieces, walls and dividers, terrain tiles and trees.
#include "race/TRoadBack.h"
#include "race/TRoadPaint.h"
#include "race/TRoadPart.h"
#include "race/TRoadRock.h"
