/*
 * Keeps the game's sprites and runs their moves and draws in depth order. A sprite registers
 * itself with its engine when constructed and leaves when destroyed; the engine deletes those
 * marked dead when its own Dead is called. Move and Draw walk a snapshot of the list, so sprites
 * may be made or freed while a pass runs.
 */
#include "platform/OmegaSprite.h"

#include <algorithm>

#include "platform/OmegaImageList.h"
#include "platform/OmegaScreen.h"

// ---- TSprite ----

TSprite::TSprite(TOmegaSprite& engine) : Engine(engine)
{
    // The engine deletes what is registered here, so sprites must be created with new.
    Engine.Add(this);
}

TSprite::~TSprite()
{
    Engine.Forget(this);
}

void TSprite::DoMove(double /*moveCount*/) {}

void TSprite::Draw()
{
    if (!Visible || !Image)
        return;
    TDrawParams p;
    p.Alpha = Alpha;
    p.Red = Red;
    p.Green = Green;
    p.Blue = Blue;
    p.ScaleX = ScaleX;
    p.ScaleY = ScaleY;
    p.Angle = Angle;
    p.OriginX = OriginX;
    p.OriginY = OriginY;
    p.MirrorX = MirrorX;
    p.StaticAngle = StaticAngle;
    Image->DrawBox(Engine.Screen, X, Y, Width, Height, PatternIndex, p);
}

void TSprite::Dead()
{
    // Only a mark: passes and name searches skip the sprite from now on, and the engine's Dead
    // frees it later.
    IsDead = true;
}

void TSprite::SetImage(TOmegaImageList& list, const std::string& name)
{
    // An unknown name leaves Image null, so nothing is drawn, and the size stays as it was. The
    // list owns the picture and must outlive its use here.
    Image = list.Find(name);
    if (Image) {
        Width = static_cast<float>(Image->TileWidth);
        Height = static_cast<float>(Image->TileHeight);
    }
}

// ---- TOmegaSprite ----

TOmegaSprite::TOmegaSprite(TOmegaScreen& screen) : Screen(screen) {}

TOmegaSprite::~TOmegaSprite()
{
    std::vector<TSprite*> all;
    all.swap(FSprites);
    for (TSprite* s : all)
        delete s;
}

void TOmegaSprite::Add(TSprite* sprite)
{
    sprite->Sequence = FNextSequence++;
    FSprites.push_back(sprite);
}

void TOmegaSprite::Forget(TSprite* sprite)
{
    auto it = std::find(FSprites.begin(), FSprites.end(), sprite);
    if (it != FSprites.end())
        FSprites.erase(it);
    // Passes can be nested, so every running snapshot is searched. The entry is blanked, not
    // erased, to keep the iteration over it valid.
    for (std::vector<TSprite*>* pass : FPasses)
        std::replace(pass->begin(), pass->end(), sprite, static_cast<TSprite*>(nullptr));
}

void TOmegaSprite::Order(std::vector<TSprite*>& out) const
{
    out = FSprites;
    const auto before = [](const TSprite* a, const TSprite* b) {
        // Lower Z comes first, and equal Z keeps creation order: sprites 0, 1, 2 with Z 5, 3, 3
        // are visited as 1, 2, 0. Sequence also makes the result definite, as std::sort does not
        // preserve ties.
        return a->Z != b->Z ? a->Z < b->Z : a->Sequence < b->Sequence;
    };
    // The check is one linear walk and spares the sort when the list is already in order.
    if (!std::is_sorted(out.begin(), out.end(), before))
        std::sort(out.begin(), out.end(), before);
}

template <class F> void TOmegaSprite::Pass(F&& visit)
{
    // The order is fixed when the pass starts: sprites made during it wait
    // for the next pass, and one freed during it is blanked from the snapshot.
    std::vector<TSprite*> order;
    Order(order);
    // Registered so that Forget can reach this local snapshot; it must be removed again before the
    // function returns.
    FPasses.push_back(&order);
    for (TSprite* s : order)
        if (s && !s->IsDead)
            visit(s);
    FPasses.pop_back();
}

void TOmegaSprite::Move(double moveCount)
{
    Pass([moveCount](TSprite* s) { s->DoMove(moveCount); });
}

void TOmegaSprite::Draw()
{
    Pass([](TSprite* s) { s->Draw(); });
}

void TOmegaSprite::Dead()
{
    // One at a time: a sprite's destructor takes it out of the list, and may
    // free other sprites itself.
    size_t i = 0;
    // After a delete the next sprite moves into slot i, so i advances only past a live one.
    while (i < FSprites.size()) {
        if (FSprites[i]->IsDead)
            delete FSprites[i];
        else
            ++i;
    }
}

std::vector<TSprite*> TOmegaSprite::Sprites() const
{
    std::vector<TSprite*> order;
    Order(order);
    return order;
}

TSprite* TOmegaSprite::Find(const std::string& name) const
{
    // Searches in drawing order, so among equal names the one with the lowest Z is found, then the
    // oldest.
    for (TSprite* s : Sprites())
        if (!s->IsDead && s->Name == name)
            return s;
    return nullptr;
}

int TOmegaSprite::CountNamed(const std::string& name) const
{
    // Order does not affect a count, so the list is read directly without a sorted copy.
    return static_cast<int>(std::count_if(FSprites.begin(), FSprites.end(),
                                          [&](const TSprite* s) { return !s->IsDead && s->Name == name; }));
}
