// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLatin1String>

// The keys under which the program keeps its state in the key-value store. Installed copies
// read them back after an update, so a key never changes once released.
namespace SettingsKeys {
inline constexpr QLatin1String ThemeMode("theme_mode");
inline constexpr QLatin1String SavePath("save_path");
inline constexpr QLatin1String DeviceName("device_name");
inline constexpr QLatin1String DeviceFunName("device_fun_name");
inline constexpr QLatin1String OnboardingSeen("onboarding_seen");
inline constexpr QLatin1String VisibleWhileOpen("visible_while_open");
inline constexpr QLatin1String EncryptTransfers("encrypt_transfers");
inline constexpr QLatin1String DeviceId("device_id");
inline constexpr QLatin1String TransferHistory("transfer_history");
inline constexpr QLatin1String RememberedDevices("remembered_devices");
} // namespace SettingsKeys
