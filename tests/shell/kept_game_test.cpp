// A game in progress survives a kill: the next start offers it and brings it back as it
// stood, paused, or ends it through the game-over sequence; a kill in that sequence brings
// its result back, entered once. Here a kill is the program's end without its closing
// sequence, with the disk left as it was at that moment.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>

#include <random>

#include "tests/shell/program_support.h"

namespace zonky::test {
namespace {

// Everything a game is, but whether it runs or stands paused.
void ExpectSameGame(const GameState& a, const GameState& b) {
    EXPECT_TRUE(a.Well == b.Well);
    EXPECT_TRUE(a.WellLayers == b.WellLayers);
    EXPECT_TRUE(a.CurPiece == b.CurPiece);
    EXPECT_TRUE(a.NextPiece == b.NextPiece);
    const auto numbers = [](const GameState& s) {
        return std::vector<std::int64_t>{s.PieceCol, s.PieceRow,  s.CurColor,    s.NextColor,
                                         s.GameMode, s.Level,     s.LevelPieces, s.Score,
                                         s.Lines,    s.NeedPiece, s.Dropping,    s.NextShown};
    };
    EXPECT_EQ(numbers(a), numbers(b));
}

QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

struct Kept : ProgramInTempDir {
    Kept() { ShowAndFocus(); }
    void ShowAndFocus() {
        Show();
        QApplication::setActiveWindow(form);
        form->view().setFocus();
    }
    GameState& state() { return form->game().state; }
    bool InPlay() { return state().Running || state().Paused; }
    // Random calls as a player's: ticks and every key.
    void Play(std::mt19937& choose, int calls) {
        constexpr Qt::Key kKeys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down,
                                     Qt::Key_Space};
        for (int k = 0; k < calls && InPlay(); ++k) {
            if (choose() % 10 < 6)
                form->timer().Fire();
            else
                QTest::keyClick(&form->view(), kKeys[choose() % 5]);
            form->renderer().Flush();
        }
    }
    // What a kill finds: nothing moves, and what was played is written within a second.
    void Settle() {
        form->timer().SetEnabled(false);
        ASSERT_TRUE(WaitFor([this] { return form->KeptUpToDate(); }, 3000));
    }
    QString Path(const char* pattern) const {
        const QDir folder(dir.filePath(kReplayFolderName));
        const QStringList names = folder.entryList({pattern}, QDir::Files);
        return names.size() == 1 ? folder.filePath(names.front()) : QString();
    }
    int Count(const char* pattern) const {
        return static_cast<int>(
            QDir(dir.filePath(kReplayFolderName)).entryList({pattern}, QDir::Files).size());
    }
    // Killed (`atKill` lays out the disk as the kill left it), then started as the program
    // starts: the welcome, then the offer, answered with the button of that text, then the
    // dialogs `after` answers.
    void Restart(KeptTextId button, const std::function<void()>& atKill = {},
                 std::vector<ModalAnswers::Handler> after = {}) {
        windows.reset();
        if (atKill) atKill();
        Open();
        ShowAndFocus();
        offers = 0;
        answers.Then([this, button](QDialog& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            ++offers;
            offer = box->text();
            for (QAbstractButton* b : box->buttons())
                if (b->text() == KeptText(button, 0)) b->click();
            if (dialog.isVisible()) dialog.accept();
        });
        for (ModalAnswers::Handler& handler : after) answers.Then(std::move(handler));
        form->OfferKeptGame();
        form->renderer().Flush();
    }
    static ModalAnswers::Handler Name(const char* name) {
        return [name](QDialog& dialog) {
            dialog.findChild<QLineEdit*>()->setText(name);
            dialog.accept();
        };
    }
    QString offer;
    int offers = 0;
};

// Killed while a piece falls, while paused or in a fast drop: the game comes back exactly,
// paused, kept by the new copy; P goes on with it.
TEST(KeptGame, AGameKilledAtAnyPointComesBackAsItStood) {
    std::mt19937 choose(2026);
    int rounds = 0;
    for (int round = 0; round < 8; ++round) {
        Kept p;
        QAction* modes[] = {p.form->Classic1, p.form->Dedadidavaza1, p.form->Zonky1};
        modes[choose() % 3]->trigger();
        p.Play(choose, 20 + static_cast<int>(choose() % 300));
        if (round % 3 == 1) p.form->Pause1->trigger();
        if (round % 3 == 2) QTest::keyClick(&p.form->view(), Qt::Key_Space);
        if (!p.InPlay()) continue;
        ++rounds;
        p.Settle();
        const GameState before = p.state();
        p.Restart(KeptTextId::Continue);
        EXPECT_EQ(p.offers, 1);
        EXPECT_TRUE(p.offer.contains(QString::number(ShownScore(before.Score)))) << round;
        ExpectSameGame(p.state(), before);
        EXPECT_TRUE(p.state().Paused);
        EXPECT_EQ(p.Count("*.zmkept"), 1);
        p.form->Pause1->trigger();
        EXPECT_TRUE(p.state().Running);
    }
    EXPECT_GE(rounds, 5);
}

// Ended from the offer: the game-over sequence on the game as it stood, its record and its
// replay, which plays to that end.
TEST(KeptGame, EndingTheOfferedGameRecordsItAndKeepsItsReplay) {
    Kept p;
    std::mt19937 choose(7);
    p.form->Zonky1->trigger();
    while (p.state().Score == 0 && p.InPlay()) p.Play(choose, 20);
    ASSERT_TRUE(p.InPlay());
    p.Settle();
    const GameState before = p.state();
    p.Restart(KeptTextId::End, {}, {Kept::Name("Anna")});
    EXPECT_FALSE(p.InPlay());
    ExpectSameGame(p.state(), before);
    EXPECT_EQ(p.form->hiScores().Name(kZonky, 1), "Anna");
    EXPECT_EQ(p.form->hiScores().ShownScore(kZonky, 1), ShownScore(before.Score));
    EXPECT_EQ(p.Count("*.zmkept"), 0);
    ASSERT_TRUE(p.form->WatchReplay(QString::fromStdString(*p.form->ReplayOfRow(kZonky, 1))));
    p.form->player().PlayToEnd();
    ExpectSameGame(p.state(), before);
}

// Killed during the game-over sequence, in the name dialog: the next start takes the result
// again; killed after the record was saved, before its replay: the replay alone is kept.
// Either way the result is in the table once.
TEST(KeptGame, AKillInTheGameOverSequenceEntersTheResultOnce) {
    for (const bool saved : {false, true}) {
        Kept p;
        std::mt19937 choose(9);
        p.form->Classic1->trigger();
        while (p.state().Score == 0 && p.InPlay()) p.Play(choose, 20);
        QByteArray kept;
        QString keptPath;
        p.answers.Then([&](QDialog& dialog) {
            keptPath = p.Path("*.zmkept");
            kept = Read(keptPath);
            Kept::Name("Anna")(dialog);
        });
        p.form->Exit1->trigger();
        ASSERT_FALSE(kept.isEmpty());
        ASSERT_EQ(p.form->hiScores().Name(kClassic, 1), "Anna");
        const std::int64_t score = p.form->hiScores().ShownScore(kClassic, 1);
        const QByteArray records = Read(p.File("ZonkyMos.dat"));
        const int avatar = p.form->hiScores().Avatar(kClassic, 1);
        const GameState before = p.state();
        p.Restart(KeptTextId::Continue,
                  [&] {
                      QFile::remove(p.Path("*.zmreplay"));
                      if (saved)
                          kept += RecordedLine(avatar, "Anna");
                      else
                          QFile::remove(p.File("ZonkyMos.dat"));
                      Write(keptPath, kept);
                  },
                  {Kept::Name("Anna")});
        EXPECT_EQ(p.offers, saved ? 0 : 1) << saved;
        ExpectSameGame(p.state(), before);
        EXPECT_EQ(p.form->hiScores().Name(kClassic, 1), "Anna") << saved;
        EXPECT_EQ(p.form->hiScores().ShownScore(kClassic, 1), score);
        EXPECT_EQ(p.form->hiScores().Name(kClassic, 2), "") << saved;
        if (saved) {
            EXPECT_EQ(Read(p.File("ZonkyMos.dat")), records);
        }
        EXPECT_EQ(p.Count("*.zmkept"), 0);
        EXPECT_EQ(p.Count("*.zmreplay"), 1);
        EXPECT_TRUE(p.form->ReplayOfRow(kClassic, 1)) << saved;
    }
}

// Two copies killed together: the game played last is offered, the other kept as a replay.
// A kept game that does not rebuild is told once, kept as a replay, never offered again.
TEST(KeptGame, OtherAndDamagedKeptGamesBecomeReplays) {
    Kept p;
    std::mt19937 choose(3);
    p.form->Zonky1->trigger();
    p.Play(choose, 100);
    p.Settle();
    {
        Program other;  // a second copy in the same folder, killed with the first
        other.FirstShow(Program::Welcome::Left);
        other.MainForm().Classic1->trigger();
        for (int k = 0; k < 30; ++k) other.MainForm().timer().Fire();
        QTest::qWait(1200);
    }
    ASSERT_EQ(p.Count("*.zmkept"), 2);
    p.Restart(KeptTextId::Continue);
    EXPECT_EQ(p.offers, 1);
    EXPECT_EQ(p.state().GameMode, kClassic);
    EXPECT_EQ(p.Count("*.zmkept"), 1);
    EXPECT_EQ(p.Count("*.zmreplay"), 1);

    p.Settle();
    p.Restart(KeptTextId::Continue, [&] {
        // Where the game stood at a landing is not where it stands when rebuilt: another
        // version's rules, or a damaged file.
        QByteArray damaged = Read(p.Path("*.zmkept"));
        const qsizetype check = damaged.indexOf("\ncheck score ");
        ASSERT_GE(check, 0);
        damaged.insert(check + 13, "9");
        Write(p.Path("*.zmkept"), damaged);
    });
    EXPECT_EQ(p.offers, 1);
    EXPECT_TRUE(p.offer.contains(KeptText(KeptTextId::KeptAsReplay, 0))) << p.offer.toStdString();
    EXPECT_FALSE(p.InPlay());
    EXPECT_EQ(p.Count("*.zmkept"), 0);
    EXPECT_EQ(p.Count("*.zmreplay"), 2);
    p.Restart(KeptTextId::Continue);
    EXPECT_EQ(p.offers, 0);
}

}  // namespace
}  // namespace zonky::test
