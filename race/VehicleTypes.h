#pragma once
// The driving values of the eight vehicle kinds.
#include "race/GameTypes.h"

void InitVehicleTypes(TVehicleTypes& types);
void InitVehicleTypes();                    // the form's FVehicleTypes
