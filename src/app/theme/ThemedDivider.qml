import QtQuick
import Pebblecast

// A divider: a line of the border colour.
Rectangle {
    implicitHeight: AppTheme.current.divider.thickness
    color: AppTheme.colorOf(AppTheme.current.divider.color)
}
