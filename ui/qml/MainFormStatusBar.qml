// Status bar of the main screen: built by its own change; until then an
// empty strip of its size.
import QtQuick 2.15

Item {
    width: 1095
    height: 115
}
