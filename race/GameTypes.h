#pragma once
// Types the race shares with the form (track, waypoints, vehicle table).
