#include "shell/game_view.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

namespace zonky {
namespace {

// Ratios that differ by less than this are one ratio.
constexpr double kRatioSlack = 1e-3;

}  // namespace

GameView::GameView(Renderer& renderer, KeyHandler onKey, OtherKeyHandler onOtherKey,
                   QWidget* parent)
    : QWidget(parent),
      renderer_(renderer),
      onKey_(std::move(onKey)),
      onOtherKey_(std::move(onOtherKey)) {
    setFixedSize(kWindowWidth, kWindowHeight);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

int GameView::VirtualKey(int qtKey) {
    struct KeyCodes {
        int qt;
        int virtualKey;
    };
    static constexpr KeyCodes kKeys[] = {{Qt::Key_Escape, kKeyEscape}, {Qt::Key_Space, kKeySpace},
                                         {Qt::Key_Left, kKeyLeft},     {Qt::Key_Up, kKeyUp},
                                         {Qt::Key_Right, kKeyRight},   {Qt::Key_Down, kKeyDown}};
    for (const KeyCodes& key : kKeys)
        if (key.qt == qtKey) return key.virtualKey;
    return 0;
}

bool GameView::PaintsAtItsRatio() const {
    return std::abs(scaled_.ratio() - devicePixelRatioF()) < kRatioSlack;
}

void GameView::Sync() {
    QRect dirty = renderer_.TakeChanged();
    for (const QRect& rect : renderer_.Pending()) dirty |= rect;
    // Update what the change reaches on screen, not the picture's own rectangle: at 1.5 a
    // picture pixel spreads over its neighbours' screen pixels. Until the first paint, and
    // where Qt does not paint at the ratio, only the whole widget is sure to be repainted.
    if (!dirty.isEmpty()) {
        if (PaintsAtItsRatio())
            update(scaled_.Over(scaled_.Reach(dirty)));
        else
            update();
    }
    Tell();
}

void GameView::SpeakFrom(SpokenGame::Source source) {
    InstallGameAccessibility();
    spoken_ = std::make_unique<SpokenGame>(*this, std::move(source));
}

void GameView::paintEvent(QPaintEvent* event) {
    renderer_.Flush();
    renderer_.TakeChanged();
    const QImage& picture = renderer_.Compose().image();
    QPainter painter(this);
    // The screen pixels a widget pixel really gets: Qt never paints a widget with fewer than
    // one, whatever ratio below 1 the screen has.
    const qreal ratio = painter.deviceTransform().m11();
    if (scaled_.ratio() != ratio) scaled_ = SharpScale(size(), ratio);
    SharpScale& scaled = scaled_;
    // There Qt still clips the paint to the region scaled by the screen's ratio, which is not
    // where the region is painted: draw the whole picture and let the clip choose.
    const QRegion region = PaintsAtItsRatio() ? event->region() : QRegion(rect());
    painter.scale(1 / scaled.ratio(), 1 / scaled.ratio());  // one unit per screen pixel
    for (const QRect& rect : region) {
        const QRect screenRect = scaled.Under(rect);
        scaled.Update(picture, screenRect);
        painter.drawImage(screenRect.topLeft(), scaled.image(), screenRect);
    }
}

void GameView::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers held = event->modifiers();
    const KeyModifiers modifiers{held.testFlag(Qt::ShiftModifier),
                                 held.testFlag(Qt::ControlModifier),
                                 held.testFlag(Qt::AltModifier)};
    const int key = VirtualKey(event->key());
    if (key == 0) {
        if (!onOtherKey_ || !onOtherKey_(*event)) QWidget::keyPressEvent(event);
        return;
    }
    onKey_(key, modifiers);
}

}  // namespace zonky
