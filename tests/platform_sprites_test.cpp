// The sprite engine's pass order and its rules for sprites made, flagged and
// freed while a pass runs.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/OmegaScreen.h"
#include "platform/OmegaSprite.h"

namespace {

struct TLog {
    std::vector<std::string> Moves, Draws, Freed;
};

class TProbe : public TSprite {
public:
    TProbe(TOmegaSprite& engine, TLog& log, std::string name, int z) : TSprite(engine), Log(log)
    {
        Name = std::move(name);
        Z = z;
    }
    ~TProbe() override { Log.Freed.push_back(Name); }
    void DoMove(double) override
    {
        Log.Moves.push_back(Name);
        if (OnMove)
            OnMove();
    }
    void Draw() override { Log.Draws.push_back(Name); }
    std::function<void()> OnMove;
    TLog& Log;
};

struct TSprites : ::testing::Test {
    TLog Log;
    TOmegaScreen Screen;   // not started: nothing is drawn, the passes still run
    TOmegaSprite Engine{Screen};
    TProbe* Make(const std::string& name, int z) { return new TProbe(Engine, Log, name, z); }
};

using TNames = std::vector<std::string>;

} // namespace

TEST_F(TSprites, PassesGoByZThenCreationOrder)
{
    Make("a50", 50);
    Make("b10", 10);
    Make("c50", 50);
    Make("d-5", -5);
    Make("e10", 10);
    Engine.Move(1);
    Engine.Draw();
    const TNames order{"d-5", "b10", "e10", "a50", "c50"};
    EXPECT_EQ(Log.Moves, order);
    EXPECT_EQ(Log.Draws, order);

    // A changed Z takes effect at the next pass; equal Z still keeps creation order.
    Engine.Find("c50")->Z = 10;
    Log.Moves.clear();
    Engine.Move(1);
    EXPECT_EQ(Log.Moves, (TNames{"d-5", "b10", "c50", "e10", "a50"}));
}

TEST_F(TSprites, SpriteMadeDuringAPassJoinsTheNextPass)
{
    TProbe* spawner = Make("spawner", 10);
    spawner->OnMove = [&] {
        if (Engine.CountNamed("child") == 0)
            Make("child", 20);   // above the spawner, yet not moved in this pass
    };
    Engine.Move(1);
    EXPECT_EQ(Log.Moves, (TNames{"spawner"}));
    Engine.Move(1);
    EXPECT_EQ(Log.Moves, (TNames{"spawner", "spawner", "child"}));
}

TEST_F(TSprites, FlaggedSpriteIsSkippedUntilFreed)
{
    Make("keep", 1);
    TProbe* doomed = Make("doomed", 2);
    TProbe* late = Make("late", 3);
    // Flagged during the pass, before its own turn: skipped at once.
    Engine.Find("keep")->Z = 0;
    static_cast<TProbe*>(Engine.Find("keep"))->OnMove = [&] { late->Dead(); };
    doomed->Dead();
    Engine.Move(1);
    Engine.Draw();
    EXPECT_EQ(Log.Moves, (TNames{"keep"}));
    EXPECT_EQ(Log.Draws, (TNames{"keep"}));
    EXPECT_EQ(Engine.Count(), 3);
    EXPECT_EQ(Engine.Find("doomed"), nullptr);
    EXPECT_EQ(Engine.CountNamed("late"), 0);

    Engine.Dead();
    EXPECT_EQ(Log.Freed, (TNames{"doomed", "late"}));
    EXPECT_EQ(Engine.Count(), 1);
}

TEST_F(TSprites, SpritesFreedDuringAPassAreNotVisited)
{
    // A sprite's update frees the flagged sprites (or deletes one) mid-pass:
    // the pass goes on without touching freed memory (checked under ASan).
    TProbe* first = Make("first", 1);
    TProbe* victim = Make("victim", 2);
    TProbe* other = Make("other", 3);
    TProbe* last = Make("last", 4);
    first->OnMove = [&] {
        victim->Dead();
        Engine.Dead();
        delete other;
    };
    Engine.Move(1);
    EXPECT_EQ(Log.Moves, (TNames{"first", "last"}));
    EXPECT_EQ(Log.Freed, (TNames{"victim", "other"}));
    EXPECT_EQ(Engine.Count(), 2);
    (void)last;
}

TEST_F(TSprites, EngineFreesEverySpriteAtTheEnd)
{
    {
        TOmegaSprite engine{Screen};
        new TProbe(engine, Log, "x", 1);
        new TProbe(engine, Log, "y", 2);
        new TProbe(engine, Log, "z", 0);
    }
    EXPECT_EQ(Log.Freed.size(), 3u);
}
