#include "shell/after_first_window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>

#include <utility>

namespace zonky {

AfterFirstWindow::AfterFirstWindow(std::function<void()> then) : then_(std::move(then)) {
    QCoreApplication::instance()->installEventFilter(this);
}

bool AfterFirstWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Expose && watched->isWindowType() &&
        static_cast<QWindow*>(watched)->isExposed()) {
        QCoreApplication::instance()->removeEventFilter(this);
        // Filters see the event before the window does: the work waits until the window has
        // painted what this exposure asks for.
        QTimer::singleShot(0, this, [this] { then_(); });
    }
    return false;
}

}  // namespace zonky
