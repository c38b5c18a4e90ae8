// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/windowsplatform.h"

#ifdef Q_OS_WIN

#include <QCoreApplication>
#include <QWindow>

#include <cstdio>
#include <io.h>
#include <iostream>

#include <dwmapi.h>
#include <objbase.h>
#include <windows.h>

namespace {
// DWMWA_USE_IMMERSIVE_DARK_MODE; older SDKs do not name it.
constexpr DWORD immersiveDarkModeAttribute = 20;
} // namespace

void WindowsPlatform::attachConsole()
{
    if (AttachConsole(ATTACH_PARENT_PROCESS) || (IsDebuggerPresent() && AllocConsole())) {
        FILE *stream = nullptr;
        freopen_s(&stream, "CONOUT$", "w", stdout);
        // If stderr cannot be reopened, it is made a duplicate of stdout's descriptor, so errors
        // still reach the same console.
        if (freopen_s(&stream, "CONOUT$", "w", stderr) != 0)
            _dup2(_fileno(stdout), _fileno(stderr));
        std::ios::sync_with_stdio();
    }
}

WindowsPlatform::WindowsPlatform()
    : m_comReady(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
{ }

WindowsPlatform::~WindowsPlatform()
{
    if (m_window)
        QCoreApplication::instance()->removeNativeEventFilter(this);
    // CoInitializeEx also succeeds when COM was already set up on this thread, and that success
    // needs its own CoUninitialize; a failed call must not be balanced.
    if (m_comReady)
        CoUninitialize();
}

void WindowsPlatform::followFrameTheme(QWindow *window)
{
    // Set before the two calls below: applyFrameTheme and the filter both dereference m_window.
    m_window = window;
    applyFrameTheme();
    QCoreApplication::instance()->installNativeEventFilter(this);
}

bool WindowsPlatform::nativeEventFilter(const QByteArray &, void *message, qintptr *)
{
    const auto *msg = static_cast<const MSG *>(message);
    const bool themeMayHaveChanged =
        msg->message == WM_DWMCOLORIZATIONCOLORCHANGED || msg->message == WM_SETTINGCHANGE;
    if (themeMayHaveChanged && msg->hwnd == reinterpret_cast<HWND>(m_window->winId()))
        applyFrameTheme();
    // The message is only observed; returning true would keep it from Qt.
    return false;
}

void WindowsPlatform::applyFrameTheme() const
{
    DWORD light = 1;
    DWORD size = sizeof(light);
    const LSTATUS status = RegGetValueW(
        HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
        L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &light, &size);
    if (status != ERROR_SUCCESS)
        return;
    // Registry value 0 gives TRUE (dark), 1 gives FALSE; an unreadable value has already returned,
    // leaving the frame as it was.
    const BOOL dark = light == 0;
    DwmSetWindowAttribute(reinterpret_cast<HWND>(m_window->winId()), immersiveDarkModeAttribute,
                          &dark, sizeof(dark));
}

#endif
