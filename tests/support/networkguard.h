// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// True when no network interface but loopback is up. Tests that start discovery run only
// then (inside `unshare -n` or namespaces of their own), so that no beacon reaches a real
// network even when the suite is started by hand without scripts/test.
bool onlyLoopbackIsUp();
