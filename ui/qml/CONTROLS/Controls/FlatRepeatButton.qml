// A button that steps while held: step(0) on the press, then step(n) for
// the n-th repeat, the first after firstInterval ms and the others every
// repeatInterval ms, until it is let go; then finished().
import QtQuick 2.15

FlatButton {
    id: repeatButton

    property int repeatInterval: 200
    property int firstInterval: repeatInterval
    property int repeats: 0

    signal step(int repeat)
    signal finished()

    onPress: {
        repeats = 0
        step(0)
        repeatTimer.interval = firstInterval
        repeatTimer.restart()
    }
    onIsPressedChanged: {
        if (isPressed)
            return
        repeatTimer.stop()
        finished()
    }

    Timer {
        id: repeatTimer
        onTriggered: {
            repeatButton.repeats += 1
            repeatButton.step(repeatButton.repeats)
            interval = repeatButton.repeatInterval
            restart()
        }
    }
}
