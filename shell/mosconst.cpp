/*
 * Holds the program's user-facing words in English and Russian, with functions that pick a row by
 * an id enum and a column by a language byte and turn the UTF-8 view into a QString. Language 1
 * selects Russian; every other value falls back to English, so an unexpected byte from the
 * settings still yields readable text. ApplyLanguage pushes the words onto whichever menu items
 * and dialogs the caller hands it, skipping null ones, so it can run before the rest of the
 * dialogs are made. The save-failure message maps a write failure to fixed words and otherwise
 * keeps the failure's own reason. The spoken texts feed accessible names and announcements.
 */
#include "shell/mosconst.h"

#include <QAction>
#include <QMenu>

#include <array>
#include <cerrno>

#include "game/replay_script.h"
#include "records/dialogs/hiscore.h"
#include "records/dialogs/input.h"
#include "records/file_io.h"
#include "shell/about.h"
#include "shell/options.h"
#include "shell/unit1.h"

namespace zonky {
namespace {

// Row = string id, column = language (English, Russian). The web addresses have no scheme;
// the project has no home page of its own, so they lie in the reserved example domain.
constexpr std::array<std::array<std::string_view, 2>, kUiStringCount> UiStrings = {{
    {"&Game", "&Игра"},
    {"New", "Новая"},
    {"Classic", "Classic"},
    {"Dedadidavaza", "Dedadidavaza"},
    {"Zonky", "Zonky"},
    {"Options", "Настройки"},
    {"HiScore", "Рекорды"},
    {"Exit", "Выход"},
    {"Help", "Справка"},
    {"About", "О программе"},
    {"Rotate", "Поворот"},
    {"Music", "Музыка"},
    {"Sound", "Звуки"},
    {"Language", "Язык"},
    {"Cancel", "Отмена"},
    {"Input your name", "Введите своё имя"},
    {"The record is established!", "Установлен рекорд!"},
    {"Best players", "Лучшие игроки"},
    {"Name", "Имя"},
    {"Level", "Тур"},
    {"Score", "Очки"},
    {"Pause", "Пауза"},
    {"Check out other", "Поиграйте и в эти"},
    {"interesting games:", "интересные игры:"},
    {"Welcome", "Добро пожаловать!"},
    {"www.example.org/zonkymosaro", "www.example.org/ru/zonkymosaro"},
    {"www.example.org/zonkycascade", "www.example.org/ru/zonkycascade"},
    {"www.example.org/mosarotiles", "www.example.org/ru/mosarotiles"},
    {"Good Bye!", "До свидания!"},
}};

// Indexed by ReplayTextId in ReplayText; placeholders such as %1 and %2 are left for the caller's
// QString::arg.
constexpr std::array<std::array<std::string_view, 2>, 8> ReplayTexts = {{
    {"Zonky Mosaro: game of %1", "Zonky Mosaro: игра игрока %1"},
    {"Zonky Mosaro: replay", "Zonky Mosaro: повтор игры"},
    {"paused", "пауза"},
    {"Watch this game", "Посмотреть эту игру"},
    {"This game can be watched again: double-click it.",
     "Эту игру можно посмотреть снова: щёлкните её дважды."},
    {"%1 cannot be played: %2.", "Файл %1 нельзя показать: %2."},
    {"From here on this replay does not match its game (it was recorded by another version, "
     "or the file is damaged). The playback has stopped.",
     "Дальше этот повтор не совпадает со своей игрой (он записан другой версией или файл "
     "повреждён). Показ остановлен."},
    {"A game is running: end it before watching a replay.",
     "Идёт игра: закончите её, прежде чем смотреть повтор."},
}};

// Row = ReplayProblem less one (None has no words). "%1" the line, "%2" the line limit or
// the bad line's detail.
constexpr std::array<std::array<std::string_view, 2>, 8> ReplayProblemTexts = {{
    {"there is no such file", "такого файла нет"},
    {"it is not a regular file", "это не обычный файл"},
    {"it could not be read", "его не удалось прочитать"},
    {"it is larger than any replay", "он больше любого повтора"},
    {"it is not a Zonky Mosaro replay", "это не повтор игры Zonky Mosaro"},
    {"line %1 is longer than %2 bytes", "строка %1 длиннее %2 байт"},
    {"line %1: %2", "строка %1 повреждена"},
    {"the file ends before the game does: it is truncated",
     "файл кончается раньше игры: он обрезан"},
}};

// Row = KeptTextId.
constexpr std::array<std::array<std::string_view, 2>, 7> KeptTexts = {{
    {"Your last game was left unfinished: %1, level %2, score %3, lines %4.\n\nContinue it?",
     "Прошлая игра не была закончена: %1, уровень %2, очки %3, линии %4.\n\nПродолжить её?"},
    {"Your last game ended before its result was taken: %1, level %2, score %3, lines %4.",
     "Прошлая игра закончилась, но её результат не был записан: %1, уровень %2, очки %3, "
     "линии %4."},
    {"Your last game could not be brought back: %1.", "Прошлую игру не удалось восстановить: %1."},
    {"it does not match its game (it was kept by another version, or the file is damaged)",
     "она не совпадает со своей игрой (её сохранила другая версия или файл повреждён)"},
    {"It is kept as a replay.", "Она сохранена как повтор."},
    {"Continue", "Продолжить"},
    {"End it", "Закончить"},
}};

// Builds from pointer and length, so the view need not end in a null byte. The size is cast
// because std::size_t is unsigned and qsizetype is signed.
QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A null action is skipped, so a menu that is only partly built can still take its captions.
void SetText(QAction* action, UiId id, std::uint8_t language) {
    if (action) action->setText(UiText(id, language));
}

// Shared by the English and Russian about dialogs. Only the title and the web link follow the
// language; the mail link always shows kSupportMail.
void SetAboutTexts(QDialog& dialog, QLabel& webLink, QLabel& mailLink, std::uint8_t language) {
    dialog.setWindowTitle(UiText(UiId::About, language));
    webLink.setText(UiText(UiId::WebPage, language));
    mailLink.setText(
        QString::fromUtf8(kSupportMail.data(), static_cast<qsizetype>(kSupportMail.size())));
}

}  // namespace

// The enum value is the row, and std::array::at throws std::out_of_range for an id past the table.
// The column is 1 only for language 1; for example, language 7 reads column 0, the English text.
std::string_view UiTextUtf8(UiId id, std::uint8_t language) {
    const auto row = static_cast<std::size_t>(id);
    return UiStrings.at(row)[language == 1 ? 1 : 0];
}

// The same lookup as UiTextUtf8, converted for widgets.
QString UiText(UiId id, std::uint8_t language) {
    const std::string_view text = UiTextUtf8(id, language);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Same column rule as UiTextUtf8; an id beyond the eight rows throws from at().
QString ReplayText(ReplayTextId id, std::uint8_t language) {
    const std::string_view text =
        ReplayTexts.at(static_cast<std::size_t>(id))[language == 1 ? 1 : 0];
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Row is KeptTextId; the %1 to %4 of the first two rows are filled by KeptGameText.
QString KeptText(KeptTextId id, std::uint8_t language) {
    return FromUtf8(KeptTexts.at(static_cast<std::size_t>(id))[language == 1 ? 1 : 0]);
}

// A mode outside kClassic..kZonky gets an empty name instead of an index past kModes. Level
// kWonLevel is shown as Won in place of a number. All four values go in through one multi-argument
// arg call, which substitutes in a single pass, so a % inside the mode name is never taken for a
// later placeholder.
QString KeptGameText(KeptTextId id, std::uint8_t language, int mode, int level, std::int64_t score,
                     int lines) {
    constexpr UiId kModes[] = {UiId::Classic, UiId::Dedadidavaza, UiId::Zonky};
    const QString modeName =
        mode >= kClassic && mode <= kZonky ? UiText(kModes[mode - 1], language) : QString();
    return KeptText(id, language)
        .arg(modeName, level == kWonLevel ? QStringLiteral("Won") : QString::number(level),
             QString::number(score), QString::number(lines));
}

// The row is the problem's value less one, so callers must not pass None. Its unsigned subtraction
// would wrap to a huge index, and at() would throw.
QString ReplayProblemText(ReplayProblem problem, long line, std::string_view detail,
                          std::uint8_t language) {
    const std::string_view words =
        ReplayProblemTexts.at(static_cast<std::size_t>(problem) - 1)[language == 1 ? 1 : 0];
    const QString text = QString::fromUtf8(words.data(), static_cast<qsizetype>(words.size()));
    switch (problem) {
        // Chained arg fills the lowest remaining placeholder: line becomes %1, then the limit
        // kMaxScriptLineBytes becomes %2.
        case ReplayProblem::LineTooLong:
            return text.arg(line).arg(kMaxScriptLineBytes);
        // The Russian row has only %1, so the detail goes in only for English. Passing it to a
        // string with no placeholder left would make Qt warn and drop it.
        case ReplayProblem::BadLine:
            return language == 1 ? text.arg(line)
                                 : text.arg(line).arg(QString::fromUtf8(
                                       detail.data(), static_cast<qsizetype>(detail.size())));
        // The remaining problems' words have no placeholders.
        default:
            return text;
    }
}

// Joins two rows with one space; the welcome and the good-bye dialogs both show this line.
QString Form2MessageLine(std::uint8_t language) {
    return UiText(UiId::CheckOutOther, language) + QLatin1Char(' ') +
           UiText(UiId::InterestingGames, language);
}

// Every target pointer is optional. A null one is left alone, so this can run while only some
// dialogs exist, and again when the rest are made.
void ApplyLanguage(std::uint8_t uiLanguage, const LanguageTargets& targets) {
    const std::uint8_t l = uiLanguage;
    const MainMenuItems& menu = targets.Menu;
    if (menu.Game1) menu.Game1->setTitle(UiText(UiId::Game, l));
    SetText(menu.New, UiId::New, l);
    SetText(menu.Pause1, UiId::Pause, l);
    SetText(menu.Classic1, UiId::Classic, l);
    SetText(menu.Dedadidavaza1, UiId::Dedadidavaza, l);
    SetText(menu.Zonky1, UiId::Zonky, l);
    SetText(menu.Options, UiId::Options, l);
    SetText(menu.hiScore1, UiId::HiScore, l);
    SetText(menu.Exit1, UiId::Exit, l);
    SetText(menu.About1, UiId::About, l);

    if (TOpForm* form = targets.OpForm) {
        const Ui::TOpForm& ui = form->Controls();
        ui.Label1->setText(UiText(UiId::Rotate, l));
        ui.CheckBox1->setText(UiText(UiId::Music, l));
        ui.CheckBox2->setText(UiText(UiId::Sound, l));
        ui.Language->setText(UiText(UiId::Language, l));
        ui.ButtonCancel->setText(UiText(UiId::Cancel, l));
        // The two turn buttons get only accessible names in the chosen language, not visible
        // captions.
        ui.SpeedButton1->setAccessibleName(SpokenText(SpokenId::TurnAnticlockwise, l));
        ui.SpeedButton2->setAccessibleName(SpokenText(SpokenId::TurnClockwise, l));
    }
    if (TInputName* form = targets.InputName) {
        form->Controls().Label1->setText(UiText(UiId::InputYourName, l));
        form->Controls().Edit1->setAccessibleName(UiText(UiId::InputYourName, l));
        // The avatar pattern is handed over with its %1 and %2 still unfilled.
        form->SetAvatarWords(SpokenText(SpokenId::Avatar, l));
        form->setWindowTitle(UiText(UiId::RecordEstablished, l));
    }
    if (THiScoreForm* form = targets.HiScoreForm) {
        const Ui::THiScoreForm& ui = form->Controls();
        form->setWindowTitle(UiText(UiId::BestPlayers, l));
        ui.Label1->setText(UiText(UiId::Name, l));
        ui.Label2->setText(UiText(UiId::Level, l));
        ui.Label3->setText(UiText(UiId::Score, l));
    }
    // Both about dialogs get the texts of the one language passed, whichever of them is shown.
    if (TAboutFormEng* form = targets.AboutFormEng)
        SetAboutTexts(*form, *form->Controls().Label7, *form->Controls().Label6, l);
    if (TAboutFormRus* form = targets.AboutFormRus)
        SetAboutTexts(*form, *form->Controls().Label7, *form->Controls().Label6, l);
    // The first-showing dialog takes the Welcome title; SetGoodByeTexts reuses the same form with
    // another title.
    if (TForm2* form = targets.Form2) {
        form->setWindowTitle(UiText(UiId::Welcome, l));
        form->Controls().Label4->setText(Form2MessageLine(l));
    }
}

// Unlike ApplyLanguage, this takes a form that must exist and sets only the good-bye title and the
// shared message line.
void SetGoodByeTexts(TForm2& form, std::uint8_t uiLanguage) {
    form.setWindowTitle(UiText(UiId::GoodBye, uiLanguage));
    form.Controls().Label4->setText(Form2MessageLine(uiLanguage));
}

}  // namespace zonky

namespace zonky {
namespace {

// Why a save failed, in English and Russian; the system's own words for a failure not named.
struct FailureText {
    WriteFailure failure;
    // Compared only when failure is System; the zero in other rows is never read.
    int error;  // for System failures
    std::string_view english;
    std::string_view russian;
};
// For non-System failures the failure alone picks the row; for System the errno must match too. A
// System failure with an errno not listed keeps the reason text it came with.
constexpr FailureText kFailureTexts[] = {
    {WriteFailure::Locked, 0, "another copy of the game kept the file locked",
     "другая копия игры не отпускала файл"},
    {WriteFailure::LockRefused, 0, "its lock file could not be taken",
     "не удалось занять его файл блокировки"},
    {WriteFailure::Unreadable, 0, "the file there could not be read",
     "файл на диске не удалось прочитать"},
    {WriteFailure::UnreadableAtStart, 0, "the file could not be read when the game started",
     "файл не удалось прочитать при запуске игры"},
    {WriteFailure::NotRegular, 0, "there is no regular file under that name",
     "под этим именем лежит не обычный файл"},
    {WriteFailure::System, ENOSPC, "the disk is full", "на диске нет места"},
    {WriteFailure::System, EDQUOT, "the disk quota is used up", "исчерпана дисковая квота"},
    {WriteFailure::System, EROFS, "the folder is read-only", "папка доступна только для чтения"},
    {WriteFailure::System, EACCES, "you may not write there", "нет прав на запись"},
    {WriteFailure::System, EPERM, "you may not write there", "нет прав на запись"},
    {WriteFailure::System, EIO, "the disk failed to write", "ошибка записи на диск"},
};

// The same conversion as FromUtf8, for this part's tables.
QString Utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QString UnsavedResultsText(std::uint8_t uiLanguage, int count, const QString& file,
                           const FileWriteResult& failed) {
    const bool russian = uiLanguage == 1;
    // Starts from the failure's own reason text, which is kept when no table row matches.
    QString why = QString::fromStdString(failed.reason);
    // No two rows share the same failure and errno, so at most one row matches and the loop needs
    // no break.
    for (const FailureText& text : kFailureTexts)
        if (text.failure == failed.failure &&
            (text.failure != WriteFailure::System || text.error == failed.error))
            why = Utf8(russian ? text.russian : text.english);
    // Only a count of exactly 1 takes the singular text; 0 and anything above 1 take the plural
    // one.
    if (count == 1)
        return (russian ? Utf8("Ваш результат не удалось сохранить в файл %1: %2.\n\n"
                               "Игра закрывается, и этот рекорд потерян.")
                        : QString("Your result could not be saved to %1: %2.\n\n"
                                  "The game is closing, so this record is lost."))
            .arg(file, why);
    // The count is %3 and goes in through the same single-pass arg as the file and the reason. A %
    // in the file path therefore stays literal, and the English text can put the count first.
    return (russian ? Utf8("Результаты (%3) не удалось сохранить в файл %1: %2.\n\n"
                           "Игра закрывается, и эти рекорды потеряны.")
                    : QString("%3 results could not be saved to %1: %2.\n\n"
                              "The game is closing, so these records are lost."))
        .arg(file, why, QString::number(count));
}

}  // namespace zonky

namespace zonky {
namespace {

// Row = SpokenId, column = language (English, Russian).
constexpr std::array<std::array<std::string_view, 2>, 42> SpokenTexts = {{
    {"Zonky Mosaro game", "Игра Zonky Mosaro"},
    {"No game is running. F2 starts one.", "Игра не идёт. F2 начинает новую."},
    {"%1 game running", "Идёт игра %1"},
    {"%1 game paused (P resumes it)", "Игра %1 на паузе (P продолжает её)"},
    {"Game over", "Игра окончена"},
    {"Game won: all eight levels played", "Игра выиграна: пройдены все восемь туров"},
    {"Watching the game of %1 at %2x", "Повтор игры игрока %1, скорость %2x"},
    {"Watching a replay at %1x", "Повтор игры, скорость %1x"},
    {"level %1, score %2, lines %3", "тур %1, очки %2, линии %3"},
    {"next piece: %1", "следующая фигура: %1"},
    {"Lines", "Линии"},
    {"Next piece", "Следующая фигура"},
    {"Well", "Стакан"},
    {"empty", "пусто"},
    {"full", "заполнена"},
    {"%1 quarter", "%1 четверть"},
    {"%1 quarters", "%1 четверти"},
    {" and ", " и "},
    {"top", "верхняя"},
    {"right", "правая"},
    {"bottom", "нижняя"},
    {"left", "левая"},
    {"falling piece: %1", "падающая фигура: %1"},
    {"special piece", "особая фигура"},
    {"one cell", "одна клетка"},
    {"two cells in a column", "две клетки столбиком"},
    {"three cells in a column", "три клетки столбиком"},
    {"I", "I"},
    {"T", "T"},
    {"O", "O"},
    {"S", "S"},
    {"Z", "Z"},
    {"J", "J"},
    {"L", "L"},
    {"corner", "уголок"},
    {"game kept", "игра сохранена"},
    {"Avatar %1 of %2", "Аватар %1 из %2"},
    {"Turn anticlockwise", "Поворот против часовой стрелки"},
    {"Turn clockwise", "Поворот по часовой стрелке"},
    {"Rows cleared: %1", "Убрано рядов: %1"},
    {"Level %1 begins", "Начался тур %1"},
    {"News", "Новости"},
}};

}  // namespace

// Indexed by SpokenId over the 42 rows, with the same rule as the others: language 1 is Russian,
// anything else English.
QString SpokenText(SpokenId id, std::uint8_t language) {
    return Utf8(SpokenTexts.at(static_cast<std::size_t>(id))[language == 1 ? 1 : 0]);
}

}  // namespace zonky
