// The game's surface on screen: shows the renderer's picture and hands every key-down, auto
// repeats included, to the game with the old platform's key codes.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "game/game.h"
#include "render/renderer.h"
#include "render/sharp_scale.h"
#include "shell/game_accessibility.h"

namespace zonky {

class GameView : public QWidget {
    Q_OBJECT
  public:
    using KeyHandler = std::function<void(int key, KeyModifiers modifiers)>;
    // Gets the keys the game has no use for; answers whether it used the key.
    using OtherKeyHandler = std::function<bool(const QKeyEvent& event)>;
    GameView(Renderer& renderer, KeyHandler onKey, OtherKeyHandler onOtherKey,
             QWidget* parent = nullptr);

    // A key-down that comes from elsewhere than the keyboard (a game pad), handled as the
    // keyboard's.
    void KeyDown(int key, KeyModifiers modifiers) { onKey_(key, modifiers); }

    // Asks Qt to put on screen what the game drew or invalidated since the last call.
    void Sync();

    // What a screen reader is told of the game (game_accessibility.h), set once by the
    // window. Sync tells a listening reader what changed; Tell does it alone, for changes
    // that draw nothing (the language, a replay's speed).
    void SpeakFrom(SpokenGame::Source source);
    const SpokenGame* spoken() const { return spoken_.get(); }
    void Tell() {
        if (spoken_) spoken_->Tell();
    }

    // The old platform's code of a key (Escape 27, Space 32, arrows 37..40), or 0.
    static int VirtualKey(int qtKey);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool) override { return false; }  // Tab is a key like any other

  private:
    // Whether the last paint drew at the screen's device pixel ratio. Below a ratio of 1 Qt
    // paints at one screen pixel per widget pixel instead, and clips unlike it paints.
    bool PaintsAtItsRatio() const;

    Renderer& renderer_;
    SharpScale scaled_;
    KeyHandler onKey_;
    OtherKeyHandler onOtherKey_;
    std::unique_ptr<SpokenGame> spoken_;
};

}  // namespace zonky
