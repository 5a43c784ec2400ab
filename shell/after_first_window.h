// Work the first window need not wait for: run once a window of the program is first on
// screen and has painted what that first exposure asks for.
#pragma once

#include <QObject>

#include <functional>

namespace zonky {

class AfterFirstWindow : public QObject {
  public:
    // Runs `then` once, from the event loop, after the next window of the program is first
    // exposed; never once this object is gone.
    explicit AfterFirstWindow(std::function<void()> then);
    AfterFirstWindow(const AfterFirstWindow&) = delete;
    AfterFirstWindow& operator=(const AfterFirstWindow&) = delete;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::function<void()> then_;
};

}  // namespace zonky
