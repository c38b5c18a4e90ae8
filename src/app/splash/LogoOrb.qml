// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Shapes
import Pebblecast

// The product's mark: a glow that breathes with the pulse, a dark ring and the gradient core
// holding the white wifi_tethering glyph.
Item {
    id: orb

    // The pulse, from 1.0 to 1.18.
    property real pulse: 1.0

    implicitWidth: 150
    Accessible.ignored: true
    implicitHeight: 150

    // Glow: grows with the pulse and fades a little as it grows, from 0.22 down to 0.1804.
    Shape {
        id: glow
        anchors.centerIn: parent
        width: 150
        height: 150
        scale: orb.pulse
        ShapePath {
            strokeWidth: -1
            fillGradient: RadialGradient {
                centerX: 75; centerY: 75; centerRadius: 75
                focalX: 75; focalY: 75
                GradientStop { position: 0; color: AppTheme.withAlpha(AppTheme.primary, (2 - orb.pulse) * 0.22) }
                GradientStop { position: 1; color: "transparent" }
            }
            PathAngleArc { centerX: 75; centerY: 75; radiusX: 75; radiusY: 75; startAngle: 0; sweepAngle: 360 }
        }
    }

    Rectangle {
        anchors.centerIn: parent
        width: 100
        height: 100
        radius: 50
        color: AppTheme.dark.colors.surface
        border.width: 1.5
        border.color: AppTheme.withAlpha(AppTheme.primary, 0.4)
    }

    Shape {
        anchors.centerIn: parent
        width: 80
        height: 80
        ShapePath {
            strokeWidth: -1
            fillGradient: LinearGradient {
                x1: 0; y1: 0; x2: 80; y2: 80
                GradientStop { position: 0; color: AppTheme.primary }
                GradientStop { position: 1; color: AppTheme.accent }
            }
            PathAngleArc { centerX: 40; centerY: 40; radiusX: 40; radiusY: 40; startAngle: 0; sweepAngle: 360 }
        }
    }

    Glyph {
        anchors.centerIn: parent
        name: "wifi_tethering"
        size: 36
        color: AppTheme.white
    }
}
