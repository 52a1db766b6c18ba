/*
 * Random draws decide whether a road piece gets obstacles, which group it gets and how that group
 * is scattered. PlaceBonuses makes the first two draws from the form's level values, then hands
 * over to a helper for one, three or several sprites, and every one of them is created by
 * PlaceOne.
 */
#include "race/Obstacles.h"

#include "platform/Random.h"
#include "race/TBonus.h"
#include "shell/Unit_pr.h"

namespace {

void PlaceOne(double X, double Y, int Kind) {
    new TBonus(Form1->OmegaSprite1, static_cast<float>(X), static_cast<float>(Y), Kind);
}

// Three obstacles of a kind: a row across the road, a wedge with its middle
// further up, or a column up the road; one draw per obstacle, in order.
void PlaceThree(double X, double Y, int Kind) {
    // Random(300) gives 0 to 299, so the three shapes are about equally likely.
    const int r = Random(300);
    if (r <= 100) {
        // The row starts at X and runs right in steps of 40, each obstacle shifted between 20 px
        // up and 19 px down.
        PlaceOne(X + 0, Y - 20 + Random(40), Kind);
        PlaceOne(X + 40, Y - 20 + Random(40), Kind);
        PlaceOne(X + 80, Y - 20 + Random(40), Kind);
    } else if (r <= 200) {
        PlaceOne(X + 0, Y - 10 + Random(20), Kind);
        // The middle one lies 21 to 40 px above Y, the outer two between 10 above and 9 below, so
        // the wedge always points up.
        PlaceOne(X + 20, Y - 40 + Random(20), Kind);
        PlaceOne(X + 40, Y - 10 + Random(20), Kind);
    } else {
        PlaceOne(X - 10 + Random(20), Y + 0, Kind);
        PlaceOne(X - 10 + Random(20), Y - 40, Kind);
        PlaceOne(X - 10 + Random(20), Y - 80, Kind);
    }
}

// Kind 5 in two diagonals or a row of five.
void PlaceMarks(double X, double Y) {
    // The first diagonal climbs to the right and the second drops to the right, both with marks 24
    // px apart on each axis.
    const int r = Random(300);
    if (r <= 100) {
        PlaceOne(X + 12, Y - 12, 5);
        PlaceOne(X + 36, Y - 36, 5);
        PlaceOne(X - 12, Y + 12, 5);
        PlaceOne(X - 36, Y + 36, 5);
    } else if (r <= 200) {
        PlaceOne(X + 12, Y + 12, 5);
        PlaceOne(X + 36, Y + 36, 5);
        PlaceOne(X - 12, Y - 12, 5);
        PlaceOne(X - 36, Y - 36, 5);
    } else {
        PlaceOne(X - 15, Y + 20, 5);
        PlaceOne(X - 30, Y + 20, 5);
        PlaceOne(X + 0, Y + 20, 5);
        PlaceOne(X + 15, Y + 20, 5);
        PlaceOne(X + 30, Y + 20, 5);
    }
}

} // namespace

int ChooseBonusPattern() {
    return Random(Form1->FBonusPatternCount);
}

void PlaceBonuses(double X, double Y) {
    // The chance is per thousand: 100 lets draws 0 to 99 through, one piece in ten.
    if (Random(1000) >= Form1->FPieceBonusChance) return;
    // The pattern number is not the kind: pattern 1 places kind 5 and pattern 5 places kind 1.
    // With a count of 3 only cases 0 to 2 can come up.
    switch (ChooseBonusPattern()) {
    case 0: PlaceOne(X, Y, 0); break;
    case 1: PlaceMarks(X, Y); break;
    case 2: PlaceOne(X, Y, 2); break;
    case 3: PlaceOne(X, Y, 3); break;
    case 4: PlaceThree(X, Y, 4); break;
    case 5: PlaceOne(X, Y, 1); break;
    case 6: PlaceThree(X, Y, 6); break;
    case 7: PlaceThree(X, Y, 7); break;
    default: break;
    }
}
