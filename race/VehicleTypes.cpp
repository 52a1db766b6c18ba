#include "race/VehicleTypes.h"

#include "shell/Unit_pr.h"

void InitVehicleTypes(TVehicleTypes& types) {
    // MaxSpeed, Accel, TurnRate, Grip; by kind + 1.
    types[0] = {9.0, 0.03, 0.5, 0.7};     // the bike
    types[1] = {7.0, 0.09, 0.5, 0.85};    // car1
    types[2] = {7.0, 0.09, 0.38, 0.9};    // car2
    types[3] = {7.0, 0.09, 0.42, 0.82};   // car3
    types[4] = {7.0, 0.09, 0.65, 0.8};    // car4
    types[5] = {7.0, 0.09, 0.45, 0.84};   // car5
    types[6] = {7.0, 0.09, 0.45, 0.84};   // truck
    types[7] = {10.0, 0.09, 0.45, 0.84};  // police car
}

void InitVehicleTypes() { InitVehicleTypes(Form1->FVehicleTypes); }
