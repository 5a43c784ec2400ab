#include "shell/unit1.h"

#include <utility>

#include "records/dialogs/dialog_support.h"
#include "shell/links.h"
#include "shell/mosconst.h"

namespace zonky {

TForm2::TForm2(Language language, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      language_(std::move(language)) {
    ui_.setupUi(this);
    // The pictures of the two games say their names to a reader as their tooltips do.
    for (ClickLabel* picture : {ui_.Image3, ui_.Image1})
        picture->setAccessibleName(picture->toolTip());
    connect(ui_.Image3, &ClickLabel::clicked, this,
            [this] { OpenLink(WebLinkUrl(UiText(UiId::Game1Page, language_()))); });
    connect(ui_.Image1, &ClickLabel::clicked, this,
            [this] { OpenLink(WebLinkUrl(UiText(UiId::Game2Page, language_()))); });
    connect(ui_.Button1, &QPushButton::clicked, this, &QDialog::accept);
}

void TForm2::showEvent(QShowEvent* event) {
    // Shown before the main window at start-up and after it at the end: always the screen.
    CentreOnScreen(*this);
    FocusFirstControl(*this);
    QDialog::showEvent(event);
}

}  // namespace zonky
