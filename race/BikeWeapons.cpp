#include "race/TPlayer.h"

// The bike carries no gun yet.
void TPlayer::Fire() {}
