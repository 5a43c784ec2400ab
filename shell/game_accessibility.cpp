/*
 * Turns the game window's state into words and into accessible interfaces a screen reader can
 * query, and sends the events that tell the reader of changes. FactsOf reads a TMainForm into a
 * SpokenFacts snapshot, and the word functions render a snapshot in the snapshot's language. A
 * factory, installed by InstallGameAccessibility, gives the GameView widget a GameArea interface.
 * Its children (counters, preview, well table with its cells, news) are made on first request and
 * registered in Qt's cache, and they read a fresh snapshot through the view's SpokenGame on every
 * query. SpokenGame::Tell compares the current snapshot with the last one it told and sends name,
 * description, value, table-model and show events for what differs.
 */
#include "shell/game_accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <QWindow>

#include <memory>

#include "game/cell_codes.h"
#include "game/game.h"
#include "game/pieces.h"
#include "render/geometry.h"
#include "shell/game_view.h"
#include "shell/main_form.h"
#include "shell/mosconst.h"

namespace zonky {

// Phase precedence: watching a replay wins over the game's own Running flag, Running wins over
// Paused, and Paused wins over a shown game-over picture. With none of these, the phase keeps its
// default NoGame.
SpokenFacts FactsOf(TMainForm& form) {
    const GameState& s = form.game().state;
    SpokenFacts facts;
    facts.language = form.settings().UiLanguage;
    facts.mode = s.GameMode;
    if (form.Watching()) {
        facts.phase = GamePhase::Watching;
        facts.player = form.player().Header().player;
        facts.speed = form.player().Speed();
        facts.replayPaused = form.player().Paused();
    } else if (s.Running) {
        facts.phase = GamePhase::Running;
    } else if (s.Paused) {
        facts.phase = GamePhase::Paused;
    } else if (form.renderer().GameOverShown()) {
        facts.phase = GamePhase::Over;
    }
    // A won game is marked by Level holding kWonLevel. The facts keep that as `won` and report
    // kLastLevel as the level, so a reader never hears the marker value.
    facts.won = s.Level == kWonLevel;
    facts.level = facts.won ? kLastLevel : s.Level;
    facts.score = ShownScore(s.Score);
    facts.lines = s.Lines;
    facts.hasNext = s.NextShown;
    facts.next = s.NextPiece;
    facts.nextColor = s.NextColor;
    // Before the first game the well holds no codes yet; the window shows it empty.
    const bool played = s.Level != 0;
    // Well rows and columns start at 1 while the facts' arrays start at 0, hence the minus one on
    // both indexes.
    for (int row = kFirstVisibleRow; row <= kLastRow; ++row)
        for (int col = kFirstColumn; col <= kLastColumn; ++col)
            facts.well[row - 1][col - 1].settled = played ? s.Well.At(row, col) : kEmpty;
    // The falling piece is laid over the settled codes only while a game is running or paused and
    // a piece is in play. EveryCell calls back with each code and the well row and column it lands
    // on. Cells outside the visible rows and columns are dropped rather than written out of range.
    if ((s.Running || s.Paused) && !s.NeedPiece)
        EveryCell(s.CurPiece, s.PieceCol, s.PieceRow, [&](std::int32_t code, int row, int col) {
            if (row >= kFirstVisibleRow && row <= kLastRow && col >= kFirstColumn &&
                col <= kLastColumn)
                facts.well[row - 1][col - 1].falling = code;
            return true;
        });
    return facts;
}

namespace {

QString Spoken(SpokenId id, std::uint8_t language) {
    return SpokenText(id, language);
}

// Reaches an id that lies a fixed distance after `first` in the SpokenId enum. For example,
// Offset(SpokenId::Top, 3) is the id three after Top. This relies on related ids being declared
// one after another.
SpokenId Offset(SpokenId first, int by) {
    return static_cast<SpokenId>(static_cast<int>(first) + by);
}

// "a", "a and b", "a, b and c".
QString Listed(const QStringList& words, std::uint8_t language) {
    // Zero words give an empty string and one word gives itself. For {"top", "right", "left"} the
    // result is "top, right" + And's text + "left". No spaces are added around And, so its text
    // must carry its own.
    if (words.size() <= 1) return words.join(QString());
    return words.mid(0, words.size() - 1).join(QStringLiteral(", ")) +
           Spoken(SpokenId::And, language) + words.back();
}

}  // namespace

QString CellWords(std::int32_t code, std::uint8_t language) {
    // The special cell is checked before its quarters are read, so it is always named as the
    // special piece.
    if (code == kSpecialCell) return Spoken(SpokenId::SpecialPiece, language);
    const int quarters = Quarters(code);
    if (quarters == 0) return Spoken(SpokenId::Empty, language);
    if (quarters == kAllQuarters) return Spoken(SpokenId::Full, language);
    // The quarters in the vocabulary's order: top, right, bottom, left.
    QStringList words;
    // k counts positions in the list kTop, kRight, kBottom, kLeft. So kLeft alone speaks the id
    // Top+3, and kTop|kLeft speaks Top+0 and Top+3, listed as "top and left".
    int k = 0;
    for (const int quarter : {kTop, kRight, kBottom, kLeft}) {
        if ((quarters & quarter) != 0) words << Spoken(Offset(SpokenId::Top, k), language);
        ++k;
    }
    // The singular and plural forms both take the listed quarters as their %1 argument.
    return Spoken(words.size() == 1 ? SpokenId::OneQuarter : SpokenId::Quarters, language)
        .arg(Listed(words, language));
}

// With nothing falling, the spot is named by its settled code, which may be "empty". A piece
// falling over an empty cell gives only the falling phrase. A piece falling over a settled code
// gives the settled words, then the falling phrase after a comma.
QString SpotName(const WellSpot& spot, std::uint8_t language) {
    if (spot.falling == kEmpty) return CellWords(spot.settled, language);
    const QString falling =
        Spoken(SpokenId::Falling, language).arg(CellWords(spot.falling, language));
    if (spot.settled == kEmpty) return falling;
    return CellWords(spot.settled, language) + QStringLiteral(", ") + falling;
}

QString PieceWords(const PieceGrid& piece, std::int32_t color, std::uint8_t language) {
    // Colours from kSpecialColor up are spoken as the special piece, whatever the grid holds.
    if (color >= kSpecialColor) return Spoken(SpokenId::SpecialPiece, language);
    // A positive outline selects the id OneCell + outline - 1. Zero leaves the name empty, and
    // then only the cells are read.
    const int outline = PieceOutline(piece);
    QStringList cells;
    bool allFull = true;
    // Scans the 4 by 4 grid row by row, so the cells come out in reading order. allFull stays true
    // for an empty grid.
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j)
            if (piece.at(i, j) != kEmpty) {
                cells << CellWords(piece.at(i, j), language);
                allFull = allFull && piece.at(i, j) == kFull;
            }
    const QString name =
        outline > 0 ? Spoken(Offset(SpokenId::OneCell, outline - 1), language) : QString();
    // The cells in reading order, rows from the top, when any is less than a full square.
    if (allFull && !name.isEmpty()) return name;
    const QString shapes = cells.join(QStringLiteral("; "));
    return name.isEmpty() ? shapes : name + QStringLiteral(": ") + shapes;
}

QString GameDescription(const SpokenFacts& facts) {
    const std::uint8_t l = facts.language;
    if (facts.phase == GamePhase::NoGame) return Spoken(SpokenId::NoGame, l);
    // Clamping keeps an out-of-range mode on the nearest end. The UiId values from Classic onward
    // must follow the mode constants' order: mode kZonky reads UiId::Classic + (kZonky -
    // kClassic).
    const int modeIndex = std::clamp(facts.mode, static_cast<std::int32_t>(kClassic),
                                     static_cast<std::int32_t>(kZonky)) -
                          kClassic;
    const QString mode = UiText(static_cast<UiId>(static_cast<int>(UiId::Classic) + modeIndex), l);
    QString state;
    switch (facts.phase) {
        case GamePhase::Running:
            state = Spoken(SpokenId::Running, l).arg(mode);
            break;
        case GamePhase::Paused:
            state = Spoken(SpokenId::Paused, l).arg(mode);
            break;
        case GamePhase::Over:
            state = Spoken(facts.won ? SpokenId::Won : SpokenId::Over, l);
            break;
        // NoGame has already returned, so the default case is only Watching.
        default: {
            const QString speed = QString::number(facts.speed);
            // Without a recorded player name the shorter form is used. WatchingOf takes the name
            // first and the speed second.
            state = facts.player.empty() ? Spoken(SpokenId::Watching, l).arg(speed)
                                         : Spoken(SpokenId::WatchingOf, l)
                                               .arg(QString::fromStdString(facts.player), speed);
            if (facts.replayPaused)
                state += QStringLiteral(", ") + ReplayText(ReplayTextId::Paused, l);
        }
    }
    // The counters text gets level, score and lines as its three arguments in that order. The
    // level is already kLastLevel after a won game.
    QString text = state + QStringLiteral(": ") +
                   Spoken(SpokenId::Counters, l)
                       .arg(QString::number(facts.level), QString::number(facts.score),
                            QString::number(facts.lines));
    // The next piece is read only while pieces move, during play or a replay. Paused and finished
    // games leave it out even when the preview shows one.
    const bool moving = facts.phase == GamePhase::Running || facts.phase == GamePhase::Watching;
    if (moving && facts.hasNext)
        text += QStringLiteral(", ") +
                Spoken(SpokenId::NextIs, l).arg(PieceWords(facts.next, facts.nextColor, l));
    return text + QLatin1Char('.');
}

QString NewsBetween(const SpokenFacts& was, const SpokenFacts& now) {
    const std::uint8_t l = now.language;
    // Any change of phase, player, replay speed or replay pause is told as the whole new
    // description. Smaller news is then not reported on its own.
    if (now.phase != was.phase || now.player != was.player || now.speed != was.speed ||
        now.replayPaused != was.replayPaused)
        return GameDescription(now);
    QStringList news;
    // A move to level 0 is not news. A change to any positive level is, up or down.
    if (now.level != was.level && now.level > 0)
        news << SpokenText(SpokenId::NewLevel, l).arg(now.level);
    // Only lines going up are news. For example, 10 then 13 gives the rows-cleared text with 3,
    // followed by the counters. Lines going down add nothing.
    if (now.lines > was.lines)
        news << SpokenText(SpokenId::RowsCleared, l).arg(now.lines - was.lines) +
                    QStringLiteral(": ") +
                    SpokenText(SpokenId::Counters, l)
                        .arg(QString::number(now.level), QString::number(now.score),
                             QString::number(now.lines));
    // Empty when neither the level nor the lines gave news, and then Tell announces nothing.
    return news.join(QStringLiteral(". "));
}

namespace {

const SpokenGame* SpokenOf(const QWidget* view) {
    // A widget that is not a GameView, or a view without a SpokenGame, yields null.
    const auto* gameView = qobject_cast<const GameView*>(view);
    return gameView ? gameView->spoken() : nullptr;
}

SpokenFacts FactsOfView(const QWidget* view) {
    const SpokenGame* spoken = SpokenOf(view);
    // Without a SpokenGame the parts read default facts: no game, language 0 and an empty well.
    return spoken ? spoken->Now() : SpokenFacts{};
}

// The place of a part of the picture on the screen: the picture fills the view one to one
// in the view's own coordinates, whatever the device pixel ratio.
QRect OnScreen(const QWidget* view, const QRect& inPicture) {
    // A null view gives an empty rectangle.
    if (view == nullptr) return {};
    return {view->mapToGlobal(inPicture.topLeft()), inPicture.size()};
}

// The place of `child` among the interfaces made so far for the ids, or -1.
template <std::size_t N>
int IndexAmong(const std::array<QAccessible::Id, N>& ids, const QAccessibleInterface* child) {
    // A zero id is a slot whose interface has not been made. Ids are stored at their child index,
    // so the slot's position is the child's index.
    for (std::size_t k = 0; k < N; ++k)
        if (ids[k] != 0 && QAccessible::accessibleInterface(ids[k]) == child)
            return static_cast<int>(k);
    return -1;
}

// Removes from Qt's cache the interfaces made for the ids.
template <std::size_t N>
void DeleteMade(const std::array<QAccessible::Id, N>& ids) {
    // Only slots whose interface was made hold a nonzero id.
    for (const QAccessible::Id id : ids)
        if (id != 0) QAccessible::deleteAccessibleInterface(id);
}

// The child whose place on screen holds the point, or null.
QAccessibleInterface* ChildAtPoint(const QAccessibleInterface& parent, int x, int y) {
    // Asking child(k) makes any child not yet made, so hit testing a table makes every cell.
    // Children are tried in index order. The game area's news part spans the whole window, and as
    // the last part it only catches points that no earlier part holds.
    for (int k = 0; k < parent.childCount(); ++k)
        if (QAccessibleInterface* child = parent.child(k); child && child->rect().contains(x, y))
            return child;
    return nullptr;
}

// A part of the game area that has no widget of its own. Qt's cache owns it; the game
// area's interface removes it when it goes.
class AreaPart : public QAccessibleInterface {
  public:
    // view_ is a QPointer, so it becomes null once the widget is destroyed. isValid then reports
    // false.
    explicit AreaPart(QWidget* view) : view_(view) {}
    ~AreaPart() override = default;

    bool isValid() const override { return !view_.isNull(); }
    // A part has no QObject of its own, so null is returned.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        // Parts hang under the game view's interface, which this factory's GameArea supplies.
        return QAccessible::queryAccessibleInterface(view_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::State state() const override {
        QAccessible::State state;
        state.readOnly = true;
        // A part is reported invisible when the view is gone or hidden.
        state.invisible = !view_ || !view_->isVisible();
        return state;
    }

  protected:
    // Reads a new snapshot on every call, so each query of a text gets the game as it is now.
    SpokenFacts Facts() const { return FactsOfView(view_.data()); }
    QWidget* view() const { return view_.data(); }

  private:
    QPointer<QWidget> view_;
};

// Level, score or lines: a name and a number, the number also as the description, which
// readers say after the name.
class CounterPart : public AreaPart, public QAccessibleValueInterface {
  public:
    CounterPart(QWidget* view, GamePart part) : AreaPart(view), part_(part) {}

    QAccessible::Role role() const override { return QAccessible::StaticText; }
    // The name of Level and Score comes from the window's UI words, and the name of Lines from the
    // spoken words. Description and Value both give the number.
    QString text(QAccessible::Text t) const override {
        const SpokenFacts facts = Facts();
        if (t == QAccessible::Name) {
            if (part_ == GamePart::Level) return UiText(UiId::Level, facts.language);
            if (part_ == GamePart::Score) return UiText(UiId::Score, facts.language);
            return SpokenText(SpokenId::Lines, facts.language);
        }
        if (t == QAccessible::Description || t == QAccessible::Value)
            return QString::number(Number(facts));
        return {};
    }
    QRect rect() const override {
        if (part_ == GamePart::Level) return OnScreen(view(), kLevelLabelRect);
        if (part_ == GamePart::Score) return OnScreen(view(), kScoreLabelRect);
        return OnScreen(view(), kLinesLabelRect);
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        // Only the value interface is offered, so a reader can read the counter as a number.
        return type == QAccessible::ValueInterface ? static_cast<QAccessibleValueInterface*>(this)
                                                   : nullptr;
    }

    QVariant currentValue() const override { return QVariant::fromValue(Number(Facts())); }
    void setCurrentValue(const QVariant&) override {}  // the game's to change, not a reader's
    QVariant maximumValue() const override {
        // Only the level has a known upper bound. Score and lines give an empty QVariant for no
        // maximum.
        return part_ == GamePart::Level ? QVariant(kLastLevel) : QVariant();
    }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

    // Public so that Tell can compare the same counter across two snapshots without a reader
    // asking.
    std::int64_t Number(const SpokenFacts& facts) const {
        if (part_ == GamePart::Level) return facts.level;
        if (part_ == GamePart::Score) return facts.score;
        return facts.lines;
    }

  private:
    GamePart part_;
};

// The preview: its name, and the piece in words as its description.
class NextPart : public AreaPart {
  public:
    using AreaPart::AreaPart;
    QAccessible::Role role() const override { return QAccessible::Graphic; }
    QString text(QAccessible::Text t) const override {
        const SpokenFacts facts = Facts();
        if (t == QAccessible::Name) return SpokenText(SpokenId::NextPiece, facts.language);
        // The description stays empty while no next piece is shown.
        if (t == QAccessible::Description && facts.hasNext)
            return PieceWords(facts.next, facts.nextColor, facts.language);
        return {};
    }
    QRect rect() const override { return OnScreen(view(), kPreviewRect); }
};

// What just happened: a notification, which readers speak as it shows.
class NewsPart : public AreaPart {
  public:
    using AreaPart::AreaPart;
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name) return {};
        // The name is the SpokenGame's latest news, which Tell sets before it announces it.
        const SpokenGame* spoken = SpokenOf(view());
        return spoken ? spoken->News() : QString();
    }
    QRect rect() const override {
        return OnScreen(view(), QRect(0, 0, kWindowWidth, kWindowHeight));
    }
};

class WellTable;

// One visible cell of the well, named by what lies there.
class WellCell : public AreaPart, public QAccessibleTableCellInterface {
  public:
    // row and col are 0-based indexes into the visible well, the same as in SpokenFacts::well.
    WellCell(QWidget* view, QAccessibleInterface* table, int row, int col)
        : AreaPart(view), table_(table), row_(row), col_(col) {}

    // Overrides the part's parent: a cell hangs under its table, not under the game area.
    QAccessibleInterface* parent() const override { return table_; }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name) return {};
        const SpokenFacts facts = Facts();
        return SpotName(facts.well[row_][col_], facts.language);
    }
    // CellRect takes 1-based well coordinates, hence the plus one on both.
    QRect rect() const override { return OnScreen(view(), CellRect(row_ + 1, col_ + 1)); }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TableCellInterface
                   ? static_cast<QAccessibleTableCellInterface*>(this)
                   : nullptr;
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return col_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return table_; }

  private:
    QAccessibleInterface* table_;  // owns this cell
    int row_;
    int col_;
};

// The well's visible part, 20 rows by 12 columns; its cells are made as a reader asks.
class WellTable : public AreaPart, public QAccessibleTableInterface {
  public:
    using AreaPart::AreaPart;
    // Deletes only the cells a reader asked for. A cell holds a raw pointer to its table, so it
    // must not outlive it.
    ~WellTable() override { DeleteMade(cells_); }

    QAccessible::Role role() const override { return QAccessible::Table; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? SpokenText(SpokenId::Well, Facts().language) : QString();
    }
    QRect rect() const override {
        // Spans from the first visible cell's origin across the well's width and down all the
        // rows.
        return OnScreen(view(), QRect(CellOrigin(kFirstVisibleRow, kFirstColumn),
                                      QSize(kWellWidth, CellSize * kLastRow)));
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface*>(this)
                                                   : nullptr;
    }
    // Children are numbered row by row. With 12 columns, index 25 is row 2, column 1.
    int childCount() const override { return kLastRow * kLastColumn; }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) return nullptr;
        return cellAt(index / kLastColumn, index % kLastColumn);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // This works because each cell's id sits at its child index in cells_.
        return IndexAmong(cells_, child);
    }
    QAccessibleInterface* childAt(int x, int y) const override { return ChildAtPoint(*this, x, y); }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        if (row < 0 || row >= kLastRow || column < 0 || column >= kLastColumn) return nullptr;
        // cellAt is const, but it fills the mutable cells_ and hands the cell a non-const table
        // pointer, hence the const_cast below.
        QAccessible::Id& id = cells_[static_cast<std::size_t>(row * kLastColumn + column)];
        if (id == 0) {
            // Qt's cache owns the cell from here; this table removes it when it goes.
            id = QAccessible::registerAccessibleInterface(
                std::make_unique<WellCell>(view(), const_cast<WellTable*>(this), row, column)
                    .release());
        }
        return QAccessible::accessibleInterface(id);
    }
    // A cell a reader has asked for, or null: only those need telling of a change.
    QAccessibleInterface* MadeCell(int row, int column) const {
        // row and column must be in range, since the index is not checked here.
        const QAccessible::Id id = cells_[static_cast<std::size_t>(row * kLastColumn + column)];
        return id != 0 ? QAccessible::accessibleInterface(id) : nullptr;
    }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    // Rows and columns are described 1-based, as a reader counts them.
    QString columnDescription(int column) const override { return QString::number(column + 1); }
    QString rowDescription(int row) const override { return QString::number(row + 1); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return kLastColumn; }
    int rowCount() const override { return kLastRow; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

  private:
    // Row-major ids of the cells made so far. Zero means not yet made.
    mutable std::array<QAccessible::Id, kLastRow * kLastColumn> cells_{};
};

// The game area: named, its state in words as the description, its parts as children.
class GameArea : public QAccessibleWidget {
  public:
    // The widget is the game view the factory was given. The Canvas role marks it as a drawn area.
    explicit GameArea(QWidget* view) : QAccessibleWidget(view, QAccessible::Canvas) {}
    // Deleting the well's table also deletes its cells, through its own destructor.
    ~GameArea() override { DeleteMade(parts_); }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return SpokenText(SpokenId::GameName, Facts().language);
        if (t == QAccessible::Description) return GameDescription(Facts());
        // Other texts fall back to the widget's own.
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return kGamePartCount; }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= kGamePartCount) return nullptr;
        // The index is also the GamePart, so the children come in the enum's order and each is
        // made on first request.
        QAccessible::Id& id = parts_[static_cast<std::size_t>(index)];
        if (id == 0)
            id = QAccessible::registerAccessibleInterface(Made(static_cast<GamePart>(index)));
        return QAccessible::accessibleInterface(id);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return IndexAmong(parts_, child);
    }
    QAccessibleInterface* childAt(int x, int y) const override { return ChildAtPoint(*this, x, y); }

  private:
    SpokenFacts Facts() const { return FactsOfView(widget()); }
    // Qt's cache owns what this returns once it is registered.
    QAccessibleInterface* Made(GamePart part) const {
        switch (part) {
            case GamePart::Next:
                return std::make_unique<NextPart>(widget()).release();
            case GamePart::Well:
                return std::make_unique<WellTable>(widget()).release();
            case GamePart::News:
                return std::make_unique<NewsPart>(widget()).release();
            default:
                // Level, Score and Lines are the parts left for the default case.
                return std::make_unique<CounterPart>(widget(), part).release();
        }
    }

    mutable std::array<QAccessible::Id, kGamePartCount> parts_{};
};

QAccessibleInterface* GameAreaFactory(const QString& key, QObject* object) {
    // Qt asks each factory with the object's class name. Returning null for any other widget
    // leaves Qt to pick its own interface.
    if (key != QLatin1String("zonky::GameView") || !object || !object->isWidgetType())
        return nullptr;
    return std::make_unique<GameArea>(static_cast<QWidget*>(object)).release();
}

void Send(QAccessibleInterface* iface, QAccessible::Event type) {
    // Null is allowed, so callers can pass cells that were never made.
    if (iface == nullptr) return;
    QAccessibleEvent event(iface, type);
    QAccessible::updateAccessibility(&event);
}

}  // namespace

void InstallGameAccessibility() {
    QAccessible::installFactory(GameAreaFactory);
}

void SpokenGame::Tell() {
    // While no reader listens, nothing is read and told_ keeps its old snapshot.
    if (!QAccessible::isActive()) return;
    SpokenFacts now = source_();
    QAccessibleInterface* area = QAccessible::queryAccessibleInterface(&view_);
    if (!told_ || area == nullptr) {  // a reader that just came reads everything afresh
        told_ = std::move(now);
        return;
    }
    const SpokenFacts& was = *told_;
    // An unchanged game sends nothing and leaves the news as it was.
    if (now == was) return;
    const bool language = now.language != was.language;
    // child() makes parts on demand, so Tell itself creates the parts it needs. Each index holds
    // the class Made gives for it, which the casts below rely on.
    auto part = [area](GamePart p) { return area->child(static_cast<int>(p)); };
    // A new language changes the area's name and every part's name.
    if (language) {
        Send(area, QAccessible::NameChanged);
        for (int k = 0; k < kGamePartCount; ++k) Send(area->child(k), QAccessible::NameChanged);
    }
    if (language || GameDescription(now) != GameDescription(was))
        Send(area, QAccessible::DescriptionChanged);
    // A changed counter gets a value-change event carrying the new number. It also gets a
    // description change, since its description is that number.
    for (const GamePart p : {GamePart::Level, GamePart::Score, GamePart::Lines}) {
        auto* counter = static_cast<CounterPart*>(part(p));
        const std::int64_t value = counter->Number(now);
        if (value == counter->Number(was)) continue;
        QAccessibleValueChangeEvent changed(counter, QVariant::fromValue(value));
        QAccessible::updateAccessibility(&changed);
        Send(counter, QAccessible::DescriptionChanged);
    }
    // The next piece is compared by its words rather than its grid, so a change that reads the
    // same is not announced.
    if (language ||
        PieceWords(now.next, now.nextColor, now.language) !=
            PieceWords(was.next, was.nextColor, was.language) ||
        now.hasNext != was.hasNext)
        Send(part(GamePart::Next), QAccessible::DescriptionChanged);

    // The well: one model change over the rows and columns that changed, and a new name for
    // each changed cell a reader has seen.
    auto* table = static_cast<WellTable*>(part(GamePart::Well));
    // Bounding box of the changed cells. Changes at (3,4) and (5,2) give rows 3..5 and columns
    // 2..4. A language change marks every cell, so the box covers the whole table.
    int top = kLastRow, bottom = -1, left = kLastColumn, right = -1;
    for (int row = 0; row < kLastRow; ++row)
        for (int col = 0; col < kLastColumn; ++col) {
            if (!language && now.well[row][col] == was.well[row][col]) continue;
            top = std::min(top, row);
            bottom = std::max(bottom, row);
            left = std::min(left, col);
            right = std::max(right, col);
            // Only cells a reader has asked for get a name-change event.
            Send(table->MadeCell(row, col), QAccessible::NameChanged);
        }
    // bottom stays -1 when no cell changed, and then no model change is sent.
    if (bottom >= 0) {
        QAccessibleTableModelChangeEvent changed(table,
                                                 QAccessibleTableModelChangeEvent::DataChanged);
        changed.setFirstRow(top);
        changed.setLastRow(bottom);
        changed.setFirstColumn(left);
        changed.setLastColumn(right);
        QAccessible::updateAccessibility(&changed);
    }

    // A language change brings no news, so the news part keeps its last text. The new text is
    // stored before the events so that a reader who reads the name in response gets it.
    if (const QString news = language ? QString() : NewsBetween(was, now); !news.isEmpty()) {
        news_ = news;
        Send(part(GamePart::News), QAccessible::NameChanged);
        Send(part(GamePart::News), QAccessible::ObjectShow);
    }
    // Stored last, so every comparison above is made against the snapshot last told.
    told_ = std::move(now);
}

}  // namespace zonky
