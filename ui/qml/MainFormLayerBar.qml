// Layer bar of the main screen: built by its own change; until then an
// empty column of its size.
import QtQuick 2.15

Item {
    width: 274
    height: 900
}
