// The game window as a screen reader reads it through Qt: the game area's parts and words,
// and the well as a table that matches the game, as the game goes and when the language
// changes. (Qt's offscreen platform has no reader to tell: the events a reader hears are
// tried through AT-SPI in tests/e2e/accessibility_test.cpp.)
#include <gtest/gtest.h>

#include <QAccessible>
#include <QRadioButton>
#include <QToolButton>

#include "game/cell_codes.h"
#include "shell/game_accessibility.h"
#include "shell/options.h"
#include "tests/shell/program_support.h"

namespace zonky::test {
namespace {

struct Readable : ProgramInTempDir {
    Readable() {
        Show();
        QApplication::setActiveWindow(form);
        form->view().setFocus();
    }
    const GameState& state() { return form->game().state; }
    QAccessibleInterface* Area() { return QAccessible::queryAccessibleInterface(&form->view()); }
    QAccessibleInterface* Part(GamePart part) { return Area()->child(static_cast<int>(part)); }
    QString Description() { return Area()->text(QAccessible::Description); }
    QAccessibleTableInterface* Well() { return Part(GamePart::Well)->tableInterface(); }
    QString Cell(int row, int col) { return Well()->cellAt(row, col)->text(QAccessible::Name); }
    void Key(Qt::Key key) { QTest::keyClick(&form->view(), key); }
    bool UntilAPieceFalls() {
        return WaitFor([&] { return state().Running && !state().NeedPiece; });
    }

    // The table as a reader walks it, against the game's own state: every settled square and
    // every cell of the falling piece where the game has it. (A Classic game's cells are full.)
    void ExpectTheWellAsTheGameHasIt(const QString& empty, const QString& full,
                                     const QString& falling) {
        const GameState& s = state();
        ASSERT_EQ(Well()->rowCount(), kLastRow);
        ASSERT_EQ(Well()->columnCount(), kLastColumn);
        for (int row = 1; row <= kLastRow; ++row)
            for (int col = 1; col <= kLastColumn; ++col) {
                QString expected = s.Well.At(row, col) == kEmpty ? empty : full;
                const int i = row - s.PieceRow + 1;
                const int j = col - s.PieceCol + 1;
                if ((s.Running || s.Paused) && !s.NeedPiece && i >= 1 && i <= 4 && j >= 1 &&
                    j <= 4 && s.CurPiece.at(i, j) != kEmpty)
                    expected = s.Well.At(row, col) == kEmpty ? falling : full + ", " + falling;
                EXPECT_EQ(Cell(row - 1, col - 1).toStdString(), expected.toStdString())
                    << row << "," << col;
            }
    }
};

TEST(Accessibility, TheGameAreaSaysTheGameAsItGoes) {
    Readable p;
    ASSERT_NE(p.Area(), nullptr);
    EXPECT_EQ(p.Area()->text(QAccessible::Name), "Zonky Mosaro game");
    EXPECT_EQ(p.Description(), "No game is running. F2 starts one.");
    ASSERT_EQ(p.Area()->childCount(), kGamePartCount);
    const char* names[] = {"Level", "Score", "Lines", "Next piece", "Well", ""};
    EXPECT_EQ(p.Part(GamePart::News)->role(), QAccessible::Notification);
    for (int k = 0; k < kGamePartCount; ++k) {
        EXPECT_EQ(p.Area()->child(k)->text(QAccessible::Name), names[k]);
        EXPECT_EQ(p.Area()->indexOfChild(p.Area()->child(k)), k);
        EXPECT_EQ(p.Area()->child(k)->parent(), p.Area());
    }
    // Before the first game the well is shown empty, whatever the state holds yet.
    for (int k = 0; k < kLastRow * kLastColumn; ++k)
        EXPECT_EQ(p.Cell(k / kLastColumn, k % kLastColumn), "empty");

    p.form->Classic1->trigger();
    ASSERT_TRUE(WaitFor([&] { return p.UntilAPieceFalls() && p.state().PieceRow >= 0; }));
    const QString next = p.Part(GamePart::Next)->text(QAccessible::Description);
    EXPECT_FALSE(next.isEmpty());
    EXPECT_EQ(p.Description(),
              "Classic game running: level 1, score 0, lines 0, next piece: " + next + ".");
    p.ExpectTheWellAsTheGameHasIt("empty", "full", "falling piece: full");

    // The bottom row full but for its last cell, and a straight piece upright at the right
    // wall: dropped, it completes the row.
    GameState& s = p.form->game().state;
    for (int col = 1; col <= 11; ++col) {
        s.Well.Set(kLastRow, col, kFull);
        *s.WellLayers.Find(kLastRow, col) = {1, {{Layer{kFull, 1 + col % 7}}}};
    }
    s.CurPiece.cells.fill(kEmpty);
    for (int i = 1; i <= 4; ++i) s.CurPiece.at(i, 1) = kFull;
    s.PieceCol = kLastColumn;
    s.PieceRow = kLastRow - 5;
    p.form->renderer().InvalidateAll();
    p.Key(Qt::Key_Space);
    ASSERT_TRUE(WaitFor([&] { return s.Lines == 1; }));
    ASSERT_TRUE(p.UntilAPieceFalls());
    const QString score = QString::number(ShownScore(s.Score));
    EXPECT_TRUE(p.Description().startsWith("Classic game running: level 1, score " + score +
                                           ", lines 1, next piece: "))
        << p.Description().toStdString();
    EXPECT_EQ(p.Part(GamePart::Lines)->valueInterface()->currentValue().toInt(), 1);
    EXPECT_EQ(p.Part(GamePart::Lines)->text(QAccessible::Description), "1");
    EXPECT_EQ(p.Part(GamePart::Score)->valueInterface()->currentValue().toLongLong(),
              ShownScore(s.Score));
    p.ExpectTheWellAsTheGameHasIt("empty", "full", "falling piece: full");

    p.Key(Qt::Key_P);
    EXPECT_EQ(p.Description(),
              "Classic game paused (P resumes it): level 1, score " + score + ", lines 1.");
    p.form->Exit1->trigger();
    EXPECT_EQ(p.Description(), "Game over: level 1, score " + score + ", lines 1.");
    // The game over and the falling piece's cells, which are no longer falling.
    p.ExpectTheWellAsTheGameHasIt("empty", "full", "falling piece: full");
}

TEST(Accessibility, TheLanguageChosenInOptionsRenamesEveryPart) {
    Readable p;
    EXPECT_EQ(p.Cell(0, 0), "empty");
    p.answers.Then([](QDialog& dialog) {
        auto& options = static_cast<TOpForm&>(dialog);
        EXPECT_EQ(options.Controls().SpeedButton1->accessibleName(), "Turn anticlockwise");
        options.Controls().LRu->click();
        dialog.accept();
    });
    p.form->Options->trigger();
    ASSERT_EQ(p.form->settings().UiLanguage, 1);
    EXPECT_EQ(p.Area()->text(QAccessible::Name), QString::fromUtf8("Игра Zonky Mosaro"));
    EXPECT_EQ(p.Description(), QString::fromUtf8("Игра не идёт. F2 начинает новую."));
    EXPECT_EQ(p.Part(GamePart::Level)->text(QAccessible::Name), QString::fromUtf8("Тур"));
    EXPECT_EQ(p.Part(GamePart::Well)->text(QAccessible::Name), QString::fromUtf8("Стакан"));
    EXPECT_EQ(p.Cell(0, 0), QString::fromUtf8("пусто"));
    EXPECT_EQ(p.windows->AllDialogs().OpForm->Controls().SpeedButton2->accessibleName(),
              QString::fromUtf8("Поворот по часовой стрелке"));

    p.form->New->trigger();
    ASSERT_TRUE(p.UntilAPieceFalls());
    EXPECT_TRUE(p.Description().startsWith(QString::fromUtf8("Идёт игра Dedadidavaza: тур 1")));
}

// What a reader hears as it happens: a change of state says the new state, cleared rows and
// a new level say themselves with the counters; nothing else is news.
TEST(Accessibility, NewsIsTheStatesChangeTheRowsClearedAndANewLevel) {
    SpokenFacts was;
    was.phase = GamePhase::Running;
    was.mode = kClassic;
    was.level = 1;
    SpokenFacts now = was;
    EXPECT_EQ(NewsBetween(was, now), "");
    now.score = 50;
    now.hasNext = !was.hasNext;
    EXPECT_EQ(NewsBetween(was, now), "");
    now.lines = 2;
    now.score = 400;
    EXPECT_EQ(NewsBetween(was, now), "Rows cleared: 2: level 1, score 400, lines 2");
    now.level = 2;
    EXPECT_EQ(NewsBetween(was, now),
              "Level 2 begins. Rows cleared: 2: level 2, score 400, lines 2");
    for (GamePhase phase : {GamePhase::Paused, GamePhase::Over, GamePhase::NoGame}) {
        now.phase = phase;
        EXPECT_EQ(NewsBetween(was, now), GameDescription(now));
    }
    now = was;
    now.phase = GamePhase::Watching;
    now.speed = 2;
    SpokenFacts faster = now;
    faster.speed = 4;
    EXPECT_EQ(NewsBetween(now, faster), GameDescription(faster));
    now.language = faster.language = 1;
    EXPECT_TRUE(NewsBetween(now, faster).startsWith(QString::fromUtf8("Повтор игры")));
}

// Every cell content the rules know is said by exactly the quarters it holds, in words no
// other content shares, in both languages.
TEST(Accessibility, CellsAreSaidByTheQuartersTheyHold) {
    const char* quarterWords[2][4] = {{"top", "right", "bottom", "left"},
                                      {"верхн", "прав", "нижн", "лев"}};
    for (std::uint8_t language : {0, 1}) {
        QStringList seen;
        for (const CodeQuarters& entry : kCellQuarters) {
            if (entry.code == kSpecialCell) continue;
            const QString words = CellWords(entry.code, language);
            EXPECT_FALSE(seen.contains(words)) << words.toStdString();
            seen << words;
            const bool partial = entry.quarters != 0 && entry.quarters != kAllQuarters;
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(words.contains(QString::fromUtf8(quarterWords[language][k])),
                          partial && (entry.quarters & (1 << k)) != 0)
                    << words.toStdString();
        }
        EXPECT_NE(CellWords(kSpecialCell, language), CellWords(kEmpty, language));
        // A falling part over a settled one says both.
        const QString both = SpotName({kTL, kRB}, language);
        EXPECT_TRUE(both.startsWith(CellWords(kTL, language)));
        EXPECT_TRUE(both.contains(CellWords(kRB, language)));
    }
    EXPECT_EQ(CellWords(kTL, 0), "top and left quarters");
    EXPECT_EQ(CellWords(kTRB, 0), "top, right and bottom quarters");
    EXPECT_EQ(CellWords(kB, 0), "bottom quarter");
}

}  // namespace
}  // namespace zonky::test
