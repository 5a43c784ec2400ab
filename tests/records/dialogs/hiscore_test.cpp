/*
 * Tests the best-players dialog, which is built over a HiScoreTable that each test fills with
 * InsertHiScore before calling ShowTab with a mode from 1 to 3. The checks read back what the
 * dialog shows through its row labels, row images and accessible rows, and through its tab bar.
 * Mode numbers and tab indices differ by one: ShowTab(2) selects tab 1. The dialog builds its ten
 * rows once and refills them on each ShowTab or tab click, so the same labels show whichever mode
 * is current.
 */
#include "records/dialogs/hiscore.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zonky {
namespace {

using Column = THiScoreForm::Column;

// Each test gets a fresh, empty table and a dialog bound to it; the rows are numbered 1 to 10.
class BestPlayers : public testing::Test {
  protected:
    // The text of row k's label in one column, as the dialog last filled it.
    QString Text(Column column, int k) const { return dialog.RowLabel(column, k)->text(); }
    QFont NameFont(int k) const { return dialog.RowLabel(THiScoreForm::NameColumn, k)->font(); }
    QTabBar* Tabs() const { return dialog.Controls().hitable->Tabs(); }

    // The table is declared before the dialog so that it is constructed first: members initialise
    // in declaration order, and dialog{table} uses it.
    HiScoreTable table;
    THiScoreForm dialog{table};
};

TEST_F(BestPlayers, TheTabsNameTheModesOverOneSharedPanel) {
    ASSERT_EQ(Tabs()->count(), 3);
    EXPECT_EQ(Tabs()->tabText(0), "Classic");
    EXPECT_EQ(Tabs()->tabText(1), "Dedadidavaza");
    EXPECT_EQ(Tabs()->tabText(2), "Zonky");
    // The rows are children of the tab control itself, not of a page per tab.
    for (int k = 1; k <= 10; ++k) {
        EXPECT_EQ(dialog.RowImage(k)->parentWidget(), dialog.Controls().hitable);
        EXPECT_EQ(dialog.RowLabel(THiScoreForm::ScoreColumn, k)->parentWidget(),
                  dialog.Controls().hitable);
    }
    // The dialog has a fixed size; the test expects exactly 402 by 444.
    EXPECT_EQ(dialog.size(), QSize(402, 444));
}

// The ten scores are 1000, 950, …, 550, and their levels cycle from 1 to 8. The later 777 falls
// between 800 (the fifth) and 750, so it takes row 6 and pushes the 550 out.
TEST_F(BestPlayers, AFullListShowsTenRowsWithTheNewestUnderlined) {
    for (int k = 0; k < 10; ++k)
        InsertHiScore(table, 2, 1000 - 50 * k, 1 + k % 8, "Player" + std::to_string(k), k);
    InsertHiScore(table, 2, 777, 5, "\xC0\xED\xFF", 7);  // "Аня", enters at position 6
    dialog.ShowTab(2);

    // Mode 2 is tab index 1.
    EXPECT_EQ(Tabs()->currentIndex(), 1);
    EXPECT_EQ(Text(THiScoreForm::NameColumn, 1), "Player0");
    EXPECT_EQ(Text(THiScoreForm::LevelColumn, 1), "1");
    EXPECT_EQ(Text(THiScoreForm::ScoreColumn, 1), "1000");
    EXPECT_EQ(Text(THiScoreForm::NameColumn, 6), QString::fromUtf8("Аня"));
    EXPECT_EQ(Text(THiScoreForm::LevelColumn, 6), "5");
    EXPECT_EQ(Text(THiScoreForm::ScoreColumn, 6), "777");
    // After the insertion, row 10 holds the former ninth entry, Player8 with 1000 − 8·50 = 600.
    EXPECT_EQ(Text(THiScoreForm::NameColumn, 10), "Player8");
    EXPECT_EQ(Text(THiScoreForm::ScoreColumn, 10), "600");
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE(k);
        // Only the row of the last insertion is underlined. Names stay regular while levels and
        // scores are bold.
        EXPECT_EQ(NameFont(k).underline(), k == 6);
        EXPECT_FALSE(NameFont(k).bold());
        EXPECT_TRUE(dialog.RowLabel(THiScoreForm::LevelColumn, k)->font().bold());
        EXPECT_TRUE(dialog.RowLabel(THiScoreForm::ScoreColumn, k)->font().bold());
        // Rows are 35 pixels apart: for k = 6 the image sits at y = 35·6 + 16 = 226 and the name
        // at y = 233.
        EXPECT_EQ(dialog.RowImage(k)->geometry(), QRect(8, 35 * k + 16, 32, 32));
        EXPECT_EQ(dialog.RowLabel(THiScoreForm::NameColumn, k)->geometry().topLeft(),
                  QPoint(45, 35 * k + 23));
    }
}

TEST_F(BestPlayers, AnEmptyListShowsNeitherPicturesNorTexts) {
    InsertHiScore(table, 1, 500, 3, "Someone", 4);
    dialog.ShowTab(1);
    EXPECT_EQ(Text(THiScoreForm::NameColumn, 1), "Someone");
    // Another mode's empty list on the same rows clears them.
    QTest::mouseClick(Tabs(), Qt::LeftButton, {}, Tabs()->tabRect(2).center());
    EXPECT_EQ(Tabs()->currentIndex(), 2);
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(dialog.RowImage(k)->pixmap().isNull());
        for (Column column :
             {THiScoreForm::NameColumn, THiScoreForm::LevelColumn, THiScoreForm::ScoreColumn})
            EXPECT_TRUE(Text(column, k).isEmpty());
    }
}

TEST_F(BestPlayers, AWonGameShowsWonAsItsLevel) {
    // Level 128 is shown as "Won" instead of a number, while level 8 still shows as digits. The
    // higher score is listed first.
    InsertHiScore(table, 3, 90000, 128, "Champion", 0);
    InsertHiScore(table, 3, 100, 8, "Eighth", 0);
    dialog.ShowTab(3);
    EXPECT_EQ(Text(THiScoreForm::LevelColumn, 1), "Won");
    EXPECT_EQ(Text(THiScoreForm::LevelColumn, 2), "8");
}

TEST_F(BestPlayers, ACorruptAvatarOrNewestShowsNoPictureAndMarksNothing) {
    InsertHiScore(table, 1, 300, 2, "Good", 3);
    InsertHiScore(table, 1, 200, 2, "Bad", 3);
    // The avatar values 99 and −1 and a newest row of 11, past the ten rows, are the corrupt
    // inputs. Each must leave its picture empty and underline no name.
    table.SetAvatar(1, 2, 99);
    table.SetAvatar(1, 1, -1);
    table.SetNewest(1, 11);
    dialog.ShowTab(1);
    EXPECT_TRUE(dialog.RowImage(1)->pixmap().isNull());
    EXPECT_TRUE(dialog.RowImage(2)->pixmap().isNull());
    EXPECT_EQ(Text(THiScoreForm::NameColumn, 2), "Bad");
    for (int k = 1; k <= 10; ++k) EXPECT_FALSE(NameFont(k).underline()) << k;
}

// A forged file may hold anything its checksum covers; the rows still say nothing false.
TEST_F(BestPlayers, ForgedLevelsShowAsUnknownAndControlCharactersAsSpaces) {
    // The newline and the escape character each become one space, so only "[2J" is left of the
    // escape sequence. Levels 9, 127 and 129 are outside 1–8 and 128, so they show "?".
    InsertHiScore(table, 1, 300, 9, "Line\nbreak\x1B[2J", 3);
    InsertHiScore(table, 1, 200, 127, "Tab\there", 3);
    InsertHiScore(table, 1, 100, 129, "\x7F", 3);
    dialog.ShowTab(1);
    EXPECT_EQ(Text(THiScoreForm::NameColumn, 1), "Line break [2J");
    EXPECT_EQ(Text(THiScoreForm::NameColumn, 2), "Tab here");
    EXPECT_EQ(Text(THiScoreForm::NameColumn, 3), " ");
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(Text(THiScoreForm::LevelColumn, k), "?") << k;
}

TEST_F(BestPlayers, EveryOpeningSelectsTheModesTabAndRefills) {
    InsertHiScore(table, 1, 10, 1, "One", 0);
    InsertHiScore(table, 2, 20, 1, "Two", 0);
    dialog.ShowTab(1);
    // Clicking tab index 1 shows mode 2's list without any new ShowTab call.
    QTest::mouseClick(Tabs(), Qt::LeftButton, {}, Tabs()->tabRect(1).center());
    EXPECT_EQ(Text(THiScoreForm::NameColumn, 1), "Two");
    dialog.close();

    // The menu opens on the current mode even though another tab was left selected.
    dialog.ShowTab(1);
    // HiScoreTab gives the mode, 1, while the tab bar reports the index, 0.
    EXPECT_EQ(dialog.HiScoreTab(), 1);
    EXPECT_EQ(Tabs()->currentIndex(), 0);
    EXPECT_EQ(Text(THiScoreForm::NameColumn, 1), "One");

    // Already open on the same tab: it refreshes from the table.
    InsertHiScore(table, 1, 50, 2, "New", 0);
    // A ShowTab on an already open dialog reads the table again. The new top score is the newest
    // entry, so only it is underlined.
    dialog.ShowTab(1);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Text(THiScoreForm::NameColumn, 1), "New");
    EXPECT_TRUE(NameFont(1).underline());
    EXPECT_EQ(Text(THiScoreForm::NameColumn, 2), "One");
    EXPECT_FALSE(NameFont(2).underline());

    // The rows exist once: reopening adds no controls.
    const auto labels = dialog.findChildren<QLabel*>().size();
    dialog.close();
    dialog.ShowTab(2);
    // The label count after reopening on another mode must equal the count from the first opening.
    EXPECT_EQ(dialog.findChildren<QLabel*>().size(), labels);

    // BitBtn1 closes the dialog.
    QTest::mouseClick(dialog.Controls().BitBtn1, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
}

// Each row is one line to a screen reader; Enter or the menu key on a row whose game is kept
// watches it, on any other row Enter is the OK button's; and with no reader listening the
// rows take no part in the keyboard's round.
TEST_F(BestPlayers, RowsReadAsLinesAndTheirGamesAreWatchedByKeys) {
    InsertHiScore(table, 1, 1234, 3, "Anna", 0);
    InsertHiScore(table, 1, 700, 128, "Boris", 0);
    std::vector<int> watched;
    // The first callable answers 1U for every mode, and under it only row 1 reads as kept. The
    // second records the row whose game is watched. The last three give the words used in the
    // row's name and menu.
    dialog.OfferReplays({[](int) { return 1U; }, [&](int, int k) { watched.push_back(k); },
                         [] { return QString("kept"); }, [] { return QString("Watch"); },
                         [] { return QString("game kept"); }});
    dialog.ShowTab(1);
    EXPECT_EQ(dialog.Row(1)->accessibleName(), "1. Anna, level 3, score 1234, game kept");
    // A level of 128 reads as "Won" here too. Row 3 has no entry, so it reads as nothing.
    EXPECT_EQ(dialog.Row(2)->accessibleName(), "2. Boris, level Won, score 700");
    EXPECT_EQ(dialog.Row(3)->accessibleName(), "");
    QAccessibleInterface* row = QAccessible::queryAccessibleInterface(dialog.Row(1));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->role(), QAccessible::ListItem);
    // No row takes focus, because no screen reader is listening under the test.
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(dialog.Row(k)->focusPolicy(), Qt::NoFocus) << k;
    // Under the row's labels, leaving the mouse to them.
    EXPECT_TRUE(dialog.Row(1)->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(dialog.Row(1)->geometry().contains(
        dialog.RowLabel(THiScoreForm::ScoreColumn, 1)->geometry()));

    // Row 2's game is not kept, so Return falls through to the dialog's default button and closes
    // it.
    QTest::keyClick(dialog.Row(2), Qt::Key_Return);  // nothing kept: the dialog's OK
    EXPECT_TRUE(watched.empty());
    EXPECT_FALSE(dialog.isVisible());
    dialog.ShowTab(1);
    QTest::keyClick(dialog.Row(1), Qt::Key_Return);
    EXPECT_EQ(watched, std::vector<int>{1});
    EXPECT_FALSE(dialog.isVisible());

    // The menu key opens the row's menu, as a right click does.
    dialog.ShowTab(1);
    // sendEvent does not return while the row's menu is open. The timer, armed beforehand, picks
    // the menu's first action and presses Return on it.
    QTimer::singleShot(50, [] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            menu->setActiveAction(menu->actions().front());
            QTest::keyClick(menu, Qt::Key_Return);
        }
    });
    const QPoint centre = dialog.Row(1)->rect().center();
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, centre,
                              dialog.Row(1)->mapToGlobal(centre));
    QApplication::sendEvent(dialog.Row(1), &menuKey);
    EXPECT_EQ(watched, (std::vector<int>{1, 1}));
}

TEST_F(BestPlayers, TheLongestNameAndAnyScoreFitTheirColumns) {
    const std::string widest(25, 'W');
    InsertHiScore(table, 1, 5, 1, widest, 0);
    // The lowest int is written as −2147483647 − 1 because the literal 2147483648 does not fit an
    // int. At eleven characters it is the widest score text possible.
    table.SetShownScore(1, 1, -2147483647 - 1);
    dialog.ShowTab(1);
    for (Column column : {THiScoreForm::NameColumn, THiScoreForm::ScoreColumn}) {
        const QLabel* label = dialog.RowLabel(column, 1);
        // The width measured in the label's own font must fit inside the label's contents, with no
        // clipping.
        EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()),
                  label->contentsRect().width())
            << label->text().toStdString();
    }
    EXPECT_EQ(Text(THiScoreForm::ScoreColumn, 1), "-2147483648");
}

}  // namespace
}  // namespace zonky
