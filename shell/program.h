// The program's windows: the welcome dialog, the main window and its five other dialogs, kept
// until the program ends, and the game pads that play beside the keyboard. The welcome
// dialog is the first window, shown alone: the main window is made behind it once it is on
// screen, and the other five dialogs when one of them is first needed.
#pragma once

#include <QApplication>
#include <QIcon>
#include <QSessionManager>
#include <QStringList>

#include <cstdint>
#include <memory>

#include "records/dialogs/dialog_support.h"
#include "records/dialogs/hiscore.h"
#include "records/dialogs/input.h"
#include "shell/about.h"
#include "shell/after_first_window.h"
#include "shell/gamepad.h"
#include "shell/main_form.h"
#include "shell/options.h"
#include "shell/session_end.h"
#include "shell/unit1.h"
#include "shell/version.h"

namespace zonky {

// The application's names, icon and fonts, set before the windows are made.
inline void SetUpApplication() {
    // No display name: Qt would append it to every window's caption.
    QApplication::setApplicationName("zonkymosaro");
    // A Wayland desktop finds the window's entry and icon by this name.
    QApplication::setDesktopFileName(QString::fromUtf8(kApplicationId));
    QApplication::setWindowIcon(QIcon(":/icons/zonkymosaro-32.png"));
    // The window closes through its closing sequence, which ends the program itself.
    QApplication::setQuitOnLastWindowClosed(false);
    InstallFontSubstitutes();
}

struct Program {
    // Whether the first show opens with the welcome dialog; the probes leave it out.
    enum class Welcome { Shown, Left };

    Program() : Form2([this] { return Language(); }), Pads(PadCommands()) {
        Pads.OpenAfterFirstWindow();
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The main window, made at the first show.
    TMainForm& MainForm() { return *main_; }
    bool MainFormMade() const { return main_ != nullptr; }

    // Every dialog, the ones not made yet made now. Once the main window is made.
    Dialogs AllDialogs() {
        if (!later_) later_ = std::make_unique<LaterDialogs>(MainForm());
        return {&later_->OpForm, &later_->InputName,   &later_->HiScoreForm, &later_->AboutFormRus,
                &Form2,          &later_->AboutFormEng};
    }
    // Whether the five dialogs after the welcome have been made.
    bool DialogsMade() const { return later_ != nullptr; }

    // The first show: the best players and the settings are read; the welcome dialog opens
    // alone, in the player's language, centred on the screen, and once it is on screen the
    // main window is made behind it; when the dialog closes, the main window appears, centred
    // on the screen.
    void FirstShow(Welcome welcome = Welcome::Shown) {
        StartRecords records = StartRecords::Read();
        if (welcome == Welcome::Shown) {
            startLanguage_ = records.settings.UiLanguage;
            LanguageTargets welcomeTexts;
            welcomeTexts.Form2 = &Form2;
            ApplyLanguage(startLanguage_, welcomeTexts);
            // The first window need not wait for the main window: that is made while the
            // player reads this one (or at once after it, if it was closed at once).
            const AfterFirstWindow behind([this, &records] { MakeMainForm(records); });
            Form2.exec();
        }
        MakeMainForm(records);
        main_->FormShow();
        // From here on the dialog belongs to the main window, as the others do: the good-bye
        // stands over it. (While it was the only window it could have no owner.)
        Form2.setParent(main_.get(), Form2.windowFlags());
    }

    // The program's start, once the application is up: the first show with the welcome
    // dialog, a game a killed copy left, then what the command line `arguments` ask
    // ("--replay FILE", or a file alone as the file manager passes it). From here on the
    // end of the session keeps the game in progress for the next start.
    void Start(const QStringList& arguments) {
        FirstShow();
        sessionEnd_ = std::make_unique<SessionEnd>([this] { MainForm().KeepForLater(); });
        QObject::connect(qApp, &QGuiApplication::commitDataRequest, main_.get(),
                         [this](QSessionManager&) { MainForm().CommitData(); });
        MainForm().OfferKeptGame();
        QString replay;
        if (arguments.size() == 3 && arguments[1] == "--replay")
            replay = arguments[2];
        else if (arguments.size() == 2 && !arguments[1].startsWith('-'))
            replay = arguments[1];
        if (!replay.isEmpty()) MainForm().WatchReplay(replay);
    }

  private:
    // First, so that it goes last: the dialogs become its children.
    std::unique_ptr<TMainForm> main_;
    std::uint8_t startLanguage_ = 0;  // the settings' language until the main window keeps them

  public:
    TForm2 Form2;
    // Game pads play beside the keyboard; a player without one never notices them.
    Gamepads Pads;

  private:
    void MakeMainForm(StartRecords& records) {
        if (main_) return;
        main_ = std::make_unique<TMainForm>(std::move(records));
        main_->AttachDialogs({.Form2 = &Form2}, [this] { return AllDialogs(); });
    }
    // The language of the moment, for the welcome dialog's pictures.
    std::uint8_t Language() { return main_ ? main_->settings().UiLanguage : startLanguage_; }

    // In the old program's order of creation.
    struct LaterDialogs {
        explicit LaterDialogs(TMainForm& form)
            : OpForm(form.settings(), &form),
              InputName(&form),
              HiScoreForm(form.hiScores(), &form),
              AboutFormRus(&form),
              AboutFormEng(&form) {}
        TOpForm OpForm;
        TInputName InputName;
        THiScoreForm HiScoreForm;
        TAboutFormRus AboutFormRus;
        TAboutFormEng AboutFormEng;
    };
    std::unique_ptr<LaterDialogs> later_;
    std::unique_ptr<SessionEnd> sessionEnd_;
};

}  // namespace zonky
