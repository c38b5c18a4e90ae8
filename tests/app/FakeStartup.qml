import QtQuick

// A start-up routine that ends only when the test says so.
QtObject {
    property int initCalls: 0

    signal initDone(var own, bool showOnboarding)
    signal initFailed(string reason)

    function doInit() { initCalls++ }
}
