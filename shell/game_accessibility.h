// The game window as a screen reader reads it through Qt's accessibility (AT-SPI on Linux):
// the game area with the game's state in words, the level, score and lines counters, the
// next piece, and the well as a table of cells; and the events that tell a reader of every
// change. The picture has no widgets of its own, so these interfaces stand in for its parts.
// Nothing here runs while no assistive technology listens (QAccessible::isActive()).
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "game/game_state.h"

class QWidget;

namespace zonky {

class TMainForm;

enum class GamePhase : std::uint8_t { NoGame, Running, Paused, Over, Watching };

// One visible cell of the well: what lies settled there and what the falling piece adds.
struct WellSpot {
    std::int32_t settled = kEmpty;
    std::int32_t falling = kEmpty;
    friend bool operator==(const WellSpot&, const WellSpot&) = default;
};

// The game as a reader is told it, read from the window at one moment.
struct SpokenFacts {
    GamePhase phase = GamePhase::NoGame;
    std::uint8_t language = 0;
    std::int32_t mode = kDedadidavaza;
    std::int32_t level = 0;  // as the window shows it: the last level after a won game
    std::int64_t score = 0;  // as the window shows it
    std::int32_t lines = 0;
    bool won = false;
    bool hasNext = false;
    PieceGrid next;
    std::int32_t nextColor = 0;
    std::string player;  // watching: the recorded player's name, UTF-8, may be empty
    int speed = 1;
    bool replayPaused = false;
    // Visible rows 1..20 by columns 1..12, at [row - 1][col - 1].
    std::array<std::array<WellSpot, kLastColumn>, kLastRow> well{};
    friend bool operator==(const SpokenFacts&, const SpokenFacts&) = default;
};

// The main window's game now.
SpokenFacts FactsOf(TMainForm& form);

// The words a reader says, in the facts' or the given language.
QString CellWords(std::int32_t code, std::uint8_t language);  // "top and left quarters"
QString SpotName(const WellSpot& spot, std::uint8_t language);
QString PieceWords(const PieceGrid& piece, std::int32_t color, std::uint8_t language);
QString GameDescription(const SpokenFacts& facts);
// What happened between two moments of the game, or empty: the game's start, pause, end or
// replay's change of pace as its new description, rows cleared, a new level.
QString NewsBetween(const SpokenFacts& was, const SpokenFacts& now);

// The accessible parts of the game area, in the order a reader walks them. News is a
// notification that says what just happened (rows cleared, a new level, the game's start,
// pause and end): readers speak a notification as it shows, whatever has the focus.
enum class GamePart : int { Level, Score, Lines, Next, Well, News };
inline constexpr int kGamePartCount = 6;

// Keeps what a reader was last told and sends the events for what changed since: values
// and descriptions of the counters, the game's description, the next piece, the well's
// cells, and every name when the language changes.
class SpokenGame {
  public:
    using Source = std::function<SpokenFacts()>;
    SpokenGame(QWidget& view, Source source) : view_(view), source_(std::move(source)) {}

    SpokenFacts Now() const { return source_(); }
    // What just happened, in words; empty before anything did.
    const QString& News() const { return news_; }
    // Does nothing while no assistive technology listens.
    void Tell();

  private:
    QWidget& view_;
    Source source_;
    std::optional<SpokenFacts> told_;
    QString news_;
};

// Makes Qt ask for the game area's interface below; installed once by the game view.
void InstallGameAccessibility();

}  // namespace zonky
