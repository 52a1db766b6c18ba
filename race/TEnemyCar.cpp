/*
 * Creates the opponents, arms them, takes their damage and clears them off the road. A kind and
 * variant are drawn first, and the constructor derives reward, lane, guns and attached sprites
 * from them. Hit lowers Health and hands over to Wreck, which pays the player but leaves the car
 * in its slot; Remove later gives back the slot, the line and the place in FEnemyCount. Fire
 * places its shots through MountX and MountY, which follow the car's current position and angle.
 */
#include "race/TEnemyCar.h"

#include "platform/OmegaImageList.h"
#include "platform/Random.h"
#include "race/Angles.h"
#include "race/EnemySpawning.h"
#include "race/Pickups.h"
#include "race/TArrow.h"
#include "race/TBonusImage.h"
#include "race/TEnemyLines.h"
#include "race/TEnemyPula.h"
#include "race/TExplose.h"
#include "race/TFire.h"
#include "race/TPlamya.h"
#include "race/TPlayer.h"
#include "race/TPoliceLight.h"
#include "shell/Unit_pr.h"

namespace {

// Reward by kind: plain variants, then the armed one (variant 4).
constexpr int Rewards[7][2] = {{50, 70}, {80, 100}, {100, 140}, {120, 150},
                               {150, 180}, {180, 180}, {60, 60}};

// The guns of a vehicle kind: frames between shots, IntervalBase +
// Random(IntervalRange), and the muzzle points; mounts not listed stay (0, 0).
struct TGunKind {
    int IntervalBase, IntervalRange;
    std::array<TGunMount, 4> Mounts;
};

// Indexed by Kind 0..4, so the order of the rows matters. Mount numbers elsewhere start at 1: the
// first pair is mount 1.
constexpr TGunKind GunKinds[5] = {
    {50, 100, {{{26, -94}}}},
    {50, 80, {{{16, -90}, {59, 92}}}},
    {10, 30, {{{15, -125}, {15, -55}, {30, 40}, {30, -220}}}},
    {50, 10, {{{13, -90}, {59, 89}}}},
    {50, 50, {{{18, -90}, {59, 89}}}},
};

// The police car's two variants fire at their own pace and set their lights
// at their own distance from the pivot and angle either side of the heading.
struct TPoliceVariant {
    TGunKind Guns;
    double LightRadius, LightAngle;
};

constexpr TPoliceVariant PoliceVariants[2] = {
    {{50, 80, {{{6, 0}}}}, 38, 22},
    {{80, 80, {{{6, 0}}}}, 47, 13},
};

// Variant 0 takes the first row and any other value the second, so the index cannot leave the
// table.
const TPoliceVariant& PoliceVariantOf(int variant) { return PoliceVariants[variant == 0 ? 0 : 1]; }

// The guns of kind and variant; none for the truck.
const TGunKind* GunKindOf(int kind, int variant) {
    // The pointers lead into constant tables and stay valid; callers must expect null.
    if (kind >= 0 && kind < 5) return &GunKinds[kind];
    if (kind == 6) return &PoliceVariantOf(variant).Guns;
    return nullptr;
}

// Without a picture the size counts as 0, which leaves an offset at the sprite's own corner.
int TileWidthOf(const TSprite& s) { return s.Image ? s.Image->TileWidth : 0; }
int TileHeightOf(const TSprite& s) { return s.Image ? s.Image->TileHeight : 0; }

} // namespace

// The vehicle kind and picture variant of a new opponent, by its category;
// a car draws its kind before its variant.
TEnemyCar::TKindChoice TEnemyCar::DrawKindAndVariant() {
    const TForm1& f = *Form1;
    TKindChoice c;
    switch (ChooseEnemyKind()) {
    case 0:
        c.Kind = 5;
        c.Variant = Random(f.FTruckVariantRange);
        break;
    case 1:
        c.Kind = Random(f.FCarSubtypeRange);
        c.Variant = Random(f.FCarVariantRange);
        break;
    case 2:
        // This variant also selects the second reward column in the constructor.
        c.Kind = Random(f.FArmedSubtypeRange);
        c.Variant = 4;
        break;
    default:
        c.Kind = 6;
        c.Variant = Random(f.FPoliceVariantRange);
        break;
    }
    return c;
}

// TCar's constructor already needs both kind and variant, so they are drawn before it runs and
// handed on as one choice; drawing them separately could mix two categories.
TEnemyCar::TEnemyCar(TOmegaSprite& engine, double X, double Y, const std::string& Name,
                     int Slot, double Heading, int TargetWaypoint, int Line, int PieceType)
    : TEnemyCar(engine, X, Y, Name, Slot, Heading, TargetWaypoint, Line, PieceType,
                DrawKindAndVariant()) {}

TEnemyCar::TEnemyCar(TOmegaSprite& engine, double X, double Y, const std::string& Name,
                     int Slot, double Heading, int TargetWaypoint, int Line, int PieceType,
                     TKindChoice choice)
    : TCar(engine, X, Y, choice.Kind, Name, Heading, choice.Variant) {
    TForm1& f = *Form1;
    // LeaveRace spares this name: the car removes itself with all it carries.
    this->Name = "enemycar";

    // A kind outside the table reads as 0. Kind 3 with variant 4 earns 150, with variant 1 only
    // 120.
    const int k = Kind >= 0 && Kind <= 6 ? Kind : 0;
    Reward = Rewards[k][PatternIndex >= 4 ? 1 : 0];

    // Paired with the decrement in Remove.
    f.FEnemyCount += 1;
    this->TargetWaypoint = TargetWaypoint;
    this->Slot = Slot;

    const int tw = TileWidthOf(*this), th = TileHeightOf(*this);
    TargetArrow = new TArrow(engine, this->X + tw / 2 - 35, this->Y + th / 2 - 5, 2);

    InitSensors();
    Active = true;

    LanePeriod = 300 + Random(400);
    LaneTimer = 1;

    const int W = static_cast<int>(Width), H = static_cast<int>(Height);
    Flame = new TPlamya(engine, this->X + W / 2, this->Y + H / 2);

    Speed = 3.0;
    SpinDecay = 0.06;
    Wrecked = false;

    // The lane is drawn even when the piece type has no offset column; then X stays on the road
    // axis.
    Lane = Random(4);
    if (PieceType >= 0 && PieceType < LaneColumnCount)
        this->X = static_cast<float>(this->X + f.FLaneOffsets[Lane][PieceType]);

    this->Line = Line;

    // Police cars have the fixed behaviour 5, the others draw one of 0..5.
    Behaviour = Kind == 6 ? 5 : Random(6);

    // Created after the lane shift above, so the icon starts from the shifted X. Wreck checks
    // CarriesBonus before it hands out the pickup.
    if (Kind == 5) {
        BonusIcon = new TBonusImage(engine, static_cast<float>(this->X + Width / 2.0 - 21),
                                    static_cast<float>(this->Y + Height / 2.0 - 21),
                                    ChooseCarriedBonusKind());
        CarriesBonus = true;
    }

    // The truck gets null here and keeps FireInterval and FireCooldown at 0.
    if (const TGunKind* guns = GunKindOf(Kind, PatternIndex)) {
        FireCooldown = 1;
        if (Kind == 6) {
            for (int i = 0; i < 2; ++i)
                Lights[i] = new TPoliceLight(engine, PivotX(), PivotY(), i);
            const TPoliceVariant& police = PoliceVariantOf(PatternIndex);
            LightRadius = police.LightRadius;
            LightAngle = police.LightAngle;
        }
        // Drawn once per car: kind 2 gets 10 + Random(30), from 10 to 39 frames.
        FireInterval = guns->IntervalBase + Random(guns->IntervalRange);
        // A copy for this car, because Fire changes a mount angle between shots.
        GunMounts = guns->Mounts;
        if (Kind == 2) {
            AlternateMount = true;
            SideShotCount = 0;
        }
    }

    SirenTicks = 50;
}

// Mount i must be 1..4; nothing checks it. At sprite angle 0, mount 1 of kind 0 (26, -94) lies
// about 1.8 px left of the pivot and 25.9 px above it. An unlisted mount (0, 0) gives the pivot
// itself.
double TEnemyCar::MountX(int i) const {
    const TGunMount& m = GunMounts[i - 1];
    return X + 0.5 * Width + m.Radius * CosDeg(Angle + m.Angle);
}

// The factor 0.3 has to match the OriginY set in TCar, or the muzzles drift off the picture as it
// turns.
double TEnemyCar::MountY(int i) const {
    const TGunMount& m = GunMounts[i - 1];
    return Y + 0.3 * Height + m.Radius * SinDeg(Angle + m.Angle);
}

// The middle of the body, unlike the pivot, which lies at 0.3 of the height. It is only as current
// as the last UpdateCorners.
double TEnemyCar::CornerCentreX() const {
    return (Corners[0].X + Corners[1].X + Corners[2].X + Corners[3].X) / 4;
}

double TEnemyCar::CornerCentreY() const {
    return (Corners[0].Y + Corners[1].Y + Corners[2].Y + Corners[3].Y) / 4;
}

// A wreck takes further hits but is never wrecked, or paid for, twice.
void TEnemyCar::Hit(int Damage) {
    if (Damage <= 0) return;
    // A hit that leaves exactly 0 does not wreck yet: Health 10 less 10 gives 0, and the next hit
    // of 1 wrecks. The wrecking hit itself is not subtracted.
    if (Health - Damage < 0) {
        if (!Wrecked) Wreck();
        return;
    }
    // The explosion marks the one hit that crosses half. With MaxHealth 25 the half is 12.5: a hit
    // of 8 at Health 15 leaves 7 and explodes, while a further hit of 7 starts from below half and
    // does not.
    const double half = MaxHealth / 2;
    const int before = Health;
    Health -= Damage;
    if (before > half && Health < half) new TExplose(Engine, PivotX(), PivotY(), 1);
}

// Does not test Wrecked itself, so a caller other than Hit must do so, or the reward and the
// pickup are given again. The car stays on the road as a darkened, burning wreck that still holds
// its slot and line until Remove.
void TEnemyCar::Wreck() {
    TForm1& f = *Form1;
    f.PlaySound("carcrush");
    if (CarriesBonus) {
        if (BonusIcon) BonusIcon->Visible = false;
        ApplyCarriedBonus();
    }
    Red = Green = Blue = 100;
    if (Flame) Flame->Visible = true;
    if (Kind == 6)
        for (TPoliceLight* light : Lights)
            if (light) light->Visible = false;
    Active = false;
    new TExplose(Engine, PivotX(), PivotY(), 1);
    Score += Reward;
    Wrecked = true;
}

void TEnemyCar::Remove() {
    // Removing twice would free another car's count.
    if (IsDead) return;
    TForm1& f = *Form1;
    if (Slot >= 0 && Slot < static_cast<int>(f.FEnemySlotUsed.size())) f.FEnemySlotUsed[Slot] = false;
    // A zero count marks the line as free for the next opponent.
    if (f.FEnemyLines && Line >= 0 && Line < 6) f.FEnemyLines->LineCount[Line] = 0;
    // The attached sprites are separate objects and would stay on the road if only the car were
    // ended.
    if (BonusIcon) BonusIcon->Dead();
    if (TargetArrow) TargetArrow->Dead();
    if (HeadingArrow) HeadingArrow->Dead();
    if (DirectionArrow) DirectionArrow->Dead();
    if (FrontProbe) FrontProbe->Dead();
    if (RearProbe) RearProbe->Dead();
    if (Flame) Flame->Dead();
    if (Kind == 6)
        for (TPoliceLight* light : Lights)
            if (light) light->Dead();
    Dead();
    f.FEnemyCount -= 1;
}

void TEnemyCar::Fire() {
    TForm1& f = *Form1;
    TOmegaSprite& e = Engine;
    const double H = Heading;
    auto shot = [&](int kind, double heading, int mount) {
        new TEnemyPula(e, MountX(mount), MountY(mount), kind, heading);
    };
    auto flash = [&](int kind, double angle, int mount) {
        new TFire(e, MountX(mount), MountY(mount), kind, angle);
    };
    // The rear gun of kinds 0 and 1 swings a few degrees between shots.
    auto toggleMount1 = [&] { GunMounts[0].Angle = GunMounts[0].Angle == -90 ? -82 : -90; };

    // For kinds 0 to 4 a flash is turned 90 degrees on from its shot: a shot at H + 180 has its
    // flash at H + 270. Mount 1 fires backwards.
    switch (Kind) {
    case 0:
        shot(0, H + 180, 1);
        flash(1, H + 270, 1);
        f.PlaySound("gun");
        // Runs after the shot, so it affects the next one. Kind 0 starts at -94 and then goes -90,
        // -82, -90 and so on.
        toggleMount1();
        break;
    case 1:
        shot(1, H + 180, 1);
        flash(1, H + 270, 1);
        f.PlaySound("gun");
        toggleMount1();
        shot(0, H, 2);
        flash(1, H + 90, 2);
        break;
    case 2:
        // Mounts 1 and 2 take turns. Calls 2, 4 and 6 raise SideShotCount to 3, and call 8 also
        // fires to both sides and resets it, so the side guns join in on every eighth call.
        if (AlternateMount) {
            shot(1, H + 180, 1);
            flash(2, H + 270, 1);
            f.PlaySound("gun");
            AlternateMount = false;
        } else {
            shot(1, H + 180, 2);
            flash(2, H + 270, 2);
            f.PlaySound("gun");
            if (SideShotCount == 3) {
                shot(0, H - 90, 3);
                flash(2, H, 3);
                f.PlaySound("gun");
                shot(0, H + 90, 4);
                flash(2, H + 180, 4);
                SideShotCount = 0;
            } else {
                SideShotCount += 1;
            }
            AlternateMount = true;
        }
        break;
    case 3:
        // A fan of three shots, 20 degrees apart, backwards and then forwards.
        shot(1, H + 180, 1);
        shot(1, H + 200, 1);
        shot(1, H + 160, 1);
        flash(2, H + 270, 1);
        f.PlaySound("gun");
        shot(1, H, 2);
        shot(1, H + 20, 2);
        shot(1, H - 20, 2);
        flash(2, H + 90, 2);
        break;
    case 4:
        shot(1, H, 2);
        shot(1, H + 20, 2);
        shot(1, H - 20, 2);
        flash(2, H + 90, 2);
        f.PlaySound("bazooka");
        // Shot kind 2 is the rocket; it goes backwards while the fan goes forwards.
        shot(2, H + 180, 1);
        flash(3, H + 270, 1);
        break;
    case 6: {
        f.PlaySound("gun");
        if (!f.FPlayer) break;
        const double PX = PivotX(), PY = PivotY();
        const double BX = f.FPlayer->PivotX(), BY = f.FPlayer->PivotY();
        double a;
        // The arctangent of the slope covers only half a circle, so a bike to the left needs 180
        // added. Equal X would divide by zero and is set directly: 90 is down the screen, -90 up.
        if (BX > PX) a = ArcTanDeg(PY - BY, PX - BX);
        else if (BX < PX) a = ArcTanDeg(PY - BY, PX - BX) + 180;
        else a = BY > PY ? 90 : -90;
        // Scatters the aim by -4 to +3 whole degrees.
        a = a - 4 + Random(8);
        // Starts at the pivot, from which the aim was taken; only the flash uses the mount.
        // Variant 0 fires the heavy bullet, the other the rocket.
        new TEnemyPula(e, PX, PY, PatternIndex == 0 ? 1 : 2, a);
        flash(3, a + 270, 1);
        break;
    }
    default:
        break;   // the truck does not fire
    }
}
