// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QQuickWindow>

#include <atomic>

// The program's one top-level window: "Pebblecast", 480 x 860 logical pixels, never smaller
// than 380 x 680 physical pixels. It stays invisible until the engine has drawn its first frame
// into it, so the user never sees an empty window.
class HostWindow : public QQuickWindow
{
    Q_OBJECT

public:
    explicit HostWindow(QWindow *parent = nullptr);

    // Shows the window transparent and makes it opaque once the first frame is on screen:
    // a window that is never shown never renders, so it cannot simply stay hidden.
    void showWhenDrawn();
    // Brings the window before the others, out of the task bar if it was minimised, and asks
    // for the user's attention where the window manager does not let a program take focus.
    void bringForward();

protected:
    void exposeEvent(QExposeEvent *event) override;

private:
    void applyMinimumSize();
    void revealFirstFrame();

    // Set on the render thread once a frame is on screen.
    std::atomic_bool m_frameSwapped = false;
    bool m_revealed = false;
};
