import QtQuick

// A small circular progress spinner: three quarters of a ring in one colour, turning in steps
// of 30 degrees ten times a second. Stepping keeps the window from redrawing at the full frame
// rate for as long as a transfer runs, which would take processor time from the transfer.
Item {
    id: spinner

    property color color
    property real lineWidth: 2

    implicitWidth: 18
    implicitHeight: 18

    Canvas {
        id: ring
        anchors.fill: parent
        onPaint: {
            const context = getContext("2d")
            context.reset()
            context.lineWidth = spinner.lineWidth
            context.lineCap = "round"
            context.strokeStyle = spinner.color
            context.beginPath()
            context.arc(width / 2, height / 2, (Math.min(width, height) - spinner.lineWidth) / 2,
                        0, 1.5 * Math.PI)
            context.stroke()
        }
    }

    Timer {
        interval: 100
        repeat: true
        running: spinner.visible
        onTriggered: ring.rotation = (ring.rotation + 30) % 360
    }

    onColorChanged: ring.requestPaint()
}
