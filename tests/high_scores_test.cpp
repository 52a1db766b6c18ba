// The high-score table: its default rows and where a new score goes in.
#include <gtest/gtest.h>

#include <vector>

#include "menus/HighScores.h"

namespace {

// Resets the global table, feeds it single scores and compares whole columns of text before and
// after. Column pulls one field out of the rows in table order, so a comparison covers row count
// and order along with the values. HighScores is shared by the tests and outlives each of them,
// which is why a test calls ResetHighScores before it inserts anything.
std::vector<std::string> Column(std::string THighScore::*field)
{
    std::vector<std::string> out;
    for (const THighScore& row : HighScores) out.push_back(row.*field);
    return out;
}

const std::vector<std::string> kDefaultScores = {"1000", "900", "800", "700", "600",
                                                 "500", "400", "300", "200", "100"};
const std::vector<std::string> kRanks = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};

} // namespace

TEST(HighScores, DefaultRows)
{
    ResetHighScores();
    EXPECT_EQ(Column(&THighScore::Rank), kRanks);
    EXPECT_EQ(Column(&THighScore::Score), kDefaultScores);
    for (const THighScore& row : HighScores) EXPECT_EQ(row.Name, "Юлмо");
}

struct TInsertCase {
    const char* what;
    std::vector<std::pair<int, std::string>> storedScores;   // (row index, score text) set before
    int score;
    bool written;
    std::vector<std::string> scoresAfter;
    int rowOfName;                                            // where "Игрок" ends up, -1 nowhere
};

class HighScoreInsertion : public ::testing::TestWithParam<TInsertCase> {};

// Return value, score order, ranks and name position are checked separately: entering 100 over the
// default 100 leaves the score column unchanged, so only the result and the name reveal it.
TEST_P(HighScoreInsertion, PlacesTheScore)
{
    const TInsertCase& c = GetParam();
    ResetHighScores();
    // Must follow the reset, which would overwrite these texts. Only Score is replaced; the row
    // keeps its default name.
    for (const auto& [row, text] : c.storedScores) HighScores[static_cast<size_t>(row)].Score = text;

    EXPECT_EQ(InsertHighScore(c.score, "Игрок"), c.written);
    EXPECT_EQ(Column(&THighScore::Score), c.scoresAfter);
    EXPECT_EQ(Column(&THighScore::Rank), kRanks) << "ranks never move";
    // Compares two conditions, so the name must be in the expected row and in no other. With -1 no
    // index matches and the name must be absent.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(HighScores[static_cast<size_t>(i)].Name == "Игрок", i == c.rowOfName) << "row " << i;
}

// The new score takes the first row from the top whose value is not above it. 650 passes 1000 to
// 700, stops at 600 and lands in row 4. With "abc" read as 0 in row 2, 50 stops there although 700
// stands below.
INSTANTIATE_TEST_SUITE_P(
    Table, HighScoreInsertion,
    ::testing::Values(
        TInsertCase{"equal to the last row enters it", {}, 100, true,
                    {"1000", "900", "800", "700", "600", "500", "400", "300", "200", "100"}, 9},
        TInsertCase{"below every row enters nothing", {}, 99, false, kDefaultScores, -1},
        TInsertCase{"the best pushes the last row out", {}, 1000, true,
                    {"1000", "1000", "900", "800", "700", "600", "500", "400", "300", "200"}, 0},
        TInsertCase{"between two rows", {}, 650, true,
                    {"1000", "900", "800", "700", "650", "600", "500", "400", "300", "200"}, 4},
        TInsertCase{"a negative score enters nothing", {}, -5, false, kDefaultScores, -1},
        TInsertCase{"a stored score that is not a number counts as 0", {{2, "abc"}}, 50, true,
                    {"1000", "900", "50", "abc", "700", "600", "500", "400", "300", "200"}, 2},
        TInsertCase{"an empty stored score counts as 0", {{9, ""}}, 0, true,
                    {"1000", "900", "800", "700", "600", "500", "400", "300", "200", "0"}, 9},
        TInsertCase{"a stored score past the Integer range counts as 0", {{0, "99999999999"}}, 1, true,
                    {"1", "99999999999", "900", "800", "700", "600", "500", "400", "300", "200"}, 0}),
    [](const ::testing::TestParamInfo<TInsertCase>& info) { return "Case" + std::to_string(info.index); });

TEST(HighScores, ALaterEqualScoreGoesAboveTheEarlierOne)
{
    ResetHighScores();
    ASSERT_TRUE(InsertHighScore(500, "Первый"));
    // The first 500 took row 5 from the default 500; this one takes row 5 again, moving them to
    // rows 6 and 7.
    ASSERT_TRUE(InsertHighScore(500, "Второй"));
    EXPECT_EQ(HighScores[5].Name, "Второй");
    EXPECT_EQ(HighScores[6].Name, "Первый");
    EXPECT_EQ(HighScores[7].Score, "500") << "the default 500 row is below both";
    EXPECT_EQ(HighScores[7].Name, "Юлмо");
}

TEST(HighScores, ResetRestoresTheDefaultsNotAnEmptyTable)
{
    ResetHighScores();
    // Rising scores each enter at row 0, so ten of them push out all ten default rows.
    for (int i = 0; i < 10; ++i) InsertHighScore(5000 + i, "Кто-то");
    ResetHighScores();
    EXPECT_EQ(Column(&THighScore::Score), kDefaultScores);
    EXPECT_EQ(HighScores[0].Name, "Юлмо");
}
