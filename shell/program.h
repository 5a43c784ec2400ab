// The program's windows: the main window and its six dialogs, kept until the program ends,
// and the game pads that play beside the keyboard. Only the welcome dialog is shown before
// the main window; the other five are made when one of them is first needed.
#pragma once

#include <QApplication>
#include <QIcon>
#include <QSessionManager>
#include <QStringList>

#include <memory>

#include "records/dialogs/dialog_support.h"
#include "records/dialogs/hiscore.h"
#include "records/dialogs/input.h"
#include "shell/about.h"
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
    Program() : Form2(MainForm.settings(), &MainForm), Pads(PadCommands()) {
        MainForm.AttachDialogs({.Form2 = &Form2}, [this] { return AllDialogs(); });
        Pads.OpenAfterFirstWindow();
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Every dialog, the ones not made yet made now.
    Dialogs AllDialogs() {
        if (!later_) later_ = std::make_unique<LaterDialogs>(MainForm);
        return {&later_->OpForm, &later_->InputName,   &later_->HiScoreForm, &later_->AboutFormRus,
                &Form2,          &later_->AboutFormEng};
    }
    // Whether the five dialogs after the welcome have been made.
    bool DialogsMade() const { return later_ != nullptr; }

    // The program's start, once the application is up: the first show with the welcome
    // dialog, a game a killed copy left, then what the command line `arguments` ask
    // ("--replay FILE", or a file alone as the file manager passes it). From here on the
    // end of the session keeps the game in progress for the next start.
    void Start(const QStringList& arguments) {
        MainForm.FormShow();
        sessionEnd_ = std::make_unique<SessionEnd>([this] { MainForm.KeepForLater(); });
        QObject::connect(qApp, &QGuiApplication::commitDataRequest, &MainForm,
                         [this](QSessionManager&) { MainForm.CommitData(); });
        MainForm.OfferKeptGame();
        QString replay;
        if (arguments.size() == 3 && arguments[1] == "--replay")
            replay = arguments[2];
        else if (arguments.size() == 2 && !arguments[1].startsWith('-'))
            replay = arguments[1];
        if (!replay.isEmpty()) MainForm.WatchReplay(replay);
    }

    TMainForm MainForm;
    TForm2 Form2;
    // Game pads play beside the keyboard; a player without one never notices them.
    Gamepads Pads;

  private:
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
