// The welcome and good-bye dialog: name, version and two pictures that lead to the pages of
// the sister games "Zonky Cascade" and "Mosaro Tiles".
#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>

#include "ui_unit1.h"

namespace zonky {

class TForm2 : public QDialog {
    Q_OBJECT
  public:
    // The language the settings hold at the moment asked. The dialog opens before the main
    // window, which keeps the settings, exists.
    using Language = std::function<std::uint8_t()>;

    // The pictures open the page in the language of the moment of the click.
    explicit TForm2(Language language, QWidget* parent = nullptr);

    const Ui::TForm2& Controls() const { return ui_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    Ui::TForm2 ui_;
    Language language_;
};

}  // namespace zonky
