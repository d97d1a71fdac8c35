// The song player of the media input.
import QtQuick 2.15
import "CONTROLS/Controls"

FlatMediaPlayer {
    isVideo: false
}
